// The move timer: a one-second tick that counts the soft and hard limits
// down, millisecond limits for short clocks, and the driver's stop test.
//
// What the driver calls, on the search thread:
//  - lance_chrono(limits of the move) after the book has answered nothing
//    and before the pre-sort; when it answers 1, return -32767 without
//    searching;
//  - after the first search of each iteration's first root move (before any
//    re-search): its iteration state's secondes_premier_coup = its whole
//    seconds and note_premier_coup_ms(its milliseconds);
//  - arret_iteration(alpha - prev, d, &state) after each root move
//    and at the end of each iteration;
//  - arrete_chrono() on every return after a successful lance_chrono.
#ifndef TAVORIX_TIMER_H
#define TAVORIX_TIMER_H

#include <atomic>

#include "search/move_limits.h"

// Seconds left before the soft and the hard limit (go on below 0).
extern std::atomic<int> secondes_prevues;
extern std::atomic<int> secondes_max;
// 1 once the soft countdown has reached exactly 0.
extern std::atomic<int> alerte_temps;
// Identifier of the running timer, 0 when none could be created.
extern std::atomic<unsigned> id_chrono;

// What the stop test reads; the driver fills it.
struct ETAT_ITERATION {
  int changements_iteration;
  int changements_total;
  int coup_evident;
  int secondes_premier_coup;
  int iteration_complete;
};

// Starts the timer with the move's whole seconds and milliseconds: 0 on
// success, 1 when no timer could be created. The millisecond limits raise
// alerte_temps at prevu_ms and stop_recherche at max_ms, counted from now,
// besides the whole-second countdowns, and the stop test then compares the
// milliseconds left with those of the first root move.
int lance_chrono(const LimitesCoup& limites);
// Stops the running timer, if any.
void arrete_chrono();
// One tick; a tick that carries another timer's identifier is ignored.
void top_chrono(unsigned id);
// The driver reports the milliseconds its first root move took (beside
// secondes_premier_coup), for the stop test of millisecond limits.
void note_premier_coup_ms(long ms);
// 1 to stop the search, 0 to go on.
int arret_iteration(int delta, int d, const ETAT_ITERATION* etat);

// A pondering search becomes the move's search ("ponderhit"): the running
// timer takes these limits (seconds, and milliseconds with 0 for none),
// counted from now. Before the search has started its timer, that start
// takes them in place of its own; the next move's planning drops them
// (oublie_relance), so they never reach a later search. Any thread.
void relance_chrono(int soft, int hard, int soft_ms, int hard_ms);
void oublie_relance();

// Test hook. In manual mode the timer's thread delivers nothing: the test
// moves the running timer's clock with avance_chrono_ms, which delivers the
// ticks and the millisecond limits falling due, on the calling thread.
void chrono_manuel(bool manuel);
void avance_chrono_ms(int ms);

#endif
