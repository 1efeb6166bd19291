# One static library per source folder; the folder's sources are collected, subfolders included
# (src/model and src/ui group their classes by area), so adding a class needs no edit here.
# halvane_bibliotheque(nom dossier [MOC] dependances... [PRIVATE dependances...]): the first ones
# are passed on to the library's users, those after PRIVATE only serve its own sources (their
# include folders stay off the users' compile lines; a static library still links them). MOC runs
# Qt's meta-object compiler on a library whose classes declare Q_OBJECT (the others skip its scan).
function(halvane_bibliotheque nom dossier)
  cmake_parse_arguments(PARSE_ARGV 2 arg "MOC" "" "PRIVATE")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dossier}/*.cpp)
  if(NOT sources)
    # A folder not written yet still gives a target, so that its users link.
    add_library(${nom} INTERFACE)
    target_include_directories(${nom} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${nom} INTERFACE ${arg_UNPARSED_ARGUMENTS})
    return()
  endif()
  file(GLOB_RECURSE entetes CONFIGURE_DEPENDS ${dossier}/*.h)
  add_library(${nom} STATIC ${sources} ${entetes})
  target_include_directories(${nom} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${nom} PUBLIC ${arg_UNPARSED_ARGUMENTS} PRIVATE ${arg_PRIVATE})
  set_target_properties(${nom} PROPERTIES AUTOMOC ${arg_MOC})
endfunction()

# One test program per area of tests/, registered with CTest as one test.
function(halvane_tests zone)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${zone}/*.cpp)
  if(NOT sources)
    return()
  endif()
  # Every program holds the rule that ties the cut-text marker to the check (MarqueLisible.h).
  add_executable(test_${zone} ${sources} ${CMAKE_CURRENT_SOURCE_DIR}/support/MarqueLisible.cpp)
  target_link_libraries(test_${zone} PRIVATE ${ARGN} GTest::gmock GTest::gtest_main)
  if(TARGET halvane_fils_de_qt)
    target_link_libraries(test_${zone} PRIVATE halvane_fils_de_qt)
  endif()
  # A test file keeps its fixtures in an anonymous namespace; in a unity batch that file is an
  # included one, which GCC would take for a header whose types leak into the tests' classes.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(test_${zone} PRIVATE -Wno-subobject-linkage)
  endif()
  # The test programs' own code (GoogleTest's templates above all) is compiled without
  # optimisation, in both builds (-O0 after the build's -O2 or -O1): a third less compiling, while
  # the libraries and the programs the tests start, which the tests check, keep the build's own;
  # AddressSanitizer still checks every access of that code. Under the sanitizers, undefined
  # behaviour is looked for in the libraries and those programs; the test programs' own code is
  # left out of it, which spares a good part of the sanitizer build's time.
  target_compile_options(test_${zone} PRIVATE -O0)
  if(HALVANE_SANITIZER)
    target_compile_options(test_${zone} PRIVATE -fno-sanitize=undefined)
  endif()
  if(HALVANE_FUZZ)
    # Nor does it feed the fuzzer's coverage: only the code the fuzzing targets reach needs it.
    target_compile_options(test_${zone} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
  target_include_directories(test_${zone} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(test_${zone} PRIVATE
    HALVANE_SOURCES="${PROJECT_SOURCE_DIR}"
    HALVANE_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  # CTest runs each program as one process: a process per test spent more time starting Qt, its
  # fonts and the sanitizer, checking for leaks at exit and computing again the sample
  # calculations a program shares among its tests, than running the tests. The output of a failing
  # program names its failing tests; `test_<zone> --gtest_filter=...` runs one alone.
  # Windows fit themselves to their screen: the tests show them on a desktop's, 1600 x 1000 less a
  # panel, where every window has its design size, not on Qt's offscreen 800 x 800 one. The
  # screens of tests/ecrans are each a screen's available area: 40 px less for a desktop panel.
  # The screen runs' windows have no frame, as a desktop's window has none yet when it is fitted
  # to its screen: the window then leaves room for the frame the window manager will draw. The
  # ordinary run's windows have theirs from their first show, as once the window manager has drawn
  # it (Qt's offscreen frame, 2 px on each side): what fits a framed window, a window refitted as
  # it grows while open above all, runs there.
  add_test(NAME ${zone} COMMAND test_${zone})
  set_tests_properties(${zone} PROPERTIES ENVIRONMENT
                       "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/ecrans/ecran_1600x1000_cadres.json")
  # The tests that check cut texts (their names end with "_Lisible", which the window harness
  # demands of them and they of it) run again on the screens of laptops, where the harness also
  # checks that each window fits the screen (HALVANE_VERIFIER_ECRAN), in each of the common
  # interface families of Linux desktops made the default sans-serif, as on a machine that has it
  # so: a window laid out for one family's metrics fails there, whatever family the machine has.
  # Each family runs on 1366 x 768 and 1280 x 720 at the usual text size; on 1366 x 768 with its
  # text a quarter larger (120 dpi, as laptops often set it; Qt's own scaling off, or QT_FONT_DPI
  # scales the whole window), where the windows have the least room; and on 1920 x 1080 at 150 %,
  # whose file gives the device pixels at 144 dpi, from which Qt scales by 1.5 as on such a
  # desktop: 1280 x 680 logical pixels, the texts at their usual size in them; and on a 1600 x 1000
  # desktop with the text half as large again (144 dpi) against its controls, as one whose font is
  # set larger shows it. The ordinary run above stays in the machine's own fonts, whichever they
  # are. Only those tests, so that these runs stay short; any program that holds one gets them,
  # read from its sources (an edit to them configures again).
  set(marques FALSE)
  set(echantillons FALSE)
  foreach(source ${sources})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(STRINGS ${source} lignes REGEX "^TEST(_F|_P)?\\([A-Za-z0-9_]+, *[A-Za-z0-9_]*_Lisible\\)")
    if(lignes)
      set(marques TRUE)
    endif()
    file(STRINGS ${source} lignes REGEX "^#include \"support/ResultatsEchantillon.h\"")
    if(lignes)
      set(echantillons TRUE)
    endif()
  endforeach()
  if(marques)
    # Where a window lies and what its texts need do not depend on the sanitizer: these runs are
    # made in one build.
    if(NOT HALVANE_SANITIZER)
      foreach(famille "DejaVu Sans" "Noto Sans" "Liberation Sans")
        halvane_tests_police(${zone} "${famille}" texte_agrandi ecran_1600x1000.json
                             QT_ENABLE_HIGHDPI_SCALING=0 QT_FONT_DPI=144)
        halvane_tests_police(${zone} "${famille}" 1366x768 ecran_1366x768.json)
        halvane_tests_police(${zone} "${famille}" 1280x720 ecran_1280x720.json)
        halvane_tests_police(${zone} "${famille}" 1366x768_120dpi ecran_1366x768.json
                             QT_ENABLE_HIGHDPI_SCALING=0 QT_FONT_DPI=120)
        halvane_tests_police(${zone} "${famille}" 1920x1080_150 ecran_1920x1080_150.json)
      endforeach()
    endif()
  endif()
  # A program whose tests open result windows on the samples the built engine computed shares
  # those calculations among its runs (tests/support/ResultatsEchantillon.h): each sample is
  # computed once in a CTest run, not again in every screen run, in a folder emptied before them.
  if(echantillons)
    set(partage ${CMAKE_CURRENT_BINARY_DIR}/echantillons/${zone})
    get_property(essais DIRECTORY PROPERTY TESTS)
    list(FILTER essais INCLUDE REGEX "^${zone}(_|$)")
    add_test(NAME ${zone}_echantillons COMMAND ${CMAKE_COMMAND} -E rm -rf ${partage})
    set_tests_properties(${zone}_echantillons PROPERTIES FIXTURES_SETUP echantillons_${zone})
    foreach(essai ${essais})
      set_property(TEST ${essai} APPEND PROPERTY ENVIRONMENT HALVANE_ECHANTILLONS=${partage})
      set_property(TEST ${essai} PROPERTY FIXTURES_REQUIRED echantillons_${zone})
    endforeach()
  endif()
endfunction()

# halvane_tests_ecran(zone variante ecran environnement...): the program's "_Lisible" tests run as
# <zone>_<variante> on the offscreen screen that tests/ecrans/<ecran> describes, with the window harness
# checking that windows fit it.
function(halvane_tests_ecran zone variante ecran)
  add_test(NAME ${zone}_${variante} COMMAND test_${zone} --gtest_filter=*_Lisible)
  set(environnement "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/ecrans/${ecran}" HALVANE_VERIFIER_ECRAN=1 ${ARGN})
  set_tests_properties(${zone}_${variante} PROPERTIES ENVIRONMENT "${environnement}" FAIL_REGULAR_EXPRESSION "Running 0 tests")
endfunction()

# halvane_tests_police(zone famille variante ecran environnement...): the program's "_Lisible" tests
# run as <zone>_<first word of the family, lower case>_<variante> on that screen, with a fontconfig
# file that makes the family the default sans-serif over the machine's own settings, so that the
# application font, and every text drawn in it, comes in that family. ApplicationTest.h stops the
# program when the machine lacks the family, rather than let fontconfig replace it with another
# unseen.
function(halvane_tests_police zone famille variante ecran)
  string(REGEX REPLACE " .*" "" court "${famille}")
  string(TOLOWER "${court}" court)
  set(configuration ${CMAKE_BINARY_DIR}/tests/polices/${court}.conf)
  file(CONFIGURE OUTPUT ${configuration} CONTENT [=[<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="pattern">
    <test name="family"><string>sans-serif</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>@famille@</string></edit>
  </match>
</fontconfig>
]=] @ONLY)
  halvane_tests_ecran(${zone} ${court}_${variante} ${ecran} FONTCONFIG_FILE=${configuration}
                      "HALVANE_POLICE_INTERFACE=${famille}" ${ARGN})
endfunction()
