#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/consistency.h"
#include "support/board_fixtures.h"

namespace {

std::string fen_de(const CEchiquier& b) {
  char out[CEchiquier::TAILLE_FEN];
  b.CreeForsythe(out);
  return out;
}

TEST(SetupFen, InitialPositionRoundTrip) {
  CEchiquier b;
  ASSERT_EQ(b.LitForsythe("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), 0);
  CEchiquier neuf;
  EXPECT_EQ(std::memcmp(b.case_piece, neuf.case_piece, sizeof b.case_piece), 0);
  EXPECT_EQ(std::memcmp(b.plateau, neuf.plateau, sizeof b.plateau), 0);
  EXPECT_EQ(b.petit_roque_blanc | b.grand_roque_blanc | b.petit_roque_noir | b.grand_roque_noir, 0);
  EXPECT_EQ(b.trait, BLANC);
  EXPECT_EQ(b.depart_standard, 0);
  EXPECT_EQ(b.indice_courant, -1);
  ASSERT_NE(b.fen_depart, nullptr);
  EXPECT_STREQ(b.fen_depart, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq -");
  for (int s = 0; s < 32; ++s) EXPECT_EQ(b.valeur_piece[s], 0);
  CEchiquier c;
  ASSERT_EQ(c.LitForsythe(b.fen_depart), 0);
  EXPECT_EQ(fen_de(c), fen_de(b));
  EXPECT_EQ(legaux(c.liste_coups).size(), 20u);
  // "-" does not take away rights that king and rooks at home imply.
  ASSERT_EQ(c.LitForsythe("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - -"), 0);
  EXPECT_EQ(c.petit_roque_blanc | c.grand_roque_blanc | c.petit_roque_noir | c.grand_roque_noir, 0);
}

TEST(SetupFen, CastlingStatesInferred) {
  struct Cas {
    const char* fen;
    int pb, gb, pn, gn;
    const char* ecrit;
  } cas[] = {
      {"4k3/8/8/8/8/8/8/4K3 w - -", 1, -1, 1, -1, "4k3/8/8/8/8/8/8/4K3/ w  -"},
      {"4k3/8/8/8/8/8/8/6K1 w - -", 1, -1, 1, -1, nullptr},
      {"4k3/8/8/8/8/8/8/2K5 w - -", -1, 1, 1, -1, nullptr},
      {"r3k2r/8/8/8/8/8/8/R3K2R b Kq -", 0, 0, 0, 0, "r3k2r/8/8/8/8/8/8/R3K2R/ b KQkq -"},
      {"1r2k1r1/8/8/8/8/8/8/4K2R w - -", 0, -1, 1, -1, nullptr},
  };
  for (const auto& c : cas) {
    CEchiquier b;
    ASSERT_EQ(b.LitForsythe(c.fen), 0) << c.fen;
    EXPECT_EQ(b.petit_roque_blanc, c.pb) << c.fen;
    EXPECT_EQ(b.grand_roque_blanc, c.gb) << c.fen;
    EXPECT_EQ(b.petit_roque_noir, c.pn) << c.fen;
    EXPECT_EQ(b.grand_roque_noir, c.gn) << c.fen;
    if (c.ecrit) {
      EXPECT_EQ(fen_de(b), c.ecrit);
    }
  }
}

TEST(SetupFen, SlotChoices) {
  CEchiquier b;
  EXPECT_EQ(b.LitForsythe("4k3/8/8/8/8/8/PPPPPPPP/Q3K2Q w - -"), -2);  // no slot for the second queen
  ASSERT_EQ(b.LitForsythe("4k3/8/8/8/8/8/PPPPPPP1/Q3K2Q w - -"), 0);
  for (int f = 0; f < 7; ++f) EXPECT_EQ(b.plateau[8 + f], 8 + f);
  EXPECT_EQ(b.plateau[sq("a1")], 1);
  EXPECT_EQ(b.plateau[sq("h1")], 15);
  ASSERT_EQ(b.LitForsythe("4k3/8/8/8/8/8/8/3BKB2 w - -"), 0);  // d1 and f1 are both light
  EXPECT_EQ(b.plateau[sq("d1")], 5);
  EXPECT_EQ(b.plateau[sq("f1")], 4);
  // Eight pawns whose own and neighbouring slots are taken still find one.
  ASSERT_EQ(b.LitForsythe("r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -"), 0);
  EXPECT_EQ(legaux(b.liste_coups).size(), 6u);
  EXPECT_TRUE(b.Coherent());
}

TEST(SetupFen, SideLetter) {
  CEchiquier b;
  ASSERT_EQ(b.LitForsythe("4k3/8/8/8/8/8/8/4K3 b - -"), 0);
  EXPECT_EQ(b.trait, NOIR);
  ASSERT_EQ(b.LitForsythe("4k3/8/8/8/8/8/8/4K3 x - -"), 0);
  EXPECT_EQ(b.trait, NOIR);
  ASSERT_EQ(b.LitForsythe("\t 4k3/8/8/8/8/8/8/4K3 W"), 0);
  EXPECT_EQ(b.trait, BLANC);
}

// No game goes on from a position whose side not to move is in check: the
// text is refused and the game being played is kept.
TEST(SetupFen, IllegalPositionIsRefusedAndTheGameKept) {
  const char* refus[] = {
      "4k3/8/8/8/8/8/4R3/4K3 w - -",             // the rook gives check, White to move
      "4k3/8/8/8/8/8/8/4K2r b - -",              // Black to move, White's king in check
      "rnbqkbnr/ppp2ppp/8/1B1pp3/4P3/8/PPPP1PPP/RNBQK1NR w KQkq -",
  };
  for (const char* t : refus) {
    CEchiquier b;
    b.Coup1();
    ASSERT_EQ(b.Joue(mv("e2", "e4")), 0);
    const std::string avant = fen_de(b);
    Coup liste[TAILLE_LISTE_COUPS];
    std::memcpy(liste, b.liste_coups, sizeof liste);
    EXPECT_EQ(b.LitForsythe(t), 0x8000) << t;
    EXPECT_EQ(fen_de(b), avant) << t;
    EXPECT_EQ(std::memcmp(liste, b.liste_coups, sizeof liste), 0) << t;
    EXPECT_EQ(b.partie_finie, 0) << t;
    EXPECT_EQ(b.indice_courant, 0) << t;
    EXPECT_EQ(b.depart_standard, 1) << t;
    EXPECT_TRUE(b.Coherent()) << t;
    EXPECT_EQ(b.Joue(mv("e7", "e5")), 0) << t;
  }
  // A host that places the pieces itself is told by RecalculePosition, and
  // nothing can be played.
  CEchiquier b;
  b.PositionVide();
  b.AjoutePiece(BLANC, TOUR, sq("e2"));
  EXPECT_EQ(b.RecalculePosition(BLANC), 0x8000);
  EXPECT_EQ(b.partie_finie, 1);
  EXPECT_EQ(b.liste_coups[0], 0u);
}

// After PositionVide no castling right is left, and RecalculePosition drops
// every right whose king and rook are not at home: castling would otherwise
// move whatever the rook slot holds.
TEST(SetupFen, CastlingRightsNeedTheirKingAndRook) {
  CEchiquier b;
  b.Coup1();
  b.PositionVide();
  EXPECT_EQ(b.RecalculePosition(BLANC), 0);
  EXPECT_EQ(fen_de(b), "4k3/8/8/8/8/8/8/4K3/ w  -");
  EXPECT_EQ(b.Joue(ROQUE_BLANC_PETIT), -1);
  EXPECT_EQ(b.Joue(ROQUE_BLANC_GRAND), -1);
  EXPECT_TRUE(b.Coherent());

  // Rights set by hand, or left from the game before: only those whose king
  // and rook stand at home survive.
  struct Cas {
    std::vector<const char*> tours;  // White's on the first rank, Black's on the eighth
    const char* fen;
  } cas[] = {
      {{}, "4k3/8/8/8/8/8/8/4K3/ w  -"},
      {{"h1"}, "4k3/8/8/8/8/8/8/4K2R/ w K -"},
      {{"a1", "h8"}, "4k2r/8/8/8/8/8/8/R3K3/ w Qk -"},
      {{"g1", "a8"}, "r3k3/8/8/8/8/8/8/4K1R1/ w q -"},
  };
  for (const auto& c : cas) {
    b.PositionVide();
    for (const char* t : c.tours) ASSERT_GE(b.AjoutePiece(t[1] == '1' ? BLANC : NOIR, TOUR, sq(t)), 0) << t;
    b.petit_roque_blanc = b.grand_roque_blanc = b.petit_roque_noir = b.grand_roque_noir = 0;
    EXPECT_EQ(b.RecalculePosition(BLANC), 0) << c.fen;
    EXPECT_EQ(fen_de(b), c.fen);
    EXPECT_TRUE(b.Coherent()) << c.fen;
  }
}

// Refused texts leave the board as it was.
TEST(SetupFen, RefusedTextsChangeNothing) {
  const char* refus[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN",   // ends inside the placement
      "rnbqkbnr/pppppppp/8/8",
      "",
      "4k3/8/8/8/8/8/8/8 w - -",                      // no white king
      "4K3/8/8/8/8/8/8/8 w - -",                      // no black king
      "P3k3/8/8/8/8/8/8/4K3 w - -",                   // pawn on the last rank
      "4k3/8/8/8/8/8/8/p3K3 w - -",                   // pawn on the first rank
      "4k3/8/8/8/8/8/8/3KK3 w - -",                   // second king
      "4k3/8/8/8/8/8/8/RRRRK3 w - -\0",              // fine: promoted rooks take pawn slots
      "4k3/8/8/8/8/8/PPPPPPPP/RRRRKQQ1 w - -",        // no slot left for the second queen
  };
  for (const char* t : refus) {
    CEchiquier b;
    ASSERT_EQ(b.LitForsythe("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"), 0);
    const std::string avant = fen_de(b);
    Coup liste[TAILLE_LISTE_COUPS];
    std::memcpy(liste, b.liste_coups, sizeof liste);
    const int r = b.LitForsythe(t);
    if (std::strstr(t, "RRRRK3")) {
      EXPECT_EQ(r, 0);
      continue;
    }
    EXPECT_EQ(r, -2) << t;
    EXPECT_EQ(fen_de(b), avant) << t;
    EXPECT_EQ(std::memcmp(liste, b.liste_coups, sizeof liste), 0) << t;
    EXPECT_TRUE(b.Coherent()) << t;
  }
  CEchiquier b;
  EXPECT_EQ(b.LitForsythe(nullptr), -2);
}

// A castling letter never grants a right whose rook slot is off its corner.
TEST(SetupFen, CastlingLetterMakesTheCornerRookCarryTheRight) {
  CEchiquier b;
  // f1 is read before h1 and takes the king-side slot.
  ASSERT_EQ(b.LitForsythe("4k3/8/8/8/8/8/8/4KR1R w K -"), 0);
  EXPECT_EQ(b.petit_roque_blanc, 0);
  EXPECT_EQ(b.plateau[sq("h1")], 3);
  EXPECT_TRUE(b.Coherent());
  EXPECT_EQ(b.Joue(ROQUE_BLANC_PETIT), -1);  // f1 is occupied
  // A white rook on b5 takes slot 2 before the a1 rook.
  ASSERT_EQ(b.LitForsythe("4k3/8/8/1R6/8/8/8/R3K3 w Q -"), 0);
  EXPECT_EQ(b.grand_roque_blanc, 0);
  EXPECT_EQ(b.plateau[sq("a1")], 2);
  ASSERT_EQ(b.Joue(ROQUE_BLANC_GRAND), 0);
  EXPECT_EQ(b.plateau[sq("d1")], 2);
  EXPECT_TRUE(b.Coherent());
  // King away from home or no rook on the corner: the letter is ignored.
  ASSERT_EQ(b.LitForsythe("4k3/8/8/8/8/8/8/3K3R w K -"), 0);
  EXPECT_NE(b.petit_roque_blanc, 0);
  ASSERT_EQ(b.LitForsythe("4k3/8/8/8/8/8/8/4K2N w K -"), 0);
  EXPECT_NE(b.petit_roque_blanc, 0);
  ASSERT_EQ(b.LitForsythe("r3k1r1/8/8/8/8/8/8/4K3 w q -"), 0);
  EXPECT_EQ(b.grand_roque_noir, 0);
  EXPECT_EQ(b.plateau[sq("a8")], 18);
}

TEST(SetupFen, PlacementMembers) {
  CEchiquier b;
  b.PositionVide();
  EXPECT_EQ(b.AjoutePiece(0, DAME, 64), -1);
  EXPECT_EQ(b.AjoutePiece(0, DAME, -1), -1);
  EXPECT_EQ(b.AjoutePiece(0, PION_BLANC, 20), -1);
  EXPECT_EQ(b.AjoutePiece(0, 9, 20), -1);
  EXPECT_EQ(b.AjoutePiece(2, DAME, 20), -1);
  EXPECT_EQ(b.AjoutePiece(0, ROI, 20), -1);  // the king is on e1 already
  EXPECT_EQ(b.AjoutePion(0, sq("e1") + 1), -1);
  EXPECT_EQ(b.AjoutePion(1, sq("e8") - 1), -1);
  EXPECT_EQ(b.AjoutePion(1, 100), -1);
  EXPECT_EQ(b.AjoutePion(0, sq("c3")), 10);
  EXPECT_EQ(b.AjoutePion(0, sq("c4")), 9);
  EXPECT_EQ(b.AjoutePion(0, sq("c5")), 11);
  EXPECT_EQ(b.AjoutePiece(1, TOUR, sq("h8")), 19);
  EXPECT_EQ(b.AjoutePiece(1, TOUR, sq("g8")), 18);
  EXPECT_EQ(b.AjoutePiece(1, TOUR, sq("a8")), 31);  // a third rook: a pawn slot
  b.DroitsRoque();
  EXPECT_EQ(b.RecalculePosition(NOIR), 0);
  EXPECT_EQ(b.depart_standard, 0);
  EXPECT_TRUE(b.Coherent());
  b.PositionDebut();
  CEchiquier neuf;
  EXPECT_EQ(std::memcmp(b.plateau, neuf.plateau, sizeof b.plateau), 0);
}

// The fields after the castling letters: the en passant square allows the
// capture on the first move (and only a square a double step explains
// counts), and the half-move clock brings the fifty-move draw nearer.
TEST(SetupFen, EnPassantSquareAndHalfMoveClock) {
  struct Cas {
    const char* fen;
    Coup prise;  // the en passant capture, or 0 for none
    int demi_coups;
  } cas[] = {
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", mv("e5", "d6", EN_PASSANT), 0},
      {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 12 40", mv("e4", "d3", EN_PASSANT), 12},
      {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3", mv("e4", "d3", EN_PASSANT), 0},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", 0, 0},
      // No pawn arrived there, the square behind is taken, the rank is wrong.
      {"4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1", 0, 0},
      {"4k3/3n4/8/3pP3/8/8/8/4K3 w - d6 0 1", 0, 0},
      {"4k3/8/8/8/3Pp3/8/8/4K3 b - d6 0 1", 0, 0},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 150 90", mv("e5", "d6", EN_PASSANT), 99},
      // A game file's tag ends in a bracket.
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 7 1]", mv("e5", "d6", EN_PASSANT), 7},
  };
  for (const Cas& c : cas) {
    CEchiquier b;
    ASSERT_EQ(b.LitForsythe(c.fen), 0) << c.fen;
    EXPECT_EQ(b.empilage->demi_coups, c.demi_coups) << c.fen;
    bool trouve = false;
    for (Coup m : legaux(b.liste_coups))
      if (genre(m) == EN_PASSANT) trouve = (m & 0xFFFF) == c.prise;
    EXPECT_EQ(trouve, c.prise != 0) << c.fen;
    EXPECT_TRUE(b.Coherent()) << c.fen;
    EXPECT_EQ(b.indice_courant, -1);
    if (c.prise == 0) continue;
    ASSERT_EQ(b.Joue(c.prise), 0) << c.fen;
    // The captured pawn is gone from its square.
    EXPECT_EQ(b.plateau[destination(c.prise) + (b.trait == NOIR ? -8 : 8)], VIDE) << c.fen;
    EXPECT_TRUE(b.Coherent()) << c.fen;
  }

  // 99 half-moves without a capture or a pawn move: the next quiet move draws.
  CEchiquier b;
  ASSERT_EQ(b.LitForsythe("4k3/8/8/8/8/8/8/R3K3 w - - 99 80"), 0);
  EXPECT_EQ(b.Joue(mv("a1", "a2")), 4);
  ASSERT_EQ(b.LitForsythe("4k3/8/8/8/8/8/8/R3K3 w - - 98 80"), 0);
  EXPECT_EQ(b.Joue(mv("a1", "a2")), 0);
  EXPECT_EQ(b.Joue(mv("e8", "d8")), 4);
}

TEST(SetupFen, LongestTextFits) {
  CEchiquier b;
  ASSERT_EQ(b.LitForsythe("r1b1k1n1/1p1p1p1p/p1p1p1p1/1q1b1n1r/1Q1B1N1R/P1P1P1P1/1P1P1P1P/R1B1K1N1 w - -"), 0);
  const std::string t = fen_de(b);
  EXPECT_EQ(t, "r1b1k1n1/1p1p1p1p/p1p1p1p1/1q1b1n1r/1Q1B1N1R/P1P1P1P1/1P1P1P1P/R1B1K1N1/ w Qq -");
  EXPECT_LT(t.size(), std::size_t(CEchiquier::TAILLE_FEN));
}

}  // namespace

// A set-up is a new game: the old game's prediction is forgotten, so its
// next move can never be taken for a pondering hit.
TEST(SetupFen, SetUpForgetsThePrediction) {
  CEchiquier e;
  e.Coup1();
  e.coup_attendu = fait_coup(12, 28);
  e.reponse_prevue = fait_coup(52, 36);
  ASSERT_EQ(e.LitForsythe("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"), 0);
  EXPECT_EQ(e.coup_attendu, 0u);
  EXPECT_EQ(e.reponse_prevue, 0u);
  ASSERT_EQ(e.Joue(fait_coup(12, 28)), 0);
  EXPECT_EQ(e.CoupPrevu(), 0);
}
