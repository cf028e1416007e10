#include "notation/board_snapshot.h"

EtatEchiquier::EtatEchiquier(const CEchiquier& e)
    : copie_(e), essais_livre_(essais_livre) {}

void EtatEchiquier::restaure(CEchiquier& e) const {
  // The assignment copies into the board's own buffers, so pointers to them
  // (the variation's position and list) stay valid.
  e = copie_;
  essais_livre = essais_livre_;
}
