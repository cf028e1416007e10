// Time for the coming move from the time control and the engine's clock.
#ifndef TAVORIX_TIME_CONTROL_H
#define TAVORIX_TIME_CONTROL_H

#include "search/move_limits.h"

#include <atomic>

// Set by "LEVEL" and "TIME".
extern int coups_controle;   // moves per period; 0 or less: the whole game
extern int temps_controle;   // base time of the period, seconds
extern int increment_temps;  // seconds added per move
extern int temps_restant;    // the engine's clock, seconds
// Also kept, for the millisecond limits of short clocks.
extern int increment_ms;        // the increment as written, milliseconds ("0.1": 100)
extern int centiemes_restants;  // the clock as "TIME" sent it; 0 while none came
// The clock in milliseconds as the search thread's last start found it, for
// that thread to read; 0 while no "TIME" came.
extern std::atomic<int> horloge_recherche_ms;

// Puts the control back as it is at start-up: 6 moves a minute, no clock.
void remet_controle_temps();

struct LimitesTemps {
  int prevu;  // soft limit, seconds
  int max;    // hard limit, seconds
};

// The two limits of the move for a control of `coups` moves in `base`
// seconds plus `increment` a move, with `restant` seconds on the clock and
// `indice` the board's game index (-1 before the first move).
LimitesTemps calcule_limites(int coups, int base, int increment, int restant, int indice);

struct LimitesMs {
  int prevue;  // soft limit, milliseconds
  int max;     // hard limit, milliseconds
};

// Millisecond limits of the same move, with the clock at `centiemes`
// centiseconds and an increment of `increment_ms`, given the whole-second
// limits `s` that calcule_limites gave. Where the rule gave its 1-second
// floor, the same rule worked in milliseconds (without that floor while it
// gives more than nothing), never above `s`; in every case at most half the
// clock less 50 ms, and at least 1 ms.
LimitesMs calcule_limites_ms(int coups, int base, int increment, int increment_ms, int centiemes,
                             int indice, LimitesTemps s);

// The increment field of a "LEVEL" line (the text after the word) in
// milliseconds, a fraction included ("0 0:10 0.1" gives 100); 0 without one.
int increment_level_ms(const char* args);

// The coming move's limits from the globals above: no depth limit, the two
// whole-second limits, and the millisecond limits once a "TIME" came.
LimitesCoup limites_du_controle();
// Those limits planned for the global board's next search; called just
// before a search thread starts.
void calcule_temps();

#endif
