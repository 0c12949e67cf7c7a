# The Windows build (configured with cmake/toolchain-mingw32.cmake, as
# scripts/build.sh windows does): the plug-ins as 32-bit DLLs for the Dravix
# host, each with its French satellite, the trial host as trialhost.exe, and
# the tests that need nothing of Linux, run under Wine.
set(SIS_WINDOWS ON)
# Windows XP's API level is enough for everything used; the lean headers keep
# the system's macros (min, max) out of the sources.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 __USE_MINGW_ANSI_STDIO=1)
# Nothing of the compiler's run-time beside the libraries: libgcc and
# libstdc++ are linked in; what remains is the system and MSVCRT.DLL.
add_link_options(-static-libgcc -static-libstdc++)
# This compiler's own string code trips its -Wrestrict when inlined (a false
# positive of GCC 12 that -Werror would make a failure); -O2 for the release.
add_compile_options(-Wno-restrict)
string(REPLACE "-O3" "-O2" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
# The Windows sources of a folder: a file of <dir>/win32 named as one of the
# list replaces it.
function(sis_windows_sources var dir)
  set(out)
  foreach(file ${${var}})
    get_filename_component(name ${file} NAME)
    if(file MATCHES "/win32/")
      continue()
    elseif(EXISTS ${dir}/win32/${name})
      list(APPEND out ${dir}/win32/${name})
    else()
      list(APPEND out ${file})
    endif()
  endforeach()
  set(${var} ${out} PARENT_SCOPE)
endfunction()

# GoogleTest from the sources Debian's libgtest-dev ships, built for Windows.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# Listing a test program's cases runs it under Wine: done when the tests run,
# not at every build.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# A plug-in DLL: its exports (stdcall) keep their plain names, as the host
# looks them up; only the host-facing ones are exported (dllexport).
function(sis_windows_plugin name)
  target_link_options(${name} PRIVATE -Wl,--kill-at)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SIS_PLUGIN_DIR})
endfunction()

# A French satellite: its resource table and the accessor the platform calls,
# no run-time and no entry point of its own.
function(sis_windows_satellite name)
  target_link_options(${name} PRIVATE -nostdlib -Wl,--kill-at -Wl,--entry=0 -Wl,--exclude-all-symbols)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SIS_PLUGIN_DIR})
endfunction()

# The header-only libraries of the trial host, from the build machine's
# Debian packages: only their own folders go on the include path (never the
# rest of /usr/include), through package files of our own.
set(sis_headers ${CMAKE_BINARY_DIR}/sis-host-headers)
file(MAKE_DIRECTORY ${sis_headers})
file(CREATE_LINK /usr/include/nlohmann ${sis_headers}/nlohmann SYMBOLIC)
file(CREATE_LINK /usr/include/CLI ${sis_headers}/CLI SYMBOLIC)
foreach(package nlohmann_json CLI11)
  if(package STREQUAL nlohmann_json)
    set(target nlohmann_json::nlohmann_json)
  else()
    set(target CLI11::CLI11)
  endif()
  file(WRITE ${sis_headers}/${package}Config.cmake
    "if(NOT TARGET ${target})\n"
    "  add_library(${target} INTERFACE IMPORTED)\n"
    "  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${sis_headers})\n"
    "endif()\n")
  file(WRITE ${sis_headers}/${package}ConfigVersion.cmake
    "set(PACKAGE_VERSION 3.99)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
  set(${package}_DIR ${sis_headers} CACHE PATH "" FORCE)
endforeach()

# Every plug-in as a DLL with exactly its declared exports and a satellite,
# needing nothing but the system beside them (objdump of the build machine).
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(sis_machine x86-64)
else()
  set(sis_machine i386)
endif()
add_test(NAME windows_dll_exports
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check-windows-dlls.py ${CMAKE_SOURCE_DIR} ${SIS_PLUGIN_DIR}
          --machine ${sis_machine})

# The test programs written for Linux (the in-process test host, the test kit
# over the trial host library) are not part of the Windows build: their
# folders are left out of its default target once every folder is declared.
function(sis_windows_leave_out_linux_tests)
  file(GLOB test_dirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/plugins/*/tests ${CMAKE_SOURCE_DIR}/plugins/*/fuzz)
  list(APPEND test_dirs ${CMAKE_SOURCE_DIR}/platform/tests ${CMAKE_SOURCE_DIR}/framework/tests ${CMAKE_SOURCE_DIR}/testing)
  foreach(test_dir ${test_dirs})
    if(IS_DIRECTORY ${test_dir} AND EXISTS ${test_dir}/CMakeLists.txt)
      set_property(DIRECTORY ${test_dir} PROPERTY EXCLUDE_FROM_ALL ON)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL sis_windows_leave_out_linux_tests)
