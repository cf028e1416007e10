#include "notation/board_snapshot.h"

#include <cstring>

EtatEchiquier::EtatEchiquier(const CEchiquier& e)
    : copie_(e), trait_racine_(trait_racine), essais_livre_(essais_livre) {
  if (repetitions_partie != nullptr)
    repetitions_.assign(repetitions_partie, repetitions_partie + TAILLE_REPETITIONS);
}

void EtatEchiquier::restaure(CEchiquier& e) const {
  // The assignment copies into the board's own buffers, so pointers to them
  // (the variation's position and list) stay valid.
  e = copie_;
  trait_racine = trait_racine_;
  essais_livre = essais_livre_;
  if (repetitions_partie != nullptr && !repetitions_.empty())
    std::memcpy(repetitions_partie, repetitions_.data(),
                repetitions_.size() * sizeof(S_ENTREE_REPET));
}
