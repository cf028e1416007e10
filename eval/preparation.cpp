// The preparation before each search: counts, piece values by phase, open
// files and the piece-square tables of both colours.
#include <cstdlib>

#include "eval/colour_helpers.h"
#include "eval/evaluation.h"

// Rank bonus of queens and rooks, by rank as the owner sees it.
const int bonus_rangee[8] = {0, 0, 0, 0, 20, 40, 70, 70};

// Pawn square values as White sees them, a1 first.
const int valeur_case_pion[64] = {
    0,   0,   0,   0,   0,   0,   0,   0,    //
    0,   0,   0,   0,   0,   0,   0,   0,    //
    0,   0,   8,   20,  24,  8,   0,   0,    //
    8,   8,   16,  28,  32,  16,  8,   8,    //
    16,  16,  24,  36,  40,  24,  16,  16,   //
    32,  32,  40,  42,  56,  40,  32,  32,   //
    120, 120, 128, 140, 140, 128, 120, 120,  //
    0,   0,   0,   0,   0,   0,   0,   0,
};

namespace eval {
namespace {

using Table = int[7][64];

// Returns a reference into the state, so construit_table and ajuste_table write the tables in
// place.
template <int US>
Table& table_cases(EtatEvaluation& r) {
  return US == BLANC ? r.table_cases_blanches : r.table_cases_noires;
}

// Slots 0 to 15 are White's and 16 to 31 Black's, so s >> 4 gives the colour. A slot with a
// negative square is off the board and is not counted, and kings are left out.
void compte_pieces(EtatEvaluation& r, EMPILAGE* e) {
  int pieces[2] = {0, 0};
  int pions[2] = {0, 0};
  for (int s = 0; s < 32; ++s) {
    if (e->case_piece[s] < 0) continue;
    const int t = e->type_piece[s];
    if (t == ROI) continue;
    const int c = s >> 4;
    if (t == PION_BLANC || t == PION_NOIR)
      ++pions[c];
    else
      ++pieces[c];
  }
  // The same totals go to the record, whose counts a search keeps up, and to the state as those of
  // the root.
  e->nb_pieces_blanches = r.pieces_blanches_racine = pieces[BLANC];
  e->nb_pieces_noires = r.pieces_noires_racine = pieces[NOIR];
  e->nb_pions_blancs = r.pions_blancs_racine = pions[BLANC];
  e->nb_pions_noirs = r.pions_noirs_racine = pions[NOIR];
}

void valeurs_phase(EMPILAGE* e) {
  static const int ouverture[7] = {4400, 4000, 2000, 1440, 1400, 400, 400};
  static const int finale[7] = {4400, 4400, 2200, 1440, 1400, 400, 400};
  // From phase 3 a queen rises from 4000 to 4400 and a rook from 2000 to 2200; the other types
  // keep one value.
  const int* valeurs = e->phase_jeu <= 2 ? ouverture : finale;
  for (int s = 0; s < 32; ++s) {
    const int t = e->type_piece[s];
    // An off-board slot's type may be stale; it still gets a value, never
    // one read from outside the table.
    e->valeur_piece[s] = (t >= 0 && t < 7) ? valeurs[t] : 0;
  }
  int m = 0;
  for (int s = 0; s < 32; ++s) {
    // Kings got a value above but stay out of the balance, which is White's sum less Black's:
    // queen against rook in phase 3 gives 4400 - 2200 = 2200.
    if (s == 0 || s == 16 || e->case_piece[s] < 0) continue;
    m += s < 16 ? e->valeur_piece[s] : -e->valeur_piece[s];
  }
  e->materiel = m;
}

bool colonne_a_pions(const EMPILAGE* e, int f) {
  for (int r = 1; r <= 6; ++r) {
    // An empty square takes the same double lookup, so type_piece must be readable at VIDE and
    // hold no pawn type there.
    const int t = e->type_piece[e->plateau[8 * r + f]];
    if (t == PION_BLANC || t == PION_NOIR) return true;
  }
  return false;
}

void marque_colonnes(EtatEvaluation& r, const EMPILAGE* e) {
  int ouvertes = 0;
  for (int f = 0; f < 8; ++f) {
    r.colonnes_ouvertes[f] = colonne_a_pions(e, f) ? 0 : 40;
    if (r.colonnes_ouvertes[f]) ++ouvertes;
  }
  if (e->phase_jeu > 3 || ouvertes >= 4)
    for (int f = 0; f < 8; ++f) r.colonnes_ouvertes[f] = 0;
}

// Rings around the centre, from 0 on d4, e4, d5 and e5 to 3 on the edge. The larger of the two
// distances decides: b4 has 2 by file and 0 by rank, so it lies in ring 2.
int anneau(int sq) {
  // |trunc(x - 3.5)| for x in 0..7, in whole numbers.
  static const int a[8] = {3, 2, 1, 0, 0, 1, 2, 3};
  const int r = a[rangee(sq)];
  const int f = a[colonne(sq)];
  return r > f ? r : f;
}

int centre(int sq) { return 10 * (3 - anneau(sq)); }

// Rows 0 to 4, and the colour's pawn row.
template <int US>
void construit_table(EtatEvaluation& r) {
  using C = Camp<US>;
  // Each entry of these rows is assigned, not added to, so the corrections of an earlier
  // preparation do not pile up.
  Table& t = table_cases<US>(r);
  const int roi_adverse = US == BLANC ? r.roi_noir_racine : r.roi_blanc_racine;
  for (int sq = 0; sq < 64; ++sq) {
    const int k = 7 - distance(sq, roi_adverse);
    const int b = bonus_rangee[C::rang(sq)];
    const int o = r.colonnes_ouvertes[colonne(sq)];
    const int c = centre(sq);
    t[ROI][sq] = k + c / 4;
    t[DAME][sq] = (c + b) / 4 + o / 2 + 3 * k;
    // A white rook on e7, with the e-file open and the black king on e8, gets 70 + 3 * 6 + 40 + 10
    // / 2 = 133.
    t[TOUR][sq] = b + 3 * k + o + c / 2;
    t[FOU][sq] = c + 3 * k;
    t[CAVALIER][sq] = c + 5 * k;
    t[C::pion][sq] = valeur_case_pion[C::rel(sq)];
    t[C::pion_adverse][sq] = 0;  // never read
  }
}

template <int US>
int mineures_chez_elles(const EMPILAGE* e) {
  using C = Camp<US>;
  // Slots and squares are written for White; own and rel turn them into the colour's.
  static constexpr int slots[4][2] = {{S_CAVALIER_G, G1}, {S_CAVALIER_B, B1}, {S_FOU_F, F1}, {S_FOU_C, C1}};
  int n = 0;
  for (const auto& p : slots)
    if (e->case_piece[C::own(p[0])] == C::rel(p[1])) ++n;
  return n;
}

// The phase corrections, for one colour.
template <int US>
void ajuste_table(EtatEvaluation& r, const EMPILAGE* e, int phase) {
  using C = Camp<US>;
  constexpr int THEM = C::Them;
  Table& t = table_cases<US>(r);
  // The malus is 7 for each enemy piece left, so 49 against seven.
  if (phase <= 1 && mineures_chez_elles<US>(e) >= 2) {
    // An early queen sortie: from the third rank on, as the owner sees it.
    const int malus = 7 * (e->*Camp<THEM>::nb_pieces);
    for (int sq = A3; sq <= H8; ++sq) t[DAME][C::rel(sq)] -= malus;
  }
  if (phase == 2 || phase == 3)
    for (int sq = A7; sq <= H7; ++sq) {
      t[DAME][C::rel(sq)] += 50;
      t[TOUR][C::rel(sq)] += 50;
    }
  if (phase <= 2) {
    t[CAVALIER][C::rel(A1)] -= 40;
    t[CAVALIER][C::rel(H1)] -= 40;
    t[CAVALIER][C::rel(A8)] -= 75;
    t[CAVALIER][C::rel(H8)] -= 75;
  }
}

// Phases 3 and 4: the king belongs near the pawns.
void roi_pres_des_pions(EtatEvaluation& r, const EMPILAGE* e) {
  // Pawns of both colours count. Without any, i ends at 8 and j at -1, the test below holds for
  // every file, and the whole king row becomes -40.
  int i = 0;
  while (i < 8 && !colonne_a_pions(e, i)) ++i;
  int j = 7;
  while (j >= 0 && !colonne_a_pions(e, j)) --j;
  for (int sq = 0; sq < 64; ++sq) {
    const int f = colonne(sq);
    // With pawns from c to e, i is 2 and j is 4: files a, g and h get -40, which replaces the
    // earlier value.
    if (f < i - 1 || f > j + 1) {
      r.table_cases_blanches[ROI][sq] = -40;
      r.table_cases_noires[ROI][sq] = -40;
    }
  }
}

void ajuste_tables(EtatEvaluation& r, const EMPILAGE* e) {
  const int phase = e->phase_jeu;
  ajuste_table<BLANC>(r, e, phase);
  ajuste_table<NOIR>(r, e, phase);
  if (phase == 3 || phase == 4) roi_pres_des_pions(r, e);
}

// Unlike materiel, this sum includes the kings.
void somme_cases(const EtatEvaluation& r, EMPILAGE* e) {
  int v = 0;
  for (int s = 0; s < 32; ++s) {
    const int sq = e->case_piece[s];
    const int t = e->type_piece[s];
    if (sq < 0 || t < 0 || t > 6) continue;
    v += s < 16 ? r.table_cases_blanches[t][sq] : -r.table_cases_noires[t][sq];
  }
  e->score_positionnel = v;
}

}  // namespace
}  // namespace eval

// The order matters: king squares and open files feed construit_table, the counts feed the queen's
// malus, and the phase decides values, open files and corrections. The sum comes last because it
// reads the finished tables.
void prepare_evaluation(EtatEvaluation& etat, EMPILAGE* root) {
  using namespace eval;
  etat.roi_blanc_racine = root->case_piece[0];
  etat.roi_noir_racine = root->case_piece[16];
  compte_pieces(etat, root);
  calcule_phase(root);
  valeurs_phase(root);
  marque_colonnes(etat, root);
  construit_table<BLANC>(etat);
  construit_table<NOIR>(etat);
  ajuste_tables(etat, root);
  somme_cases(etat, root);
}
