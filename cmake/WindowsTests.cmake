# The Windows build's tests: GoogleTest from Debian's sources (tests/CMakeLists.txt builds it
# for a cross build) without our warnings, its code not ours; each test program runs under
# wine as one ctest test (starting wine once per test case would cost more than the tests).
foreach(library gtest gtest_main gmock gmock_main)
  target_compile_options(${library} PRIVATE -w)
endforeach()

function(oraculix_windows_test target)
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES
    ENVIRONMENT "ORACULIX_SOURCE_DIR=Z:${PROJECT_SOURCE_DIR}" TIMEOUT 300)
endfunction()
