// The strong profile's driver: iterative deepening with aspiration windows
// that widen on failure, and its own use of the clock (a planned time
// stretched when the best move changes or the score drops, shortened when
// the move is stable; the timer's hard limit always stops it).
#ifndef TAVORIX_STRONG_DRIVER_H
#define TAVORIX_STRONG_DRIVER_H

#include <atomic>

#include "board/types.h"

#include "search/move_limits.h"

class Recherche;

// Which search plays: the specified one (the default) or the strong one.
enum : int { PROFIL_CLASSIQUE = 0, PROFIL_FORT = 1 };
extern std::atomic<int> profil_recherche;

// Same contract as Recherche::recherche_iterative: book, timer, the move's
// limits, the root list sorted with the best move first, thinking lines,
// the variation published by h, the depths in the same units (reported
// depth + 2). The strong state is one for the program: one strong search at
// a time, in the program's transposition table.
int recherche_forte(Recherche& h, int side, Coup* list, int start_depth, const LimitesCoup& limites,
                    int new_search, const EMPILAGE* record, int* profondeur_atteinte);

// The strong search's tables forget the games before (a new game).
void efface_recherche_forte();

#endif
