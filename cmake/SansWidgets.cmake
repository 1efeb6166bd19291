# Fails when a compile line of the target CIBLE carries the Qt widget headers (their include
# folder or their definition), read from the compile commands file COMMANDES.
#   cmake -DCOMMANDES=build/compile_commands.json -DCIBLE=halvane_model -P cmake/SansWidgets.cmake
if(NOT EXISTS "${COMMANDES}")
  message(FATAL_ERROR "No compile commands at '${COMMANDES}' (CMAKE_EXPORT_COMPILE_COMMANDS off?)")
endif()
file(READ "${COMMANDES}" json)
string(JSON n LENGTH "${json}")

# A command writes its object under <CIBLE>.dir/ when it compiles a source of the target (its
# generated sources included).
set(vus 0)
set(fautifs "")
if(n GREATER 0)
  math(EXPR dernier "${n} - 1")
  foreach(i RANGE ${dernier})
    string(JSON entree GET "${json}" ${i})
    string(JSON commande GET "${entree}" command)
    if(NOT commande MATCHES " -o ([^ ]*/)?${CIBLE}\\.dir/")
      continue()
    endif()
    math(EXPR vus "${vus} + 1")
    if(commande MATCHES "QtWidgets|QT_WIDGETS_LIB")
      string(JSON source GET "${entree}" file)
      list(APPEND fautifs "${source}")
    endif()
  endforeach()
endif()

if(vus EQUAL 0)
  message(FATAL_ERROR "No compile command of ${CIBLE} in ${COMMANDES}")
endif()
if(fautifs)
  list(LENGTH fautifs nFautifs)
  list(GET fautifs 0 premier)
  message(FATAL_ERROR "${nFautifs} of the ${vus} sources of ${CIBLE} compile with the Qt widget headers, "
                      "first ${premier}: link Qt6::Widgets where the windows are, not under ${CIBLE}")
endif()
message(STATUS "${vus} sources of ${CIBLE}, none with the Qt widget headers")
