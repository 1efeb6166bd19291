# A second build of the tests under AddressSanitizer and UndefinedBehaviorSanitizer (scripts/test
# builds it in build-asan). Every library and program is compiled and linked with both, the engine
# programs and the manager the tests start included, so that a fault in a child process is reported
# too; the test programs are compiled with AddressSanitizer alone (their own code, GoogleTest's
# templates above all, is left out of the undefined-behaviour checks and compiled without
# optimisation: cmake/Halvane.cmake) and linked with both.
# Undefined behaviour ends the process as an address fault does, so that a finding fails its test
# rather than scroll past in its output. The checks of dynamic types (vptr) stay on: Qt's libraries
# are built with their type information, and a cast of a Qt object that is half destroyed is the
# kind of fault they find. -O1 keeps the engine tests quick, the frame pointers keep the reports'
# stacks whole, and line tables alone (-g1) are enough for their file:line while compiling a third
# faster than full debug information.
# HALVANE_SANITIZER=thread builds with ThreadSanitizer instead, by hand only (a run of the manager's
# tests under it takes far longer than the others' under AddressSanitizer): it finds the data races
# between the manager's window and the threads it starts.
option(HALVANE_SANITIZER "Build with AddressSanitizer and UndefinedBehaviorSanitizer, without the benchmarks" OFF)
if(HALVANE_SANITIZER STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -O1 -g1)
  add_link_options(-fsanitize=thread)
  # Linked into each test program (cmake/Halvane.cmake) and each program (apps/): the threads Qt
  # starts for its own work, its image pool and the file dialog's folder lister, go unchecked.
  add_library(halvane_fils_de_qt OBJECT ${PROJECT_SOURCE_DIR}/tests/support/FilsInternesDeQt.cpp)
elseif(HALVANE_SANITIZER)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -O1 -g1)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 under -fsanitize=address warns about std::regex's own code (a false positive it does
    # not give in the optimised build, which keeps the warning for our code).
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  add_link_options(-fsanitize=address,undefined)
endif()
