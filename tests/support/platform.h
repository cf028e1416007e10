// What the tests meet differently on Linux and on Windows.
#ifndef TAVORIX_TESTS_PLATFORM_H
#define TAVORIX_TESTS_PLATFORM_H

// Windows finds a file whatever the case of its name; the upper-cased names
// of "position" and "partie" then still name it.
#ifdef _WIN32
constexpr bool NOMS_SANS_CASSE = true;
#else
constexpr bool NOMS_SANS_CASSE = false;
#endif

// The variable holding the user's configuration folder's parent, whose
// "tavorix" folder the program reads.
#ifdef _WIN32
constexpr const char* VARIABLE_DOSSIER_UTILISATEUR = "APPDATA";
#else
constexpr const char* VARIABLE_DOSSIER_UTILISATEUR = "XDG_CONFIG_HOME";
#endif

// Devices of Linux the tests read and write (/dev/zero never ends, /dev/full
// is always full): the tests using them are skipped elsewhere.
#ifdef _WIN32
#define SAUTE_HORS_LINUX(quoi) GTEST_SKIP() << "Linux only: " quoi
#else
#define SAUTE_HORS_LINUX(quoi) static_cast<void>(0)
#endif

#endif
