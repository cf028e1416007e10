// Run-time colour entries of the search's move machinery.
#include "search/search_moves.h"

namespace recherche {

// Any side other than BLANC plays as Black; r itself is changed, with no undo here.
CoupJoue joue_coup_recherche(EMPILAGE* r, int side, Coup move, const EtatEvaluation& etat) {
  return side == BLANC ? joue_coup_recherche<BLANC>(*r, move, etat) : joue_coup_recherche<NOIR>(*r, move, etat);
}

// attaquant is the attacking colour, and k may be any square, occupied or not.
int roi_attaque(const EMPILAGE* r, int k, int attaquant, int avec_roi) {
  const bool roi = avec_roi != 0;
  return (attaquant == BLANC ? roi_attaque<BLANC>(*r, k, roi) : roi_attaque<NOIR>(*r, k, roi)) ? 1 : 0;
}

int genere_coups_recherche(const EMPILAGE* r, int side, Coup dernier, Coup* list) {
  return side == BLANC ? genere_coups_recherche<BLANC>(*r, dernier, list)
                       : genere_coups_recherche<NOIR>(*r, dernier, list);
}

// An equal trade scores 0 / 400 + 10 = 10, a queen promotion 103.
int genere_captures(const EMPILAGE* r, int side, Coup* list) {
  return side == BLANC ? genere_captures<BLANC>(*r, list) : genere_captures<NOIR>(*r, list);
}

}  // namespace recherche
