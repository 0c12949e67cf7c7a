# The trial host on Windows (trialhost.exe): the Windows sources replace their
# namesakes, the POSIX file calls take their Windows form (compat), files are
# opened in binary mode, and the executable exports ACTIONDLL itself (dllexport)
# instead of exporting every dynamic symbol.
set(win32_dir ${CMAKE_CURRENT_SOURCE_DIR}/src/win32)
foreach(target sis_host sis_host_ui trialhost)
  get_target_property(sources ${target} SOURCES)
  list(TRANSFORM sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^src/")
  sis_windows_sources(sources ${CMAKE_CURRENT_SOURCE_DIR}/src)
  set_property(TARGET ${target} PROPERTY SOURCES ${sources})
  target_compile_options(${target} PRIVATE -include ${win32_dir}/compat/posix_compat.h)
endforeach()
target_sources(sis_host PRIVATE ${win32_dir}/posix_compat.cpp)
target_include_directories(sis_host PRIVATE ${win32_dir})
set_property(TARGET sis_host PROPERTY INTERFACE_LINK_OPTIONS "")
target_link_libraries(sis_host PUBLIC ${CMAKE_FIND_ROOT_PATH}/lib/binmode.o)
set_property(TARGET sis_host_validate PROPERTY SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/src/validate/win32/validation.cpp)
target_sources(trialhost PRIVATE ${win32_dir}/backend_export.cpp)
# The dialogs' screenshot test: every plug-in is declared by now.
include(${CMAKE_SOURCE_DIR}/platform/tests/win32/screenshots.cmake)
