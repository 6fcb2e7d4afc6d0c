# Shared build settings and the helpers every module's CMakeLists.txt uses.
include_guard(GLOBAL)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")

option(KILN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(KILN_UNITY_BUILD "Unity (jumbo) builds of the module libraries" ON)
set(KILN_UNITY_BATCH 16 CACHE STRING "Source files per unity translation unit")
option(KILN_FUZZ "Build the fuzz targets as libFuzzer programs (needs clang)" OFF)
option(KILN_BENCH "Build the benchmarks in bench/" ON)

# ccache is optional; with it, precompiled headers are cached too.
find_program(KILN_CCACHE ccache)
if(KILN_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;${KILN_CCACHE}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CMAKE_C_COMPILER_LAUNCHER}")
endif()

if(KILN_SANITIZE OR KILN_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(KILN_FUZZ)
  # Every library gets coverage instrumentation; only fuzz programs link the libFuzzer main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_package(GTest REQUIRED)
find_package(Threads REQUIRED)
include(GoogleTest)

# Warnings apply to our own code only, never to third-party headers.
function(kiln_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # g++ 12 reports bounds, restrict and string-overflow warnings on std::basic_string code that is
  # fine once enough is inlined (at -O3, and in unity batches); they stay visible but stop no build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE
      -Wno-error=array-bounds -Wno-error=restrict -Wno-error=stringop-overflow -Wno-error=stringop-overread)
  endif()
endfunction()

# Unity builds compile a library's files in batches; file-local names must then be unique within
# the library (a clash shows as a redefinition). PRECOMPILE names heavy headers (toolkits, the test
# framework) to compile once per target.
function(kiln_build_speed target)
  cmake_parse_arguments(ARG "UNITY" "" "PRECOMPILE" ${ARGN})
  if(ARG_UNITY AND KILN_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KILN_UNITY_BATCH})
  endif()
  if(ARG_PRECOMPILE)
    target_precompile_headers(${target} PRIVATE ${ARG_PRECOMPILE})
  endif()
endfunction()

# kiln_add_module(NAME SOURCES ... [DEPENDS targets...] [PRECOMPILE headers...])
# One library per module: public headers in include/, private code in src/.
function(kiln_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS;PRECOMPILE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name}
    PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/include"
    PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} Threads::Threads PRIVATE ${ARG_PRIVATE_DEPENDS})
  kiln_warnings(${name})
  kiln_build_speed(${name} UNITY PRECOMPILE ${ARG_PRECOMPILE})
endfunction()

# Test code itself needs neither full optimisation nor full debug information (line tables give
# readable failure backtraces); the code under test keeps the build type's flags. Compiling the
# test files takes well over half of a clean build otherwise.
# Every test binary compiles with what the toolkit's flags bring (64-bit file offsets, -pthread), so
# that all of them can share one precompiled test framework.
function(kiln_test_code_flags target)
  target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo>:-O1;-g1>" -pthread)
  target_compile_definitions(${target} PRIVATE _FILE_OFFSET_BITS=64)
endfunction()

# kiln_add_tests(NAME SOURCES ... DEPENDS ... [GUI] [PRECOMPILE headers...])
# One GoogleTest binary per module, its cases registered one by one with CTest.
# GUI test binaries run under xvfb-run.
function(kiln_add_tests name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;DEPENDS;PRECOMPILE" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} kiln_testmain)
  target_compile_definitions(${name} PRIVATE
    KILN_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    KILN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KILN_BINARY_DIR="${PROJECT_BINARY_DIR}")
  kiln_warnings(${name})
  kiln_test_code_flags(${name})
  # Test files keep their own file-local helpers, so they are compiled one by one, over a
  # precompiled test framework: the one every test binary shares, or their own where a module
  # adds heavy headers of its own.
  if(ARG_PRECOMPILE)
    kiln_build_speed(${name} PRECOMPILE <gtest/gtest.h> <gmock/gmock.h> ${ARG_PRECOMPILE})
  else()
    target_precompile_headers(${name} REUSE_FROM kiln_testpch)
  endif()
  if(ARG_GUI)
    # The test binary's main() starts its own X server through xvfb-run when there is no display.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      TEST_PREFIX "${name}."
      PROPERTIES LABELS gui ENVIRONMENT "KILN_NEEDS_DISPLAY=1")
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${name}.")
  endif()
endfunction()

# kiln_add_fuzzer(NAME SOURCES ... DEPENDS ...)
# With KILN_FUZZ a libFuzzer program; otherwise a replay program that feeds the
# corpus in fuzz/corpus/NAME and a bounded batch of pseudo-random inputs, run as a test.
function(kiln_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
  kiln_warnings(${name})
  if(KILN_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(${name} PRIVATE kiln_fuzzreplay)
    add_test(NAME fuzz.${name}
      COMMAND ${name} "${PROJECT_SOURCE_DIR}/fuzz/corpus/${name}")
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
  endif()
endfunction()

# kiln_add_benchmark(NAME SOURCES ... DEPENDS ...)
function(kiln_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/bench/include")
  kiln_warnings(${name})
endfunction()
