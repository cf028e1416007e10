// The search's own move machinery, lighter than the board generator: play a
// move on a node's copy of the record keeping keys, material, counts and
// piece-square sum up to date, test attacks on a king, and list pseudo-legal
// moves (full width) or captures (quiescence). Written once for both colours.
#ifndef TAVORIX_SEARCH_MOVES_H
#define TAVORIX_SEARCH_MOVES_H

#include <cstdint>

#include "board/move_tables.h"
#include "board/piece_moves.h"
#include "board/types.h"
#include "eval/evaluation.h"
#include "search/hash_tables.h"

namespace recherche {

using Champ = std::int32_t EMPILAGE::*;

// Per-colour constants of the side `Us` (the mover).
template <int Us>
struct Camp {
  static constexpr int Them = Us ^ 1;
  static constexpr int premier = 16 * Us;           // own slots premier..premier+15
  static constexpr int premier_adverse = 16 * Them;
  static constexpr int roi = premier, roi_adverse = premier_adverse;
  static constexpr int bits_adverses = Us == BLANC ? 0x10 : 0x00;  // enemy: slot & 0x30
  static constexpr int pion = PION_BLANC + Us, pion_adverse = PION_BLANC + Them;
  static constexpr int signe = Us == BLANC ? 1 : -1;
  static constexpr int tour_roi = premier + 3, tour_dame = premier + 2;
  static constexpr int tour_roi_adverse = premier_adverse + 3;
  static constexpr int tour_dame_adverse = premier_adverse + 2;
  static constexpr int rangee_base = Us == BLANC ? 0 : 56;
  static constexpr int avance = Us == BLANC ? 8 : -8;
  static constexpr int indice_roque = Us == BLANC ? 448 : 960;
  static constexpr int indice_roque_adverse = Us == BLANC ? 960 : 448;
  static constexpr int septieme = Us == BLANC ? 48 : 8;  // first square of the 7th rank
  static constexpr Champ petit = Us == BLANC ? &EMPILAGE::petit_roque_blanc : &EMPILAGE::petit_roque_noir;
  static constexpr Champ grand = Us == BLANC ? &EMPILAGE::grand_roque_blanc : &EMPILAGE::grand_roque_noir;
  static constexpr Champ petit_adverse = Us == BLANC ? &EMPILAGE::petit_roque_noir : &EMPILAGE::petit_roque_blanc;
  static constexpr Champ grand_adverse = Us == BLANC ? &EMPILAGE::grand_roque_noir : &EMPILAGE::grand_roque_blanc;
  static constexpr Champ nb_pions = Us == BLANC ? &EMPILAGE::nb_pions_blancs : &EMPILAGE::nb_pions_noirs;
  static constexpr Champ nb_pieces = Us == BLANC ? &EMPILAGE::nb_pieces_blanches : &EMPILAGE::nb_pieces_noires;
  static constexpr Champ nb_pions_adverses = Us == BLANC ? &EMPILAGE::nb_pions_noirs : &EMPILAGE::nb_pions_blancs;
  static constexpr Champ nb_pieces_adverses =
      Us == BLANC ? &EMPILAGE::nb_pieces_noires : &EMPILAGE::nb_pieces_blanches;
  static constexpr Coup roque_petit = Us == BLANC ? ROQUE_BLANC_PETIT : ROQUE_NOIR_PETIT;
  static constexpr Coup roque_grand = Us == BLANC ? ROQUE_BLANC_GRAND : ROQUE_NOIR_GRAND;

  static const int (&cases())[7][64] { return Us == BLANC ? table_cases_blanches : table_cases_noires; }
  static const int (&cases_adverses())[7][64] {
    return Us == BLANC ? table_cases_noires : table_cases_blanches;
  }
};

inline bool est_adverse(int occupant, int bits_adverses) { return (occupant & 0x30) == bits_adverses; }

inline void xor_cle(std::uint32_t* cle, int i) {
  cle[0] ^= cles_index[i];
  cle[1] ^= cles_controle[i];
}

// Key index of a colour's castling combination: each right still available
// adds its bit; a castled or lost right counts the same.
inline int indice_roque(int base, int petit, int grand) {
  return base + 2 * (petit == 0 ? 1 : 0) + (grand == 0 ? 1 : 0);
}

// What joue_coup_recherche reports of the move it played.
struct CoupJoue {
  int piece;        // moved slot
  int prise;        // captured slot, 32 for none (the pawn taken en passant)
  int origine;
  int destination;
};

// Plays move (not 0) of Us on r.
template <int Us>
inline CoupJoue joue_coup_recherche(EMPILAGE& r, Coup move) {
  using C = Camp<Us>;
  const int o = origine(move);
  const int d = destination(move);
  const Coup g = genre(move);
  const int m = r.plateau[o];
  const int t = r.type_piece[m];
  int x = r.plateau[d];
  const auto& nos_cases = C::cases();
  const auto& leurs_cases = C::cases_adverses();

  // Step 1-3: the piece itself.
  r.plateau[o] = VIDE;
  r.plateau[d] = m;
  r.case_piece[m] = d;
  r.score_positionnel += C::signe * (nos_cases[t][d] - nos_cases[t][o]);
  xor_cle(r.cle_position, index_cle(m, t, o));
  xor_cle(r.cle_position, index_cle(m, t, d));
  if (t == C::pion) {
    xor_cle(r.cle_pions, index_cle(m, t, o));
    xor_cle(r.cle_pions, index_cle(m, t, d));
  }

  // Step 4: an ordinary capture, and the rights its rook carried.
  if (x != VIDE) {
    const int tx = r.type_piece[x];
    r.case_piece[x] = HORS_JEU;
    r.materiel += C::signe * r.valeur_piece[x];
    if (tx == C::pion_adverse)
      r.*C::nb_pions_adverses -= 1;
    else
      r.*C::nb_pieces_adverses -= 1;
    r.score_positionnel += C::signe * leurs_cases[tx][d];
    xor_cle(r.cle_position, index_cle(x, tx, d));
    if (tx == C::pion_adverse) xor_cle(r.cle_pions, index_cle(x, tx, d));
    if (r.*C::petit_adverse == 0 && x == C::tour_roi_adverse) {
      xor_cle(r.cle_position, indice_roque(C::indice_roque_adverse, 0, r.*C::grand_adverse));
      r.*C::petit_adverse = -1;
      xor_cle(r.cle_position, indice_roque(C::indice_roque_adverse, -1, r.*C::grand_adverse));
    }
    if (r.*C::grand_adverse == 0 && x == C::tour_dame_adverse) {
      xor_cle(r.cle_position, indice_roque(C::indice_roque_adverse, r.*C::petit_adverse, 0));
      r.*C::grand_adverse = -1;
      xor_cle(r.cle_position, indice_roque(C::indice_roque_adverse, r.*C::petit_adverse, -1));
    }
  }

  // Step 5: by kind.
  switch (g) {
    case 0:
      if (r.*C::petit == 0 || r.*C::grand == 0) {
        const int avant = indice_roque(C::indice_roque, r.*C::petit, r.*C::grand);
        if (m == C::roi) {
          r.*C::petit = -1;
          r.*C::grand = -1;
        } else if (m == C::tour_roi && r.*C::petit == 0) {
          r.*C::petit = -1;
        } else if (m == C::tour_dame && r.*C::grand == 0) {
          r.*C::grand = -1;
        }
        const int apres = indice_roque(C::indice_roque, r.*C::petit, r.*C::grand);
        if (apres != avant) {
          xor_cle(r.cle_position, avant);
          xor_cle(r.cle_position, apres);
        }
      }
      break;
    case PETIT_ROQUE:
    case GRAND_ROQUE: {
      const bool petit = g == PETIT_ROQUE;
      const int tour = petit ? C::tour_roi : C::tour_dame;
      const int depart = C::rangee_base + (petit ? 7 : 0);
      const int arrivee = C::rangee_base + (petit ? 5 : 3);
      const int avant = indice_roque(C::indice_roque, r.*C::petit, r.*C::grand);
      r.plateau[depart] = VIDE;
      r.plateau[arrivee] = tour;
      r.case_piece[tour] = arrivee;
      r.*C::petit = petit ? 1 : -1;
      r.*C::grand = petit ? -1 : 1;
      const int tt = r.type_piece[tour];
      r.score_positionnel += C::signe * (nos_cases[tt][arrivee] - nos_cases[tt][depart]);
      xor_cle(r.cle_position, avant);
      xor_cle(r.cle_position, C::indice_roque);  // no right left
      xor_cle(r.cle_position, index_cle(tour, TOUR, depart));
      xor_cle(r.cle_position, index_cle(tour, TOUR, arrivee));
      break;
    }
    case EN_PASSANT: {
      const int sq = d - C::avance;
      x = r.plateau[sq];
      if (x != VIDE) {
        const int tx = r.type_piece[x];
        r.plateau[sq] = VIDE;
        r.case_piece[x] = HORS_JEU;
        r.materiel += C::signe * r.valeur_piece[x];
        r.*C::nb_pions_adverses -= 1;
        r.score_positionnel += C::signe * leurs_cases[tx][sq];
        xor_cle(r.cle_position, index_cle(x, tx, sq));
        xor_cle(r.cle_pions, index_cle(x, tx, sq));
      }
      break;
    }
    default: {  // promotions: queen, rook, bishop, knight
      static constexpr int modele[5] = {0, 1, 2, 4, 6};  // White slot of each type
      const int n = int(g >> 12) - 3;
      r.type_piece[m] = n;
      const int v = r.valeur_piece[modele[n]];
      r.materiel += C::signe * (v - r.valeur_piece[m]);
      r.valeur_piece[m] = v;
      r.*C::nb_pieces += 1;
      r.*C::nb_pions -= 1;
      r.score_positionnel += C::signe * (nos_cases[n][d] - nos_cases[C::pion][d]);
      xor_cle(r.cle_position, index_cle(m, C::pion, d));
      xor_cle(r.cle_position, index_cle(m, n, d));
      xor_cle(r.cle_pions, index_cle(m, C::pion, d));
      break;
    }
  }
  return CoupJoue{m, x, o, d};
}

// 1 when square k is attacked by a piece of colour A; the king of A counts
// only when `avec_roi` (legality does, the check test does not).
template <int A>
inline bool roi_attaque(const EMPILAGE& r, int k, bool avec_roi) {
  constexpr int base = 16 * A;
  constexpr int pion = PION_BLANC + A;
  for (int a = avec_roi ? base : base + 1; a < base + 16; ++a) {
    const int q = r.case_piece[a];
    if (q < 0) continue;
    const int dir = table_directions[q][k];
    if (dir == 0) continue;
    const int t = r.type_piece[a];
    switch (classe_direction[dir < 0 ? -dir : dir]) {
      case 1:
        if (t == DAME || t == TOUR) {
          int s = q + dir;
          while (s != k && r.plateau[s] == VIDE) s += dir;
          if (s == k) return true;
        } else if (t == ROI && q + dir == k) {
          return true;
        }
        break;
      case 2:
        if (t == DAME || t == FOU) {
          int s = q + dir;
          while (s != k && r.plateau[s] == VIDE) s += dir;
          if (s == k) return true;
        } else if (t == pion) {
          if (q + dir == k && (A == BLANC ? dir > 0 : dir < 0)) return true;
        } else if (t == ROI && q + dir == k) {
          return true;
        }
        break;
      case 3:
        if (t == CAVALIER) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

// Pseudo-legal moves of Us, high halves 0, ended by 0; returns the count.
// `dernier` is the move that led to the position (en passant).
// The list needs TAILLE_LISTE_COUPS words.
template <int Us>
inline int genere_coups_recherche(const EMPILAGE& r, Coup dernier, Coup* list) {
  using C = Camp<Us>;
  Coup* l = list;
  coups_des_pieces(r, C::premier, C::bits_adverses, [&l](Coup c) { *l++ = c; });
  // En passant after the enemy's double step, the left neighbour first.
  if (dernier != 0) {
    const int o = origine(dernier);
    const int d = destination(dernier);
    const int depart = Us == BLANC ? 48 : 8;    // the enemy's second rank
    const int arrivee = Us == BLANC ? 32 : 24;  // the enemy's fourth rank
    const int p = r.plateau[d];
    if (p != VIDE && r.type_piece[p] == C::pion_adverse && o >= depart && o < depart + 8 &&
        d >= arrivee && d < arrivee + 8) {
      const int passage = d + C::avance;
      if ((d & 7) != 0 && r.type_piece[r.plateau[d - 1]] == C::pion)
        *l++ = fait_coup(d - 1, passage, EN_PASSANT);
      if ((d & 7) != 7 && r.type_piece[r.plateau[d + 1]] == C::pion)
        *l++ = fait_coup(d + 1, passage, EN_PASSANT);
    }
  }
  // Castling without attack tests: the legality test of the move makes them.
  constexpr int b = C::rangee_base;
  if (r.*C::petit == 0 && r.plateau[b + 5] == VIDE && r.plateau[b + 6] == VIDE) *l++ = C::roque_petit;
  if (r.*C::grand == 0 && r.plateau[b + 3] == VIDE && r.plateau[b + 2] == VIDE && r.plateau[b + 1] == VIDE)
    *l++ = C::roque_grand;
  *l = 0;
  return int(l - list);
}

inline Coup avec_score(Coup move, int score) { return (move & 0xFFFF) | (Coup(std::uint16_t(score)) << 16); }

// Quiescence moves of Us, scored in the high halves, ended by 0: captures
// and queen promotions only. Returns the count.
template <int Us>
inline int genere_captures(const EMPILAGE& r, Coup* list) {
  using C = Camp<Us>;
  Coup* l = list;
  for (int s = C::premier; s < C::premier + 16; ++s) {
    const int q = r.case_piece[s];
    if (q < 0) continue;
    const int t = r.type_piece[s];
    const int valeur = r.valeur_piece[s];
    if (t >= PION_BLANC) {
      const DeplacementPion* e = table_pions[t - PION_BLANC][q];
      while (e->cible >= 0) {
        const int c = e->cible;
        const int occupant = r.plateau[c];
        if (e->drapeaux & PION_POUSSEE) {
          if (occupant != VIDE) {
            e += e->saut;
            continue;
          }
          if (e->drapeaux & PION_PROMOTION) *l++ = avec_score(fait_coup(q, c, PROMOTION_DAME), 103);
        } else if (est_adverse(occupant, C::bits_adverses)) {
          if (e->drapeaux & PION_PROMOTION)
            *l++ = avec_score(fait_coup(q, c, PROMOTION_DAME), 103);
          else
            *l++ = avec_score(fait_coup(q, c), (r.valeur_piece[occupant] - valeur) / 400 + 10);
        }
        ++e;
      }
    } else {
      const Deplacement* e = table_deplacements[t][q];
      while (e->cible >= 0) {
        const int occupant = r.plateau[e->cible];
        if (occupant == VIDE) {
          ++e;
          continue;
        }
        if (est_adverse(occupant, C::bits_adverses))
          *l++ = avec_score(fait_coup(q, e->cible), (r.valeur_piece[occupant] - valeur) / 400 + 10);
        e += e->saut;
      }
    }
  }
  *l = 0;
  return int(l - list);
}

// Colour chosen at run time, for the tests and the tools.
CoupJoue joue_coup_recherche(EMPILAGE* r, int side, Coup move);
int roi_attaque(const EMPILAGE* r, int k, int attaquant, int avec_roi);
int genere_coups_recherche(const EMPILAGE* r, int side, Coup dernier, Coup* list);
int genere_captures(const EMPILAGE* r, int side, Coup* list);

}  // namespace recherche

#endif
