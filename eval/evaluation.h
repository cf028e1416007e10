// The static evaluation, its preparation before each search, the pawn
// structure with its cache, mobility and pawnless endings.
#ifndef TAVORIX_EVALUATION_H
#define TAVORIX_EVALUATION_H

#include <cstdint>

#include "board/types.h"

struct S_ENTREE_PIONS;

// What an evaluation reads besides the record: the root's counts, files and
// piece-square tables written by the preparation, the draw score, and the
// pawn cache it fills. Each search has its own, read-only while it runs
// except for the cache entries.
struct EtatEvaluation {
  int roi_blanc_racine = 0;
  int roi_noir_racine = 0;
  int pieces_blanches_racine = 0;
  int pieces_noires_racine = 0;
  int pions_blancs_racine = 0;
  int pions_noirs_racine = 0;
  int colonnes_ouvertes[8] = {};         // 40 on a file without pawns, else 0
  int table_cases_blanches[7][64] = {};  // [type][square], good for White
  int table_cases_noires[7][64] = {};    // [type][square], good for Black
  int nulle = 0;                         // the draw score from White's point of view
  S_ENTREE_PIONS* cache_pions = nullptr;  // none: every pawn score is computed
  std::uint32_t masque_pions = 0;
};

// The draw score seen from White when the engine's draw score is
// `score_nulle` and `trait_racine` moves at the root.
constexpr int nulle_pour_blancs(int trait_racine, int score_nulle) {
  return trait_racine == BLANC ? score_nulle : -score_nulle;
}

extern const int bonus_rangee[8];
extern const int valeur_case_pion[64];
extern const int abri_roi_blanc[64];
extern const int abri_roi_noir[64];

// Recounts, values the pieces by phase and builds the piece-square tables
// of `etat` for a search starting from `root`.
void prepare_evaluation(EtatEvaluation& etat, EMPILAGE* root);

// Game phase 0..5, also stored in phase_jeu.
int calcule_phase(EMPILAGE* record);

// Score of `record` from the side to move's point of view (side 0 White,
// anything else Black); always a multiple of 3. Writes phase_jeu and the
// pawn cache only.
int evalue_position(const EtatEvaluation& etat, int side, EMPILAGE* record);

// Whether a colour cannot win (bare king, lone minor or two knights, no
// pawn): the evaluation then holds its score at the draw on that side.
bool une_couleur_ne_peut_gagner(const EMPILAGE* record);

// Pawn score from White's point of view, through the pawn cache.
int evalue_pions(const EtatEvaluation& etat, EMPILAGE* record, int side);
// Mobility of queens, rooks, bishops and knights, White minus Black.
int mobilite(const EMPILAGE* record);
// Whole score of a pawnless ending with few pieces, White's point of view.
int evalue_sans_pions(const EtatEvaluation& etat, const EMPILAGE* record);

// Which pattern terms of the evaluation fired, for the evaluation tool.
enum TermeEvaluation : int {
  T_DEVELOPPEMENT,
  T_ROQUE,
  T_PIECES_PRISONNIERES,
  T_TOURS_LIEES,
  T_PAIRE_FOUS,
  T_TOURS_FIANCHETTO,
  T_ABRI_ROI,
  T_ECHANGES,
  T_COURSE_ROIS,  // one pawn against none, phase 3; counted on White's side
  NB_TERMES
};
extern const char* const noms_termes[NB_TERMES];

// Pawn-score parts, each from its owner's point of view (passed pawns
// include the connected runs and the rule of the square).
enum TermePions : int { TP_STRUCTURE, TP_PASSES, TP_ROI_PION, TP_PROXIMITE, NB_TERMES_PIONS };
extern const char* const noms_termes_pions[NB_TERMES_PIONS];

struct TraceEvaluation {
  int phase;
  int applique[NB_TERMES];          // 1 when the phase runs the term
  int terme[NB_TERMES][2];          // [term][colour], good for that colour
  int pions[NB_TERMES_PIONS][2];    // filled when the pawn score was computed
  int pions_calcules;               // 0 when the pawn score came from the cache
  int pion_seul;                    // 1 when king and pawn gave the whole pawn score
  int pions_bruts;                  // evalue_pions before the phase scaling
  int mobilite_couleur[2];          // each colour's count, times 4
  int materiel;                     // materiel of the record
  int sans_pions;                   // evalue_sans_pions, phase 5
  // The values entering the final scaling (U + (M + A + W + V) * 5 / 4).
  int U, V, W, A, M;
  int avant_limites;                // U after the scaling, before the draw limits
  int apres_limites;                // U after the draw limits
  int resultat;                     // the returned score
};

// The same evaluation as evalue_position, recording its terms in *trace.
int evalue_position_trace(const EtatEvaluation& etat, int side, EMPILAGE* record, TraceEvaluation* trace);

#endif
