// The node search, written once for both sides to move: Cherche<Us> plays a
// move of the other side on a copy of the parent's record and searches the
// position with Us to move. ChercheBlancs is Cherche<BLANC>, ChercheNoirs
// Cherche<NOIR>. The node goes through the design's numbered steps, each a
// short function; a step either answers the node's value or lets it go on.
#include <atomic>
#include <climits>

#include "eval/evaluation.h"
#include "search/hash_tables.h"
#include "search/move_ordering.h"
#include "search/search.h"
#include "search/search_flags.h"
#include "search/search_moves.h"
#include "tablebase/tablebase.h"

namespace {

using recherche::Camp;

// The numbers of the design. Depths in 1/256 ply, scores in units of 400 a
// pawn.
constexpr int PLI = 256;
constexpr int EXTENSION = 256;           // check, a pawn on its seventh, a pawn fork
constexpr int EXTENSION_PARTIELLE = 192;  // recapture, a mate threat, a single reply
constexpr int REDUCTION_MATERIEL = 256;  // a side far behind looks one ply less deep
constexpr int RETARD_REDUCTION = 4400;   // how far behind
constexpr int VALEUR_RECAPTURE = 1000;   // a recapture of more than this is extended
constexpr int PHASE_FOURCHE = 3;         // a pawn fork counts before this phase
constexpr int DEMI_COUPS_REPETITION = 4;  // a position repeats from this many on
constexpr int DEMI_COUPS_NULLE = 100;    // the fifty-move rule
constexpr int PROFONDEUR_MARQUE = 512;   // deeper nodes mark the path (eff & ~255 above it)
constexpr int PLIS_TABLES = 4;           // tablebases are probed up to this ply
constexpr int HOMMES_TABLES = 3;         // with at most this many men besides the kings
constexpr int PROFONDEUR_NUL = 768;      // the null move needs this much and takes it off
constexpr int PLIS_MENACE = 3;           // a threat is probed and extended up to this ply
constexpr int MARGE_MENACE = 1600;       // how far below alpha the threat probe looks
constexpr int PIECES_MENACE = 4;         // a capture worth this many pawns rules it out
constexpr int PROFONDEUR_IID = 1024;     // a deeper PV node without a hash move deepens first
constexpr int REDUCTION_IID = 512;       // that many plies less deep
constexpr int PROFONDEUR_SELECTIVE = 512;  // shallower nodes try a few moves (eff & ~255)
constexpr int MARGE_PARESSEUSE = 1200;   // material this far above beta cuts at once
constexpr int VALEUR_PION = 400;
// A tablebase result (plies to mate, from the side to move) as a score at ply n.
constexpr int BASE_MAT_TABLES = 32833;
constexpr int BASE_MATE_TABLES = 32832;
// The flags a null-move search takes from its node (it adds DANS_NUL).
constexpr int HERITES_NUL = 0xF00;

// The node goes on: no step has given its value.
constexpr int SUITE = INT_MIN;

inline bool piece_de(int slot, int premier) { return unsigned(slot - premier) < 8u; }

}  // namespace

// One node with Us to move (the mover is Them): its record, its list, and
// what the steps learn about it.
template <int Us>
struct Recherche::Noeud {
  static constexpr int Them = Us ^ 1;
  using CM = Camp<Them>;  // the mover
  // Step 8.2: the mover's pawn arriving on its seventh rank.
  static constexpr int septieme_adverse = Camp<Them>::septieme;
  // Step 8.4: the mover's pawn forking two of our pieces from the centre.
  static constexpr int fourche_d = Us == BLANC ? 27 : 35;  // d4 / d5
  static constexpr int fourche_e = Us == BLANC ? 28 : 36;  // e4 / e5
  static constexpr int devant = Us == BLANC ? -8 : 8;      // from the pawn towards us
  static constexpr int nos_pieces = 16 * Us;               // our slots 0-7 (pieces)

  int materiel() const { return Us == BLANC ? r.materiel : -r.materiel; }
  int pieces() const { return r.*Camp<Us>::nb_pieces; }

  // The steps set the later members as the node reaches them: a
  // quiescence node never needs those of the full-width node.
  Noeud(EMPILAGE& r_, Coup* list_, const EMPILAGE* parent_, Coup move_, int flags_, int depth_, int alpha_,
        int beta_)
      : r(r_), list(list_), parent(parent_), move(move_), flags(flags_), depth(depth_), alpha(alpha_),
        beta(beta_) {}

  EMPILAGE& r;
  Coup* list;
  const EMPILAGE* parent;
  Coup move;
  int flags;
  int depth;
  int alpha;
  int beta;
  recherche::CoupJoue j{0, VIDE, 0, 0};  // a null move plays nothing
  int n;         // the ply (step 5)
  int eff;       // the effective depth (steps 6-8)
  bool en_echec;
  S_ENTREE_REPET* E;  // the search repetition entry (step 10)
  int nul;            // the draw score
  Coup hash_move;
  bool null_permis;
  bool menace;
  S_ENTREE_HASH* t;  // the transposition entry (step 13)
};

// Replacement rule of every store.
inline void Recherche::stocke(S_ENTREE_HASH* t, const EMPILAGE& r, int score, Coup move, int borne, int eff,
                              int n) const {
  const int prof = eff >> 8;
  const std::uint8_t generation = *generation_;
  const bool garde = borne_entree(t->drapeaux) != BORNE_VIDE
                     && prof < profondeur_entree(t->drapeaux)
                     && t->generation == generation;
  if (garde) return;
  t->verif = r.cle_position[1];
  t->score = std::int16_t(score);
  t->coup = std::uint16_t(move & 0xFFFF);
  t->drapeaux = fait_drapeaux(borne, prof & 63, n & 63, t->drapeaux);
  t->generation = generation;
}

inline bool Recherche::arret() const { return stop_recherche.load(std::memory_order_relaxed) != 0; }

// Steps 2-3: the move played on the node's copy (a real move counts a node),
// then the legality of a pseudo-legal move (castling: also the square
// passed over and the king's origin). false for an illegal move.
template <int Us>
TAVORIX_INLINE bool Recherche::joue_coup_noeud(Noeud<Us>& nd) {
  using N = Noeud<Us>;
  if (nd.move == 0) return true;
  compte_noeud();
  if (noeuds.load(std::memory_order_relaxed) >= limite_noeuds) stop_recherche.store(1);
  nd.j = recherche::joue_coup_recherche<N::Them>(nd.r, nd.move, evaluation);
  if (!(nd.flags & VERIFIE_LEGAL)) return true;
  if (recherche::roi_attaque<Us>(nd.r, nd.r.case_piece[N::CM::roi], true)) return false;
  const Coup g = genre(nd.move);
  if (g != PETIT_ROQUE && g != GRAND_ROQUE) return true;
  const int passage = g == PETIT_ROQUE ? nd.j.destination - 1 : nd.j.destination + 1;
  if (recherche::roi_attaque<Us>(nd.r, passage, true)) return false;
  return !recherche::roi_attaque<Us>(nd.r, nd.j.origine, true);
}

// Step 5: variation bookkeeping.
template <int Us>
TAVORIX_INLINE void Recherche::note_variation(Noeud<Us>& nd) {
  nd.n = nd.r.niveau_recherche + 1;
  debut_chaine(nd.n, nd.move);
  nd.r.niveau_recherche = nd.n;
  if (nd.n > profondeur_selective) profondeur_selective = nd.n;
  nd.r.dernier_coup_joue = std::int32_t((std::uint32_t(nd.j.prise) << 16) | (nd.move & 0xFFFF));
}

// Steps 6-8: the depth in plies, the check, the extensions and the
// material reduction.
template <int Us>
TAVORIX_INLINE void Recherche::extensions(Noeud<Us>& nd) {
  using N = Noeud<Us>;
  const EMPILAGE& r = nd.r;
  const recherche::CoupJoue& j = nd.j;
  const int plies = nd.depth / PLI;
  nd.eff = nd.depth;
  nd.en_echec = plies >= 1
                && nd.move != 0
                && recherche::roi_attaque<N::Them>(r, r.case_piece[Camp<Us>::roi], false);
  if (plies < 2 || nd.n > limite_extension) return;

  const bool pion = nd.move != 0 && r.type_piece[j.piece] == N::CM::pion;
  const auto septieme = [&] {
    return pion
           && j.destination >= N::septieme_adverse
           && j.destination < N::septieme_adverse + 8;
  };
  const auto recapture = [&] {
    const int prise_parent = int(std::uint32_t(nd.parent->dernier_coup_joue) >> 16);
    return j.prise != VIDE
           && prise_parent != VIDE
           && prise_parent < 32
           && r.valeur_piece[j.prise] > VALEUR_RECAPTURE
           && r.valeur_piece[j.prise] / VALEUR_PION == r.valeur_piece[prise_parent] / VALEUR_PION;
  };
  // The pawn arrives on d4 (e4) between two of our pieces.
  const auto fourche_sur = [&](int centre) {
    return j.destination == centre
           && piece_de(r.plateau[centre + N::devant - 1], N::nos_pieces)
           && piece_de(r.plateau[centre + N::devant + 1], N::nos_pieces);
  };
  const auto fourche = [&] {
    return r.phase_jeu < PHASE_FOURCHE
           && pion
           && (fourche_sur(N::fourche_d) || fourche_sur(N::fourche_e));
  };
  // 8.1-8.4: the first rule that applies.
  if (nd.en_echec || septieme())
    nd.eff = nd.depth + EXTENSION;
  else if (recapture())
    nd.eff = nd.depth + EXTENSION_PARTIELLE;
  else if (fourche())
    nd.eff = nd.depth + EXTENSION;

  const bool reduit = RETARD_REDUCTION + nd.materiel() < nd.alpha
                      && j.prise == VIDE
                      && !(nd.flags & REDUIT_MATERIEL);
  if (!reduit) return;
  nd.flags |= REDUIT_MATERIEL;
  nd.eff -= REDUCTION_MATERIEL;
}

// Quiescence: stand pat, then captures and queen promotions only.
// The list is the node's own, so a quiescence node needs no second one.
template <int Us>
int Recherche::quiescence(EMPILAGE& r, Coup* list, int n, int eff, int alpha, int beta) {
  constexpr int Them = Us ^ 1;
  const int materiel = Us == BLANC ? r.materiel : -r.materiel;
  // Steps 1-3: lazy cut, stand pat, the deepest ply.
  if (materiel - MARGE_PARESSEUSE >= beta) return beta;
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
    const int v = -Cherche<Them>(m, VERIFIE_LEGAL, eff - PLI, -beta, -alpha, &r);
    if (recherche_abandonnee) return 0;
    if (v == -SCORE_ILLEGAL) continue;
    if (v <= alpha) continue;
    lie_chaine(n);
    if (v >= beta) return v;
    alpha = v;
  }
  return alpha;
}

// Step 11: the fifty-move rule and repetition, before the path mark.
template <int Us>
TAVORIX_INLINE int Recherche::regle_des_nulles(Noeud<Us>& nd) {
  using N = Noeud<Us>;
  EMPILAGE& r = nd.r;
  const bool reversible = nd.j.prise == VIDE
                          && r.type_piece[nd.j.piece] != N::CM::pion
                          && genre(nd.move) == 0;
  if (!reversible) {
    r.demi_coups = 0;
    return SUITE;
  }
  ++r.demi_coups;
  if (r.demi_coups < DEMI_COUPS_REPETITION) return SUITE;
  if (nd.E->compte != 0 && nd.E->verif == r.cle_position[1]) return nd.nul - nd.E->compte;
  if (r.demi_coups == DEMI_COUPS_NULLE) return nd.nul;
  return SUITE;
}

// Step 13: the transposition table may answer; it gives its move anyway.
template <int Us>
TAVORIX_INLINE int Recherche::sonde_table(Noeud<Us>& nd) {
  S_ENTREE_HASH* const t = nd.t;
  if (borne_entree(t->drapeaux) == BORNE_VIDE || t->verif != nd.r.cle_position[1]) return SUITE;
  const std::uint8_t g = t->generation;
  const std::uint8_t courante = *generation_;
  const bool valable = profondeur_entree(t->drapeaux) >= (nd.eff >> 8)
                       && (g == courante || g == std::uint8_t(courante - 1));
  if (valable) {
    switch (borne_entree(t->drapeaux)) {
      case BORNE_EXACTE:
        return score_lu(t->score, niveau_entree(t->drapeaux), nd.n);
      case BORNE_INFERIEURE:
        if (t->score >= nd.beta) return t->score;
        break;
      case BORNE_SUPERIEURE:
        if (t->score <= nd.alpha) return t->score;
        if (t->score < nd.beta) nd.null_permis = false;
        break;
      default:
        break;
    }
  }
  nd.hash_move = t->coup;
  return SUITE;
}

// Step 14: tablebases near the root.
template <int Us>
TAVORIX_INLINE int Recherche::sonde_tablebases(Noeud<Us>& nd) {
  const EMPILAGE& r = nd.r;
  const bool sonde = nd.n <= PLIS_TABLES
                     && !(nd.flags & (DANS_NUL | DANS_IID))
                     && r.nb_pieces_blanches + r.nb_pieces_noires + r.nb_pions_blancs + r.nb_pions_noirs
                            <= HOMMES_TABLES;
  if (!sonde) return SUITE;
  if (tavorix::tb_materiel(r.case_piece, r.type_piece) <= 0) return nd.nul;
  tavorix::tb_position(r.case_piece, r.type_piece);
  const int tb = tavorix::tb_sonde(Us, -1);
  if (tb == SCORE_INFINI) return SUITE;
  ++sondages_tables;
  if (tb == 0) return nd.nul;
  return tb > 0 ? 2 * tb - nd.n - BASE_MAT_TABLES : 2 * tb + nd.n + BASE_MATE_TABLES;
}

// Step 15: the null move; when passing gets us mated, a threat to probe
// again below or a deeper search.
template <int Us>
TAVORIX_INLINE int Recherche::coup_nul(Noeud<Us>& nd) {
  using N = Noeud<Us>;
  const bool permis = nd.null_permis
                      && nd.eff >= PROFONDEUR_NUL
                      && !nd.en_echec
                      && nd.pieces() > 1
                      && nd.move != 0
                      && nd.n < PLY_MAX
                      && nd.beta < SEUIL_MAT;
  if (!permis) return SUITE;
  const int flags = (nd.flags & HERITES_NUL) | DANS_NUL;
  const int v = -Cherche<N::Them>(0, flags, nd.eff - PROFONDEUR_NUL, -nd.beta, 1 - nd.beta, &nd.r);
  if (recherche_abandonnee) return 0;
  if (v >= nd.beta) return v;
  const bool mat_menace = !(nd.flags & DANS_NUL)
                          && v < -SEUIL_MAT
                          && nd.n <= limite_extension;
  if (!mat_menace) return SUITE;
  const bool a_sonder = nd.n <= PLIS_MENACE
                        && nd.alpha > -SEUIL_MAT
                        && nd.pieces() > 1
                        && !(nd.flags & (DANS_NUL | MENACE_ETENDUE));
  if (a_sonder)
    nd.menace = true;
  else
    nd.eff += EXTENSION_PARTIELLE;
  return SUITE;
}

// Step 16: the threat probe: does passing lose far more than alpha?
template <int Us>
TAVORIX_INLINE int Recherche::sonde_menace(Noeud<Us>& nd) {
  using N = Noeud<Us>;
  const EMPILAGE& r = nd.r;
  const bool sonde = nd.n <= PLIS_MENACE
                     && (nd.j.prise == VIDE || r.valeur_piece[nd.j.prise] / VALEUR_PION < PIECES_MENACE)
                     && nd.alpha > -SEUIL_MAT
                     && nd.alpha < SEUIL_MAT
                     && !nd.en_echec
                     && nd.pieces() > 1
                     && !(nd.flags & (DANS_NUL | MENACE_ETENDUE))
                     && !nd.menace;
  if (!sonde) return SUITE;
  const int a = nd.alpha - MARGE_MENACE;
  const int flags = (nd.flags & HERITES_NUL) | DANS_NUL;
  const int v = -Cherche<N::Them>(0, flags, nd.eff - PROFONDEUR_NUL, -a - 1, -a, &nd.r);
  if (recherche_abandonnee) return 0;
  nd.menace = v <= a;
  return SUITE;
}

// Step 19 out of check: internal iterative deepening, this very node two
// plies shallower, for a hash move.
template <int Us>
TAVORIX_INLINE int Recherche::approfondit(Noeud<Us>& nd) {
  const bool iid = nd.hash_move == 0
                   && (nd.depth & ~255) > PROFONDEUR_IID
                   && !(nd.flags & DANS_IID)
                   && (nd.flags & NOEUD_PV);
  if (!iid) return SUITE;
  Cherche<Us>(nd.move, nd.flags | DANS_IID, nd.depth - REDUCTION_IID, nd.alpha, nd.beta, nd.parent);
  if (recherche_abandonnee) return 0;
  nd.hash_move = nd.t->coup;
  return SUITE;
}

// Step 19 in check: only the legal replies stay; none is mate, a single one
// is searched deeper.
template <int Us>
TAVORIX_INLINE int Recherche::reponses_echec(Noeud<Us>& nd) {
  using N = Noeud<Us>;
  int gardes = 0;
  for (int i = 0; nd.list[i] != 0; ++i) {
    const int v = Cherche<N::Them>(nd.list[i], VERIFIE_LEGAL | TEST_LEGAL, 0, 0, 0, &nd.r);
    if (recherche_abandonnee) return 0;
    if (v != SCORE_ILLEGAL) nd.list[gardes++] = nd.list[i];
  }
  nd.list[gardes] = 0;
  if (gardes == 0) {
    stocke(nd.t, nd.r, nd.n - SCORE_MAT, 0, BORNE_EXACTE, nd.eff, nd.n);
    return nd.n - SCORE_MAT;
  }
  if (gardes == 1 && nd.n <= limite_extension) nd.eff += EXTENSION_PARTIELLE;
  return SUITE;
}

// Step 20: a shallow node stands pat and keeps a few moves; a deeper one
// (or one in check) scores them all.
template <int Us>
TAVORIX_INLINE int Recherche::ordonne(Noeud<Us>& nd) {
  const bool peu_profond = (nd.eff & ~255) <= PROFONDEUR_SELECTIVE && !nd.en_echec;
  if (!peu_profond) {
    recherche::ordonne_coups<Us>(ordre, nd.list, nd.hash_move, nd.move, nd.r);
    return SUITE;
  }
  if (nd.materiel() - MARGE_PARESSEUSE >= nd.beta) return nd.beta;
  const int e = evalue_position(evaluation, Us, &nd.r);
  if (e > nd.alpha) {
    if (e >= nd.beta) return e;
    nd.alpha = e;
  }
  const bool deux_plis = (nd.eff & ~255) == PROFONDEUR_SELECTIVE;
  if (recherche::selectionne_coups<Us>(ordre, nd.list, nd.hash_move, nd.move, deux_plis, nd.r) == 0) return e;
  return SUITE;
}

// Step 22: after `count` legal moves, stalemate, a fail low (no best move)
// or an exact score.
template <int Us>
TAVORIX_INLINE int Recherche::conclut(Noeud<Us>& nd, int count, int alpha, Coup best) {
  if (count == 0 && nd.eff >= PROFONDEUR_NUL) {
    stocke(nd.t, nd.r, nd.nul, 0, BORNE_EXACTE, nd.eff, nd.n);
    return nd.nul;
  }
  if (best == 0) {
    stocke(nd.t, nd.r, alpha, 0, BORNE_SUPERIEURE, nd.eff, nd.n);
    return alpha;
  }
  stocke(nd.t, nd.r, alpha, best, BORNE_EXACTE, nd.eff, nd.n);
  ordre.renforce<Us>(best, nd.eff);
  return alpha;
}

// Step 21: the move loop (principal-variation search).
template <int Us>
TAVORIX_INLINE int Recherche::boucle_coups(Noeud<Us>& nd) {
  using N = Noeud<Us>;
  EMPILAGE& r = nd.r;
  Coup* const list = nd.list;
  const int eff = nd.eff;
  const int beta = nd.beta;
  const int n = nd.n;
  int alpha = nd.alpha;
  Coup best = 0;  // stays 0 while no move raises alpha
  int count = 0;
  for (int i = 0; list[i] != 0; ++i) {
    // 21.1-21.2: the best untried move, the first one with the whole window.
    const Coup m = recherche::prend_meilleur(list, i);
    int cf = nd.flags & FLAGS_HERITES;
    int v;
    if (count == 0) {
      if (nd.flags & NOEUD_PV) cf |= NOEUD_PV;
      v = -Cherche<N::Them>(m, cf | VERIFIE_LEGAL, eff - PLI, -beta, -alpha, &r);
    } else {
      v = -Cherche<N::Them>(m, cf | VERIFIE_LEGAL, eff - PLI, -alpha - 1, -alpha, &r);
    }
    if (recherche_abandonnee) return 0;
    // 21.3-21.5: an illegal move is no move; a null window that fails high
    // is searched again.
    if (v == -SCORE_ILLEGAL) continue;
    if (count != 0 && v > alpha && v < beta) {
      v = -Cherche<N::Them>(m, cf, eff - PLI, -beta, -alpha, &r);
      if (recherche_abandonnee) return 0;
    }
    ++count;
    // 21.6: one ply deeper under a threat, then a cut-off or a new best.
    if (v <= alpha) continue;
    if (nd.menace) {
      v = -Cherche<N::Them>(m, cf | MENACE_ETENDUE, eff, -beta, -alpha, &r);
      if (recherche_abandonnee) return 0;
    }
    if (v >= beta) {
      ordre.coupure<Us>(m, nd.move, n, eff);
      stocke(nd.t, r, beta, m, BORNE_INFERIEURE, eff, n);
      return v;
    }
    if (v > alpha) {
      lie_chaine(n);
      best = m;
      alpha = v;
    }
  }

  return conclut<Us>(nd, count, alpha, best);
}

// Steps 13-22: what the full-width node does under its path mark.
template <int Us>
TAVORIX_INLINE int Recherche::sous_marque(Noeud<Us>& nd) {
  nd.t = &table_[indice_table(nd.r.cle_position[0], Us, masque_)];
  if (const int v = sonde_table<Us>(nd); v != SUITE) return v;
  if (const int v = sonde_tablebases<Us>(nd); v != SUITE) return v;
  if (const int v = coup_nul<Us>(nd); v != SUITE) return v;
  if (const int v = sonde_menace<Us>(nd); v != SUITE) return v;
  // Steps 17-18: our pseudo-legal moves, unless the deepest ply stands pat.
  recherche::genere_coups_recherche<Us>(nd.r, nd.move, nd.list);
  if (nd.n == PLY_MAX) return evalue_position(evaluation, Us, &nd.r);
  // Step 19.
  const int v = nd.en_echec ? reponses_echec<Us>(nd) : approfondit<Us>(nd);
  if (v != SUITE) return v;
  if (const int w = ordonne<Us>(nd); w != SUITE) return w;
  return boucle_coups<Us>(nd);
}

// Steps 10-12 and 23: the full-width node, its draws, and the path mark
// that every later return releases (an abandoned search leaves it).
template <int Us>
TAVORIX_INLINE int Recherche::noeud_plein(Noeud<Us>& nd) {
  EMPILAGE& r = nd.r;
  nd.E = &repetitions[indice_table(r.cle_position[0], Us, MASQUE_REPETITIONS)];
  nd.nul = score_nul(Us);
  nd.hash_move = 0;
  nd.null_permis = true;
  nd.menace = false;
  if (const int v = regle_des_nulles<Us>(nd); v != SUITE) return v;

  S_ENTREE_REPET* const E = nd.E;
  const int n = nd.n;
  if ((nd.eff & ~255) > PROFONDEUR_MARQUE && n <= E->niveau) {
    E->verif = r.cle_position[1];
    E->compte = 1;
    E->niveau = std::uint8_t(n);
  }
  const int v = sous_marque<Us>(nd);
  if (recherche_abandonnee) return v;
  if ((nd.eff & ~255) > PROFONDEUR_MARQUE && n <= E->niveau) {
    E->compte = 0;
    E->niveau = 255;
  }
  return v;
}

template <int Us>
int Recherche::Cherche(Coup move, int flags, int depth, int alpha, int beta, const EMPILAGE* parent) {
  // Step 1: abandon check.
  if (arret()) {
    recherche_abandonnee = true;
    return 0;
  }
  // Steps 2-4: the move on our own copy, its legality, or that alone.
  EMPILAGE r = *parent;
  Coup list[TAILLE_LISTE_COUPS];
  Noeud<Us> nd(r, list, parent, move, flags, depth, alpha, beta);
  if (!joue_coup_noeud<Us>(nd)) return SCORE_ILLEGAL;
  if (flags & TEST_LEGAL) return 0;
  // Steps 5-8.
  note_variation<Us>(nd);
  extensions<Us>(nd);
  // Step 9: quiescence below one ply.
  if (nd.eff < PLI) return quiescence<Us>(r, list, nd.n, nd.eff, nd.alpha, nd.beta);
  return noeud_plein<Us>(nd);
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
  return side == BLANC ? Cherche<NOIR>(move, flags, profondeur * PLI, alpha, beta, record)
                       : Cherche<BLANC>(move, flags, profondeur * PLI, alpha, beta, record);
}
