// The board's make-move core under its two board policies, and the one
// attack test held against a walk along the rays.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/attacks.h"
#include "board/consistency.h"
#include "board/echiquier.h"
#include "board/make_move.h"
#include "board/piece_moves.h"
#include "support/board_fixtures.h"

namespace {

// Castling both ways with rooks to take, promotions onto rook corners, en
// passant both sides, pins and checks.
const char* const positions[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
    "r3k2r/1P6/8/8/8/8/6p1/R3K2R w KQkq - 0 1",
    "r3k2r/1P6/8/8/8/8/6p1/R3K2R b KQkq - 0 1",
    "rnbqkb1r/pp1p1pPp/8/2p1pP2/1P1P4/3P4/P1P1P3/RNBQKBNR w KQkq e6 0 1",
    "4k3/8/8/8/2pP4/8/8/4K3 b - d3 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1",
};

// The counters are recomputed after the board is copied into the record, so the later check with
// VERIFIE_COMPTEURS starts from matching totals. EXPECT_EQ is used because gtest's ASSERT macros
// need a function that returns void; a FEN that fails to load is reported, but the caller still
// goes on.
EMPILAGE record_of(const char* fen, int* side) {
  CEchiquier b;
  EXPECT_EQ(b.LitForsythe(fen), 0) << fen;
  EMPILAGE e = *b.empilage;
  b.CopieEmp(&e);
  calcule_compteurs(&e);
  *side = b.trait;
  return e;
}

// The side's pseudo-legal moves as the board's lists give them.
template <int Us>
int pseudo_legaux(const EMPILAGE& e, Coup* list) {
  Coup* l = list;
  // The lambda advances l by reference, so the special moves are appended straight after the piece
  // moves. The closing zero is not counted in the result.
  coups_des_pieces(e, Camp<Us>::premier, Camp<Us>::bits_adverses, [&l](Coup c) { *l++ = c; });
  // Only the low 16 bits of the last-move word hold the move; the slot of a captured man sits
  // above them.
  l = coups_speciaux<Us>(e, Coup(e.dernier_coup_joue) & 0xFFFF, l);
  *l = 0;
  return int(l - list);
}

// Plays each listed move on two fresh copies of e, one per policy, and compares them. The list is
// pseudo-legal, so a move may leave its own king attacked and must still be played consistently.
template <int Us>
void every_move_both_policies(const EMPILAGE& e, const char* fen) {
  Coup list[TAILLE_LISTE_COUPS];
  // An empty list would let the loop below pass without checking anything.
  ASSERT_GT(pseudo_legaux<Us>(e, list), 0) << fen;
  for (const Coup* p = list; *p != 0; ++p) {
    const std::string nom = texte(*p) + " in " + fen;
    EMPILAGE entier = e;
    const CoupJoue j = joue_coup<Us, MajEtat>(entier, *p);
    const char* why = nullptr;
    EXPECT_TRUE(empilage_coherent(entier, VERIFIE_COMPTEURS, &why)) << nom << ": " << (why ? why : "");

    // The squares alone: a record with nothing past the square map.
    EMPILAGE cases;
    // Everything from type_piece onward keeps the 0x5A fill, so the squares-only policy has
    // nothing but the square maps to work from.
    std::memset(&cases, 0x5A, sizeof cases);
    std::memcpy(&cases, &e, offsetof(EMPILAGE, type_piece));
    const CoupJoue k = joue_coup<Us, MajCases>(cases, *p);
    EXPECT_EQ(0, std::memcmp(cases.case_piece, entier.case_piece, sizeof cases.case_piece)) << nom;
    EXPECT_EQ(0, std::memcmp(cases.plateau, entier.plateau, sizeof cases.plateau)) << nom;
    EXPECT_EQ(j.piece, k.piece) << nom;
    EXPECT_EQ(j.prise, k.prise) << nom;
    EXPECT_EQ(j.piece, e.plateau[origine(*p)]) << nom;
    if (genre(*p) == EN_PASSANT) {
      // The pawn taken en passant stands one step behind the destination, which is itself empty.
      // For White, e5 to d6 (square 43) takes the pawn on d5 (square 35).
      EXPECT_EQ(j.prise, e.plateau[destination(*p) - Camp<Us>::avance]) << nom;
      EXPECT_EQ(entier.type_piece[j.prise], Camp<Us>::pion_adverse) << nom;
    } else {
      EXPECT_EQ(j.prise, e.plateau[destination(*p)]) << nom;
    }
  }
}

TEST(MakeMove, BothBoardPoliciesMoveTheSameMenAndKeepTheRecordWhole) {
  for (const char* fen : positions) {
    int side = BLANC;
    const EMPILAGE e = record_of(fen, &side);
    if (side == BLANC)
      every_move_both_policies<BLANC>(e, fen);
    else
      every_move_both_policies<NOIR>(e, fen);
  }
}

// Attacked by colour a, found by walking from k outwards.
bool rayons(const EMPILAGE& e, int a, int k, bool avec_roi) {
  // Returns -1 off the board, 0 for an empty square, 1 for a man of colour a and 2 for the other
  // colour. The type is written only for 1 and 2, so callers must test the result first.
  auto homme = [&](int f, int r, int& type) {
    if (f < 0 || f > 7 || r < 0 || r > 7) return -1;
    const int s = e.plateau[8 * r + f];
    if (s == VIDE) return 0;
    type = e.type_piece[s];
    return (s < 16 ? BLANC : NOIR) == a ? 1 : 2;
  };
  const int f0 = colonne(k), r0 = rangee(k);
  int type = -1;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      const bool diagonale = df != 0 && dr != 0;
      // The loop needs no bound: the edge of the board gives -1, which reaches the break.
      for (int n = 1;; ++n) {
        const int h = homme(f0 + n * df, r0 + n * dr, type);
        if (h == 0) continue;
        if (h == 1) {
          if (type == DAME || type == (diagonale ? FOU : TOUR)) return true;
          if (n == 1 && type == ROI && avec_roi) return true;
          // A pawn of a stands one step behind k on a diagonal.
          if (n == 1 && diagonale && type == PION_BLANC + a && dr == (a == BLANC ? -1 : 1)) return true;
        }
        // The first man met ends the ray, whichever its colour and whether or not it attacks k.
        break;
      }
    }
  const int sauts[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
  for (const auto& s : sauts)
    if (homme(f0 + s[0], r0 + s[1], type) == 1 && type == CAVALIER) return true;
  return false;
}

TEST(Attacks, EverySquareAgreesWithAWalkAlongTheRays) {
  int attaques = 0;
  for (const char* fen : positions) {
    int side = BLANC;
    const EMPILAGE e = record_of(fen, &side);
    for (int k = 0; k < 64; ++k) {
      const std::string nom = std::string(1, char('a' + colonne(k))) + char('1' + rangee(k)) + " in " + fen;
      EXPECT_EQ(attaquee<BLANC>(e, k), rayons(e, BLANC, k, true)) << "White, " << nom;
      EXPECT_EQ(attaquee<NOIR>(e, k), rayons(e, NOIR, k, true)) << "Black, " << nom;
      // The extra parentheses keep the comma between template arguments from splitting the macro's
      // arguments.
      EXPECT_EQ((attaquee<BLANC, false>(e, k)), rayons(e, BLANC, k, false)) << "White without king, " << nom;
      EXPECT_EQ((attaquee<NOIR, false>(e, k)), rayons(e, NOIR, k, false)) << "Black without king, " << nom;
      attaques += attaquee<BLANC>(e, k) + attaquee<NOIR>(e, k);
    }
  }
  // Guards against both methods agreeing on "never attacked": of the 8 x 64 x 2 = 1024 answers,
  // more than 300 must be true.
  EXPECT_GT(attaques, 300);
}

}  // namespace
