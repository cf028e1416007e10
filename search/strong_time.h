// The strong profile's time: a planned and a hard time for the move in
// milliseconds, from the clock, the increment and the moves to go, and the
// share of the planned time an iteration may end at, given how settled the
// search is.
#ifndef TAVORIX_STRONG_TIME_H
#define TAVORIX_STRONG_TIME_H

#include "search/move_limits.h"

namespace forte {

struct PlanTemps {
  long prevu_ms = 0;  // planned time; 0 with no limit
  long max_ms = 0;    // hard limit; 0 with no limit
};

// Never closer to the flag than this: the interface's latency and the
// engine's own work after the stop.
constexpr long MARGE_HORLOGE_MS = 60;
// The moves a game is assumed to still last when the control gives none.
constexpr long COUPS_ESTIMES = 30;
// The hard limit is at most this many planned times...
constexpr long FACTEUR_MAX = 5;
// ...and at most this share (in tenths) of the clock left after the margin.
constexpr long DIXIEMES_HORLOGE_MAX = 4;
// The last move before a control may spend more of its clock.
constexpr long DIXIEMES_DERNIER_COUP = 7;

// The plan of a move from its limits: the clock fields when the front end
// gave them, else the millisecond limits, else the whole seconds.
PlanTemps planifie(const LimitesCoup& limites);

// What the driver knows after an iteration.
struct EtatTemps {
  int changements = 0;      // best-move changes in this iteration
  int iterations_stables = 0;  // iterations in a row with the same best move
  int chute = 0;            // score drop since the previous iteration (units)
};

// The planned time stretched or shortened for that state, in milliseconds.
long temps_vise(const PlanTemps& plan, const EtatTemps& etat);

// An iteration under way whose first move stays best and has not failed
// low may stop between root moves past this share (in tenths) of the time
// aimed at in the state the iteration began with: what is left of it would
// only confirm the move.
constexpr long DIXIEMES_ARRET_ITERATION = 12;
bool arret_iteration(const PlanTemps& plan, const EtatTemps& etat, long ecoule_ms);

}  // namespace forte

#endif
