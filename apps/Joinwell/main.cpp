/*
 * Hands the command line to ExecuterConsolidation, whose result becomes the exit status.
 */
#include "consolidation/Consolidation.h"

int main(int argc, char** argv) { return ExecuterConsolidation(argc, argv); }
