/*
 * Checks a position against itself and reports the first contradiction. The record and the board
 * object are both reduced to the same read-only view, so one structural test serves the two, and
 * it must pass before anything else is compared. A record can then have its counts, material and
 * keys recomputed on a copy and set against the stored ones, while the board is compared with its
 * own record, game index and move list.
 */
#include "board/consistency.h"

#include <cstring>

#include "board/echiquier.h"
#include "board/position_keys.h"

namespace {

// Returning false lets a caller give the reason and fail in one statement; why may be null.
bool faute(const char** why, const char* texte) {
  if (why) *why = texte;
  return false;
}

struct Vue {
  const std::int32_t* case_piece;
  const std::int32_t* plateau;
  const std::int32_t* type_piece;
  int petit_blanc, grand_blanc, petit_noir, grand_noir;
};

bool structure(const Vue& v, const char** why) {
  for (int s = 0; s < 32; ++s) {
    const int q = v.case_piece[s];
    if (q == HORS_JEU) continue;
    if (q < 0 || q > 63) return faute(why, "slot square out of range");
    if (v.plateau[q] != s) return faute(why, "slot not on its square in the map");
    const int t = v.type_piece[s];
    if (t < 0 || t > 6) return faute(why, "unknown type on the board");
    // Both sides are booleans: slots 0 and 16 must hold a king, and no other slot may.
    if ((s == 0 || s == 16) != (t == ROI)) return faute(why, "king type outside the king slots");
    if (t == PION_BLANC && s > 15) return faute(why, "white pawn in a black slot");
    if (t == PION_NOIR && s < 16) return faute(why, "black pawn in a white slot");
    if (t >= PION_BLANC && (q < 8 || q > 55)) return faute(why, "pawn on the first or last rank");
  }
  // The first loop starts from the men and cannot see a stale square. If slot 5 went from 12 to 28
  // but plateau[12] still says 5, plateau[28] agrees with the slot and only this loop finds the
  // fault.
  for (int q = 0; q < 64; ++q) {
    const int s = v.plateau[q];
    if (s == VIDE) continue;
    if (s < 0 || s > 31) return faute(why, "square map holds no slot");
    if (v.case_piece[s] != q) return faute(why, "square map names a slot standing elsewhere");
  }
  if (v.type_piece[32] != -1) return faute(why, "type of no piece is not -1");
  // The first loop skips a king off the board like any other absent man, so he has to be missed
  // here.
  if (v.case_piece[0] < 0 || v.case_piece[16] < 0) return faute(why, "a king is missing");
  const int etats[4] = {v.petit_blanc, v.grand_blanc, v.petit_noir, v.grand_noir};
  // CEchiquier::flag_roque packs each state plus one into two bits, so -1 to 1 become 0 to 2.
  for (int e : etats)
    if (e < -1 || e > 1) return faute(why, "castling state out of range");
  // State 0 is the one that needs king and rook at home. The type is tested too, since slot 3
  // standing on square 7 does not prove a rook.
  if (v.petit_blanc == 0 && (v.case_piece[0] != 4 || v.case_piece[3] != 7 || v.type_piece[3] != TOUR))
    return faute(why, "white king-side right without king and rook at home");
  if (v.grand_blanc == 0 && (v.case_piece[0] != 4 || v.case_piece[2] != 0 || v.type_piece[2] != TOUR))
    return faute(why, "white queen-side right without king and rook at home");
  if (v.petit_noir == 0 && (v.case_piece[16] != 60 || v.case_piece[19] != 63 || v.type_piece[19] != TOUR))
    return faute(why, "black king-side right without king and rook at home");
  if (v.grand_noir == 0 && (v.case_piece[16] != 60 || v.case_piece[18] != 56 || v.type_piece[18] != TOUR))
    return faute(why, "black queen-side right without king and rook at home");
  return true;
}

}  // namespace

void calcule_compteurs(EMPILAGE* e) {
  e->nb_pieces_blanches = e->nb_pieces_noires = e->nb_pions_blancs = e->nb_pions_noirs = 0;
  e->materiel = 0;
  for (int s = 0; s < 32; ++s) {
    if (e->case_piece[s] < 0) continue;
    const bool noir = s > 15;
    const int t = e->type_piece[s];
    e->materiel += noir ? -e->valeur_piece[s] : e->valeur_piece[s];
    // The king's value has already entered the material, but he belongs to neither count.
    if (t == ROI) continue;
    if (t >= PION_BLANC)
      ++(noir ? e->nb_pions_noirs : e->nb_pions_blancs);
    else
      ++(noir ? e->nb_pieces_noires : e->nb_pieces_blanches);
  }
}

bool empilage_coherent(const EMPILAGE& e, unsigned options, const char** why) {
  const Vue v{e.case_piece, e.plateau, e.type_piece, e.petit_roque_blanc, e.grand_roque_blanc,
              e.petit_roque_noir, e.grand_roque_noir};
  if (!structure(v, why)) return false;
  if (options & VERIFIE_COMPTEURS) {
    EMPILAGE f = e;
    calcule_compteurs(&f);
    if (f.nb_pieces_blanches != e.nb_pieces_blanches || f.nb_pieces_noires != e.nb_pieces_noires)
      return faute(why, "piece counts differ from the pieces");
    if (f.nb_pions_blancs != e.nb_pions_blancs || f.nb_pions_noirs != e.nb_pions_noirs)
      return faute(why, "pawn counts differ from the pawns");
    if (f.materiel != e.materiel) return faute(why, "material differs from the pieces");
  }
  if (options & VERIFIE_CLES) {
    EMPILAGE f = e;
    calcule_cles(&f);
    if (std::memcmp(f.cle_position, e.cle_position, sizeof f.cle_position) != 0)
      return faute(why, "position key differs from the pieces");
    if (std::memcmp(f.cle_pions, e.cle_pions, sizeof f.cle_pions) != 0)
      return faute(why, "pawn key differs from the pawns");
  }
  return true;
}

bool CEchiquier::Coherent(const char** why) const {
  const Vue v{case_piece, plateau, type_piece, petit_roque_blanc, grand_roque_blanc,
              petit_roque_noir, grand_roque_noir};
  if (!structure(v, why)) return false;
  if (trait != BLANC && trait != NOIR) return faute(why, "side to move out of range");
  // The record mirrors the board's position fields.
  if (std::memcmp(empilage->case_piece, case_piece, sizeof case_piece) != 0 ||
      std::memcmp(empilage->plateau, plateau, sizeof plateau) != 0 ||
      std::memcmp(empilage->type_piece, type_piece, sizeof type_piece) != 0 ||
      std::memcmp(empilage->valeur_piece, valeur_piece, sizeof valeur_piece) != 0 ||
      empilage->petit_roque_blanc != petit_roque_blanc || empilage->grand_roque_blanc != grand_roque_blanc ||
      empilage->petit_roque_noir != petit_roque_noir || empilage->grand_roque_noir != grand_roque_noir)
    return faute(why, "record differs from the board");
  // After a take-back the undone moves stay recorded, so the index may lie below the last entry.
  if (indice_courant < -1 || indice_courant > partie_jouee.LitIndex())
    return faute(why, "current index outside the game record");
  // Entry MAX_COUPS_GENERES may be the closing zero but not a move: a full list passes, and the
  // scan goes no further.
  for (const Coup* p = liste_coups; *p != 0; ++p)
    if (p - liste_coups >= MAX_COUPS_GENERES) return faute(why, "move list not terminated");
  return true;
}
