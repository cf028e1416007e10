// Flags shared by the command loop, the search thread and the timer, and the
// draw score the search uses.
#ifndef TAVORIX_SEARCH_FLAGS_H
#define TAVORIX_SEARCH_FLAGS_H

#include <atomic>

#include "board/types.h"

// 1 while a search thread runs; raised by the loop, lowered by the thread.
extern TAVORIX_API std::atomic<int> recherche_active;
// Raised while the loop waits for a stopped search: the thread must not ponder.
extern TAVORIX_API std::atomic<int> arret_demande;
// Polled by the search: set, it ends as if its time were up.
extern TAVORIX_API std::atomic<int> stop_recherche;
// Thinking on the opponent's time ("HARD") or not ("EASY").
extern TAVORIX_API std::atomic<int> mode_anticipation;
// Thinking lines printed ("POST") or not ("NOPOST").
extern TAVORIX_API std::atomic<int> affiche_reflexion;

// Draw score in score units (400 a pawn), from the engine's point of view.
extern TAVORIX_API int score_nulle;

#endif
