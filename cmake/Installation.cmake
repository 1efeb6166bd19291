# Copies the shipped files into build/dist, beside the programs.
file(GLOB_RECURSE halvane_fichiers_data CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)
file(GLOB_RECURSE halvane_fichiers_aide CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/help/*)
file(GLOB_RECURSE halvane_fichiers_solveur CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/dist/*)
add_custom_command(
  OUTPUT ${HALVANE_DIST}/.installation
  COMMAND ${CMAKE_COMMAND} -E make_directory ${HALVANE_BIN} ${HALVANE_SOLVEUR}
          ${HALVANE_DIST}/solveur/eclairage ${HALVANE_DIST}/solveur/eclairage_naturel
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/data ${HALVANE_DIST}/data
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/help ${HALVANE_DIST}/help
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/dist ${HALVANE_DIST}
  COMMAND ${CMAKE_COMMAND} -E touch ${HALVANE_DIST}/.installation
  DEPENDS ${halvane_fichiers_data} ${halvane_fichiers_aide} ${halvane_fichiers_solveur}
  COMMENT "Installation dans build/dist")
add_custom_target(installation ALL DEPENDS ${HALVANE_DIST}/.installation)
