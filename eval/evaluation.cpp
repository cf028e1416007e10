// The static evaluation: phase, pattern terms, sub-scores by phase, draw
// limits and the final rounding.
#include "eval/evaluation.h"

#include "board/echiquier.h"
#include "eval/colour_helpers.h"

// King-shelter base penalty by the White king's square, a1 first.
const int abri_roi_blanc[64] = {
    4, 2, 3, 4, 4, 2, 1, 2,  //
    4, 3, 3, 7, 7, 3, 2, 2,  //
    6, 4, 6, 7, 7, 6, 4, 6,  //
    8, 5, 6, 8, 8, 6, 5, 8,  //
    8, 5, 6, 8, 8, 6, 5, 8,  //
    8, 5, 6, 8, 8, 6, 5, 8,  //
    8, 5, 6, 8, 8, 6, 5, 8,  //
    8, 5, 6, 8, 8, 6, 5, 8,
};
// The same, mirrored top to bottom, by the Black king's square.
const int abri_roi_noir[64] = {
    8, 5, 6, 8, 8, 6, 5, 8,  //
    8, 5, 6, 8, 8, 6, 5, 8,  //
    8, 5, 6, 8, 8, 6, 5, 8,  //
    8, 5, 6, 8, 8, 6, 5, 8,  //
    8, 5, 6, 8, 8, 6, 5, 8,  //
    6, 4, 6, 7, 7, 6, 4, 6,  //
    4, 3, 3, 7, 7, 3, 2, 2,  //
    4, 2, 3, 4, 4, 2, 1, 2,
};

// The order must follow TermeEvaluation, which indexes this array.
const char* const noms_termes[NB_TERMES] = {
    "development", "castling",       "trapped pieces", "connected rooks", "bishop pair",
    "rook behind fianchetto", "king shelter", "trading down", "king race",
};

namespace eval {
namespace {

// Step 1: a minor piece kept home by its own blocked centre pawn or by a
// piece in front of it.
template <int US>
int developpement(const EMPILAGE* e) {
  int w = 0;
  // Slot tests ask for the original bishop and pawn, while anything of either colour on d3
  // completes the block. With all four minors held the term reaches -240.
  if (slot_sur<US, US>(e, C1, S_FOU_C) && slot_sur<US, US>(e, D2, S_PION_D) && occupee<US>(e, D3)) w -= 70;
  if (slot_sur<US, US>(e, F1, S_FOU_F) && slot_sur<US, US>(e, E2, S_PION_E) && occupee<US>(e, E3)) w -= 70;
  if (slot_sur<US, US>(e, B1, S_CAVALIER_B) && occupee<US>(e, C3)) w -= 50;
  if (slot_sur<US, US>(e, G1, S_CAVALIER_G) && occupee<US>(e, F3)) w -= 50;
  return w;
}

// Step 2.
template <int US>
int roque(const EMPILAGE* e) {
  using C = Camp<US>;
  const int petit = (e->*C::petit);
  const int grand = (e->*C::grand);
  if (petit == 0 && grand == 0) return 0;
  // A 1 on either side settles the term before the -1 penalties are read: petit 1 with grand -1
  // gives 150, not 105.
  if (petit == 1) return 150;
  if (grand == 1) return 90;
  int w = 0;
  if (petit == -1) w -= 75;
  if (grand == -1) w -= 45;
  return w;
}

// Step 3: pieces of US caught on the enemy's side of the board.
template <int US>
int pieces_prisonnieres(const EMPILAGE* e) {
  constexpr int THEM = 1 - US;
  int w = 0;
  // Bishop taken in on h7 / a7 by g6 / b6.
  if (slot_sur<US, US>(e, H7, S_FOU_F) &&
      pion_sur<US, THEM>(e, G6) &&
      (slot_sur<US, THEM>(e, F7, S_PION_F) ||
       fou_sur<US, THEM>(e, F7) ||
       slot_sur<US, THEM>(e, F7, S_ROI) ||
       cavalier_sur<US, THEM>(e, E7)))
    w -= 400;
  // Queen-side mirror of the h7 case; any one of the four guards on c7 or d7 is enough.
  if (slot_sur<US, US>(e, A7, S_FOU_C) &&
      pion_sur<US, THEM>(e, B6) &&
      (slot_sur<US, THEM>(e, C7, S_PION_C) ||
       fou_sur<US, THEM>(e, C7) ||
       slot_sur<US, THEM>(e, C7, S_ROI) ||
       cavalier_sur<US, THEM>(e, D7)))
    w -= 400;
  // Knight in the corner of the seventh rank.
  if (cavalier_sur<US, US>(e, H7) && slot_sur<US, THEM>(e, G7, S_PION_G) && pion_sur<US, THEM>(e, F6))
    w -= 400;
  if (cavalier_sur<US, US>(e, A7) && slot_sur<US, THEM>(e, B7, S_PION_B) && pion_sur<US, THEM>(e, C6))
    w -= 400;
  // Knight on the rim in front of its own c3 pawn.
  if (cavalier_sur<US, US>(e, A4) &&
      pion_sur<US, US>(e, C3) &&
      slot_sur<US, US>(e, B2, S_PION_B) &&
      (pion_sur<US, THEM>(e, B6) || pion_sur<US, THEM>(e, D6)) &&
      (slot_sur<US, THEM>(e, A7, S_PION_A) || slot_sur<US, THEM>(e, C7, S_PION_C)))
    w -= 100;
  if (cavalier_sur<US, US>(e, G7) && slot_sur<US, THEM>(e, F7, S_PION_F) && pion_sur<US, THEM>(e, G6))
    w -= 400;
  if (cavalier_sur<US, US>(e, B7) && slot_sur<US, THEM>(e, C7, S_PION_C) && pion_sur<US, THEM>(e, B6))
    w -= 400;
  // On f7 or c7 the knight counts as caught only if both enemy pawns, on the b or g file and on
  // the opposite c or f file, are still at home.
  if (cavalier_sur<US, US>(e, F7) &&
      slot_sur<US, THEM>(e, G7, S_PION_G) &&
      slot_sur<US, THEM>(e, C7, S_PION_C) &&
      pion_sur<US, THEM>(e, F6))
    w -= 400;
  if (cavalier_sur<US, US>(e, C7) &&
      slot_sur<US, THEM>(e, B7, S_PION_B) &&
      slot_sur<US, THEM>(e, F7, S_PION_F) &&
      pion_sur<US, THEM>(e, C6))
    w -= 400;
  return w;
}

// Step 4.
template <int US>
int tours_liees(const EMPILAGE* e) {
  using C = Camp<US>;
  const int a = e->case_piece[C::own(S_TOUR_A)];
  const int h = e->case_piece[C::own(S_TOUR_H)];
  // A negative square means the slot has left the board; it must be ruled out before the squares
  // index table_directions.
  if (a < 0 || h < 0) return 0;
  const int pas = table_directions[a][h];
  // This test must precede the walk: without a rook line between the two squares, stepping by pas
  // would not be sure to land on h.
  if (classe_direction[pas < 0 ? -pas : pas] != 1) return 0;
  // The walk starts one step past a and stops at h, so adjacent rooks have nothing to test and
  // score 40.
  for (int sq = a + pas; sq != h; sq += pas)
    if (e->plateau[sq] != VIDE) return 0;
  return 40;
}

// Goes by the two original bishop slots, so a bishop promoted in a pawn slot does not make a pair.
template <int US>
int paire_fous(const EMPILAGE* e) {
  using C = Camp<US>;
  return e->case_piece[C::own(S_FOU_C)] >= 0 && e->case_piece[C::own(S_FOU_F)] >= 0 ? 40 : 0;
}

// Step 5: a rook of US that went for the pawn behind the enemy's fianchetto.
template <int US>
int tours_fianchetto(const EMPILAGE* e) {
  using C = Camp<US>;
  constexpr int THEM = C::Them;
  int w = 0;
  // The pawn on h6 is tested by type, so any enemy pawn will do, but the bishop on g7 must be the
  // one from the f file.
  if (tour_sur<US, US>(e, H7) && type_sur<US>(e, H6, C::pion_adverse) && slot_sur<US, THEM>(e, G7, S_FOU_F))
    w -= 200;
  if (tour_sur<US, US>(e, A7) && type_sur<US>(e, A6, C::pion_adverse) && slot_sur<US, THEM>(e, B7, S_FOU_C))
    w -= 200;
  return w;
}

// Files d and e with no pawn of either colour on ranks 2 to 7: 8 each.
int centre_ouvert(const EMPILAGE* e) {
  int p = 0;
  for (int f = 3; f <= 4; ++f) {
    bool pion = false;
    // Stops at the first pawn found; the result is 0, 8 or 16.
    for (int r = 1; r <= 6 && !pion; ++r) {
      const int s = e->plateau[8 * r + f];
      pion = dans(s, 8, 15) || dans(s, 24, 31);
    }
    if (!pion) p += 8;
  }
  return p;
}

// Step 6: the shelter penalty of US's king (P for White, Q for Black).
template <int US>
int abri_roi(const EMPILAGE* e) {
  using C = Camp<US>;
  constexpr int THEM = C::Them;
  const int k = e->case_piece[C::roi];
  const bool roi_cote_roi = colonne(k) >= 4;
  int p = 0;
  for (int i = 0; i < 3; ++i) {
    // King side: files f, g, h for i = 0, 1, 2; queen side: c, b, a.
    const int f = roi_cote_roi ? 5 + i : 2 - i;
    int malus = -1;
    // The rearmost own pawn decides the file: 0 on its home rank, then 2, 3, and 4 from there on.
    // Pawns on f2 and g3 with none on h give 0 + 2 + 8 = 10, or 6 if an enemy pawn stands on h5 to
    // h7.
    for (int r = 1; r <= 6 && malus < 0; ++r)
      if (pion_sur<US, US>(e, 8 * r + f)) malus = r == 1 ? 0 : r == 2 ? 2 : r == 3 ? 3 : 4;
    if (malus < 0) {
      malus = 8;
      // The scan above found no own pawn on the file, so here only an enemy pawn can bring the 8
      // down to 4.
      for (int r = 4; r <= 6; ++r)
        if (pion_sur<US, US>(e, 8 * r + f) || pion_sur<US, THEM>(e, 8 * r + f)) malus = 4;
    }
    p += malus;
  }
  const int aile = roi_cote_roi ? (e->*C::petit) : (e->*C::grand);
  const int aile_adverse = roi_cote_roi ? (e->*Camp<THEM>::petit) : (e->*Camp<THEM>::grand);
  // Extra weight for a weak shelter on the side where this king has castled, larger when the enemy
  // has not castled on that same wing.
  if (p >= 8 && aile == 1) p += aile_adverse != 1 ? 3 : 2;
  // k is a real square, which is why each colour has its own table instead of going through rel().
  p += US == BLANC ? abri_roi_blanc[k] : abri_roi_noir[k];
  // While either castling field is still 0, the fianchetto and open-centre corrections are left
  // out.
  if ((e->*C::petit) != 0 && (e->*C::grand) != 0) {
    const int kr = C::rel(k);
    if (roi_cote_roi) {
      // A g3 pawn costs 2 above; a bishop on f1, g2 or h1 with the king next to g2 gives that
      // back.
      if (slot_sur<US, US>(e, G3, S_PION_G) &&
          distance(kr, G2) == 1 &&
          (slot_sur<US, US>(e, F1, S_FOU_F) || slot_sur<US, US>(e, H1, S_FOU_F) || slot_sur<US, US>(e, G2, S_FOU_F)))
        p -= 2;
      if (colonne(k) == 4) p += centre_ouvert(e);
    } else {
      if (slot_sur<US, US>(e, B3, S_PION_B) &&
          distance(kr, B2) == 1 &&
          (slot_sur<US, US>(e, A1, S_FOU_C) || slot_sur<US, US>(e, C1, S_FOU_C) || slot_sur<US, US>(e, B2, S_FOU_C)))
        p -= 2;
      if (colonne(k) == 3) p += centre_ouvert(e);
    }
  }
  // Not capped here; the caller limits it to 25.
  return p;
}

// Step 7: trading pieces when ahead, counted for the side that is ahead.
template <int US>
int echanges(const EtatEvaluation& r, const EMPILAGE* e, int u) {
  using C = Camp<US>;
  using T = Camp<C::Them>;
  // signe turns the material to US's view, so at most one colour passes. The enemy must also have
  // fewer pieces than at the root.
  if (C::signe * u < 400 || pieces_racine<C::Them>(r) <= (e->*T::nb_pieces)) return 0;
  // Own pawns lost since the root count against the trade: one enemy piece gone for one own pawn
  // gives -30 + 40 = 10.
  return 30 * ((e->*C::nb_pions) - pions_racine<US>(r)) + 40 * (pieces_racine<C::Them>(r) - (e->*T::nb_pieces));
}

// Step 10: a bare king, two knights or a lone minor piece without pawns
// cannot win.
template <int US>
bool ne_peut_gagner(const EMPILAGE* e) {
  using C = Camp<US>;
  const int n = (e->*C::nb_pieces);
  if ((e->*C::nb_pions) != 0 || n > 2) return false;
  // nb_pieces leaves the king out, so 0 without pawns is a bare king.
  if (n == 0) return true;
  const bool c1 = e->case_piece[C::own(S_CAVALIER_B)] >= 0;
  const bool c2 = e->case_piece[C::own(S_CAVALIER_G)] >= 0;
  // With n at most 2, both knights present means nothing else is left.
  if (c1 && c2) return true;
  const bool f1 = e->case_piece[C::own(S_FOU_C)] >= 0;
  const bool f2 = e->case_piece[C::own(S_FOU_F)] >= 0;
  // Exactly one original minor slot must be filled. A lone rook or queen, or a piece promoted in a
  // pawn slot, fails this and may still win.
  return n == 1 && (c1 != c2 || f1 != f2);
}

template <bool TRACE>
int evalue(const EtatEvaluation& etat, int side, EMPILAGE* e, TraceEvaluation* t) {
  side = side != 0;
  // Must run before the pawn score, which reads the phase_jeu stored here to choose its
  // king-and-pawn rules.
  const int p = calcule_phase(e);
  int u = e->materiel;
  int v = e->score_positionnel;
  int w = 0;
  // Clearing first leaves the terms that this phase skips at 0.
  if constexpr (TRACE) {
    *t = TraceEvaluation{};
    t->phase = p;
    t->materiel = u;
  }
  // One term per colour, each good for its own colour.
  auto terme = [&](int id, int blanc, int noir) {
    w += blanc - noir;
    if constexpr (TRACE) {
      t->applique[id] = 1;
      t->terme[id][BLANC] = blanc;
      t->terme[id][NOIR] = noir;
    }
  };

  if (p == 0) terme(T_DEVELOPPEMENT, developpement<BLANC>(e), developpement<NOIR>(e));
  if (p <= 2) terme(T_ROQUE, roque<BLANC>(e), roque<NOIR>(e));
  if (p <= 3) terme(T_PIECES_PRISONNIERES, pieces_prisonnieres<BLANC>(e), pieces_prisonnieres<NOIR>(e));
  if (p >= 1 && p <= 3) {
    terme(T_TOURS_LIEES, tours_liees<BLANC>(e), tours_liees<NOIR>(e));
    terme(T_PAIRE_FOUS, paire_fous<BLANC>(e), paire_fous<NOIR>(e));
  }
  if (p == 2 || p == 3) terme(T_TOURS_FIANCHETTO, tours_fianchetto<BLANC>(e), tours_fianchetto<NOIR>(e));
  if (p <= 2) {
    const int pb = abri_roi<BLANC>(e);
    const int pn = abri_roi<NOIR>(e);
    // Capped at 25 per king, so one shelter costs at most 400 before the phase scaling; a penalty
    // of 10 costs 160.
    terme(T_ABRI_ROI, -16 * (pb < 25 ? pb : 25), -16 * (pn < 25 ? pn : 25));
  }
  // u is still the plain material here; phase 5 replaces it only later.
  if (p != 5) terme(T_ECHANGES, echanges<BLANC>(etat, e, u), echanges<NOIR>(etat, e, u));

  // Step 8.
  int a = 0;
  int m = 0;
  if (p <= 4) {
    a = evalue_pions_t<TRACE>(etat, e, side, t);
    if constexpr (TRACE) t->pions_bruts = a;
  }
  if (p <= 2) {
    m = mobilite_t<TRACE>(e, t);
    // Integer division drops the fraction toward zero: -70 becomes -70 - 17 = -87. Pattern terms
    // grow by a quarter, mobility and pawns by half.
    w = w + w / 4;
    m = m + m / 2;
    a = a + a / 2;
  } else if (p == 3) {
    // One pawn against none: the kings race for it.
    int s = -1;
    if (e->nb_pions_blancs == 1 && e->nb_pions_noirs == 0)
      s = premier_pion<BLANC>(e);
    else if (e->nb_pions_noirs == 1 && e->nb_pions_blancs == 0)
      s = premier_pion<NOIR>(e);
    // Whoever owns the pawn, White gains when its king is the nearer one: Black's king 5 away and
    // White's 2 gives 16 * 3 = 48. s is negative when neither count matches or no slot still holds
    // a pawn.
    if (s >= 0) terme(T_COURSE_ROIS, 16 * (distance(e->case_piece[16], s) - distance(e->case_piece[0], s)), 0);
    a = a + a / 2;
  } else if (p == 4) {
    a = a + a / 5;
    v = v + v / 5;
  } else {
    // The pawnless score stands alone: a and m are still 0 here, so with w and v cleared step 9
    // leaves u as it is.
    u = evalue_sans_pions(etat, e);
    w = 0;
    v = 0;
  }
  if constexpr (TRACE) {
    t->sans_pions = p == 5 ? u : 0;
    t->U = u;
    t->V = v;
    t->W = w;
    t->A = a;
    t->M = m;
  }

  // Step 9.
  u = u + ((m + a + w + v) * 5) / 4;
  if constexpr (TRACE) t->avant_limites = u;

  // Step 10, the draw seen from White's side.
  const int d = etat.nulle;
  // Each test limits one direction only: White unable to win keeps u at or below d, Black at or
  // above. When both hold, u ends exactly at d.
  if (ne_peut_gagner<BLANC>(e) && u > d) u = d;
  if (ne_peut_gagner<NOIR>(e) && u < d) u = d;
  if constexpr (TRACE) t->apres_limites = u;

  // Step 11: toward zero to a multiple of 3.
  const int r = u - u % 3;
  // Rounding comes before the sign change, so both sides get exact opposites: 100 gives 99 or -99.
  const int resultat = side == 0 ? r : -r;
  if constexpr (TRACE) t->resultat = resultat;
  return resultat;
}

}  // namespace
}  // namespace eval

int calcule_phase(EMPILAGE* e) {
  // Phase 0 is only tested while the record still carries 0; once a later phase is stored, the
  // opening cannot come back through this function.
  if (e->phase_jeu == 0) {
    int n = 0;
    n += e->petit_roque_blanc == 0;
    n += e->petit_roque_noir == 0;
    n += e->grand_roque_blanc == 0;
    n += e->grand_roque_noir == 0;
    // Each castling field still at 0 weighs 2, each minor at home 1. Two such fields and one minor
    // make 5, enough to stay in phase 0.
    n *= 2;
    // Pairs of slot and home square, with a1 as 0; Black's slots are White's plus 16.
    static constexpr int mineures[8][2] = {{4, 2},   {5, 5},   {6, 1},   {7, 6},
                                           {20, 58}, {21, 61}, {22, 57}, {23, 62}};
    for (const auto& m : mineures) n += e->case_piece[m[0]] == m[1];
    if (n > 4) return e->phase_jeu = 0;
  }
  const int pieces = e->nb_pieces_blanches + e->nb_pieces_noires;
  const int pions = e->nb_pions_blancs + e->nb_pions_noirs;
  // Phase 1 needs at least 12 pawns and 10 pieces, kings not counted.
  int phase = (pions < 12 || pieces < 10) ? 2 : 1;
  if (pieces == 0)
    phase = 4;
  else if (pieces <= 6)
    phase = 3;
  // Tested last because it overrides 3 and 4: two bare kings give 5, while five or six pieces
  // without pawns stay in phase 3.
  if (pions == 0 && pieces <= 4) phase = 5;
  return e->phase_jeu = phase;
}

bool une_couleur_ne_peut_gagner(const EMPILAGE* record) {
  return eval::ne_peut_gagner<BLANC>(record) || eval::ne_peut_gagner<NOIR>(record);
}

// The null trace is never touched, since if constexpr removes the trace writes from this instance.
int evalue_position(const EtatEvaluation& etat, int side, EMPILAGE* record) {
  return eval::evalue<false>(etat, side, record, nullptr);
}

// trace must point to a real object: it is overwritten from the start.
int evalue_position_trace(const EtatEvaluation& etat, int side, EMPILAGE* record, TraceEvaluation* trace) {
  return eval::evalue<true>(etat, side, record, trace);
}
