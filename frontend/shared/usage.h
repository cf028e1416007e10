// "--help", "-?" and "--version": what a person typing the program's name
// expects, answered at once instead of waiting for an interface's commands.
#ifndef TAVORIX_USAGE_H
#define TAVORIX_USAGE_H

#include <cstdio>

// Prints the usage (or the version) on out when an argument asks for it and
// returns true; the program then ends with 0.
bool repond_information(int argc, char** argv, std::FILE* out);

#endif
