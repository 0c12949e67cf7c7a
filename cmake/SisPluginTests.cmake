# sis_add_plugin_tests(<Plugin> SOURCES <files...> [PURE_SOURCES <files...>]
#                      [TEST_HOST_SOURCES <files...>])
# Declares a plug-in's tests, beside the plug-in (in its tests folder):
#   <plugin>_tests: SOURCES on the test kit (testing/kit: Trimset builders and
#     a session over the trial host library with its scripted user interface),
#     with the plug-in's generated "resource_ids.h" on the include path and the
#     plug-in built first. PURE_SOURCES are files of the plug-in's src folder
#     (relative to it) compiled into the same program, for tests of its pieces
#     without a host; src is then on the include path and the framework linked.
#   <plugin>_testhost_tests: TEST_HOST_SOURCES on the in-process test host
#     (testing/test_host.h), for tests that answer the host codes themselves.
# Both discover their GoogleTest cases. The kit needs the trial host
# (SIS_BUILD_HOST); without it only the test-host program is declared.
function(sis_add_plugin_tests plugin)
  cmake_parse_arguments(ARG "" "" "SOURCES;PURE_SOURCES;TEST_HOST_SOURCES" ${ARGN})
  if(NOT TARGET ${plugin})
    message(FATAL_ERROR "sis_add_plugin_tests: ${plugin} is not a plug-in declared before its tests")
  endif()
  string(TOLOWER ${plugin} lower)
  get_target_property(ids_dir ${plugin} SIS_RESOURCE_IDS_DIR)
  get_target_property(src_dir ${plugin} SIS_SOURCE_DIR)

  if(ARG_SOURCES OR ARG_PURE_SOURCES)
    if(SIS_BUILD_HOST)
      set(target ${lower}_tests)
      list(TRANSFORM ARG_PURE_SOURCES PREPEND ${src_dir}/)
      add_executable(${target} ${ARG_SOURCES} ${ARG_PURE_SOURCES})
      target_link_libraries(${target} PRIVATE sis_testkit GTest::gtest_main)
      target_include_directories(${target} PRIVATE ${ids_dir})
      if(ARG_PURE_SOURCES)
        target_include_directories(${target} PRIVATE ${src_dir})
        target_link_libraries(${target} PRIVATE sisframework)
      endif()
      # Tests are compiled for debugging, not speed: their many small cases and
      # fixtures cost the optimiser most of the compile time. The plug-in they
      # load keeps the build's optimisation.
      if(CMAKE_BUILD_TYPE AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
        target_compile_options(${target} PRIVATE -Og)
      endif()
      # The plug-ins look ACTIONDLL up in the executable.
      set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
      add_dependencies(${target} ${plugin})
      gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
    endif()
  endif()

  if(ARG_TEST_HOST_SOURCES)
    set(target ${lower}_testhost_tests)
    add_executable(${target} ${ARG_TEST_HOST_SOURCES})
    # Linked as objects, so that ACTIONDLL is always in the executable.
    target_link_libraries(${target} PRIVATE sis_testhost GTest::gtest_main)
    target_include_directories(${target} PRIVATE ${ids_dir})
    set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
    add_dependencies(${target} ${plugin})
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
