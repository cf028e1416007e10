// The strong profile's node search, written once for both sides to move.
// A node receives the position with Us to move already played on its own
// record; it plays each of its moves on a copy for the child.
#include "search/strong_search.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "search/search_flags.h"
#include "eval/evaluation.h"
#include "search/exchange_eval.h"
#include "search/hash_tables.h"
#include "search/search.h"
#include "search/search_moves.h"
#include "tablebase/tablebase.h"

namespace forte {

// The rules of the search, each a switch a match can turn off.
constexpr bool AVEC_NULL = true;            // null move
constexpr bool AVEC_LMR = true;             // late-move reductions
constexpr bool AVEC_FUTILITE_INVERSE = true;
constexpr bool AVEC_FUTILITE = true;
constexpr bool AVEC_LMP = true;             // late-move pruning
constexpr bool AVEC_SEE_ELAGAGE = true;     // losing captures pruned (both searches)
constexpr bool AVEC_EXTENSION_ECHEC = true;
constexpr bool AVEC_DISTANCE_MAT = true;    // mate-distance pruning
constexpr bool AVEC_IIR = true;             // internal reduction without a table move
constexpr bool AVEC_SUITE = true;           // continuation history
constexpr bool AVEC_CONTRE = true;          // counter-moves
constexpr bool AVEC_TT_QUIESCENCE = true;   // table cuts in the quiescence search

// Their numbers, in search units (400 a pawn) and plies.
constexpr int PION = 400;
constexpr int NULL_PROFONDEUR_MIN = 3;
constexpr int NULL_R_BASE = 3;
constexpr int NULL_R_DIVISEUR = 4;          // R grows one ply every 4 of depth
constexpr int FUTILITE_INVERSE_PROFONDEUR = 8;
constexpr int FUTILITE_INVERSE_MARGE = 300;   // a ply, less when improving
constexpr int FUTILITE_PROFONDEUR = 6;
constexpr int FUTILITE_BASE = 400;
constexpr int FUTILITE_MARGE = 320;           // a ply
constexpr int LMP_PROFONDEUR = 8;
constexpr int SEE_QUIET_MARGE = 240;          // a ply squared, quiet moves
constexpr int SEE_PRISE_MARGE = 400;          // a ply, captures
constexpr int SEE_PROFONDEUR = 8;
constexpr int IIR_PROFONDEUR = 4;
constexpr int DELTA_QUIESCENCE = 800;         // a capture's hope above its victim
constexpr int HISTOIRE_MAX = 16384;
constexpr int BONUS_MAX = 1600;

namespace {

// Reductions of late moves, by depth and move number.
struct TableReductions {
  int r[64][64];
  TableReductions() {
    for (int d = 0; d < 64; ++d)
      for (int m = 0; m < 64; ++m)
        r[d][m] = (d == 0 || m == 0) ? 0 : int(0.75 + std::log(double(d)) * std::log(double(m)) / 2.25);
  }
};
const TableReductions reductions;

inline int reduction(int depth, int n) { return reductions.r[depth < 63 ? depth : 63][n < 63 ? n : 63]; }

inline bool est_prise(const EMPILAGE& r, Coup m) {
  return r.plateau[destination(m)] != VIDE || genre(m) == EN_PASSANT || genre(m) == PROMOTION_DAME;
}

// Slot of the 4-entry bucket of a position: both sides to move apart.
inline S_ENTREE_HASH* seau(const EMPILAGE& r, int side) {
  const std::uint32_t i = ((r.cle_position[0] & ~7u) | (side != 0 ? 4u : 0u)) & masque_hash;
  return &table_hash[i & ~3u];
}

inline int vers_table(int v, int ply) {
  if (v > SEUIL_GAIN) return v + ply;
  if (v < -SEUIL_GAIN) return v - ply;
  return v;
}
inline int depuis_table(int v, int ply) {
  if (v > SEUIL_GAIN) return v - ply;
  if (v < -SEUIL_GAIN) return v + ply;
  return v;
}

S_ENTREE_HASH* sonde(const EMPILAGE& r, int side) {
  S_ENTREE_HASH* e = seau(r, side);
  for (int i = 0; i < 4; ++i) {
    const int b = borne_entree(e[i].drapeaux);
    if (e[i].verif == r.cle_position[1] && b >= BORNE_INFERIEURE && b <= BORNE_EXACTE) return &e[i];
  }
  return nullptr;
}

// The same position's entry, else an empty one, else the shallowest and
// oldest.
void stocke(const EMPILAGE& r, int side, int ply, int depth, int v, int borne, Coup m) {
  S_ENTREE_HASH* e = seau(r, side);
  S_ENTREE_HASH* cible = &e[0];
  int pire = 1 << 30;
  for (int i = 0; i < 4; ++i) {
    if (e[i].verif == r.cle_position[1]) {
      cible = &e[i];
      break;
    }
    const int b = borne_entree(e[i].drapeaux);
    const int age = std::uint8_t(generation_courante - e[i].generation);
    const int valeur = (b == BORNE_VIDE) ? -1000 : profondeur_entree(e[i].drapeaux) - 8 * age;
    if (valeur < pire) {
      pire = valeur;
      cible = &e[i];
    }
  }
  const bool meme = cible->verif == r.cle_position[1];
  if (meme && borne != BORNE_EXACTE && depth + 2 < profondeur_entree(cible->drapeaux) &&
      cible->generation == generation_courante)
    return;
  if (m == 0 && meme) m = cible->coup;
  cible->verif = r.cle_position[1];
  cible->score = std::int16_t(vers_table(v, ply));
  cible->coup = std::uint16_t(m & 0xFFFF);
  cible->drapeaux = fait_drapeaux(borne, depth, 0);
  cible->generation = generation_courante;
}

// The man of slot g as a continuation index.
inline int code_piece(const EMPILAGE& r, int g, int sq) {
  return ((g < 16 ? 0 : 7) + r.type_piece[g]) * 64 + sq;
}

inline void gravite(std::int16_t& h, int bonus) {
  h = std::int16_t(h + bonus - h * (bonus < 0 ? -bonus : bonus) / HISTOIRE_MAX);
}

inline bool a_des_pieces(const EMPILAGE& r, int side) {
  return (side == BLANC ? r.nb_pieces_blanches : r.nb_pieces_noires) > 1;
}

}  // namespace

RechercheForte::RechercheForte() { efface(); }

void RechercheForte::efface() {
  std::memset(historique_, 0, sizeof historique_);
  std::memset(suite_, 0, sizeof suite_);
  std::memset(tueurs_, 0, sizeof tueurs_);
  std::memset(contre_, 0, sizeof contre_);
}

void RechercheForte::vieillit() {
  for (auto& cote : historique_)
    for (auto& h : cote) h = std::int16_t(h / 2);
}

bool RechercheForte::arret() {
  if (abandon) return true;
  if (stop_recherche.load(std::memory_order_relaxed) != 0) abandon = true;
  return abandon;
}

int RechercheForte::nul(int side) const { return side == trait_racine ? score_nulle : -score_nulle; }

void RechercheForte::copie_pv(int ply, Coup m) {
  pv[ply][0] = m;
  int n = 1;
  for (; n <= longueur_pv[ply + 1] && n < PLY_FORT; ++n) pv[ply][n] = pv[ply + 1][n - 1];
  longueur_pv[ply] = n;
}

int RechercheForte::score_historique(int side, int ply, const EMPILAGE& r, Coup m) const {
  int s = historique_[side][m & 0xFFF];
  if (AVEC_SUITE) {
    const int ici = code_piece(r, r.plateau[origine(m)], destination(m));
    if (ply >= 1 && pile_[ply].suite >= 0) s += suite_[pile_[ply].suite][ici];
    if (ply >= 2 && pile_[ply - 1].suite >= 0) s += suite_[pile_[ply - 1].suite][ici];
  }
  return s;
}

// Scores of the moves: the table move, winning captures by victim and
// attacker, killers and the counter-move, quiet moves by history, losing
// captures last.
template <int Us>
void RechercheForte::ordonne(const EMPILAGE& r, int ply, Coup tt, Coup* list, int* scores, int n) const {
  const Coup t1 = tueurs_[ply][0], t2 = tueurs_[ply][1];
  const Coup cm = (AVEC_CONTRE && pile_[ply].suite >= 0) ? contre_[pile_[ply].suite] : 0;
  for (int i = 0; i < n; ++i) {
    const Coup m = list[i] & 0xFFFF;
    if (m == (tt & 0xFFFF)) {
      scores[i] = 1 << 30;
    } else if (est_prise(r, m)) {
      const int victime = r.plateau[destination(m)];
      const int vv = victime == VIDE ? VALEUR_ECHANGE[PION_BLANC] : VALEUR_ECHANGE[r.type_piece[victime]];
      const int va = VALEUR_ECHANGE[r.type_piece[r.plateau[origine(m)]]];
      const int mvv = vv * 8 - va / 8;
      scores[i] = echange_au_moins(r, m, 0) ? (1 << 28) + mvv : -(1 << 24) + mvv;
    } else if (m == t1) {
      scores[i] = (1 << 27) + 2;
    } else if (m == t2) {
      scores[i] = (1 << 27) + 1;
    } else if (m == cm) {
      scores[i] = 1 << 27;
    } else {
      scores[i] = score_historique(Us, ply, r, m);
    }
  }
}

inline Coup prend_suivant(Coup* list, int* scores, int i, int n) {
  int best = i;
  for (int j = i + 1; j < n; ++j)
    if (scores[j] > scores[best]) best = j;
  const Coup m = list[best];
  const int s = scores[best];
  list[best] = list[i];
  scores[best] = scores[i];
  list[i] = m;
  scores[i] = s;
  return m & 0xFFFF;
}

// A quiet move cut: bonus to it, malus to the quiet moves tried before it.
template <int Us>
void RechercheForte::recompense(const EMPILAGE& r, int ply, int depth, Coup best, const Coup* essais,
                                int nb_essais) {
  const int bonus = depth * depth * 16 < BONUS_MAX ? depth * depth * 16 : BONUS_MAX;
  auto touche = [&](Coup m, int b) {
    gravite(historique_[Us][m & 0xFFF], b);
    if (!AVEC_SUITE) return;
    const int ici = code_piece(r, r.plateau[origine(m)], destination(m));
    if (pile_[ply].suite >= 0) gravite(suite_[pile_[ply].suite][ici], b);
    if (ply >= 1 && pile_[ply - 1].suite >= 0) gravite(suite_[pile_[ply - 1].suite][ici], b);
  };
  touche(best, bonus);
  for (int i = 0; i < nb_essais; ++i)
    if (essais[i] != best) touche(essais[i], -bonus);
  if (tueurs_[ply][0] != best) {
    tueurs_[ply][1] = tueurs_[ply][0];
    tueurs_[ply][0] = best;
  }
  if (AVEC_CONTRE && pile_[ply].suite >= 0) contre_[pile_[ply].suite] = best;
}

// Plays m of Us on c (a copy of r): false when it leaves the king attacked.
template <int Us>
inline bool joue_legal(EMPILAGE& c, Coup m, recherche::CoupJoue& j, const EtatEvaluation& tables) {
  constexpr int Them = Us ^ 1;
  j = recherche::joue_coup_recherche<Us>(c, m, tables);
  if (recherche::roi_attaque<Them>(c, c.case_piece[Camp<Us>::roi], true)) return false;
  const Coup g = genre(m);
  if (g == PETIT_ROQUE || g == GRAND_ROQUE) {
    const int passage = g == PETIT_ROQUE ? j.destination - 1 : j.destination + 1;
    if (recherche::roi_attaque<Them>(c, passage, true)) return false;
    if (recherche::roi_attaque<Them>(c, j.origine, true)) return false;
  }
  return true;
}

// Whether Us, in check, has a move that leaves its king safe.
template <int Us>
bool a_un_coup_legal(const EMPILAGE& r, const EtatEvaluation& tables) {
  Coup list[TAILLE_LISTE_COUPS];
  const int n = recherche::genere_coups_recherche<Us>(r, Coup(r.dernier_coup_joue & 0xFFFF), list);
  for (int i = 0; i < n; ++i) {
    EMPILAGE c = r;
    recherche::CoupJoue j;
    if (joue_legal<Us>(c, list[i] & 0xFFFF, j, tables)) return true;
  }
  return false;
}

// The child's bookkeeping after a legal move: ply, last move, fifty-move count.
template <int Us>
inline void prepare_enfant(EMPILAGE& c, Coup m, const recherche::CoupJoue& j, int ply) {
  c.niveau_recherche = ply + 1;
  c.dernier_coup_joue = std::int32_t((std::uint32_t(j.prise) << 16) | (m & 0xFFFF));
  if (j.prise == VIDE && c.type_piece[j.piece] != Camp<Us>::pion && genre(m) == 0)
    ++c.demi_coups;
  else
    c.demi_coups = 0;
}

template <int Us>
int RechercheForte::quiescence(EMPILAGE& r, int ply, int qply, int alpha, int beta, bool pv_node) {
  constexpr int Them = Us ^ 1;
  longueur_pv[ply] = 0;
  if (arret()) return 0;
  if (ply > selectif) selectif = ply;
  const bool echec = pile_[ply].echec;

  // Step 1: the deepest ply.
  if (ply >= PLY_FORT - 1) return echec ? 0 : evalue_position(hote->evaluation, Us, &r);

  // Step 2: the table.
  Coup tt = 0;
  if (AVEC_TT_QUIESCENCE) {
    if (const S_ENTREE_HASH* e = sonde(r, Us)) {
      const int v = depuis_table(e->score, ply);
      const int b = borne_entree(e->drapeaux);
      tt = e->coup;
      if (!pv_node && (b == BORNE_EXACTE || (b == BORNE_INFERIEURE && v >= beta) ||
                       (b == BORNE_SUPERIEURE && v <= alpha)))
        return v;
    }
  }

  // Step 3: stand pat (not in check).
  int best = -INFINI;
  int e = 0;
  if (!echec) {
    e = evalue_position(hote->evaluation, Us, &r);
    if (e >= beta) return e;
    if (e > alpha) alpha = e;
    best = e;
  }

  // Step 4: captures and queen promotions, or every evasion in check.
  Coup list[TAILLE_LISTE_COUPS];
  int scores[TAILLE_LISTE_COUPS];
  const int n = echec ? recherche::genere_coups_recherche<Us>(r, Coup(r.dernier_coup_joue & 0xFFFF), list)
                      : recherche::genere_captures<Us>(r, list);
  ordonne<Us>(r, ply, tt, list, scores, n);

  const int alpha0 = alpha;
  Coup best_move = 0;
  int legaux = 0;
  for (int i = 0; i < n; ++i) {
    const Coup m = prend_suivant(list, scores, i, n);
    const bool prise = est_prise(r, m);
    // Step 5: pruning of hopeless and losing captures.
    if (!echec && prise && AVEC_SEE_ELAGAGE) {
      const int victime = r.plateau[destination(m)];
      const int vv = victime == VIDE ? PION : VALEUR_ECHANGE[r.type_piece[victime]];
      if (genre(m) != PROMOTION_DAME && e + vv + DELTA_QUIESCENCE <= alpha) continue;
      if (!echange_au_moins(r, m, 0)) continue;
    }
    EMPILAGE c = r;
    recherche::CoupJoue j;
    if (!joue_legal<Us>(c, m, j, hote->evaluation)) continue;
    ++legaux;
    prepare_enfant<Us>(c, m, j, ply);
    hote->compte_noeud();
    if (hote->noeuds.load(std::memory_order_relaxed) >= hote->limite_noeuds) stop_recherche.store(1);
    pile_[ply + 1].echec = recherche::roi_attaque<Us>(c, c.case_piece[Camp<Them>::roi], false);
    pile_[ply + 1].suite = -1;
    pile_[ply + 1].coup = m;
    const int v = -quiescence<Them>(c, ply + 1, qply + 1, -beta, -alpha, pv_node);
    if (abandon) return 0;
    if (v > best) {
      best = v;
      if (v > alpha) {
        best_move = m;
        if (pv_node) copie_pv(ply, m);
        if (v >= beta) break;
        alpha = v;
      }
    }
  }

  // Step 6: mated, since every move was tried in check.
  if (echec && legaux == 0) return ply - MAT;
  const int borne = best >= beta ? BORNE_INFERIEURE : (best > alpha0 ? BORNE_EXACTE : BORNE_SUPERIEURE);
  stocke(r, Us, ply, 0, best, borne, best_move);
  return best;
}

template <int Us>
int RechercheForte::noeud(EMPILAGE& r, int ply, int depth, int alpha, int beta, bool pv_node, bool cut) {
  constexpr int Them = Us ^ 1;
  const bool echec = pile_[ply].echec;

  // Step 1: the quiescence search at the horizon.
  if (depth <= 0) return quiescence<Us>(r, ply, 0, alpha, beta, pv_node);
  longueur_pv[ply] = 0;
  if (arret()) return 0;
  if (ply > selectif) selectif = ply;
  chemin_[ply] = r.cle_position[1];

  // Step 2: draws by the fifty-move rule and by repetition, on the path
  // and in the game. A mate on the hundredth half-move still counts.
  if (r.demi_coups >= 100 && (!echec || a_un_coup_legal<Us>(r, hote->evaluation))) return nul(Us);
  for (int k = ply - 4; k >= 0 && k >= ply - r.demi_coups; k -= 2)
    if (chemin_[k] == r.cle_position[1]) return nul(Us);
  if (r.demi_coups >= ply) {
    const S_ENTREE_REPET& g = hote->repetitions[indice_table(r.cle_position[0], Us, MASQUE_REPETITIONS)];
    if (g.compte != 0 && g.verif == r.cle_position[1]) return nul(Us);
  }
  if (ply >= PLY_FORT - 1) return echec ? 0 : evalue_position(hote->evaluation, Us, &r);

  // Step 3: mate-distance pruning.
  if (AVEC_DISTANCE_MAT) {
    const int a = alpha > ply - MAT ? alpha : ply - MAT;
    const int b = beta < MAT - ply - 1 ? beta : MAT - ply - 1;
    if (a >= b) return a;
  }

  // Step 4: the table.
  Coup tt = 0;
  int tt_score = 0, tt_borne = BORNE_VIDE, tt_depth = -1;
  if (const S_ENTREE_HASH* e = sonde(r, Us)) {
    tt = e->coup;
    tt_score = depuis_table(e->score, ply);
    tt_borne = borne_entree(e->drapeaux);
    tt_depth = profondeur_entree(e->drapeaux);
    if (!pv_node && tt_depth >= depth &&
        (tt_borne == BORNE_EXACTE || (tt_borne == BORNE_INFERIEURE && tt_score >= beta) ||
         (tt_borne == BORNE_SUPERIEURE && tt_score <= alpha)))
      return tt_score;
  }

  // Step 5: tablebases, with three men or fewer besides the kings.
  if (ply <= 4 && r.nb_pieces_blanches + r.nb_pieces_noires + r.nb_pions_blancs + r.nb_pions_noirs <= 3) {
    if (tavorix::tb_materiel(r.case_piece, r.type_piece) <= 0) return nul(Us);
    tavorix::tb_position(r.case_piece, r.type_piece);
    const int tb = tavorix::tb_sonde(Us, -1);
    if (tb != SCORE_INFINI) {
      ++sondages;
      if (tb == 0) return nul(Us);
      // The probe counts in moves; a table win ranks below any mate found.
      return tb > 0 ? SEUIL_GAIN - 200 - tb - ply : -SEUIL_GAIN + 200 - tb + ply;
    }
  }

  // Step 6: the static evaluation and whether it improves on two plies ago.
  int eval = echec ? -INFINI : evalue_position(hote->evaluation, Us, &r);
  if (!echec && tt_borne != BORNE_VIDE &&
      ((tt_borne == BORNE_INFERIEURE && tt_score > eval) || (tt_borne == BORNE_SUPERIEURE && tt_score < eval)))
    eval = tt_score;
  pile_[ply].eval = eval;
  const bool ameliore = !echec && ply >= 2 && eval > pile_[ply - 2].eval;

  // Step 7: reverse futility: far above beta near the leaves.
  if (AVEC_FUTILITE_INVERSE &&
      !pv_node &&
      !echec &&
      depth <= FUTILITE_INVERSE_PROFONDEUR &&
      eval - FUTILITE_INVERSE_MARGE * (depth - (ameliore ? 1 : 0)) >= beta &&
      eval < SEUIL_GAIN)
    return eval;

  // Step 8: null move, reduced more with depth and with the margin.
  if (AVEC_NULL &&
      !pv_node &&
      !echec &&
      depth >= NULL_PROFONDEUR_MIN &&
      pile_[ply].coup != 0 &&
      eval >= beta &&
      beta > -SEUIL_GAIN &&
      a_des_pieces(r, Us)) {
    int R = NULL_R_BASE + depth / NULL_R_DIVISEUR;
    const int marge = (eval - beta) / PION;
    R += marge < 3 ? marge : 3;
    EMPILAGE c = r;
    c.niveau_recherche = ply + 1;
    c.dernier_coup_joue = std::int32_t(std::uint32_t(VIDE) << 16);
    ++c.demi_coups;
    pile_[ply + 1].echec = false;
    pile_[ply + 1].coup = 0;
    pile_[ply + 1].suite = -1;
    hote->compte_noeud();
    int v = -noeud<Them>(c, ply + 1, depth - 1 - R, -beta, 1 - beta, false, !cut);
    if (abandon) return 0;
    if (v >= beta) return v >= SEUIL_GAIN ? beta : v;
  }

  // Step 9: internal reduction where the table has no move.
  if (AVEC_IIR && tt == 0 && depth >= IIR_PROFONDEUR && (pv_node || cut)) --depth;

  // Step 10: the moves, ordered.
  Coup list[TAILLE_LISTE_COUPS];
  int scores[TAILLE_LISTE_COUPS];
  const int n = recherche::genere_coups_recherche<Us>(r, Coup(r.dernier_coup_joue & 0xFFFF), list);
  ordonne<Us>(r, ply, tt, list, scores, n);

  // Step 11: the move loop, principal-variation search.
  const int alpha0 = alpha;
  int best = -INFINI;
  Coup best_move = 0;
  int legaux = 0;
  Coup calmes[TAILLE_LISTE_COUPS];
  int nb_calmes = 0;
  for (int i = 0; i < n; ++i) {
    const Coup m = prend_suivant(list, scores, i, n);
    const bool prise = est_prise(r, m);
    const bool calme = !prise && !(genre(m) & PROMOTION);
    EMPILAGE c = r;
    recherche::CoupJoue j;
    if (!joue_legal<Us>(c, m, j, hote->evaluation)) continue;
    const bool donne_echec = recherche::roi_attaque<Us>(c, c.case_piece[Camp<Them>::roi], false);

    // 11.1: pruning near the leaves, never of the first move, of a check
    // or out of check, nor when every line so far loses to a mate.
    if (!pv_node && !echec && !donne_echec && legaux > 0 && best > -SEUIL_GAIN) {
      if (calme) {
        if (AVEC_LMP && depth <= LMP_PROFONDEUR && legaux >= (3 + depth * depth) / (ameliore ? 1 : 2)) continue;
        if (AVEC_FUTILITE && depth <= FUTILITE_PROFONDEUR &&
            eval + FUTILITE_BASE + FUTILITE_MARGE * depth <= alpha)
          continue;
        if (AVEC_SEE_ELAGAGE && depth <= SEE_PROFONDEUR &&
            !echange_au_moins(r, m, -SEE_QUIET_MARGE * depth * depth / 4))
          continue;
      } else if (AVEC_SEE_ELAGAGE && depth <= SEE_PROFONDEUR && !echange_au_moins(r, m, -SEE_PRISE_MARGE * depth)) {
        continue;
      }
    }
    ++legaux;
    prepare_enfant<Us>(c, m, j, ply);
    hote->compte_noeud();
    if (hote->noeuds.load(std::memory_order_relaxed) >= hote->limite_noeuds) stop_recherche.store(1);
    pile_[ply + 1].echec = donne_echec;
    pile_[ply + 1].coup = m;
    pile_[ply + 1].suite = code_piece(c, j.piece, j.destination);

    // 11.2: check extension.
    const int ext = (AVEC_EXTENSION_ECHEC && donne_echec && ply < 2 * PLY_FORT / 3) ? 1 : 0;
    const int nd = depth - 1 + ext;

    // 11.3: late-move reductions of quiet moves, then a full-depth null
    // window, then a full window on the principal variation.
    int v;
    if (legaux == 1) {
      v = -noeud<Them>(c, ply + 1, nd, -beta, -alpha, pv_node, false);
    } else {
      int red = 0;
      if (AVEC_LMR && depth >= 3 && calme && !echec && !donne_echec) {
        red = reduction(depth, legaux);
        if (!pv_node) ++red;
        if (ameliore) --red;
        const int h = score_historique(Us, ply, r, m);
        red -= h / 8192;
        if (m == tueurs_[ply][0] || m == tueurs_[ply][1]) --red;
        if (red < 0) red = 0;
        if (red > nd - 1) red = nd - 1 > 0 ? nd - 1 : 0;
      }
      v = -noeud<Them>(c, ply + 1, nd - red, -alpha - 1, -alpha, false, true);
      if (!abandon && v > alpha && red > 0) v = -noeud<Them>(c, ply + 1, nd, -alpha - 1, -alpha, false, !cut);
      if (!abandon && v > alpha && pv_node && v < beta) v = -noeud<Them>(c, ply + 1, nd, -beta, -alpha, true, false);
    }
    if (abandon) return 0;
    if (calme) calmes[nb_calmes++] = m;

    if (v > best) {
      best = v;
      if (v > alpha) {
        best_move = m;
        if (pv_node) copie_pv(ply, m);
        if (v >= beta) {
          if (calme) recompense<Us>(r, ply, depth, m, calmes, nb_calmes);
          break;
        }
        alpha = v;
      }
    }
  }

  // Step 12: mate or stalemate, then the table.
  if (legaux == 0) return echec ? ply - MAT : nul(Us);
  const int borne = best >= beta ? BORNE_INFERIEURE : (best > alpha0 ? BORNE_EXACTE : BORNE_SUPERIEURE);
  stocke(r, Us, ply, depth, best, borne, best_move);
  return best;
}

int RechercheForte::cherche_racine(int side, const EMPILAGE& racine, Coup* coups, int* scores, int depth,
                                   int alpha, int beta) {
  longueur_pv[0] = 0;
  pile_[0].echec = side == BLANC ? recherche::roi_attaque<NOIR>(racine, racine.case_piece[0], false)
                                 : recherche::roi_attaque<BLANC>(racine, racine.case_piece[16], false);
  pile_[0].coup = Coup(racine.dernier_coup_joue & 0xFFFF);
  pile_[0].suite = -1;
  pile_[0].eval = pile_[0].echec ? -INFINI : evalue_position(hote->evaluation, side, const_cast<EMPILAGE*>(&racine));
  chemin_[0] = racine.cle_position[1];
  int best = -INFINI;
  int n = 0;
  while (coups[n] != 0) ++n;
  for (int i = 0; i < n; ++i) {
    const Coup m = coups[i] & 0xFFFF;
    EMPILAGE c = racine;
    recherche::CoupJoue j;
    const bool legal = side == BLANC ? joue_legal<BLANC>(c, m, j, hote->evaluation)
                                     : joue_legal<NOIR>(c, m, j, hote->evaluation);
    if (!legal) {
      scores[i] = -INFINI;
      continue;
    }
    if (side == BLANC)
      prepare_enfant<BLANC>(c, m, j, 0);
    else
      prepare_enfant<NOIR>(c, m, j, 0);
    hote->compte_noeud();
    hote->coup_courant.store(m, std::memory_order_relaxed);
    const bool donne_echec = side == BLANC ? recherche::roi_attaque<BLANC>(c, c.case_piece[16], false)
                                           : recherche::roi_attaque<NOIR>(c, c.case_piece[0], false);
    pile_[1].echec = donne_echec;
    pile_[1].coup = m;
    pile_[1].suite = code_piece(c, j.piece, j.destination);
    const int nd = depth - 1 + (donne_echec && AVEC_EXTENSION_ECHEC ? 1 : 0);
    auto enfant = [&](int a, int b, bool pv_node) {
      return side == BLANC ? -noeud<NOIR>(c, 1, nd, -b, -a, pv_node, false)
                           : -noeud<BLANC>(c, 1, nd, -b, -a, pv_node, false);
    };
    int v;
    if (i == 0) {
      v = enfant(alpha, beta, true);
    } else {
      v = enfant(alpha, alpha + 1, false);
      if (!abandon && v > alpha && v < beta) v = enfant(alpha, beta, true);
    }
    if (abandon) return best;
    scores[i] = v;
    if (v > best) {
      best = v;
      if (v > alpha) {
        copie_pv(0, m);
        // The new best move goes first, the others keep their order.
        const Coup cm = coups[i];
        const int cs = scores[i];
        for (int k = i; k > 0; --k) {
          coups[k] = coups[k - 1];
          scores[k] = scores[k - 1];
        }
        coups[0] = cm;
        scores[0] = cs;
        if (v >= beta) return v;
        alpha = v;
      }
    }
  }
  if (best > -INFINI) {
    const int borne = best > alpha ? BORNE_EXACTE : BORNE_SUPERIEURE;
    stocke(racine, side, 0, depth, best, borne, coups[0]);
  }
  return best;
}

template int RechercheForte::noeud<BLANC>(EMPILAGE&, int, int, int, int, bool, bool);
template int RechercheForte::noeud<NOIR>(EMPILAGE&, int, int, int, int, bool, bool);

}  // namespace forte
