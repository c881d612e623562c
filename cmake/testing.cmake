enable_testing()
include(GoogleTest)

# GoogleTest is built from source, so that every preset has it.
set(GOOGLETEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH "The sources of GoogleTest")
set(gtest_dir "${GOOGLETEST_SOURCE_DIR}/googletest")
set(gmock_dir "${GOOGLETEST_SOURCE_DIR}/googlemock")
add_library(gmock STATIC EXCLUDE_FROM_ALL "${gtest_dir}/src/gtest-all.cc" "${gmock_dir}/src/gmock-all.cc")
target_include_directories(gmock SYSTEM PUBLIC "${gtest_dir}/include" "${gmock_dir}/include")
target_include_directories(gmock SYSTEM PRIVATE "${gtest_dir}" "${gmock_dir}")
target_compile_options(gmock PRIVATE -w -O0)
set_target_properties(gmock PROPERTIES INTERPROCEDURAL_OPTIMIZATION OFF)

# add_test_suite(<name> USES <library>...)
#
# A test program made of the sources in the current folder. CTest runs each test in a process of its own, under the
# name <name>.<suite>.<test>.
function(add_test_suite name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES")
  file(GLOB sources CONFIGURE_DEPENDS *.cpp)
  add_executable(${name}_test ${sources})
  target_link_libraries(${name}_test PRIVATE ${arg_USES} test_support)
  # Tests take far longer to optimise than to run.
  target_compile_options(${name}_test PRIVATE -O0 $<$<BOOL:${WIN32}>:-Wa,-mbig-obj>)
  # Their own objects stay plain: the linker plugin cannot read Windows' big objects. The libraries that they link are
  # still optimised across files.
  set_target_properties(${name}_test PROPERTIES INTERPROCEDURAL_OPTIMIZATION OFF)
  gtest_discover_tests(${name}_test TEST_PREFIX "${name}." NO_PRETTY_VALUES
                       DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
endfunction()

# add_tests_in_code_page_932(<name> <suite>.<test>...)
#
# Runs these tests of <name>_test once more, under the name <name>.<suite>.<test>.In932, where Wine takes code page
# 932 from the locale (Linux ignores it). Such an entry fails when its test skips.
function(add_tests_in_code_page_932 name)
  set(environment LC_ALL=ja_JP.UTF-8)
  if(WIN32)
    # Wine writes file names in the character set of the Linux locale, which must therefore exist: it is built here.
    set(locales "${PROJECT_BINARY_DIR}/locales")
    if(NOT TARGET locale_ja_jp)
      add_custom_command(OUTPUT "${locales}/ja_JP.UTF-8/LC_CTYPE"
                         COMMAND "${CMAKE_COMMAND}" -E make_directory "${locales}"
                         COMMAND localedef -i ja_JP -f UTF-8 "${locales}/ja_JP.UTF-8")
      add_custom_target(locale_ja_jp ALL DEPENDS "${locales}/ja_JP.UTF-8/LC_CTYPE")
    endif()
    list(APPEND environment "LOCPATH=${locales}")
  endif()
  foreach(test IN LISTS ARGN)
    add_test(NAME ${name}.${test}.In932 COMMAND ${name}_test --gtest_filter=${test})
    set_tests_properties(${name}.${test}.In932
                         PROPERTIES ENVIRONMENT "${environment}" FAIL_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  endforeach()
endfunction()
