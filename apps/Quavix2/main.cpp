/*
 * Runs ExecuterMoteur on the unchanged arguments; its return value is the exit status.
 */
#include "engine/Moteur.h"

int main(int argc, char** argv) { return ExecuterMoteur(argc, argv); }
