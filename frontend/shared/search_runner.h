// The search thread's start and stop, for both protocols: one thread at a
// time runs the body the protocol installed.
#ifndef TAVORIX_SEARCH_RUNNER_H
#define TAVORIX_SEARCH_RUNNER_H

#include <cstddef>

#include "board/types.h"

// The search thread stores the move it found here.
extern Coup coup_recherche;

// Body of the search thread, given the address of coup_recherche;
// recherche_active is lowered when it returns. Each protocol installs its
// own (tests may install theirs). While it is null, "GO" sets the time limits
// and starts nothing.
using CorpsRecherche = void (*)(Coup* resultat);
extern CorpsRecherche corps_recherche;

// Starts the search thread with the limits as they stand (the time and
// depth limits already set on the board).
void lance_fil_recherche();
// Stops a running search and returns once no search thread runs.
void arrete_recherche();
// Waits for the last search thread to return and releases it.
void ferme_recherche();

// Calls of arrete_recherche so far: a line that made one stopped (or would
// have stopped) an analysis, which then starts again.
unsigned arrets_demandes();

// Stack of the search thread: the deepest recursion (32 node frames, the
// internal-deepening frame and the in-check legality tests) with a margin.
// Sanitizers multiply frame sizes, so those builds get more.
std::size_t pile_recherche();

#endif
