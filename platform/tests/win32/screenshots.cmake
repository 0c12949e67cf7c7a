# Windows build only (included once every plug-in is declared): one dialog of
# each plug-in drawn by the Win32 backend under a virtual X display (Xvfb),
# saved as PNG files into the build tree.
add_executable(dialog_screenshots ${CMAKE_SOURCE_DIR}/platform/tests/win32/dialog_screenshots.cpp)
target_link_libraries(dialog_screenshots PRIVATE sisplatform)
target_include_directories(dialog_screenshots PRIVATE ${CMAKE_SOURCE_DIR}/platform/src/win32)
get_property(plugins GLOBAL PROPERTY SIS_PLUGINS)
foreach(plugin ${plugins})
  add_dependencies(dialog_screenshots ${plugin}FRA)
endforeach()
add_test(NAME windows_dialog_screenshots
  COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" ${CMAKE_CROSSCOMPILING_EMULATOR}
          $<TARGET_FILE:dialog_screenshots> ${SIS_PLUGIN_DIR} ${CMAKE_BINARY_DIR}/screenshots)
