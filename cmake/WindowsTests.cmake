# The Windows build's tests: GoogleTest from Debian's sources (tests/CMakeLists.txt builds it
# for a cross build) without our warnings, its code not ours; each test program runs under
# wine as one ctest test (starting wine once per test case would cost more than the tests).
foreach(library gtest gtest_main gmock gmock_main)
  target_compile_options(${library} PRIVATE -w)
endforeach()

function(oraculix_windows_test target)
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES
    ENVIRONMENT "ORACULIX_SOURCE_DIR=Z:${PROJECT_SOURCE_DIR}" TIMEOUT 300 LABELS "unit;wine")
endfunction()

# No aligned AVX move on the stack in the pixel loops or in the program (see
# cmake/Windows.cmake); and the check itself, on three such moves and one off the stack,
# assembled as they are and with this build's flags, which must rewrite them.
set(stack_moves ${PROJECT_SOURCE_DIR}/scripts/check-stack-moves.sh)
set(checked $<TARGET_FILE:oraculix_skin>)
if(TARGET oraculix_installed)
  list(APPEND checked $<TARGET_FILE:oraculix_installed>)
endif()
add_test(NAME no_aligned_stack_moves COMMAND bash ${stack_moves} ${CMAKE_OBJDUMP} ${checked})
add_test(NAME stack_move_check_finds_aligned_moves
  COMMAND bash -c [=[
    moves='vmovdqa %ymm0,0x20(%rsp)\nvmovaps 0x40(%rbp),%ymm1\nvmovdqa64 %zmm2,0x40(%rsp)\nvmovdqa %ymm3,(%rax)\n'
    printf %b "$moves" | "$1" -c -x assembler - -o stack_moves_as_written.o &&
    printf %b "$moves" | "$1" $2 -c -x assembler - -o stack_moves_as_built.o &&
    found=$(bash "$3" "$4" stack_moves_as_written.o 2>/dev/null; true) &&
    printf '%s\n' "$found" && [ "$(grep -c vmov <<<"$found")" = 3 ] &&
    bash "$3" "$4" stack_moves_as_built.o]=]
    stack_moves ${CMAKE_CXX_COMPILER} "${ORACULIX_UNALIGNED_VECTOR_MOVES}" ${stack_moves} ${CMAKE_OBJDUMP}
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(no_aligned_stack_moves stack_move_check_finds_aligned_moves PROPERTIES
  LABELS lint)
