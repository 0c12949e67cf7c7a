# The platform on Windows: linked into each plug-in library (and the trial
# host), so that a plug-in DLL needs no library of the suite beside it. The
# compat folder gives the framework's few dynamic-loading calls their Win32 form.
sis_windows_sources(platform_sources ${CMAKE_CURRENT_SOURCE_DIR}/src)
add_library(sisplatform STATIC ${platform_sources})
target_include_directories(sisplatform PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                              ${CMAKE_CURRENT_SOURCE_DIR}/src/win32/compat)
target_link_libraries(sisplatform PUBLIC comctl32 comdlg32 gdi32 user32 shell32 version)
target_include_directories(sisplatform PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR}/src/win32)
target_sources(sisplatform PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src/win32/win32_backend.cpp
                                   ${CMAKE_CURRENT_SOURCE_DIR}/src/win32/png_capture.cpp)
