// The node search, written once for both sides to move: Cherche<Us> plays a
// move of the other side on a copy of the parent's record and searches the
// position with Us to move. ChercheBlancs is Cherche<BLANC>, ChercheNoirs
// Cherche<NOIR>.
#include <atomic>

#include "eval/evaluation.h"
#include "search/hash_tables.h"
#include "search/move_ordering.h"
#include "search/search.h"
#include "search/search_flags.h"
#include "search/search_moves.h"
#include "tablebase/tablebase.h"

namespace {

using recherche::Camp;

// Per-colour constants of the node with Us to move (the mover is Them).
template <int Us>
struct Noeud {
  static constexpr int Them = Us ^ 1;
  // Step 8.2: the mover's pawn arriving on its seventh rank.
  static constexpr int septieme_adverse = Us == BLANC ? 8 : 48;
  // Step 8.4: the mover's pawn forking two of our pieces from the centre.
  static constexpr int fourche_d = Us == BLANC ? 27 : 35;  // d4 / d5
  static constexpr int fourche_e = Us == BLANC ? 28 : 36;  // e4 / e5
  static constexpr int devant = Us == BLANC ? -8 : 8;      // from the pawn towards us
  static constexpr int nos_pieces = 16 * Us;               // our slots 0-7 (pieces)
  static int materiel(const EMPILAGE& r) { return Us == BLANC ? r.materiel : -r.materiel; }
  static int pieces(const EMPILAGE& r) { return r.*Camp<Us>::nb_pieces; }
};

inline bool piece_de(int slot, int premier) { return unsigned(slot - premier) < 8u; }

// The path mark of a node at ply n, made in step 12 and released on every
// later return.
struct MarqueChemin {
  S_ENTREE_REPET* e;
  int n;
  void libere(int eff) const {
    if ((eff & ~255) > 512 && n <= e->niveau) {
      e->compte = 0;
      e->niveau = 255;
    }
  }
};

}  // namespace

// Replacement rule of every store.
inline void Recherche::stocke(S_ENTREE_HASH* t, const EMPILAGE& r, int score, Coup move, int borne, int eff,
                              int n) const {
  const int prof = eff >> 8;
  const std::uint8_t generation = *generation_;
  if (borne_entree(t->drapeaux) != BORNE_VIDE && prof < profondeur_entree(t->drapeaux) &&
      t->generation == generation)
    return;
  t->verif = r.cle_position[1];
  t->score = std::int16_t(score);
  t->coup = std::uint16_t(move & 0xFFFF);
  t->drapeaux = fait_drapeaux(borne, prof & 63, n & 63, t->drapeaux);
  t->generation = generation;
}

inline bool Recherche::arret() const { return stop_recherche.load(std::memory_order_relaxed) != 0; }

// Quiescence: stand pat, then captures and queen promotions only.
// The list is the node's own, so a quiescence node needs no second one.
template <int Us>
int Recherche::quiescence(EMPILAGE& r, Coup* list, int n, int eff, int alpha, int beta) {
  constexpr int Them = Us ^ 1;
  using N = Noeud<Us>;
  // Step 1-3: lazy cut, stand pat, the deepest ply.
  if (N::materiel(r) - 1200 >= beta) return beta;
  const int e = evalue_position(evaluation, Us, &r);
  if (e > alpha) {
    if (e >= beta) return e;
    alpha = e;
  }
  if (n == PLY_MAX) return e;
  // Step 4: captures.
  if (recherche::genere_captures<Us>(r, list) == 0) return e;
  // Step 5: best first.
  for (int i = 0; list[i] != 0; ++i) {
    const Coup m = recherche::prend_meilleur(list, i);
    const int v = -Cherche<Them>(m, VERIFIE_LEGAL, eff - 256, -beta, -alpha, &r);
    if (recherche_abandonnee) return 0;
    if (v == -SCORE_ILLEGAL) continue;
    if (v > alpha) {
      lie_chaine(n);
      if (v >= beta) return v;
      alpha = v;
    }
  }
  return alpha;
}

template <int Us>
int Recherche::Cherche(Coup move, int flags, int depth, int alpha, int beta, const EMPILAGE* parent) {
  constexpr int Them = Us ^ 1;
  using N = Noeud<Us>;
  using CM = Camp<Them>;  // the mover

  // Step 1: abandon check.
  if (arret()) {
    recherche_abandonnee = true;
    return 0;
  }

  // Step 2: play the move on our own copy.
  EMPILAGE r = *parent;
  recherche::CoupJoue j{0, VIDE, 0, 0};
  if (move != 0) {
    compte_noeud();
    if (noeuds.load(std::memory_order_relaxed) >= limite_noeuds) stop_recherche.store(1);
    j = recherche::joue_coup_recherche<Them>(r, move, evaluation);
  }

  // Step 3: legality of a pseudo-legal move (castling: also the square
  // passed over and the king's origin).
  if ((flags & VERIFIE_LEGAL) && move != 0) {
    if (recherche::roi_attaque<Us>(r, r.case_piece[CM::roi], true)) return SCORE_ILLEGAL;
    const Coup g = genre(move);
    if (g == PETIT_ROQUE || g == GRAND_ROQUE) {
      const int passage = g == PETIT_ROQUE ? j.destination - 1 : j.destination + 1;
      if (recherche::roi_attaque<Us>(r, passage, true)) return SCORE_ILLEGAL;
      if (recherche::roi_attaque<Us>(r, j.origine, true)) return SCORE_ILLEGAL;
    }
  }
  // Step 4.
  if (flags & TEST_LEGAL) return 0;

  // Step 5: variation bookkeeping.
  const int n = r.niveau_recherche + 1;
  debut_chaine(n, move);
  r.niveau_recherche = n;
  if (n > profondeur_selective) profondeur_selective = n;
  r.dernier_coup_joue = std::int32_t((std::uint32_t(j.prise) << 16) | (move & 0xFFFF));

  // Step 6-7: depth and check.
  const int plies = depth / 256;
  int eff = depth;
  const bool en_echec =
      plies >= 1 && move != 0 && recherche::roi_attaque<Them>(r, r.case_piece[Camp<Us>::roi], false);

  // Step 8: extensions and the material reduction.
  if (plies >= 2 && n <= limite_extension) {
    const bool pion = move != 0 && r.type_piece[j.piece] == CM::pion;
    const int prise_parent = int(std::uint32_t(parent->dernier_coup_joue) >> 16);
    if (en_echec) {
      eff = depth + 256;
    } else if (pion && j.destination >= N::septieme_adverse && j.destination < N::septieme_adverse + 8) {
      eff = depth + 256;
    } else if (j.prise != VIDE && prise_parent != VIDE && prise_parent < 32 &&
               r.valeur_piece[j.prise] > 1000 &&
               r.valeur_piece[j.prise] / 400 == r.valeur_piece[prise_parent] / 400) {
      eff = depth + 192;
    } else if (r.phase_jeu < 3 && pion &&
               ((j.destination == N::fourche_d && piece_de(r.plateau[N::fourche_d + N::devant - 1], N::nos_pieces) &&
                 piece_de(r.plateau[N::fourche_d + N::devant + 1], N::nos_pieces)) ||
                (j.destination == N::fourche_e && piece_de(r.plateau[N::fourche_e + N::devant - 1], N::nos_pieces) &&
                 piece_de(r.plateau[N::fourche_e + N::devant + 1], N::nos_pieces)))) {
      eff = depth + 256;
    }
    if (4400 + N::materiel(r) < alpha && j.prise == VIDE && !(flags & REDUIT_MATERIEL)) {
      flags |= REDUIT_MATERIEL;
      eff -= 256;
    }
  }

  // Step 9.
  Coup list[TAILLE_LISTE_COUPS];
  if (eff < 256) return quiescence<Us>(r, list, n, eff, alpha, beta);

  // Step 10: full-width node.
  S_ENTREE_REPET* const E =
      &repetitions[indice_table(r.cle_position[0], Us, MASQUE_REPETITIONS)];
  Coup hash_move = 0;
  bool null_permis = true;
  bool menace = false;
  const int nul = score_nul(Us);

  // Step 11: fifty-move rule and repetition.
  if (j.prise == VIDE && r.type_piece[j.piece] != CM::pion && genre(move) == 0) {
    ++r.demi_coups;
    if (r.demi_coups >= 4) {
      if (E->compte != 0 && E->verif == r.cle_position[1]) return nul - E->compte;
      if (r.demi_coups == 100) return nul;
    }
  } else {
    r.demi_coups = 0;
  }

  // Step 12: path mark.
  const MarqueChemin marque{E, n};
  if ((eff & ~255) > 512 && n <= E->niveau) {
    E->verif = r.cle_position[1];
    E->compte = 1;
    E->niveau = std::uint8_t(n);
  }
  // Step 23: every return from here releases the mark.
  auto rend = [&](int v) {
    marque.libere(eff);
    return v;
  };

  // Step 13: transposition table.
  S_ENTREE_HASH* const t = &table_[indice_table(r.cle_position[0], Us, masque_)];
  if (borne_entree(t->drapeaux) != BORNE_VIDE && t->verif == r.cle_position[1]) {
    const std::uint8_t g = t->generation;
    const std::uint8_t courante = *generation_;
    if (profondeur_entree(t->drapeaux) >= (eff >> 8) && (g == courante || g == std::uint8_t(courante - 1))) {
      switch (borne_entree(t->drapeaux)) {
        case BORNE_EXACTE:
          return rend(score_lu(t->score, niveau_entree(t->drapeaux), n));
        case BORNE_INFERIEURE:
          if (t->score >= beta) return rend(t->score);
          break;
        case BORNE_SUPERIEURE:
          if (t->score <= alpha) return rend(t->score);
          if (t->score < beta) null_permis = false;
          break;
        default:
          break;
      }
    }
    hash_move = t->coup;
  }

  // Step 14: tablebases near the root.
  if (n <= 4 && !(flags & (DANS_NUL | DANS_IID)) &&
      r.nb_pieces_blanches + r.nb_pieces_noires + r.nb_pions_blancs + r.nb_pions_noirs <= 3) {
    if (tavorix::tb_materiel(r.case_piece, r.type_piece) <= 0) return rend(nul);
    tavorix::tb_position(r.case_piece, r.type_piece);
    const int tb = tavorix::tb_sonde(Us, -1);
    if (tb != SCORE_INFINI) ++sondages_tables;
    if (tb == 0) return rend(nul);
    if (tb != SCORE_INFINI) return rend(tb > 0 ? 2 * tb - n - 32833 : 2 * tb + n + 32832);
  }

  // Step 15: null move.
  if (null_permis && eff >= 768 && !en_echec && N::pieces(r) > 1 && move != 0 && n < PLY_MAX &&
      beta < SEUIL_MAT) {
    const int v = -Cherche<Them>(0, (flags & 0xF00) | DANS_NUL, eff - 768, -beta, 1 - beta, &r);
    if (recherche_abandonnee) return 0;
    if (v >= beta) return rend(v);
    if (!(flags & DANS_NUL) && v < -SEUIL_MAT && n <= limite_extension) {
      if (n <= 3 && alpha > -SEUIL_MAT && N::pieces(r) > 1 && !(flags & (DANS_NUL | MENACE_ETENDUE)))
        menace = true;
      else
        eff += 192;
    }
  }

  // Step 16: threat probe.
  if (n <= 3 && (j.prise == VIDE || r.valeur_piece[j.prise] / 400 < 4) && alpha > -SEUIL_MAT &&
      alpha < SEUIL_MAT && !en_echec && N::pieces(r) > 1 && !(flags & (DANS_NUL | MENACE_ETENDUE)) &&
      !menace) {
    const int a = alpha - 1600;
    const int v = -Cherche<Them>(0, (flags & 0xF00) | DANS_NUL, eff - 768, -a - 1, -a, &r);
    if (recherche_abandonnee) return 0;
    menace = v <= a;
  }

  // Step 17: our pseudo-legal moves.
  recherche::genere_coups_recherche<Us>(r, move, list);

  // Step 18.
  if (n == PLY_MAX) return rend(evalue_position(evaluation, Us, &r));

  // Step 19: internal iterative deepening, or the legal replies to a check.
  if (!en_echec) {
    if (hash_move == 0 && (depth & ~255) > 1024 && !(flags & DANS_IID) && (flags & NOEUD_PV)) {
      Cherche<Us>(move, flags | DANS_IID, depth - 512, alpha, beta, parent);
      if (recherche_abandonnee) return 0;
      hash_move = t->coup;
    }
  } else {
    int gardes = 0;
    for (int i = 0; list[i] != 0; ++i) {
      const int v = Cherche<Them>(list[i], VERIFIE_LEGAL | TEST_LEGAL, 0, 0, 0, &r);
      if (recherche_abandonnee) return 0;
      if (v != SCORE_ILLEGAL) list[gardes++] = list[i];
    }
    list[gardes] = 0;
    if (gardes == 0) {
      stocke(t, r, n - SCORE_MAT, 0, BORNE_EXACTE, eff, n);
      return rend(n - SCORE_MAT);
    }
    if (gardes == 1 && n <= limite_extension) eff += 192;
  }

  // Step 20: shallow node, or every move scored.
  if ((eff & ~255) <= 512 && !en_echec) {
    if (N::materiel(r) - 1200 >= beta) return rend(beta);
    const int e = evalue_position(evaluation, Us, &r);
    if (e > alpha) {
      if (e >= beta) return rend(e);
      alpha = e;
    }
    if (recherche::selectionne_coups<Us>(ordre, list, hash_move, move, (eff & ~255) == 512, r) == 0)
      return rend(e);
  } else {
    recherche::ordonne_coups<Us>(ordre, list, hash_move, move, r);
  }

  // Step 21: the move loop (principal-variation search).
  const int alpha0 = alpha;
  Coup best = 0;
  int count = 0;
  for (int i = 0; list[i] != 0; ++i) {
    const Coup m = recherche::prend_meilleur(list, i);
    int cf = flags & FLAGS_HERITES;
    int v;
    if (count == 0) {
      if (flags & NOEUD_PV) cf |= NOEUD_PV;
      v = -Cherche<Them>(m, cf | VERIFIE_LEGAL, eff - 256, -beta, -alpha, &r);
    } else {
      v = -Cherche<Them>(m, cf | VERIFIE_LEGAL, eff - 256, -alpha - 1, -alpha, &r);
    }
    if (recherche_abandonnee) return 0;
    if (v == -SCORE_ILLEGAL) continue;
    if (count != 0 && v > alpha && v < beta) {
      v = -Cherche<Them>(m, cf, eff - 256, -beta, -alpha, &r);
      if (recherche_abandonnee) return 0;
    }
    ++count;
    if (v > alpha) {
      if (menace) {
        v = -Cherche<Them>(m, cf | MENACE_ETENDUE, eff, -beta, -alpha, &r);
        if (recherche_abandonnee) return 0;
      }
      if (v >= beta) {
        ordre.coupure<Us>(m, move, n, eff);
        stocke(t, r, beta, m, BORNE_INFERIEURE, eff, n);
        return rend(v);
      }
      if (v > alpha) {
        lie_chaine(n);
        best = m;
        alpha = v;
      }
    }
  }

  // Step 22: stalemate, fail low, or an exact score.
  if (count == 0 && eff >= 768) {
    stocke(t, r, nul, 0, BORNE_EXACTE, eff, n);
    return rend(nul);
  }
  if (alpha == alpha0) {
    stocke(t, r, alpha, 0, BORNE_SUPERIEURE, eff, n);
    return rend(alpha);
  }
  stocke(t, r, alpha, best, BORNE_EXACTE, eff, n);
  ordre.renforce<Us>(best, eff);
  return rend(alpha);
}

int Recherche::ChercheBlancs(Coup move, int flags, int depth, int alpha, int beta, const EMPILAGE* parent) {
  return Cherche<BLANC>(move, flags, depth, alpha, beta, parent);
}

int Recherche::ChercheNoirs(Coup move, int flags, int depth, int alpha, int beta, const EMPILAGE* parent) {
  return Cherche<NOIR>(move, flags, depth, alpha, beta, parent);
}

int Recherche::cherche_coup(int side, Coup move, int flags, int profondeur, int alpha, int beta,
                            const EMPILAGE* record) {
  prend_tables();
  fixe_trait_racine(trait_racine);
  return side == BLANC ? Cherche<NOIR>(move, flags, profondeur * 256, alpha, beta, record)
                       : Cherche<BLANC>(move, flags, profondeur * 256, alpha, beta, record);
}
