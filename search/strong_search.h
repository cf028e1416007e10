// The strong profile: a principal-variation search with late-move
// reductions, null move, pruning near the leaves, exchange evaluation and a
// quiescence search with checks, driven by iterative deepening with
// aspiration windows and its own time plan. It works for a host search
// object (Recherche): the host's tables, evaluation, repetition history,
// counters and published variation are shared with the classic search, so
// every front-end feature works the same with either profile.
#ifndef TAVORIX_STRONG_SEARCH_H
#define TAVORIX_STRONG_SEARCH_H

#include <atomic>
#include <cstdint>
#include <memory>

#include "board/repetitions.h"
#include "board/types.h"
#include "eval/strong_terms.h"
#include "search/hash_tables.h"
#include "search/move_limits.h"
#include "search/strong_table.h"
#include "search/strong_time.h"

class Recherche;

namespace forte {

// Deepest ply of a node (the table keeps plies in 6 bits) and deepest
// iteration.
constexpr int PLY_MAX_FORT = 63;
constexpr int ITERATION_MAX = 60;

// Each feature can be turned off, to measure what it gains.
struct Reglages {
  bool aspiration = true;
  bool reductions = true;         // late-move reductions
  bool coup_nul = true;
  bool futilite_inverse = true;   // reverse futility
  bool futilite = true;
  bool elagage_tardif = true;     // late-move pruning
  bool elagage_see = true;        // losing moves near the leaves
  bool see_quiescence = true;     // losing captures in the quiescence search
  bool extension_echec = true;
  bool echecs_quiescence = true;  // quiet checks at the quiescence's first ply
  bool distance_mat = true;
  bool historique = true;
  bool tueurs = true;
  bool contre_coups = true;
  bool continuation = true;
  bool coupe_quiescence = true;   // table cuts and bounds in the quiescence search
  bool singuliere = true;         // the table move extended when alone good
  bool correction = true;         // static evaluation corrected by search results
  bool historique_prises = true;  // captures ordered by their own history too
  bool elagage_echecs_perdants = true;  // a quiet check losing its man pruned like any quiet move
  bool probcut = true;  // a capture that beats beta by a margin at a shallow depth cuts
  bool extension_finale_pions = true;  // a capture into a pawn ending searched deeper
  bool rasoir = true;  // a node far below alpha near the leaves left to the quiescence search
  TermesForts termes;  // the terms the evaluation adds for this profile
};

// The settings with the features named in `eteints` turned off: a list
// separated by commas of aspiration, reductions, null, reverse-futility,
// futility, late-pruning, see-pruning, quiescence-see, check-extension,
// quiescence-checks, mate-distance, history, killers, counter-moves,
// continuation, quiescence-table, singular, correction, capture-history,
// losing-checks, probcut, pawn-ending-extension, razoring, and the
// evaluation's added terms king-danger, pawn-threats, passed-pawns,
// ending-mobility, rook-files, tempo.
// Every strong search takes them from the environment's TAVORIX_STRONG_OFF,
// for matches that measure what a feature gains.
Reglages reglages_de(const char* eteints);

// Counts of what the search did, for the tests and the tools.
struct Compteurs {
  std::uint64_t coupures_nul = 0;
  std::uint64_t coupures_table = 0;
};

// Per-ply facts a node leaves to its children.
struct Pli {
  std::uint64_t cle = 0;
  Coup coup = 0;        // the move that led here, 0 for the null move
  int suite = -1;       // continuation index of that move, -1 for none
  int eval = 0;         // static evaluation, EVAL_AUCUNE in check
  bool en_echec = false;
  // In check, the squares where a man other than the king can meet it;
  // every square until the node works them out.
  std::uint64_t parade = ~std::uint64_t(0);
  Coup exclu = 0;       // the move a singular test leaves out, 0 for none
  Coup tueurs[2] = {0, 0};
};

constexpr int SUITES = 2 * 7 * 64;  // colour, type, destination
constexpr int CORRECTIONS = 16384;  // pawn structures told apart by the correction

// Static evaluations kept by position: a position met again whose table
// entry is gone (most often a quiescence node that stood pat) is not
// evaluated twice.
constexpr int EVALS_GARDEES = 16384;
// The evaluation also writes the record's game phase, which a record takes
// from its parent and which decides whether the opening's test is made: the
// phase it came with is part of the key, the phase it leaves is kept.
struct EvalGardee {
  std::uint64_t verif = 0;  // the position's key, salted by the search
  int eval = 0;
  std::int32_t phase = 0;
};

}  // namespace forte

class RechercheForte {
 public:
  explicit RechercheForte(Recherche& hote);
  RechercheForte(const RechercheForte&) = delete;
  RechercheForte& operator=(const RechercheForte&) = delete;

  // The driver, with the arguments of the classic one
  // (Recherche::recherche_iterative): the best move ends in entry 0 of the
  // list with its score; returns the score, 1 for a book move, -32767 when
  // the timer could not start.
  int recherche_iterative(int side, Coup* liste, int previous, int start_depth, const LimitesCoup& limites,
                          int new_search, const EMPILAGE* record, int* profondeur_atteinte);

  // Forgets the ordering tables (a new game).
  void efface_ordre();

  // A helper of a search on several threads: searches the root the main
  // search set up (`racine` with `side` to move, keys computed; its root
  // moves; the game's history) in the shared table until `arret` is
  // raised or the depth of `limites` is reached, printing nothing and
  // adding its nodes to `noeuds_maitre`. Helper `numero` 1, 3, ... starts a
  // ply deeper, so that the helpers do not all search the same tree.
  void aide(const EMPILAGE& racine, int side, const Coup* coups, int n, const LimitesCoup& limites,
            const S_ENTREE_REPET* repetitions, int numero, const std::atomic<bool>& arret,
            std::atomic<std::uint32_t>& noeuds_maitre);

  forte::Reglages reglages;
  forte::Compteurs compteurs;

 private:
  template <int Us>
  int noeud(EMPILAGE& r, int alpha, int beta, int depth, int ply, bool cut);
  template <int Us>
  int quiescence(EMPILAGE& r, int alpha, int beta, int ply, int qdepth);
  template <int Us>
  int racine(EMPILAGE& r, int alpha, int beta, int depth);
  template <int Us>
  int itere(EMPILAGE& r, const LimitesCoup& limites, const forte::PlanTemps& plan, int premiere);
  // What every search starts from, the main one's and a helper's: the root
  // side, the stop cleared, the killers empty and, for a new move
  // (`vieillit`), the history and the evaluation's corrections halved so
  // that old lessons fade.
  void ouvre_etat(int side, bool vieillit);
  // The root's first ply: the move that led to it, its key, the check.
  void ouvre_premier_pli(const EMPILAGE& racine, int side);
  template <int Us>
  bool joue_legal(const EMPILAGE& r, EMPILAGE& e, Coup m, int ply);
  template <int Us>
  void note_coupure(const EMPILAGE& r, Coup best, int depth, int ply, const Coup* calmes, int nb_calmes);
  // A quiet move's continuation histories moved by this bonus.
  template <int Us>
  void note_suites(const EMPILAGE& r, Coup m, int ply, int bonus);
  template <int Us>
  int score_calme(Coup m, int suite, int ply) const;
  // Scores the quiet moves from i on that were left unscored.
  template <int Us>
  void note_calmes(const EMPILAGE& r, Coup* list, int* scores, int i, int n, int ply) const;
  // Captures: the history of a man taking a victim on a square, bettered
  // when the capture cuts and worsened for those tried before the cut.
  template <int Us>
  std::int16_t& historique_prise(const EMPILAGE& r, Coup m);
  template <int Us>
  void note_coupure_prises(const EMPILAGE& r, Coup best, int depth, const Coup* prises, int nb);
  template <int Us>
  bool repetition(const EMPILAGE& r, int ply) const;
  template <int Us>
  bool a_un_coup_legal(const EMPILAGE& r, int ply);
  // The static evaluation `brute` of r with Us to move, moved by what the
  // searches of positions with r's pawns found it wrong by.
  template <int Us>
  int corrige(const EMPILAGE& r, int brute);
  // The correction entry of r's pawns, none for a position already decided.
  template <int Us>
  std::int32_t* entree_correction(const EMPILAGE& r, int brute);
  template <int Us>
  void apprend_correction(const EMPILAGE& r, int brute, int score, int depth);
  // The evaluation of r with Us to move: the table's when the probe (trouve,
  // t) found one of this search, else a kept one, else worked out and kept.
  template <int Us>
  int evalue(EMPILAGE& r, bool trouve, const forte::SondeForte& t);
  // The key of r's kept evaluation with side to move: salted by the search,
  // and by whether the record still comes with the opening's phase.
  std::uint64_t cle_eval(const EMPILAGE& r, int side) const {
    constexpr std::uint64_t SEL_OUVERTURE = 0xD6E8FEB86659FD93ULL;
    return forte::cle_forte(r.cle_position, side) ^ sel_evals_ ^ (r.phase_jeu == 0 ? SEL_OUVERTURE : 0);
  }

  bool sonde(const EMPILAGE& r, int side, int ply, forte::SondeForte& s) const;
  void stocke(const EMPILAGE& r, int side, int score, int eval, Coup move, int borne, int depth, int ply);
  bool arrete();
  void compte();
  void publie(int score, long debut_ms, int depth);
  void copie_pv(int ply, Coup m);

  Recherche& hote_;
  bool arret_ = false;
  // On several threads: whether this is a helper, the team's stop, the
  // main search's node counter and the nodes not yet added to it; whether
  // this main search has helpers (its counter then has other writers).
  bool aide_ = false;
  const std::atomic<bool>* arret_equipe_ = nullptr;
  std::atomic<std::uint32_t>* noeuds_maitre_ = nullptr;
  std::uint32_t lot_ = 0;
  bool partage_ = false;
  unsigned compteur_ = 0;
  int profondeur_racine_ = 1;
  int ply_min_nul_[2] = {0, 0};  // a null-move verification forbids nulls above it

  std::int16_t historique_[2][4096] = {};
  std::int16_t historique_prises_[2][7][64][7] = {};  // side, man, square, victim
  std::int32_t correction_[2][forte::CORRECTIONS] = {};
  Coup contres_[forte::SUITES] = {};
  std::unique_ptr<std::int16_t[]> suites_;  // [SUITES][SUITES]
  forte::Pli pile_[forte::PLY_MAX_FORT + 4];
  Coup listes_[forte::PLY_MAX_FORT + 2][TAILLE_LISTE_COUPS] = {};
  int scores_[forte::PLY_MAX_FORT + 2][TAILLE_LISTE_COUPS] = {};
  Coup pv_[forte::PLY_MAX_FORT + 2][forte::PLY_MAX_FORT + 2] = {};
  int pv_long_[forte::PLY_MAX_FORT + 2] = {};
  std::uint8_t reductions_[64][64] = {};
  // The evaluation is prepared for each root: each search salts the keys
  // anew, so that no kept evaluation outlives its preparation.
  forte::EvalGardee evals_[forte::EVALS_GARDEES] = {};
  std::uint64_t sel_evals_ = 0;

  // The root moves (legal, allowed by the limits), best first.
  Coup racine_[TAILLE_LISTE_COUPS] = {};
  int nb_racine_ = 0;
  int score_racine_ = 0;
  bool racine_change_ = false;
  int changements_ = 0;
  long debut_ms_ = 0;
  // The time of the iteration under way, for its stop between root moves.
  forte::PlanTemps plan_iteration_;
  forte::EtatTemps etat_iteration_;
};

#endif
