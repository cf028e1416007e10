// The program's version and its configuration file's name: the banner, the
// usage text and the interfaces show them.
#ifndef TAVORIX_PROGRAM_NAMES_H
#define TAVORIX_PROGRAM_NAMES_H

#ifndef TAVORIX_VERSION
#define TAVORIX_VERSION "0.1.0"
#endif

constexpr const char* NOM_CONFIGURATION = "tavorix.cfg";

#endif
