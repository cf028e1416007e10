// Configuration file "tavorix.cfg", command line and banner.
#ifndef TAVORIX_CONFIGURATION_H
#define TAVORIX_CONFIGURATION_H

#include <cstddef>

#include "frontend/shared/program_names.h"

// The tablebase directory: at most 259 characters and the terminator.
constexpr int TAILLE_REPERTOIRE = 260;
extern char repertoire_tablebases[TAILLE_REPERTOIRE];

// The table exponent actually used for a configured one: 0 means 16, below
// 13 is raised to 13 (smaller tables would leave the pawn cache empty),
// above 23 is taken as 23.
int exposant_table(int n);

// Megabytes of the tables (transposition table and pawn cache) at 2^n
// entries, rounded up; and the largest n within exposant_table's limits
// whose tables fit in that many megabytes ("memory", "Hash").
int megaoctets_tables(int n);
int exposant_megaoctets(long long megaoctets);

// Sets directory (TAILLE_REPERTOIRE bytes) to the `length` characters at
// value; a value that does not fit is refused and directory kept. Returns
// whether it was taken.
bool fixe_repertoire(char* directory, const char* value, std::size_t length);

// The search that plays, "Classic" or "Strong" in any case: false for another
// name. A change of profile empties the transposition table, whose entries
// the two searches keep differently; choosing the strong profile allocates
// its own table if it has none yet.
bool fixe_profil(const char* nom, std::size_t longueur);

// What the file sets for the strong profile: its table in MB ("HASH", 1 to
// MEGAOCTETS_MAX_FORTE) and its threads ("THREADS", 1 to the machine's
// cores). A value out of range leaves the one before.
struct ReglagesForts {
  long long megaoctets = 0;  // 0: not set
  int threads = 0;           // 0: not set
};

// The strong profile's thread count when n is within 1 to the machine's
// cores; false, and the count kept, otherwise.
bool fixe_threads(long long n);

// One line of the configuration file, without its end of line. A SEARCH line
// sets *profil (PROFIL_CLASSIQUE or PROFIL_FORT) when profil is given, HASH
// and THREADS lines *forts when forts is given.
void lit_ligne_configuration(const char* line, int* taille_hash, char* directory, int* profil = nullptr,
                             ReglagesForts* forts = nullptr);
// The configuration file `name`; a missing or unreadable file changes nothing.
void lit_fichier_configuration(const char* name, int* taille_hash, char* directory, int* profil = nullptr,
                               ReglagesForts* forts = nullptr);
// "tavorix.cfg": the first found of the working folder and the program's
// data folders (board/data_files.h). Its strong-profile settings take effect
// at once: the thread count, and the size the strong table will take.
void lit_configuration(int* taille_hash, char* directory);

// Returned by lit_options when the command loop is to start.
constexpr int LANCE_BOUCLE = -1;

// "--help", "-?" or "--version" answered (exit code 0); otherwise the
// configuration file, then the options from left to right, then the table
// allocation. Returns LANCE_BOUCLE, or the exit code the program ends with.
int lit_options(int argc, char** argv);

void affiche_banniere();

#endif
