// Which search the board's entries run: the classic one, or the strong
// profile (its own node search, driver and time plan).
#ifndef TAVORIX_SEARCH_PROFILE_H
#define TAVORIX_SEARCH_PROFILE_H

#include <atomic>

enum ProfilRecherche : int { PROFIL_CLASSIQUE = 0, PROFIL_FORT = 1 };

// Read at the start of every search; the front end sets it.
extern std::atomic<int> profil_recherche;

#endif
