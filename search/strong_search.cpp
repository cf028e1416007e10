// The strong profile's node search and quiescence search, written once for
// both sides to move: noeud<Us> searches the position r with Us to move.
#include "search/strong_search.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/colour_traits.h"
#include "eval/evaluation.h"
#include "eval/strong_terms.h"
#include "search/exchange_eval.h"
#include "search/search.h"
#include "search/search_flags.h"
#include "search/search_moves.h"
#include "search/strong_table.h"
#include "tablebase/tablebase.h"

using forte::PLY_MAX_FORT;
using recherche::Camp;

namespace {

// ------------------------------------------------------------ constants
// Scores are in units of 400 a pawn.
constexpr int PION = 400;
constexpr int EVAL_AUCUNE = -SCORE_INFINI;

// Reverse futility: a static score this far above beta at this depth cuts.
constexpr int PROFONDEUR_FUTILITE_INVERSE = 8;
constexpr int marge_futilite_inverse(int depth, bool improving) { return 300 * (depth - (improving ? 1 : 0)); }

// Razoring: a static score this far below alpha near the leaves goes to
// the quiescence search, whose answer stands when it stays below alpha.
constexpr int PROFONDEUR_RASOIR = 3;
constexpr int marge_rasoir(int depth) { return PION + PION * depth * depth; }

// Null move: reduction by depth and by how far the static score is above
// beta; verified at depth or with a lone piece, where zugzwang lurks.
constexpr int PROFONDEUR_NUL = 2;
constexpr int reduction_nul(int depth, int eval, int beta) {
  return 3 + depth / 4 + std::min(3, (eval - beta) / (2 * PION));
}
constexpr int PROFONDEUR_VERIFICATION_NUL = 10;

// ProbCut: a good capture whose reduced search beats beta by this margin
// is taken to beat beta at full depth.
constexpr int PROFONDEUR_PROBCUT = 5;
constexpr int MARGE_PROBCUT = 2 * PION;
constexpr int RECUL_PROBCUT = 4;

// Singular extension: a table move, a lower bound from nearly this depth,
// whose alternatives all fail below its score less a margin is searched a
// ply deeper. When even the alternatives reach beta, several moves refute
// the opponent's and the node cuts.
constexpr int PROFONDEUR_SINGULIERE = 8;
constexpr int RECUL_TABLE_SINGULIERE = 3;
constexpr int marge_singuliere(int depth) { return 8 * depth; }  // 2 centipawns a ply

// A capture of the last piece leaves a pawn ending, where the static score
// misjudges races: searched this much deeper.
constexpr int EXTENSION_FINALE_PIONS = 1;
inline bool entre_en_finale_de_pions(const EMPILAGE& avant, const EMPILAGE& apres) {
  return apres.nb_pieces_blanches + apres.nb_pieces_noires == 0 &&
         avant.nb_pieces_blanches + avant.nb_pieces_noires > 0 &&
         apres.nb_pions_blancs + apres.nb_pions_noirs > 0;
}

// Futility: a quiet move that cannot bring the static score up to alpha.
constexpr int PROFONDEUR_FUTILITE = 8;
constexpr int marge_futilite(int depth) { return 400 + 320 * depth; }

// Late-move pruning: quiet moves tried before the rest are left out.
constexpr int PROFONDEUR_ELAGAGE_TARDIF = 8;
constexpr int limite_coups_tardifs(int depth, bool improving) {
  return improving ? 4 + depth * depth : (4 + depth * depth) / 2;
}

// Exchange pruning near the leaves: a capture losing more than this, a
// quiet move putting a man where it is lost.
constexpr int PROFONDEUR_ELAGAGE_SEE = 8;
constexpr int seuil_see_prise(int depth) { return -PION * depth; }
constexpr int seuil_see_calme(int depth) { return -80 * depth * depth; }

// Late-move reductions from depth 3 and the third move on.
constexpr int PROFONDEUR_REDUCTION = 3;
constexpr double BASE_REDUCTION = 0.75;
constexpr double DIVISEUR_REDUCTION = 2.25;
constexpr int HISTOIRE_PAR_PLI = 8192;  // history that earns a ply less (or more)

// Correction of the static evaluation: entries hold the average error, in
// units times GRAIN_CORRECTION, of the evaluation of a pawn structure against
// the searches' results, each search weighing by its depth.
constexpr int GRAIN_CORRECTION = 256;
constexpr int CORRECTION_MAX = PION * GRAIN_CORRECTION;  // a pawn at most
constexpr int POIDS_CORRECTION_MAX = 16;                 // of 256
// Past this evaluation the game is decided whatever the error: left alone.
constexpr int EVAL_CORRIGEE_MAX = 10 * PION;

// Quiescence: a capture that cannot reach alpha even with this margin.
constexpr int MARGE_DELTA = 2 * PION;

// History counters live in [-HISTOIRE_MAX, HISTOIRE_MAX].
constexpr int HISTOIRE_MAX = 16384;
// The bonus grows with the depth, not with its square: most cut-offs are shallow.
constexpr int bonus_historique(int depth) { return std::min(300 * depth - 150, 2400); }
// A capture's history (a sixteenth of it, at most 1024) moves it among the
// captures of the same victim; only the capture of a knight and of a bishop
// (800 apart), or of a pawn and a queen promotion, may change places.
constexpr int DIVISEUR_HISTOIRE_PRISES = 16;

// Move ordering bands.
constexpr int ORDRE_TABLE = 1 << 30;
constexpr int ORDRE_BONNE_PRISE = 1 << 28;
constexpr int ORDRE_TUEUR = 1 << 27;
constexpr int ORDRE_CONTRE = (1 << 27) - 2;
constexpr int ORDRE_MAUVAISE_PRISE = -(1 << 28);
constexpr int ORDRE_SOUS_PROMOTION = -(1 << 29);

// Tablebases are probed near the root with this many men at most.
constexpr int PLY_TABLES = 4;
constexpr int HOMMES_TABLES = 3;

// How often the stop flag is read, and how many nodes a helper adds to the
// main search's count at a time.
constexpr unsigned NOEUDS_PAR_LECTURE = 1024;
constexpr std::uint32_t NOEUDS_PAR_LOT = 256;

inline int valeur_type(int t) { return t >= 0 && t < 7 ? forte::VALEUR_ECHANGE[t] : 0; }

// The continuation-history index of a move: its colour, man and destination.
inline int indice_suite(int side, int type, int dest) { return (side * 7 + type) * 64 + dest; }

inline void gravite(std::int16_t& h, int bonus) {
  const int v = h + bonus - h * std::abs(bonus) / HISTOIRE_MAX;
  h = std::int16_t(std::clamp(v, -HISTOIRE_MAX, HISTOIRE_MAX));
}

inline std::uint64_t cle_de(const EMPILAGE& r) {
  return (std::uint64_t(r.cle_position[1]) << 32) | r.cle_position[0];
}

// The index of the first greatest score from i on, in two passes: the
// greatest score first, a loop the compiler turns into vector code without
// a branch the processor would have to foresee, then its first place.
inline int indice_meilleur(const int* scores, int i, int n) {
  int v = scores[i];
  for (int j = i + 1; j < n; ++j) v = std::max(v, scores[j]);
  int best = i;
  while (scores[best] != v) ++best;
  return best;
}

// Takes the move with the greatest score from i on and puts it at i.
inline Coup prend_meilleur(Coup* list, int* scores, int i, int n) {
  const int best = indice_meilleur(scores, i, n);
  std::swap(list[i], list[best]);
  std::swap(scores[i], scores[best]);
  return list[i];
}

// Puts the move at k first.
inline Coup prend_en_tete(Coup* list, int* scores, int k) {
  std::swap(list[0], list[k]);
  std::swap(scores[0], scores[k]);
  return list[0];
}

// A capture scored among the good ones before its exchange is known: most
// nodes cut before their later captures are reached, so the exchange is
// worked out only when the capture comes up.
constexpr Coup A_VERIFIER = Coup(1) << 16;

// A quiet move (not a killer nor the counter-move) whose history is not read
// yet: most nodes cut before their quiet moves come up, and those that do
// not read a history the earlier moves have just taught. Its stand-in score
// lies between the counter-move's and the losing captures'.
constexpr Coup A_NOTER = Coup(1) << 17;
constexpr int ORDRE_CALME_A_NOTER = 0;

// The same, working out a capture's exchange when it comes up first, and
// putting a losing one among the losing captures at the place it would
// have had from the start; when the quiet moves come up, note_calmes()
// scores them all first.
template <class NoteCalmes>
inline Coup prend_meilleur_verifie(const EMPILAGE& r, Coup* list, int* scores, int i, int n,
                                   NoteCalmes&& note_calmes) {
  for (;;) {
    const int best = indice_meilleur(scores, i, n);
    if (list[best] & A_VERIFIER) {
      list[best] &= ~A_VERIFIER;
      if (!forte::echange_au_moins(r, list[best], 0)) {
        scores[best] += ORDRE_MAUVAISE_PRISE - ORDRE_BONNE_PRISE;
        continue;
      }
    }
    if (list[best] & A_NOTER) {
      note_calmes();
      continue;
    }
    std::swap(list[i], list[best]);
    std::swap(scores[i], scores[best]);
    return list[i];
  }
}

// Does the table's score v say more of the position than its static score
// s? A lower bound above s or an upper bound below it does, and an exact
// score when `exacte` counts it; a mate score never does.
inline bool table_dit_plus(int borne, int v, int s, bool exacte) {
  if (v <= -SEUIL_MAT || v >= SEUIL_MAT) return false;
  return (exacte && borne == BORNE_EXACTE) || (borne == BORNE_INFERIEURE && v > s) || (borne == BORNE_SUPERIEURE && v < s);
}

// Does a table score v with this bound settle the window (alpha, beta)?
inline bool table_coupe(int borne, int v, int alpha, int beta) {
  return borne == BORNE_EXACTE || (borne == BORNE_INFERIEURE && v >= beta) || (borne == BORNE_SUPERIEURE && v <= alpha);
}

inline bool est_prise(const EMPILAGE& r, Coup m) { return r.plateau[destination(m)] != VIDE || genre(m) == EN_PASSANT; }
inline bool est_promotion(Coup m) { return (m & PROMOTION) != 0; }

// Drops the quiet moves from i on, keeping the others in their order, once
// late-move pruning leaves them all out: no later pick looks at them again.
inline int retire_calmes(const EMPILAGE& r, Coup* list, int* scores, int i, int n) {
  int k = i;
  for (int j = i; j < n; ++j) {
    if (!est_prise(r, list[j]) && !est_promotion(list[j])) continue;
    list[k] = list[j];
    scores[k] = scores[j];
    ++k;
  }
  return k;
}

// Does the quiet move m of Us check the enemy king directly? (Discovered
// checks are left out: this only spares checks from the pruning.)
template <int Us>
bool echec_direct(const EMPILAGE& r, Coup m) {
  const int o = origine(m), d = destination(m);
  const int k = r.case_piece[Camp<Us>::roi_adverse];
  const int t = r.type_piece[r.plateau[o]];
  const int dir = table_directions[d][k];
  if (dir == 0) return false;
  const int classe = classe_direction[dir < 0 ? -dir : dir];
  auto libre = [&] {
    for (int s = d + dir; s != k; s += dir)
      if (r.plateau[s] != VIDE && s != o) return false;
    return true;
  };
  switch (t) {
    case DAME: return classe != 3 && libre();
    case TOUR: return classe == 1 && libre();
    case FOU: return classe == 2 && libre();
    case CAVALIER: return classe == 3;
    case ROI: return false;
    default:
      return classe == 2 && d + dir == k && (Camp<Us>::avance > 0 ? dir > 0 : dir < 0);
  }
}

// A quiet check is spared the pruning near the leaves (mating attacks live
// on them), unless the exchange on its square loses the checking man.
template <int Us>
bool echec_epargne(const EMPILAGE& r, Coup m, bool seul_sur) {
  return echec_direct<Us>(r, m) && (!seul_sur || forte::echange_au_moins(r, m, 0));
}

// The child's table entry, fetched before the move is played: the key
// changes by the man's move and its capture. Castling, promotions and en
// passant change it otherwise; there the guess misses and the fetch is lost.
template <int Us>
inline void precharge_enfant(const EMPILAGE& r, Coup m) {
  const int o = origine(m), d = destination(m);
  const int piece = r.plateau[o], type = r.type_piece[piece];
  std::uint32_t cle[2] = {r.cle_position[0], r.cle_position[1]};
  xor_cle(cle, index_cle(piece, type, o));
  xor_cle(cle, index_cle(piece, type, d));
  const int victime = r.plateau[d];
  if (victime != VIDE) xor_cle(cle, index_cle(victime, r.type_piece[victime], d));
  forte::table_forte().precharge(forte::cle_forte(cle, Us ^ 1));
}

}  // namespace

namespace forte {

Reglages reglages_de(const char* eteints) {
  Reglages r;
  if (eteints == nullptr) return r;
  const struct {
    const char* nom;
    bool Reglages::*champ;
  } noms[] = {
      {"aspiration", &Reglages::aspiration},       {"reductions", &Reglages::reductions},
      {"null", &Reglages::coup_nul},               {"reverse-futility", &Reglages::futilite_inverse},
      {"futility", &Reglages::futilite},           {"late-pruning", &Reglages::elagage_tardif},
      {"see-pruning", &Reglages::elagage_see},     {"quiescence-see", &Reglages::see_quiescence},
      {"check-extension", &Reglages::extension_echec}, {"quiescence-checks", &Reglages::echecs_quiescence},
      {"mate-distance", &Reglages::distance_mat},  {"history", &Reglages::historique},
      {"killers", &Reglages::tueurs},              {"counter-moves", &Reglages::contre_coups},
      {"continuation", &Reglages::continuation},
      {"quiescence-table", &Reglages::coupe_quiescence}, {"singular", &Reglages::singuliere},
      {"correction", &Reglages::correction},       {"capture-history", &Reglages::historique_prises},
      {"losing-checks", &Reglages::elagage_echecs_perdants},
      {"probcut", &Reglages::probcut},
      {"pawn-ending-extension", &Reglages::extension_finale_pions},
      {"razoring", &Reglages::rasoir},
  };
  const struct {
    const char* nom;
    bool TermesForts::*champ;
  } termes[] = {
      {"king-danger", &TermesForts::danger_roi},       {"pawn-threats", &TermesForts::menaces_pions},
      {"passed-pawns", &TermesForts::pions_passes},    {"ending-mobility", &TermesForts::mobilite_finale},
      {"rook-files", &TermesForts::colonnes_tours},    {"tempo", &TermesForts::trait},
  };
  const std::string liste = std::string(",") + eteints + ",";
  auto nomme = [&](const char* nom) { return liste.find(std::string(",") + nom + ",") != std::string::npos; };
  for (const auto& n : noms)
    if (nomme(n.nom)) r.*n.champ = false;
  for (const auto& n : termes)
    if (nomme(n.nom)) r.termes.*n.champ = false;
  return r;
}

}  // namespace forte

RechercheForte::RechercheForte(Recherche& hote)
    : reglages(forte::reglages_de(std::getenv("TAVORIX_STRONG_OFF"))),
      hote_(hote),
      suites_(new std::int16_t[std::size_t(forte::SUITES) * forte::SUITES]()) {
  for (int d = 1; d < 64; ++d)
    for (int n = 1; n < 64; ++n)
      reductions_[d][n] = std::uint8_t(
          std::clamp(BASE_REDUCTION + std::log(double(d)) * std::log(double(n)) / DIVISEUR_REDUCTION, 0.0, 40.0));
}

void RechercheForte::efface_ordre() {
  std::memset(historique_, 0, sizeof historique_);
  std::memset(historique_prises_, 0, sizeof historique_prises_);
  std::memset(contres_, 0, sizeof contres_);
  std::fill(suites_.get(), suites_.get() + std::size_t(forte::SUITES) * forte::SUITES, std::int16_t(0));
  for (auto& p : pile_) p = forte::Pli{};
  std::memset(correction_, 0, sizeof correction_);
}

bool RechercheForte::arrete() {
  if (arret_) return true;
  if ((++compteur_ % NOEUDS_PAR_LECTURE) == 0 &&
      (stop_recherche.load(std::memory_order_relaxed) != 0 ||
       (arret_equipe_ != nullptr && arret_equipe_->load(std::memory_order_relaxed)))) {
    arret_ = true;
    hote_.recherche_abandonnee = true;
  }
  return arret_;
}

void RechercheForte::compte() {
  if (aide_) {
    // A helper's nodes reach the main counter in lots, not one by one.
    if (++lot_ == NOEUDS_PAR_LOT) {
      noeuds_maitre_->fetch_add(lot_, std::memory_order_relaxed);
      lot_ = 0;
    }
    return;
  }
  if (partage_)
    hote_.noeuds.fetch_add(1, std::memory_order_relaxed);
  else
    hote_.compte_noeud();
  if (hote_.noeuds.load(std::memory_order_relaxed) >= hote_.limite_noeuds) {
    stop_recherche.store(1);
    arret_ = true;
    hote_.recherche_abandonnee = true;
  }
}

// ------------------------------------------------- transposition table
// The strong profile's own table (search/strong_table.h), shared by the
// threads of a search. Mate scores are kept relative to the node.
namespace {

constexpr int score_vers_table(int v, int ply) { return v >= SEUIL_MAT ? v + ply : (v <= -SEUIL_MAT ? v - ply : v); }
constexpr int score_de_table(int v, int ply) { return v >= SEUIL_MAT ? v - ply : (v <= -SEUIL_MAT ? v + ply : v); }

}  // namespace

bool RechercheForte::sonde(const EMPILAGE& r, int side, int ply, forte::SondeForte& s) const {
  if (!forte::table_forte().sonde(forte::cle_forte(r.cle_position, side), s)) return false;
  s.score = score_de_table(s.score, ply);
  return true;
}

void RechercheForte::stocke(const EMPILAGE& r, int side, int score, int eval, Coup move, int borne, int depth,
                            int ply) {
  forte::table_forte().stocke(forte::cle_forte(r.cle_position, side), move, score_vers_table(score, ply), eval,
                              depth, borne);
}

// ---------------------------------------------------------- ordering
template <int Us>
int RechercheForte::score_calme(Coup m, int suite, int ply) const {
  int s = reglages.historique ? historique_[Us][m & 0xFFF] : 0;
  if (reglages.continuation) {
    const int p1 = pile_[ply].suite;
    if (p1 >= 0) s += suites_[std::size_t(p1) * forte::SUITES + suite];
    if (ply >= 1 && pile_[ply - 1].suite >= 0) s += suites_[std::size_t(pile_[ply - 1].suite) * forte::SUITES + suite];
  }
  return s;
}

template <int Us>
void RechercheForte::note_calmes(const EMPILAGE& r, Coup* list, int* scores, int i, int n, int ply) const {
  for (int j = i; j < n; ++j) {
    if (!(list[j] & A_NOTER)) continue;
    const Coup m = list[j] & 0xFFFF;
    list[j] = m;
    scores[j] = score_calme<Us>(m, indice_suite(Us, r.type_piece[r.plateau[origine(m)]], destination(m)), ply);
  }
}

template <int Us>
void RechercheForte::note_suites(const EMPILAGE& r, Coup m, int ply, int bonus) {
  if (!reglages.continuation) return;
  const int s = indice_suite(Us, r.type_piece[r.plateau[origine(m)]], destination(m));
  if (pile_[ply].suite >= 0) gravite(suites_[std::size_t(pile_[ply].suite) * forte::SUITES + s], bonus);
  if (ply >= 1 && pile_[ply - 1].suite >= 0)
    gravite(suites_[std::size_t(pile_[ply - 1].suite) * forte::SUITES + s], bonus);
}

template <int Us>
void RechercheForte::note_coupure(const EMPILAGE& r, Coup best, int depth, int ply, const Coup* calmes, int nb) {
  const int bonus = bonus_historique(depth);
  auto ajuste = [&](Coup m, int b) {
    if (reglages.historique) gravite(historique_[Us][m & 0xFFF], b);
    note_suites<Us>(r, m, ply, b);
  };
  ajuste(best, bonus);
  for (int i = 0; i < nb; ++i) ajuste(calmes[i], -bonus);
  if (reglages.tueurs && pile_[ply].tueurs[0] != best) {
    pile_[ply].tueurs[1] = pile_[ply].tueurs[0];
    pile_[ply].tueurs[0] = best;
  }
  if (reglages.contre_coups && pile_[ply].suite >= 0) contres_[pile_[ply].suite] = best;
}

template <int Us>
std::int16_t& RechercheForte::historique_prise(const EMPILAGE& r, Coup m) {
  const int victime = genre(m) == EN_PASSANT ? Camp<Us>::pion_adverse : r.type_piece[r.plateau[destination(m)]];
  return historique_prises_[Us][r.type_piece[r.plateau[origine(m)]]][destination(m)][victime];
}

template <int Us>
void RechercheForte::note_coupure_prises(const EMPILAGE& r, Coup best, int depth, const Coup* prises, int nb) {
  const int bonus = bonus_historique(depth);
  if (est_prise(r, best) && !est_promotion(best)) gravite(historique_prise<Us>(r, best), bonus);
  for (int i = 0; i < nb; ++i) gravite(historique_prise<Us>(r, prises[i]), -bonus);
}

// ------------------------------------------------------------- draws
// A position of the path (or, past the root, of the game) seen before with
// the same side to move, within the reversible half-moves.
template <int Us>
bool RechercheForte::repetition(const EMPILAGE& r, int ply) const {
  const int recul = std::min(r.demi_coups, ply);
  const std::uint64_t cle = pile_[ply].cle;
  // A null move on the way breaks the chain of real moves.
  for (int i = 1; i <= recul; ++i) {
    if (pile_[ply - i + 1].coup == 0) return false;
    if (i >= 4 && i % 2 == 0 && pile_[ply - i].cle == cle) return true;
  }
  if (r.demi_coups <= ply) return false;
  const S_ENTREE_REPET& e = hote_.repetitions[indice_table(r.cle_position[0], Us, MASQUE_REPETITIONS)];
  return e.compte != 0 && e.verif == r.cle_position[1];
}

template <int Us>
bool RechercheForte::a_un_coup_legal(const EMPILAGE& r, int ply) {
  constexpr int Them = Us ^ 1;
  Coup* list = listes_[ply];
  const int n = recherche::genere_coups_recherche<Us>(r, pile_[ply].coup, list);
  for (int i = 0; i < n; ++i) {
    EMPILAGE e = r;
    const recherche::CoupJoue j = recherche::joue_coup_recherche<Us>(e, list[i], hote_.evaluation);
    if (recherche::roi_attaque<Them>(e, e.case_piece[Camp<Us>::roi], true)) continue;
    const Coup g = genre(list[i]);
    if (g == PETIT_ROQUE || g == GRAND_ROQUE) {
      const int passage = g == PETIT_ROQUE ? j.destination - 1 : j.destination + 1;
      if (recherche::roi_attaque<Them>(e, passage, true) || recherche::roi_attaque<Them>(e, j.origine, true)) continue;
    }
    return true;
  }
  return false;
}

// ------------------------------------------------------- correction
template <int Us>
std::int32_t* RechercheForte::entree_correction(const EMPILAGE& r, int brute) {
  if (brute >= EVAL_CORRIGEE_MAX || brute <= -EVAL_CORRIGEE_MAX) return nullptr;
  return &correction_[Us][r.cle_pions[0] & (forte::CORRECTIONS - 1)];
}

template <int Us>
int RechercheForte::corrige(const EMPILAGE& r, int brute) {
  const std::int32_t* e = reglages.correction ? entree_correction<Us>(r, brute) : nullptr;
  if (e == nullptr) return brute;
  return std::clamp(brute + *e / GRAIN_CORRECTION, -SEUIL_MAT + 1, SEUIL_MAT - 1);
}

template <int Us>
void RechercheForte::apprend_correction(const EMPILAGE& r, int brute, int score, int depth) {
  std::int32_t* const entree = entree_correction<Us>(r, brute);
  if (entree == nullptr) return;
  std::int32_t& e = *entree;
  const int poids = std::min(depth + 1, POIDS_CORRECTION_MAX);
  const long ecart = long(score - brute) * GRAIN_CORRECTION;
  const long v = (long(e) * (256 - poids) + ecart * poids) / 256;
  e = std::int32_t(std::clamp<long>(v, -CORRECTION_MAX, CORRECTION_MAX));
}

template <int Us>
int RechercheForte::evalue(EMPILAGE& r, bool trouve, const forte::SondeForte& t) {
  // The table's evaluation is this search's only when stored by it (the
  // evaluation depends on the root it was prepared for).
  if (trouve && t.courante && t.eval != EVAL_AUCUNE) return t.eval;
  const std::uint64_t verif = cle_eval(r, Us);
  forte::EvalGardee& g = evals_[verif & (forte::EVALS_GARDEES - 1)];
  if (g.verif == verif) {
    r.phase_jeu = g.phase;
    return g.eval;
  }
  g.eval = evalue_position(hote_.evaluation, Us, &r);
  // Where the evaluation holds a side at the draw, its score stands as it is.
  if (!une_couleur_ne_peut_gagner(&r)) {
    const int w = termes_forts(&r, Us, reglages.termes);
    g.eval += Us == BLANC ? w : -w;
  }
  g.phase = r.phase_jeu;
  g.verif = verif;
  return g.eval;
}

void RechercheForte::copie_pv(int ply, Coup m) {
  pv_[ply][ply] = m;
  for (int i = ply + 1; i < pv_long_[ply + 1]; ++i) pv_[ply][i] = pv_[ply + 1][i];
  pv_long_[ply] = std::max(pv_long_[ply + 1], ply + 1);
}

// Plays m of Us from r into e; false when it leaves the king attacked (or
// castles out of or through check). Sets the child's ply facts.
template <int Us>
bool RechercheForte::joue_legal(const EMPILAGE& r, EMPILAGE& e, Coup m, int ply) {
  constexpr int Them = Us ^ 1;
  Recherche& hote = hote_;
  forte::Pli* const pile = pile_;
  const int piece = r.plateau[origine(m)];
  const int type = r.type_piece[piece];
  // In check, a move that neither takes the checker nor stands in its way,
  // the king's aside, is left before the record is copied.
  if (pile[ply].en_echec &&
      type != ROI &&
      genre(m) != EN_PASSANT &&
      ((pile[ply].parade >> destination(m)) & 1) == 0)
    return false;
  e = r;
  const recherche::CoupJoue j = recherche::joue_coup_recherche<Us>(e, m, hote.evaluation);
  // The child probes the table first thing, then reads its kept
  // evaluation: fetch both now (the entry again where the guess before the
  // move missed or was not made).
  forte::table_forte().precharge(forte::cle_forte(e.cle_position, Them));
  __builtin_prefetch(&evals_[cle_eval(e, Them) & (forte::EVALS_GARDEES - 1)]);
  if (recherche::laisse_roi_attaque<Us>(e, j, m, pile[ply].en_echec)) return false;
  const Coup g = genre(m);
  if (g == PETIT_ROQUE || g == GRAND_ROQUE) {
    const int passage = g == PETIT_ROQUE ? j.destination - 1 : j.destination + 1;
    if (recherche::roi_attaque<Them>(e, passage, true) || recherche::roi_attaque<Them>(e, j.origine, true))
      return false;
  }
  e.niveau_recherche = ply + 1;
  e.dernier_coup_joue = std::int32_t((std::uint32_t(j.prise) << 16) | (m & 0xFFFF));
  e.demi_coups = (j.prise != VIDE || type == Camp<Us>::pion) ? 0 : r.demi_coups + 1;
  forte::Pli& p = pile[ply + 1];
  p.coup = m & 0xFFFF;
  p.suite = indice_suite(Us, type, destination(m));
  p.en_echec = recherche::donne_echec<Us>(e, j, m);
  p.parade = ~std::uint64_t(0);
  p.cle = cle_de(e);
  return true;
}

// ------------------------------------------------------- quiescence
template <int Us>
int RechercheForte::quiescence(EMPILAGE& r, int alpha, int beta, int ply, int qdepth) {
  constexpr int Them = Us ^ 1;
  pv_long_[ply] = ply;
  // Step 1. Stop, deepest ply.
  if (arrete()) return 0;
  if (ply > hote_.profondeur_selective) hote_.profondeur_selective = ply;
  const bool en_echec = pile_[ply].en_echec;
  if (ply >= PLY_MAX_FORT) return en_echec ? 0 : evalue_position(hote_.evaluation, Us, &r);
  const bool pv = beta - alpha > 1;

  // Step 2. Table.
  forte::SondeForte t;
  const bool trouve = sonde(r, Us, ply, t);
  Coup coup_table = 0;
  if (trouve) {
    coup_table = t.coup;
    if (reglages.coupe_quiescence && !pv && table_coupe(t.borne, t.score, alpha, beta)) {
      ++compteurs.coupures_table;
      return t.score;
    }
  }

  // Step 3. Stand pat.
  int meilleur = -SCORE_INFINI;
  int statique = EVAL_AUCUNE;
  int brute = EVAL_AUCUNE;  // what the table keeps: the evaluation itself
  if (!en_echec) {
    brute = evalue<Us>(r, trouve, t);
    statique = corrige<Us>(r, brute);
    pile_[ply].eval = statique;
    // The table's bound, when it says more than the evaluation, stands in
    // for it. An exact score here is a principal variation's (elsewhere it
    // has cut above) and is left out.
    if (reglages.coupe_quiescence && trouve && table_dit_plus(t.borne, t.score, statique, false)) statique = t.score;
    if (statique >= beta) return statique;
    if (statique > alpha) alpha = statique;
    meilleur = statique;
  }

  // Step 4. Moves: every evasion in check; else captures, queen
  // promotions, and at the first ply the quiet moves that check.
  Coup* list = listes_[ply];
  int* scores = scores_[ply];
  int n;
  if (en_echec) {
    n = recherche::genere_coups_recherche<Us>(r, pile_[ply].coup, list);
    pile_[ply].parade = recherche::cases_parade<Us>(r);
  } else {
    n = recherche::genere_captures<Us>(r, list);
    if (qdepth == 0 && reglages.echecs_quiescence) {
      n = int(recherche::echecs_calmes<Us>(r, list + n, list + TAILLE_LISTE_COUPS - 1) - list);
    }
  }
  int indice_table = -1;
  for (int i = 0; i < n; ++i) {
    const Coup m = list[i] & 0xFFFF;
    list[i] = m;
    if (m == coup_table) {
      scores[i] = ORDRE_TABLE;
      indice_table = i;
    } else if (est_promotion(m)) scores[i] = genre(m) == PROMOTION_DAME ? ORDRE_BONNE_PRISE + 4000 : ORDRE_SOUS_PROMOTION;
    else if (est_prise(r, m)) {
      const int victime = genre(m) == EN_PASSANT ? PION : valeur_type(r.type_piece[r.plateau[destination(m)]]);
      scores[i] = ORDRE_BONNE_PRISE + victime * 8 - r.type_piece[r.plateau[origine(m)]];
    } else {
      scores[i] = score_calme<Us>(m, indice_suite(Us, r.type_piece[r.plateau[origine(m)]], destination(m)), ply);
    }
  }

  // Step 5. The loop.
  const int alpha0 = alpha;
  Coup best = 0;
  int legaux = 0;
  EMPILAGE e;
  for (int i = 0; i < n; ++i) {
    // The table move, the one greatest score, needs no look through the list.
    const Coup m = i == 0 && indice_table >= 0 ? prend_en_tete(list, scores, indice_table)
                                               : prend_meilleur(list, scores, i, n);
    const bool prise = est_prise(r, m);
    if (!en_echec && prise && !est_promotion(m)) {
      // Step 6. Delta and exchange pruning.
      const int victime = genre(m) == EN_PASSANT ? PION : valeur_type(r.type_piece[r.plateau[destination(m)]]);
      if (statique + victime + MARGE_DELTA <= alpha) continue;
      if (reglages.see_quiescence && !forte::echange_au_moins(r, m, 0)) continue;
    } else if (!en_echec && !prise && !est_promotion(m) && !forte::echange_au_moins(r, m, 0)) {
      continue;  // a checking move that only hangs the piece
    }
    precharge_enfant<Us>(r, m);
    if (!joue_legal<Us>(r, e, m, ply)) continue;
    ++legaux;
    compte();
    const int v = -quiescence<Them>(e, -beta, -alpha, ply + 1, qdepth + 1);
    if (arret_) return 0;
    if (v > meilleur) {
      meilleur = v;
      if (v > alpha) {
        best = m;
        copie_pv(ply, m);
        if (v >= beta) break;
        alpha = v;
      }
    }
  }
  if (en_echec && legaux == 0) return ply - SCORE_MAT;
  const int borne = meilleur >= beta ? BORNE_INFERIEURE : (meilleur > alpha0 ? BORNE_EXACTE : BORNE_SUPERIEURE);
  stocke(r, Us, meilleur, brute, best, borne, 0, ply);
  return meilleur;
}

// ------------------------------------------------------------- nodes
template <int Us>
int RechercheForte::noeud(EMPILAGE& r, int alpha, int beta, int depth, int ply, bool cut) {
  constexpr int Them = Us ^ 1;
  using C = Camp<Us>;
  forte::Pli& p = pile_[ply];
  const bool pv = beta - alpha > 1;
  const bool en_echec = p.en_echec;

  // Step 1. Check extension, then the quiescence search at the horizon.
  if (en_echec && reglages.extension_echec && ply < 2 * profondeur_racine_) ++depth;
  if (depth <= 0) return quiescence<Us>(r, alpha, beta, ply, 0);
  pv_long_[ply] = ply;

  // Step 2. Stop, deepest ply.
  if (arrete()) return 0;
  if (ply > hote_.profondeur_selective) hote_.profondeur_selective = ply;
  if (ply >= PLY_MAX_FORT) return en_echec ? 0 : evalue_position(hote_.evaluation, Us, &r);

  // Step 3. Draws by repetition and by the fifty-move rule (a mate on the
  // hundredth half-move still counts).
  const int nul = hote_.score_nul(Us);
  if (repetition<Us>(r, ply)) return nul;
  if (r.demi_coups >= 100 && (!en_echec || a_un_coup_legal<Us>(r, ply))) return nul;

  // Step 4. Mate-distance pruning.
  if (reglages.distance_mat) {
    alpha = std::max(alpha, ply - SCORE_MAT);
    beta = std::min(beta, SCORE_MAT - ply - 1);
    if (alpha >= beta) return alpha;
  }

  // Step 5. Table.
  forte::SondeForte t;
  const bool trouve = sonde(r, Us, ply, t);
  Coup coup_table = 0;
  int score_table = 0, borne_table = BORNE_VIDE;
  if (trouve) {
    coup_table = t.coup;
    borne_table = t.borne;
    score_table = t.score;
    if (!pv &&
        p.exclu == 0 &&
        borne_table != BORNE_VIDE &&
        t.profondeur >= depth &&
        table_coupe(borne_table, score_table, alpha, beta)) {
      ++compteurs.coupures_table;
      return score_table;
    }
  }

  // Step 6. Tablebases near the root (the main search only: the probe's
  // state is the program's).
  if (!aide_ &&
      p.exclu == 0 &&
      ply <= PLY_TABLES &&
      r.nb_pieces_blanches + r.nb_pieces_noires + r.nb_pions_blancs + r.nb_pions_noirs <= HOMMES_TABLES) {
    if (tavorix::tb_materiel(r.case_piece, r.type_piece) <= 0) return nul;
    tavorix::tb_position(r.case_piece, r.type_piece);
    const int tb = tavorix::tb_sonde(Us, -1);
    if (tb != SCORE_INFINI) ++hote_.sondages_tables;
    if (tb == 0) return nul;
    if (tb != SCORE_INFINI) return tb > 0 ? 2 * tb - ply - 32833 : 2 * tb + ply + 32832;
  }

  // Step 7. Static evaluation, bettered by the table's bound, and whether
  // it improves on ours two plies ago.
  int eval = EVAL_AUCUNE;
  int brute = EVAL_AUCUNE;
  if (!en_echec) {
    brute = evalue<Us>(r, trouve, t);
    p.eval = corrige<Us>(r, brute);
    eval = p.eval;
    if (trouve && table_dit_plus(borne_table, score_table, eval, true)) eval = score_table;
  } else {
    p.eval = EVAL_AUCUNE;
  }
  // Against our last evaluation out of check: two plies back, else four.
  const int eval_avant = ply < 2 ? EVAL_AUCUNE
                         : pile_[ply - 2].eval != EVAL_AUCUNE || ply < 4 ? pile_[ply - 2].eval
                                                                          : pile_[ply - 4].eval;
  const bool improving = !en_echec && (eval_avant == EVAL_AUCUNE || p.eval > eval_avant);
  pile_[ply + 2].tueurs[0] = pile_[ply + 2].tueurs[1] = 0;

  // Step 8. Reverse futility.
  if (reglages.futilite_inverse &&
      !pv &&
      p.exclu == 0 &&
      !en_echec &&
      depth <= PROFONDEUR_FUTILITE_INVERSE &&
      eval < SEUIL_MAT &&
      eval - marge_futilite_inverse(depth, improving) >= beta)
    return eval;

  // Step 9. Razoring.
  if (reglages.rasoir &&
      !pv &&
      p.exclu == 0 &&
      !en_echec &&
      depth <= PROFONDEUR_RASOIR &&
      alpha > -SEUIL_MAT &&
      eval + marge_rasoir(depth) < alpha) {
    const int v = quiescence<Us>(r, alpha - 1, alpha, ply, 0);
    if (arret_) return 0;
    if (v < alpha) return v;
  }

  // Step 10. Null move.
  if (reglages.coup_nul &&
      !pv &&
      p.exclu == 0 &&
      !en_echec &&
      p.coup != 0 &&
      depth >= PROFONDEUR_NUL &&
      eval >= beta &&
      beta > -SEUIL_MAT &&
      r.*C::nb_pieces > 1 &&
      ply >= ply_min_nul_[Us]) {
    const int R = reduction_nul(depth, eval, beta);
    forte::table_forte().precharge(forte::cle_forte(r.cle_position, Them));
    EMPILAGE e = r;
    e.niveau_recherche = ply + 1;
    e.dernier_coup_joue = std::int32_t(std::uint32_t(VIDE) << 16);
    e.demi_coups = r.demi_coups + 1;
    forte::Pli& f = pile_[ply + 1];
    f.coup = 0;
    f.suite = -1;
    f.en_echec = false;
    f.cle = cle_de(e) ^ 1;  // never the same position as ours
    int v = -noeud<Them>(e, -beta, 1 - beta, depth - R, ply + 1, !cut);
    if (arret_) return 0;
    if (v >= beta) {
      if (v >= SEUIL_MAT) v = beta;
      ++compteurs.coupures_nul;
      if (depth < PROFONDEUR_VERIFICATION_NUL && r.*C::nb_pieces > 2) return v;
      // Verification: the same search without our null moves.
      ply_min_nul_[Us] = ply + 3 * (depth - R) / 4 + 1;
      const int w = noeud<Us>(r, beta - 1, beta, depth - R, ply, false);
      ply_min_nul_[Us] = 0;
      if (arret_) return 0;
      if (w >= beta) return v;
    }
  }

  // Step 11. ProbCut: a capture good enough by its exchange is searched
  // shallow against a raised beta, first by the quiescence alone.
  if (reglages.probcut &&
      !pv &&
      p.exclu == 0 &&
      !en_echec &&
      depth >= PROFONDEUR_PROBCUT &&
      beta > -SEUIL_MAT &&
      beta < SEUIL_MAT &&
      !(trouve && t.profondeur >= depth - RECUL_PROBCUT + 1 && score_table < beta + MARGE_PROBCUT)) {
    const int beta_pc = beta + MARGE_PROBCUT;
    Coup* list = listes_[ply];
    const int n = recherche::genere_captures<Us>(r, list);
    EMPILAGE e;
    for (int i = 0; i < n; ++i) {
      const Coup m = list[i] & 0xFFFF;
      if (est_promotion(m) && genre(m) != PROMOTION_DAME) continue;
      if (!forte::echange_au_moins(r, m, beta_pc - eval)) continue;
      if (!joue_legal<Us>(r, e, m, ply)) continue;
      compte();
      int v = -quiescence<Them>(e, -beta_pc, 1 - beta_pc, ply + 1, 0);
      if (!arret_ && v >= beta_pc) v = -noeud<Them>(e, -beta_pc, 1 - beta_pc, depth - RECUL_PROBCUT, ply + 1, !cut);
      if (arret_) return 0;
      if (v >= beta_pc) {
        stocke(r, Us, v, brute, m, BORNE_INFERIEURE, depth - RECUL_PROBCUT + 1, ply);
        return v;
      }
    }
  }

  // Step 12. Singular extension of the table move, or a cut when the other
  // moves alone reach beta.
  int extension_table = 0;
  if (reglages.singuliere &&
      p.exclu == 0 &&
      depth >= PROFONDEUR_SINGULIERE &&
      coup_table != 0 &&
      (borne_table == BORNE_INFERIEURE || borne_table == BORNE_EXACTE) &&
      t.profondeur >= depth - RECUL_TABLE_SINGULIERE &&
      score_table > -SEUIL_MAT &&
      score_table < SEUIL_MAT &&
      ply < 2 * profondeur_racine_) {
    const int beta_singulier = score_table - marge_singuliere(depth);
    p.exclu = coup_table;
    const int v = noeud<Us>(r, beta_singulier - 1, beta_singulier, (depth - 1) / 2, ply, cut);
    p.exclu = 0;
    pv_long_[ply] = ply;  // the test's line is not the node's
    if (arret_) return 0;
    if (v < beta_singulier) extension_table = 1;
    else if (beta_singulier >= beta) return beta_singulier;
  }

  // Step 13. Our moves, scored: table move, good captures and queen
  // promotions, killers, counter-move, quiet moves by history, losing
  // captures, under-promotions.
  Coup* list = listes_[ply];
  int* scores = scores_[ply];
  int n = recherche::genere_coups_recherche<Us>(r, p.coup, list);
  if (en_echec) p.parade = recherche::cases_parade<Us>(r);
  const Coup contre = reglages.contre_coups && p.suite >= 0 ? contres_[p.suite] : 0;
  int indice_table = -1;
  for (int i = 0; i < n; ++i) {
    const Coup m = list[i] & 0xFFFF;
    list[i] = m;
    if (m == coup_table) {
      scores[i] = ORDRE_TABLE;
      indice_table = i;
    } else if (est_promotion(m)) {
      scores[i] = genre(m) == PROMOTION_DAME ? ORDRE_BONNE_PRISE + 4000 : ORDRE_SOUS_PROMOTION;
    } else if (est_prise(r, m)) {
      const int victime = genre(m) == EN_PASSANT ? PION : valeur_type(r.type_piece[r.plateau[destination(m)]]);
      int mvv = victime * 8 - r.type_piece[r.plateau[origine(m)]];
      if (reglages.historique_prises) mvv += historique_prise<Us>(r, m) / DIVISEUR_HISTOIRE_PRISES;
      scores[i] = ORDRE_BONNE_PRISE + mvv;
      list[i] = m | A_VERIFIER;
    } else if (m == p.tueurs[0]) {
      scores[i] = ORDRE_TUEUR;
    } else if (m == p.tueurs[1]) {
      scores[i] = ORDRE_TUEUR - 1;
    } else if (m == contre) {
      scores[i] = ORDRE_CONTRE;
    } else {
      scores[i] = ORDRE_CALME_A_NOTER;
      list[i] = m | A_NOTER;
    }
  }

  // Step 14. The move loop: principal-variation search with late-move
  // reductions, pruning near the leaves.
  const int alpha0 = alpha;
  int meilleur = -SCORE_INFINI;
  Coup best = 0;
  int legaux = 0;
  int calmes_essayes = 0;
  const bool prise_table = coup_table != 0 && est_prise(r, coup_table);
  Coup calmes[64];
  int nb_calmes = 0;
  Coup prises[32];
  int nb_prises = 0;
  EMPILAGE e;
  for (int i = 0; i < n; ++i) {
    // The table move, the one greatest score, needs no look through the list.
    const Coup m = i == 0 && indice_table >= 0
                       ? prend_en_tete(list, scores, indice_table)
                       : prend_meilleur_verifie(r, list, scores, i, n, [&] { note_calmes<Us>(r, list, scores, i, n, ply); });
    const bool prise = est_prise(r, m);
    const bool calme = !prise && !est_promotion(m);
    const int score_ordre = scores[i];
    if (m == p.exclu) continue;
    int profondeur_reduite = depth - 1;
    if (calme && depth >= 1 && legaux >= 1) {
      profondeur_reduite -= reductions_[std::min(depth, 63)][std::min(legaux + 1, 63)];
      if (profondeur_reduite < 0) profondeur_reduite = 0;
    }

    // Step 15. Pruning near the leaves, once a move keeps us from being
    // mated. A quiet check that keeps its man is spared, until late-move
    // pruning drops every quiet move left, checks too (keeping them lost).
    if (legaux >= 1 && meilleur > -SEUIL_MAT && r.*C::nb_pieces > 1) {
      if (calme && echec_epargne<Us>(r, m, reglages.elagage_echecs_perdants)) {
        // searched
      } else if (calme) {
        if (reglages.elagage_tardif && depth <= PROFONDEUR_ELAGAGE_TARDIF &&
            calmes_essayes >= limite_coups_tardifs(depth, improving)) {
          n = retire_calmes(r, list, scores, i + 1, n);
          continue;
        }
        if (reglages.futilite &&
            !en_echec &&
            profondeur_reduite <= PROFONDEUR_FUTILITE &&
            eval + marge_futilite(profondeur_reduite) <= alpha)
          continue;
        if (reglages.elagage_see && profondeur_reduite <= PROFONDEUR_ELAGAGE_SEE &&
            !forte::echange_au_moins(r, m, seuil_see_calme(profondeur_reduite)))
          continue;
      } else if (reglages.elagage_see && depth <= PROFONDEUR_ELAGAGE_SEE && score_ordre < ORDRE_BONNE_PRISE &&
                 !forte::echange_au_moins(r, m, seuil_see_prise(depth))) {
        continue;
      }
    }

    precharge_enfant<Us>(r, m);
    if (!joue_legal<Us>(r, e, m, ply)) continue;
    ++legaux;
    compte();
    if (calme) ++calmes_essayes;
    const bool echec = pile_[ply + 1].en_echec;
    int nouvelle = depth - 1 + (m == coup_table ? extension_table : 0);
    if (reglages.extension_finale_pions && prise && entre_en_finale_de_pions(r, e)) nouvelle += EXTENSION_FINALE_PIONS;

    // Step 16. Late-move reductions, then the null window, then the full one.
    int v;
    if (reglages.reductions && depth >= PROFONDEUR_REDUCTION && legaux > 1 + (pv ? 1 : 0) &&
        (calme || score_ordre < ORDRE_BONNE_PRISE)) {
      int R = reductions_[std::min(depth, 63)][std::min(legaux, 63)];
      if (pv) --R;
      if (!improving) ++R;
      if (cut) ++R;
      if (calme && prise_table) ++R;  // the table's capture is likely the move here
      if (score_ordre >= ORDRE_CONTRE) --R;  // killers and the counter-move
      if (echec) --R;
      if (calme) R -= score_ordre / HISTOIRE_PAR_PLI;
      const int d = std::clamp(nouvelle - R, 1, nouvelle);
      v = -noeud<Them>(e, -alpha - 1, -alpha, d, ply + 1, true);
      if (!arret_ && v > alpha && d < nouvelle) {
        v = -noeud<Them>(e, -alpha - 1, -alpha, nouvelle, ply + 1, !cut);
        // The full-depth answer to a reduced move that looked good teaches
        // its continuation history at once, whichever way it went.
        if (!arret_ && calme) {
          const int b = bonus_historique(nouvelle);
          note_suites<Us>(r, m, ply, v > alpha ? b : -b);
        }
      }
    } else if (!pv || legaux > 1) {
      v = -noeud<Them>(e, -alpha - 1, -alpha, nouvelle, ply + 1, !cut);
    } else {
      v = alpha + 1;  // the first move of a PV node: full window below
    }
    if (!arret_ && pv && (legaux == 1 || (v > alpha && v < beta)))
      v = -noeud<Them>(e, -beta, -alpha, nouvelle, ply + 1, false);
    if (arret_) return 0;

    if (v > meilleur) {
      meilleur = v;
      if (v > alpha) {
        best = m;
        copie_pv(ply, m);
        if (v >= beta) break;
        alpha = v;
      }
    }
    if (calme && nb_calmes < 64) calmes[nb_calmes++] = m;
    else if (prise && !est_promotion(m) && nb_prises < 32) prises[nb_prises++] = m;
  }

  // Step 17. Mate or stalemate; in a singular test, only the move left out.
  if (legaux == 0) return p.exclu != 0 ? alpha : (en_echec ? ply - SCORE_MAT : nul);

  // Step 18. Ordering tables, then the table (not for a singular test,
  // whose result is not the node's; its cut-offs still teach the ordering).
  if (meilleur >= beta) {
    if (!est_prise(r, best) && !est_promotion(best)) note_coupure<Us>(r, best, depth, ply, calmes, nb_calmes);
    if (reglages.historique_prises) note_coupure_prises<Us>(r, best, depth, prises, nb_prises);
  }
  const int borne = meilleur >= beta ? BORNE_INFERIEURE : (meilleur > alpha0 ? BORNE_EXACTE : BORNE_SUPERIEURE);
  if (p.exclu == 0) stocke(r, Us, meilleur, brute, best, borne, depth, ply);

  // Step 19. What the evaluation missed, learnt from a quiet result whose
  // bound says on which side of it the truth lies. A draw's score (kept
  // exact up the tree) says nothing of the evaluation.
  if (reglages.correction &&
      p.exclu == 0 &&
      !en_echec &&
      meilleur != nul &&
      (best == 0 || (!est_prise(r, best) && !est_promotion(best))) &&
      meilleur > -SEUIL_MAT &&
      meilleur < SEUIL_MAT &&
      !(borne == BORNE_INFERIEURE && meilleur <= p.eval) &&
      !(borne == BORNE_SUPERIEURE && meilleur >= p.eval))
    apprend_correction<Us>(r, brute, meilleur, depth);
  return meilleur;
}

template bool RechercheForte::joue_legal<BLANC>(const EMPILAGE&, EMPILAGE&, Coup, int);
template bool RechercheForte::joue_legal<NOIR>(const EMPILAGE&, EMPILAGE&, Coup, int);
template int RechercheForte::noeud<BLANC>(EMPILAGE&, int, int, int, int, bool);
template int RechercheForte::noeud<NOIR>(EMPILAGE&, int, int, int, int, bool);
template int RechercheForte::quiescence<BLANC>(EMPILAGE&, int, int, int, int);
template int RechercheForte::quiescence<NOIR>(EMPILAGE&, int, int, int, int);
