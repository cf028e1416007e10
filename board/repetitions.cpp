// Repetition tables: a game's positions since its last irreversible move.
#include "board/repetitions.h"

#include <cstring>

#include "board/position_keys.h"

// Counts a position's occurrences since the last irreversible move in a table with one entry per
// index: key word 0 with the side to move picks the entry, key word 1 confirms it, and a different
// position found there is overwritten and loses its count.
S_ENTREE_REPET* repetitions_partie = nullptr;

void efface_repetitions(S_ENTREE_REPET* table) {
  if (table == nullptr) return;
  std::memset(table, 0, std::size_t(TAILLE_REPETITIONS) * sizeof(S_ENTREE_REPET));
  // Zeroed entries would read as game positions, so free ones need 255.
  for (int i = 0; i < TAILLE_REPETITIONS; ++i) table[i].niveau = 255;
}

int enregistre_position(S_ENTREE_REPET* table, int side, int irreversible, EMPILAGE* record) {
  if (record == nullptr) return -1;
  if (irreversible != 0) {
    efface_repetitions(table);
    record->demi_coups = 0;
  } else {
    ++record->demi_coups;
  }
  calcule_cles(record);

  int compte = 1;
  if (table != nullptr) {
    S_ENTREE_REPET& e = table[indice_table(record->cle_position[0], side, MASQUE_REPETITIONS)];
    if (e.verif == record->cle_position[1]) {
      // Held at 255 rather than wrapping to "no occurrence".
      if (e.compte < 255) ++e.compte;
    } else {
      e.niveau = 0;
      e.verif = record->cle_position[1];
      e.compte = 1;
    }
    compte = e.compte;
  }
  return record->demi_coups == 100 ? 100 : compte;
}

void oublie_position(S_ENTREE_REPET* table, int side, const EMPILAGE* record) {
  if (table == nullptr || record == nullptr) return;
  S_ENTREE_REPET& e = table[indice_table(record->cle_position[0], side, MASQUE_REPETITIONS)];
  // An entry since taken over by another position, or one marked by a path, stays.
  if (e.verif != record->cle_position[1] || e.niveau != 0) return;
  e.verif = 0;
  e.compte = 0;
  e.niveau = 255;
}
