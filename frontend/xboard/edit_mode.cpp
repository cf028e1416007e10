// Edit mode.
#include "frontend/xboard/edit_mode.h"

#include <cstring>

#include "frontend/shared/input_lines.h"
#include "frontend/xboard/command_lines.h"
#include "notation/board_snapshot.h"
#include "notation/move_text.h"
#include "notation/position_file.h"

namespace {

// A placement on an occupied square replaces what stood there; when the new
// piece finds no slot (a pawn on the first or last rank finds none), the old
// one is put back.
void place(CEchiquier& e, int couleur, int type, int sq) {
  if (sq < 0) return;
  const int ancien = e.plateau[sq];
  vide_case(e, sq);
  const int slot = type >= PION_BLANC ? e.AjoutePion(couleur, sq) : e.AjoutePiece(couleur, type, sq);
  if (slot < 0 && ancien != VIDE) {
    e.plateau[sq] = ancien;
    e.case_piece[ancien] = sq;
  }
}

}  // namespace

void vide_case(CEchiquier& e, int square) {
  if (square < 0 || square > 63) return;
  const int slot = e.plateau[square];
  e.plateau[square] = VIDE;
  if (slot >= 0 && slot < 32) e.case_piece[slot] = HORS_JEU;
}

int mode_edition(CEchiquier& e, int side, const SourceLignes& source) {
  const EtatEchiquier avant(e);
  int couleur = BLANC;
  std::string texte;
  // The end of the input ends edit mode as "." does.
  while (source(texte)) {
    while (!texte.empty() && (texte.back() == '\r' || texte.back() == '\n')) texte.pop_back();
    // Only the first characters of a line count: a long one would place a
    // piece whatever followed them, after a NUL byte too.
    if (texte.size() > LONGUEUR_COMMANDE) continue;
    texte.resize(std::strlen(texte.c_str()));
    char* ligne = texte.data();
    const std::size_t n = texte.size();
    majuscules(ligne);
    if (std::strcmp(ligne, ".") == 0) break;
    if (std::strcmp(ligne, "C") == 0) {
      couleur ^= 1;
      continue;
    }
    if (std::strcmp(ligne, "#") == 0) {
      e.PositionVide();
      vide_case(e, 4);
      vide_case(e, 60);
      continue;
    }
    const int sq = n >= 3 ? case_nommee(ligne[1], ligne[2]) : -1;
    switch (ligne[0]) {
      case 'P': place(e, couleur, couleur == BLANC ? PION_BLANC : PION_NOIR, sq); break;
      case 'K': place(e, couleur, ROI, sq); break;
      case 'Q': place(e, couleur, DAME, sq); break;
      case 'R': place(e, couleur, TOUR, sq); break;
      case 'B': place(e, couleur, FOU, sq); break;
      case 'N': place(e, couleur, CAVALIER, sq); break;
      case 'X': vide_case(e, sq); break;
      default: break;
    }
  }
  if (e.case_piece[0] == HORS_JEU || e.case_piece[16] == HORS_JEU) {
    avant.restaure(e);
    return -2;
  }
  e.DroitsRoque();
  // No game goes on from a position whose side not to move is in check.
  const int r = e.RecalculePosition(side);
  if (r != 0) avant.restaure(e);
  return r;
}

int mode_edition(CEchiquier& e, int side, std::FILE* entree) {
  return mode_edition(e, side, [entree](std::string& ligne) {
    return lit_commande(entree, ligne) != LIGNE_FIN;
  });
}
