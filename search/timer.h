// The move timer: a one-second tick that counts the soft and hard limits
// down, and the driver's stop test.
#ifndef TAVORIX_TIMER_H
#define TAVORIX_TIMER_H

#include <atomic>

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
extern ETAT_ITERATION etat_iteration;

// Starts the timer: 0 on success, 1 when no timer could be created.
int lance_chrono(int soft, int hard);
// Stops the running timer, if any.
void arrete_chrono();
// One tick; a tick that carries another timer's identifier is ignored.
void top_chrono(unsigned id);
// 1 to stop the search, 0 to go on.
int arret_iteration(int delta, int d, const ETAT_ITERATION* etat);

#endif
