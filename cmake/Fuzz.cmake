# The libFuzzer build of the readers of outside input (fuzz/, in a build folder of its own:
# fuzz/lancer makes build-fuzz). clang only. Every library is instrumented for the fuzzer and
# built with AddressSanitizer and UndefinedBehaviorSanitizer, undefined behaviour ending the run
# as a crash does.
option(HALVANE_FUZZ "Build the libFuzzer programs of fuzz/ (clang)" OFF)
if(HALVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "HALVANE_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -O1 -g1)
  add_link_options(-fsanitize=address,undefined)
endif()
