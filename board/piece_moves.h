// The moves of one colour's men by the move tables, shared by the board's
// generator and the search's: pushes to empty squares, captures of enemy
// men, and the four promotions of a pawn reaching the last rank. No en
// passant, no castling.
#ifndef TAVORIX_PIECE_MOVES_H
#define TAVORIX_PIECE_MOVES_H

#include "board/move_tables.h"
#include "board/types.h"

// Calls ajoute(move) for each move of slots premier..premier+15; an enemy
// man is a slot s with s & 0x30 equal to bits_adverses.
template <class Ajoute>
inline void coups_des_pieces(const EMPILAGE& w, int premier, int bits_adverses, Ajoute&& ajoute) {
  for (int g = premier; g < premier + 16; ++g) {
    const int a = w.case_piece[g];
    if (a < 0) continue;
    const int t = w.type_piece[g];
    if (t >= PION_BLANC) {
      const DeplacementPion* e = table_pions[t - PION_BLANC][a];
      while (e->cible >= 0) {
        const int c = e->cible;
        const int occupant = w.plateau[c];
        bool retenu;
        if (e->drapeaux & PION_POUSSEE) {
          if (occupant != VIDE) {
            e += e->saut;  // a blocked push blocks the double step too
            continue;
          }
          retenu = true;
        } else {
          retenu = (occupant & 0x30) == bits_adverses;
        }
        if (retenu) {
          const Coup base = fait_coup(a, c);
          if (e->drapeaux & PION_PROMOTION) {
            ajoute(base | PROMOTION_DAME);
            ajoute(base | PROMOTION_TOUR);
            ajoute(base | PROMOTION_FOU);
            ajoute(base | PROMOTION_CAVALIER);
          } else {
            ajoute(base);
          }
        }
        ++e;
      }
    } else {
      const Deplacement* e = table_deplacements[t][a];
      while (e->cible >= 0) {
        const int c = e->cible;
        const int occupant = w.plateau[c];
        if (occupant == VIDE) {
          ajoute(fait_coup(a, c));
          ++e;
        } else {
          if ((occupant & 0x30) == bits_adverses) ajoute(fait_coup(a, c));
          e += e->saut;  // the ray ends on any man
        }
      }
    }
  }
}

#endif
