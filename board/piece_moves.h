// The moves of one colour's men, shared by the board's generator and the
// search's: by the move tables, pushes to empty squares, captures of enemy
// men and the four promotions of a pawn reaching the last rank; then en
// passant and castling.
#ifndef TAVORIX_PIECE_MOVES_H
#define TAVORIX_PIECE_MOVES_H

#include "board/colour_traits.h"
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

// Appends the en passant captures and the castlings of Us to l and returns
// the new end. En passant only right after the enemy's double step
// `dernier` (0: no move), the left neighbour first. Castling without attack
// tests (the legality test of the move makes them); a state of 0 implies
// king and rook at home.
template <int Us>
TAVORIX_INLINE Coup* coups_speciaux(const EMPILAGE& w, Coup dernier, Coup* l) {
  using C = Camp<Us>;
  using T = Camp<C::Them>;
  if (dernier != 0) {
    const int o = origine(dernier);
    const int d = destination(dernier);
    const int p = w.plateau[d];
    if (p != VIDE && w.type_piece[p] == C::pion_adverse && o >= T::deuxieme && o < T::deuxieme + 8 &&
        d >= T::quatrieme && d < T::quatrieme + 8) {
      const int passage = d + C::avance;
      if ((d & 7) != 0 && w.type_piece[w.plateau[d - 1]] == C::pion) *l++ = fait_coup(d - 1, passage, EN_PASSANT);
      if ((d & 7) != 7 && w.type_piece[w.plateau[d + 1]] == C::pion) *l++ = fait_coup(d + 1, passage, EN_PASSANT);
    }
  }
  constexpr int b = C::rangee_base;
  if (w.*C::petit == 0 && w.plateau[b + 5] == VIDE && w.plateau[b + 6] == VIDE) *l++ = C::roque_petit;
  if (w.*C::grand == 0 && w.plateau[b + 3] == VIDE && w.plateau[b + 2] == VIDE && w.plateau[b + 1] == VIDE)
    *l++ = C::roque_grand;
  return l;
}

#endif
