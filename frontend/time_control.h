// Time for the coming move from the time control and the engine's clock.
#ifndef TAVORIX_TIME_CONTROL_H
#define TAVORIX_TIME_CONTROL_H

// Set by "LEVEL" and "TIME".
extern int coups_controle;   // moves per period; 0 or less: the whole game
extern int temps_controle;   // base time of the period, seconds
extern int increment_temps;  // seconds added per move
extern int temps_restant;    // the engine's clock, seconds

struct LimitesTemps {
  int prevu;  // soft limit, seconds
  int max;    // hard limit, seconds
};

// The two limits of the move for a control of `coups` moves in `base`
// seconds plus `increment` a move, with `restant` seconds on the clock and
// `indice` the board's game index (-1 before the first move).
LimitesTemps calcule_limites(int coups, int base, int increment, int restant, int indice);

// Depth limit 999 and the two time limits on the global board, from the
// globals above; called just before a search thread starts.
void calcule_temps();

#endif
