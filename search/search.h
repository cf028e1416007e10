// The search object: everything a running search writes, and its entries.
// The program's searches (the board's Analyse and Anticipation) run on one
// of them; a host or a test may build more, each with its own state.
#ifndef TAVORIX_SEARCH_H
#define TAVORIX_SEARCH_H

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "board/types.h"
#include "eval/evaluation.h"
#include "search/hash_tables.h"
#include "search/move_limits.h"
#include "search/move_ordering.h"
#include "search/timer.h"

class CEchiquier;
class RechercheForte;

// Flags passed down the tree.
enum : int {
  VERIFIE_LEGAL = 0x2,     // pseudo-legal move: test the mover's king
  NOEUD_PV = 0x8,          // principal-variation node
  TEST_LEGAL = 0x10,       // only answer legal (0) or illegal (32760)
  DANS_NUL = 0x80,         // inside a null-move search
  MENACE_ETENDUE = 0x200,  // inside a line extended for a threat
  DANS_IID = 0x400,        // inside an internal iterative deepening search
  REDUIT_MATERIEL = 0x800, // the material reduction was applied on this line
  FLAGS_HERITES = 0xF80,
};

constexpr int SCORE_INFINI = 32767;
constexpr int SCORE_ILLEGAL = 32760;
constexpr int SCORE_MAT = 32700;  // mated at ply n scores n - 32700
constexpr int SEUIL_MAT = 32000;  // beyond it a score is a mate score
constexpr int PLY_MAX = 31;       // deepest ply a node may have

constexpr int TAILLE_VARIANTE = 32;  // 31 moves and a 0

// The position the published variation starts from, copied with it, so that
// a reader on another thread never reads the root the search works on.
struct RACINE_VARIANTE {
  EMPILAGE position;
  Coup liste[TAILLE_LISTE_COUPS];
  int trait;
  int valide;  // 0 until a line is published
};

// Principal-variation chains, one per ply 1..32, kept as arrays: chain n has
// room for 33 - n moves and a 0.
constexpr int NIVEAUX_CHAINES = 33;

class Recherche {
 public:
  // The search works in the program's transposition table and pawn cache.
  Recherche();
  ~Recherche();
  Recherche(const Recherche&) = delete;
  Recherche& operator=(const Recherche&) = delete;

  // Tables of its own (2^exposant entries, the pawn cache an eighth of it),
  // for a search that runs beside another. false when memory is short; the
  // search then goes on in the program's tables.
  bool tables_propres(int exposant);
  // Empties its transposition table and pawn cache.
  void efface_tables();
  // A pawn cache of its own only (2^exposant entries), the transposition
  // table staying the program's: for a helper of a search on several
  // threads, whose evaluation must not write another thread's cache.
  bool cache_pions_propre(int exposant);

  // ----------------------------------------------------------- entries
  // The board's search entries (CEchiquier::Analyse, Anticipation,
  // PvAfterMove), run for `board`.
  unsigned long analyse(CEchiquier& board);
  unsigned long anticipation(CEchiquier& board);
  void pv_apres_coup(CEchiquier& board, int depth);

  // Searches the root list of `side` (reordered and scored in place: the
  // best move ends in entry 0) within the move's limits. Returns the best
  // score, 1 for a book move, -32767 when the timer could not start;
  // *profondeur_atteinte receives the last iteration reached (left alone
  // when nothing was searched).
  int recherche_iterative(int side, Coup* list, int previous, int window, int start_depth,
                          const LimitesCoup& limites, int new_search, const EMPILAGE* record,
                          int* profondeur_atteinte);
  // Scores the root moves by a capture search; 1 when the first is clearly
  // the best.
  int pretri_racine(int side, Coup* list, EMPILAGE* record);

  // side plays move; the position after it is searched to `profondeur`
  // plies.
  int cherche_coup(int side, Coup move, int flags, int profondeur, int alpha, int beta, const EMPILAGE* record);
  // ChercheBlancs plays a Black move and searches with White to move;
  // ChercheNoirs the reverse. depth in 1/256 ply.
  int ChercheBlancs(Coup move, int flags, int depth, int alpha, int beta, const EMPILAGE* parent);
  int ChercheNoirs(Coup move, int flags, int depth, int alpha, int beta, const EMPILAGE* parent);

  // The front end's plan for the next move of analyse: the millisecond
  // limits made with its whole seconds, the nodes and the root moves (the
  // board holds the seconds and the depth). The next search takes it.
  void prevoit(const LimitesCoup& limites);
  const LimitesCoup& limites_prevues() const { return limites_prevues_; }
  // The limits of the running (or last) search.
  const LimitesCoup& limites() const { return limites_; }

  // The strong profile's search of this object (its switches, its counts).
  RechercheForte& forte() { return *forte_; }

  // What the driver does at the root before its first node, for a search of
  // `side` from `root` whose keys are computed: the evaluation prepared and
  // the root side set.
  void prepare_racine(int side, EMPILAGE* root);
  // The search of a board's position starts from that board's game history.
  void copie_repetitions(const CEchiquier& board);

  // --------------------------------------------------------- variation
  // A node at ply n starts its chain with its own move.
  void debut_chaine(int n, Coup move) {
    chaines_pv[n][0] = move;
    chaines_pv[n][1] = 0;
  }
  // Chain n continues with chain n + 1 (the child's move and its line).
  void lie_chaine(int n) {
    Coup* dst = chaines_pv[n];
    const Coup* src = chaines_pv[n + 1];
    const int place = NIVEAUX_CHAINES - n;  // moves chain n can hold
    int i = 1;
    for (; i < place && src[i - 1] != 0; ++i) dst[i] = src[i - 1];
    dst[i] = 0;
  }
  // Collects the line of chain 1 into variante and variante_publiee, with
  // the root it starts from.
  void publie_variante();
  // Empties variante and every chain.
  void efface_variante();
  // Seeds the transposition table with the moves of variante (move-only
  // entries), side being the side to move in record.
  void variante_vers_table(int side, const EMPILAGE* record);
  // The root the published variation starts from (the driver's root).
  void fixe_affichage(const EMPILAGE* record, const Coup* list, int side);

  // Counts one node: the search thread is the only writer, so a relaxed
  // load and store is enough (no locked instruction on the hot path).
  void compte_noeud() { noeuds.store(noeuds.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }

  // ------------------------------------- read by any thread while it runs
  std::atomic<std::uint32_t> noeuds{0};
  std::atomic<int> profondeur_courante{0};
  std::atomic<Coup> coup_courant{0};
  std::atomic<int> meilleur_score{0};
  // 1 when the driver's last answer came from the opening book, 0 when a
  // search (or nothing) gave it: a search may score exactly what a book move
  // is reported with, so the score cannot tell the two apart.
  std::atomic<int> reponse_du_livre{0};

  // The one lock of the search: it guards the variation (the two buffers,
  // the published root and variante_affichee) and no other member. The
  // front end holds it around the board changes the variation's text
  // readers may meet (CoupAnalyse falls back on the board).
  mutable std::mutex section_variante;
  Coup variante[TAILLE_VARIANTE] = {};          // line of the running search
  Coup variante_publiee[TAILLE_VARIANTE] = {};  // the copy the front end prints
  RACINE_VARIANTE racine_publiee{};
  // The published line Pvar last turned into text.
  Coup variante_affichee[TAILLE_VARIANTE] = {};

  // ------------------------------------------------ the search thread's
  Coup chaines_pv[NIVEAUX_CHAINES + 1][NIVEAUX_CHAINES + 1] = {};
  recherche::TablesOrdre ordre{};
  // Deepest ply at which the search may extend (the driver sets it).
  int limite_extension = 0;
  // Set by the first node that finds the stop flag raised; every caller
  // then returns at once without using the result. The driver clears it.
  bool recherche_abandonnee = false;
  // Deepest ply reached and tablebase answers, since the driver cleared
  // them (the thinking line carries them).
  int profondeur_selective = 0;
  unsigned sondages_tables = 0;
  // The search stops (as if stopped by the front end) once it has counted
  // this many nodes: the move's limit, and never more than plafond_noeuds,
  // the bound of every search of this object.
  std::uint32_t limite_noeuds = SANS_LIMITE_NOEUDS;
  std::uint32_t plafond_noeuds = SANS_LIMITE_NOEUDS;
  // What the stop test reads.
  ETAT_ITERATION etat_iteration{};
  // Side to move at the root, and the deepest iteration (32, or 5 with a
  // single move).
  int trait_racine = BLANC;
  int iterations_max = 32;
  EtatEvaluation evaluation;
  // The game's history with the marks of the search's path.
  S_ENTREE_REPET repetitions[TAILLE_REPETITIONS];

 private:
  friend class RechercheForte;
  // The strong profile's own state, made with the object so that no search
  // allocates.
  std::unique_ptr<RechercheForte> forte_;
  // The tables this search works in, taken at each entry: the program's may
  // have been sized again between two searches.
  void prend_tables();
  void nouvelle_generation_table();
  // What the board's game asks of the tables (CEchiquier::remise_tables).
  void prend_remises(CEchiquier& board);
  // The root side and the draw scores that follow from it.
  void fixe_trait_racine(int side);
  // The plan for the coming move, taken once.
  LimitesCoup prend_limites_prevues();
  // The limits of a move's search of board: its seconds (a pondering hit may
  // have shortened them) and depth, and the plan made with those seconds
  // (the millisecond limits only while the seconds are no longer).
  void limites_du_coup(const CEchiquier& board, const LimitesCoup& prevues);
  int score_nul(int side) const { return nulle_[side]; }
  void stocke(S_ENTREE_HASH* t, const EMPILAGE& r, int score, Coup move, int borne, int eff, int n) const;
  bool arret() const;

  // The node search and its steps (node_search.cpp): each step answers the
  // node's value or lets it go on.
  template <int Us>
  struct Noeud;
  template <int Us>
  int Cherche(Coup move, int flags, int depth, int alpha, int beta, const EMPILAGE* parent);
  template <int Us>
  bool joue_coup_noeud(Noeud<Us>& nd);  // steps 2-3
  template <int Us>
  void note_variation(Noeud<Us>& nd);  // step 5
  template <int Us>
  void extensions(Noeud<Us>& nd);  // steps 6-8
  template <int Us>
  int quiescence(EMPILAGE& r, Coup* list, int n, int eff, int alpha, int beta);  // step 9
  template <int Us>
  int noeud_plein(Noeud<Us>& nd);  // steps 10-12, 23
  template <int Us>
  int regle_des_nulles(Noeud<Us>& nd);  // step 11
  template <int Us>
  int sous_marque(Noeud<Us>& nd);  // steps 13-22
  template <int Us>
  int sonde_table(Noeud<Us>& nd);  // step 13
  template <int Us>
  int sonde_tablebases(Noeud<Us>& nd);  // step 14
  template <int Us>
  int coup_nul(Noeud<Us>& nd);  // step 15
  template <int Us>
  int sonde_menace(Noeud<Us>& nd);  // step 16
  template <int Us>
  int approfondit(Noeud<Us>& nd);  // step 19, not in check
  template <int Us>
  int reponses_echec(Noeud<Us>& nd);  // step 19, in check
  template <int Us>
  int ordonne(Noeud<Us>& nd);  // step 20
  template <int Us>
  int boucle_coups(Noeud<Us>& nd);  // step 21
  template <int Us>
  int conclut(Noeud<Us>& nd, int count, int alpha, Coup best);  // step 22

  void affiche_ligne(int score, long debut_ms, int d) const;

  // The driver and its steps (driver.cpp).
  struct Conduite;
  void prend_liste(Conduite& c);
  void rend_liste(Conduite& c);
  bool arreter(const Conduite& c) const;
  int ouvre_recherche(Conduite& c, int new_search);  // steps 1-8
  void prepare_liste(Conduite& c, int new_search);   // steps 9-10
  bool ouvre_iteration(Conduite& c, int& i, int& beta);  // steps 11.2-11.4
  bool cherche_racine(Conduite& c, int i, int beta);     // steps 11.5-11.7
  bool premier_coup(Conduite& c, int i, int beta);       // step 11.6
  bool coup_suivant(Conduite& c, int j);                 // step 11.7
  void nouveau_meilleur(Conduite& c, int i, int v);
  bool stop_entre_coups();
  bool fin_apres_coup(const Conduite& c);
  void ferme_iteration(Conduite& c);  // step 11.8

  S_ENTREE_HASH* table_ = nullptr;
  std::uint32_t masque_ = 0;
  std::uint8_t* generation_ = nullptr;
  int nulle_[2] = {0, 0};  // the draw score of a node, by its side to move
  LimitesCoup limites_prevues_{};
  LimitesCoup limites_{};
  // The driver's root, for the publication.
  const EMPILAGE* racine_affichee_ = nullptr;
  const Coup* liste_affichee_ = nullptr;
  int trait_affiche_ = BLANC;
  // Own tables (tables_propres), or null.
  S_ENTREE_HASH* propre_hash_ = nullptr;
  S_ENTREE_PIONS* propre_pions_ = nullptr;
  std::uint32_t propre_masque_ = 0;
  std::uint32_t propre_masque_pions_ = 0;
  std::uint8_t propre_generation_ = 0;
};

// The program's search: the one the board's entries and the front end use.
Recherche& recherche_principale();

#endif
