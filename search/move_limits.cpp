// One move's limits and their planning.
#include "search/move_limits.h"

#include "board/echiquier.h"
#include "search/search.h"
#include "search/timer.h"

void LimitesCoup::permet(Coup move) {
  int n = 0;
  while (racine[n] != 0) {
    // Moves are compared on their low 16 bits, so one carrying a score in its high half still
    // counts as a duplicate.
    if (((racine[n] ^ move) & 0xFFFF) == 0) return;
    ++n;
  }
  // The last slot stays 0 to end the scans; a move that finds the list full is dropped.
  if (n < TAILLE_LISTE_COUPS - 1) racine[n] = move & 0xFFFF;
}

bool LimitesCoup::permis(Coup move) const {
  if (racine[0] == 0) return true;
  for (const Coup* c = racine; *c != 0; ++c)
    if (((*c ^ move) & 0xFFFF) == 0) return true;
  return false;
}

void prevoit_coup(CEchiquier& b, const LimitesCoup& l) {
  b.SetTempsLimite(l.prevu_s, l.max_s);
  b.SetProfondeur(l.profondeur);
  recherche_principale().prevoit(l);
  oublie_relance();
}
