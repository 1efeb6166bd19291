# The libFuzzer programs of the readers of outside input (fuzz/), built within the sanitizer build:
# scripts/test makes build-asan with clang and both options, so that the same libraries serve the
# tests and the fuzzing targets, and runs each target over its seeds; fuzz/lancer makes build-fuzz
# the same way to fuzz for longer. clang only. For fuzzing, every library is also instrumented for
# the fuzzer (coverage counters and comparisons: HALVANE_FUZZ_COUVERTURE); running the targets over
# their seeds needs none of it, and build-asan goes without, which would slow every test program
# that runs an engine.
option(HALVANE_FUZZ "Build the libFuzzer programs of fuzz/ (clang, with HALVANE_SANITIZER=ON)" OFF)
option(HALVANE_FUZZ_COUVERTURE "With HALVANE_FUZZ, instrument every library for the fuzzer, not only the targets" ON)
if(HALVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "HALVANE_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
  endif()
  if(NOT HALVANE_SANITIZER OR HALVANE_SANITIZER STREQUAL "thread")
    message(FATAL_ERROR "HALVANE_FUZZ needs AddressSanitizer and UndefinedBehaviorSanitizer: -DHALVANE_SANITIZER=ON")
  endif()
  if(HALVANE_FUZZ_COUVERTURE)
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endif()
