# Shared build helpers. Subsystem folders list no sources by hand: every
# .cpp in the folder (not in subfolders) belongs to its library.

# mirt_pch(<target> [HIDDEN] [HEADER h]): the libraries share one precompiled
# cmake/pch/std.h, made by mirt_std_pch (mirt_std_pch_target() below),
# instead of each compiling its own.
# A library built with hidden visibility (HIDDEN) precompiles its own copy:
# clang refuses a precompiled header made with other visibility.
# HEADER: the library precompiles that header instead (one that adds the
# headers of a toolkit most of its sources use to the standard ones).
function(mirt_pch target)
  cmake_parse_arguments(A "HIDDEN" "HEADER" "" ${ARGN})
  if(NOT MIRT_PCH)
    return()
  endif()
  if(A_HEADER)
    target_precompile_headers(${target} PRIVATE ${A_HEADER})
  elseif(A_HIDDEN)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/std.h)
  else()
    target_precompile_headers(${target} REUSE_FROM mirt_std_pch)
  endif()
endfunction()

# mirt_use_lld(): every target links with lld when the compiler can use it:
# it links the many test programs several times faster than the system's
# default linker (MIRT_LLD=OFF keeps the default).
function(mirt_use_lld)
  option(MIRT_LLD "Link with lld when it is installed" ON)
  if(NOT MIRT_LLD)
    return()
  endif()
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld MIRT_HAVE_LLD)
  if(MIRT_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endfunction()

# mirt_link_for_start_up(): less work for the dynamic loader at each start.
# A shared library's calls and references to its own functions bind inside
# it (no symbol look-up, no PLT). Every library linked stays recorded as
# needed: one left to come with a module loaded later would be unloaded
# with it, its thread-local blocks and heap roots gone under the leak checker.
function(mirt_link_for_start_up)
  add_link_options(-Wl,-O1 $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:-Wl,-Bsymbolic-functions>)
endfunction()

# mirt_std_pch_target(): the owner of the shared precompiled standard headers,
# compiled as the libraries are (position-independent).
function(mirt_std_pch_target)
  if(MIRT_PCH)
    add_library(mirt_std_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch/std_pch.cpp)
    target_precompile_headers(mirt_std_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/std.h)
  endif()
endfunction()

# mirt_sources(<out-var> <dir>): the .cpp files directly in <dir>.
function(mirt_sources out dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# mirt_library(<name> STATIC|SHARED [HIDDEN] [PCH h] [DIRS d...] [EXCLUDE f...] [LIBS l...])
# HIDDEN: hidden symbol visibility. PCH: the library's own precompiled header
# (see mirt_pch). With MIRT_UNITY the sources compile in batches of 8.
# A library of the .cpp files of the given folders (default: the current
# one). A static library without sources yet becomes an interface library.
function(mirt_library name kind)
  cmake_parse_arguments(A "HIDDEN" "PCH" "DIRS;EXCLUDE;LIBS" ${ARGN})
  if(NOT A_DIRS)
    set(A_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(all "")
  foreach(d ${A_DIRS})
    mirt_sources(s ${d})
    list(APPEND all ${s})
  endforeach()
  foreach(x ${A_EXCLUDE})
    list(FILTER all EXCLUDE REGEX "/${x}$")
  endforeach()
  if(NOT all AND kind STREQUAL "STATIC")
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_LIBS})
    return()
  endif()
  add_library(${name} ${kind} ${all})
  if(MIRT_UNITY)
    # Each batch parses the shared headers once. Names at namespace scope are
    # unique within a library, so that its sources can share a batch.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  set(pch_header "")
  if(A_PCH)
    set(pch_header HEADER ${A_PCH})
  endif()
  if(A_HIDDEN)
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    mirt_pch(${name} HIDDEN ${pch_header})
  else()
    mirt_pch(${name} ${pch_header})
  endif()
endfunction()

# mirt_test_optimisation(<target>): test code is compiled for a short build,
# not for speed: -O1 in optimised configurations, unoptimised under the
# sanitizers (which check unoptimised code as closely); the code under test
# keeps the configuration's level.
function(mirt_test_optimisation target)
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    target_compile_options(${target} PRIVATE -O1)
  elseif(MIRT_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# mirt_test_hot_sources(<target> <source>...): test code that itself runs
# long (a randomised or differential search through heavy templates such
# as <regex>) is compiled -O1 under the sanitizers too, where unoptimised
# it would run tens of times slower. Those sources do without the
# precompiled test headers, which are made unoptimised there.
function(mirt_test_hot_sources target)
  if(MIRT_SANITIZE)
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS -O1
                                SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# mirt_test(<name> SOURCES s... LIBS l... [TIMEOUT seconds] [PARTS part...]):
# a GoogleTest program run by CTest, headless, with its own temporary
# settings directory (see tests/support). TIMEOUT bounds each of its tests
# where one waits longer than the usual 120 s on a busy machine.
# PARTS: where CTest runs a process per program (MIRT_TEST_PER_PROGRAM), a
# program whose tests together near its limit runs as one CTest test per
# part, <name>_<label>: a part "label=filter" runs the tests of that gtest
# filter, a part "label" (the last) every test no part before it runs.
# The environment comes through an env "emulator", which both the test
# discovery and the runs use: libraries that read settings while loading see
# a folder in the build tree until the program restarts itself with its
# private one.
function(mirt_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS;PARTS" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE mirt_test_main ${A_LIBS})
  mirt_test_optimisation(${name})
  if(TARGET mirtplatform_sci)
    # The editing component's module, which the layer loads beside itself.
    add_dependencies(${name} mirtplatform_sci)
  endif()
  if(MIRT_PCH)
    # Compiled as the shared test library is (-fPIC, no -fPIE), so that its
    # precompiled headers are valid here.
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${name} PRIVATE -fPIC)
    target_precompile_headers(${name} REUSE_FROM mirt_test_main)
  endif()
  set(load_settings ${CMAKE_BINARY_DIR}/test-load-settings)
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    CROSSCOMPILING_EMULATOR "/usr/bin/env;MIRT_CONFIG_DIR=${load_settings};HOME=${load_settings};QT_QPA_PLATFORM=offscreen;MIRT_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
  # Programs on the real-input driver carry the label "real-input"
  # (scripts/stress-real-input.sh runs them: ctest -L real-input).
  set(labels "")
  if("mirt_real_input" IN_LIST A_LIBS OR "mirt_real_ide" IN_LIST A_LIBS)
    set(labels LABELS real-input)
  endif()
  if(MIRT_TEST_PER_PROGRAM)
    # One CTest test runs all of the program's tests (each alone in its own
    # process with MIRT_TEST_EACH_ALONE=1, where each test keeps its TIMEOUT
    # and the program ends its run in time to write its summary).
    set(runs "")
    set(earlier "")
    foreach(part IN LISTS A_PARTS)
      string(FIND "${part}" "=" at)
      if(at LESS 0)
        set(label ${part})
        string(REGEX REPLACE ":$" "" filter "-${earlier}")
      else()
        string(SUBSTRING "${part}" 0 ${at} label)
        math(EXPR at "${at} + 1")
        string(SUBSTRING "${part}" ${at} -1 filter)
        string(APPEND earlier "${filter}:")
      endif()
      add_test(NAME ${name}_${label} COMMAND ${name} --gtest_filter=${filter} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
      list(APPEND runs ${name}_${label})
    endforeach()
    if(A_PARTS AND NOT at LESS 0)
      message(FATAL_ERROR "${name}: the last of PARTS runs the tests the others leave and takes no filter")
    endif()
    if(NOT runs)
      add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
      set(runs ${name})
    endif()
    math(EXPR program_timeout "900 + ${A_TIMEOUT} - 120")
    set_tests_properties(${runs} PROPERTIES TIMEOUT ${program_timeout} ${labels}
      ENVIRONMENT "MIRT_TEST_ALONE_TIMEOUT=${A_TIMEOUT};MIRT_TEST_PROGRAM_TIMEOUT=${program_timeout}")
  else()
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
      PROPERTIES TIMEOUT ${A_TIMEOUT} ${labels})
  endif()
endfunction()

# mirt_fuzzer(<name> SOURCES s... LIBS l...): a libFuzzer target, built only
# in the fuzz configuration; its seeds are in tests/fuzz/corpus/<name>.
function(mirt_fuzzer name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT MIRT_FUZZ)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers
                                           INSTALL_RPATH "$ORIGIN/../bin")
  add_dependencies(fuzzers ${name})
endfunction()

# mirt_bench(<name> SOURCES s... LIBS l...): a Google Benchmark program.
function(mirt_bench name)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark_main ${A_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench
                                           INSTALL_RPATH "$ORIGIN/../bin")
  if(MIRT_SANITIZE)
    # Built there so that they keep compiling and linking, never timed:
    # unoptimised, which compiles fastest.
    target_compile_options(${name} PRIVATE -O0 -g0)
  endif()
endfunction()

# mirt_without_fuzz_coverage(): the current folder's targets, and those of
# folders it adds after the call, are compiled without the fuzzer's coverage,
# which only the code under fuzz and the fuzz targets need; it makes the
# many test sources slower to compile and to run.
function(mirt_without_fuzz_coverage)
  get_directory_property(options COMPILE_OPTIONS)
  list(REMOVE_ITEM options -fsanitize=fuzzer-no-link)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${options}")
endfunction()

# mirt_add_subdirs(): add every direct subfolder of the current folder that
# has a CMakeLists.txt, so that new test or bench folders need no edit here.
function(mirt_add_subdirs)
  file(GLOB kids LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT kids)
  foreach(k ${kids})
    if(IS_DIRECTORY ${k} AND EXISTS ${k}/CMakeLists.txt)
      add_subdirectory(${k})
    endif()
  endforeach()
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/MirtResources.cmake)
