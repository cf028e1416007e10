// One move's limits, handed to the search as one value: the whole-second
// countdowns of the timer, the finer millisecond limits of short clocks, the
// deepest iteration, a node count and the root moves it may choose from.
#ifndef TAVORIX_MOVE_LIMITS_H
#define TAVORIX_MOVE_LIMITS_H

#include <cstdint>

#include "board/types.h"

class CEchiquier;

// The node count meaning no limit.
constexpr std::uint32_t SANS_LIMITE_NOEUDS = 0xFFFFFFFFu;
// No clock: only a stop, the depth or the nodes end the search (30 days).
constexpr int SECONDES_SANS_HORLOGE = 2592000;
// The depth limit of a board after Raz: none.
constexpr int SANS_LIMITE_PROFONDEUR = 999;

struct LimitesCoup {
  int prevu_s = SECONDES_SANS_HORLOGE;  // soft limit, whole seconds
  int max_s = SECONDES_SANS_HORLOGE;    // hard limit, whole seconds
  int prevu_ms = 0;            // soft limit in milliseconds, 0 for none
  int max_ms = 0;              // hard limit in milliseconds, 0 for none
  int profondeur = SANS_LIMITE_PROFONDEUR;  // deepest iteration
  std::uint32_t noeuds = SANS_LIMITE_NOEUDS;
  // The clock the limits were made from, for a search that plans its own
  // time: milliseconds left, the increment, the moves to the next control
  // (0: the whole game). horloge_ms 0 when there is none.
  int horloge_ms = 0;
  int increment_ms = 0;
  int coups_restants = 0;
  // The root moves the search may choose from ("searchmoves"), ended by 0;
  // empty for every legal move.
  Coup racine[TAILLE_LISTE_COUPS] = {};

  // Adds a root move to choose from.
  void permet(Coup move);
  bool permis(Coup move) const;
};

// The one call that plans the program's next search: the board takes the
// whole seconds and the depth (its SetTempsLimite and SetProfondeur), the
// program's search the rest; a pondering hit left over from an earlier
// search is dropped. On the command loop's thread, before the search
// thread starts.
void prevoit_coup(CEchiquier& board, const LimitesCoup& limites);

#endif
