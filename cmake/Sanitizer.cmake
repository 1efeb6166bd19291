# A second build of the tests under AddressSanitizer (scripts/test builds it in build-asan).
# Every target is compiled and linked with it, the engine programs the tests start included, so
# that a fault in a child process is reported too. -O1 keeps the engine tests quick, the frame
# pointers keep the reports' stacks whole, and line tables alone (-g1) are enough for their
# file:line while compiling a third faster than full debug information.
option(HALVANE_SANITIZER "Build with AddressSanitizer, without the benchmarks" OFF)
if(HALVANE_SANITIZER)
  add_compile_options(-fsanitize=address -fno-omit-frame-pointer -O1 -g1)
  # GCC 12 under -fsanitize=address warns about std::regex's own code (a false positive it does
  # not give in the optimised build, which keeps the warning for our code).
  add_compile_options(-Wno-maybe-uninitialized)
  add_link_options(-fsanitize=address)
endif()
