// Move text: the coordinate and algebraic readers and the coordinate writer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/echiquier.h"
#include "frontend/shared/engine.h"
#include "notation/move_text.h"

namespace {

constexpr int sq(const char* s) { return (s[1] - '1') * 8 + (s[0] - 'a'); }
Coup m(const char* from, const char* to, Coup kind = 0) { return fait_coup(sq(from), sq(to), kind); }

Coup lit(std::string text, int side) {
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  return lit_coup(buffer.data(), side);
}

struct CasCoup {
  const char* text;
  int side;
  Coup expected;
};

class LitCoup : public ::testing::TestWithParam<CasCoup> {};

TEST_P(LitCoup, ReadsTheMoveWord) {
  const CasCoup& c = GetParam();
  EXPECT_EQ(lit(c.text, c.side), c.expected) << '"' << c.text << "\" side " << c.side;
}

INSTANTIATE_TEST_SUITE_P(
    Coordinates, LitCoup,
    ::testing::Values(CasCoup{"e2e4", 0, m("e2", "e4")}, CasCoup{"E2E4", 0, m("e2", "e4")},
                      CasCoup{"e2e4+", 0, m("e2", "e4")}, CasCoup{"e2e4 ", 1, m("e2", "e4")},
                      CasCoup{"a1h8", 0, m("a1", "h8")}, CasCoup{"h8a1", 0, m("h8", "a1")},
                      // Castling by its squares is an ordinary word; Joue takes the kind.
                      CasCoup{"e1g1", 0, m("e1", "g1")},
                      CasCoup{"e5d6ep", 0, m("e5", "d6", EN_PASSANT)},
                      CasCoup{"e5d6EP", 0, m("e5", "d6", EN_PASSANT)},
                      CasCoup{"e5d6e", 0, m("e5", "d6")}, CasCoup{"i2i4", 0, 0},
                      CasCoup{"e9e8", 0, 0}, CasCoup{"e0e8", 0, 0}, CasCoup{"e2e", 0, 0},
                      CasCoup{"e2", 0, 0}, CasCoup{"", 0, 0}, CasCoup{"2e4e", 0, 0},
                      CasCoup{"e2\xe5" "4", 0, 0}));

INSTANTIATE_TEST_SUITE_P(
    Promotions, LitCoup,
    ::testing::Values(CasCoup{"e7e8q", 0, m("e7", "e8", PROMOTION_DAME)},
                      CasCoup{"e7e8=Q", 0, m("e7", "e8", PROMOTION_DAME)},
                      CasCoup{"e7e8D", 0, m("e7", "e8", PROMOTION_DAME)},
                      CasCoup{"e7e8=d", 0, m("e7", "e8", PROMOTION_DAME)},
                      CasCoup{"e7e8r", 0, m("e7", "e8", PROMOTION_TOUR)},
                      CasCoup{"e7e8=T", 0, m("e7", "e8", PROMOTION_TOUR)},
                      CasCoup{"e7e8b", 0, m("e7", "e8", PROMOTION_FOU)},
                      CasCoup{"e7e8f", 0, m("e7", "e8", PROMOTION_FOU)},
                      CasCoup{"e7e8n", 0, m("e7", "e8", PROMOTION_CAVALIER)},
                      CasCoup{"d2d1=c", 1, m("d2", "d1", PROMOTION_CAVALIER)},
                      // No letter, or one that names no piece: Joue asks for it.
                      CasCoup{"e7e8", 0, m("e7", "e8")}, CasCoup{"e7e8=", 0, m("e7", "e8")},
                      CasCoup{"e7e8=K", 0, m("e7", "e8")}, CasCoup{"e7e8x", 0, m("e7", "e8")},
                      CasCoup{"e7e8 q", 0, m("e7", "e8")}, CasCoup{"e7e8+", 0, m("e7", "e8")}));

INSTANTIATE_TEST_SUITE_P(
    Castling, LitCoup,
    ::testing::Values(CasCoup{"O-O", 0, ROQUE_BLANC_PETIT}, CasCoup{"0-0", 0, ROQUE_BLANC_PETIT},
                      CasCoup{"o-o", 0, ROQUE_BLANC_PETIT}, CasCoup{"O-O", 1, ROQUE_NOIR_PETIT},
                      CasCoup{"0-0", 1, ROQUE_NOIR_PETIT}, CasCoup{"O-O+", 1, ROQUE_NOIR_PETIT},
                      CasCoup{"O-O-O", 0, ROQUE_BLANC_GRAND},
                      CasCoup{"0-0-0", 0, ROQUE_BLANC_GRAND},
                      CasCoup{"O-O-O", 1, ROQUE_NOIR_GRAND},
                      CasCoup{"O-O-O#", 1, ROQUE_NOIR_GRAND}, CasCoup{"O-O-", 0, 0},
                      CasCoup{"OO", 0, 0}, CasCoup{"O-0", 0, 0}, CasCoup{"0-O-0", 0, 0},
                      CasCoup{"O", 0, 0}, CasCoup{"0", 1, 0}, CasCoup{"O-O", 2, 0}));

TEST(LitCoupText, UpperCasesTheTextInPlace) {
  char text[] = "e7e8=d";
  lit_coup(text, 0);
  EXPECT_STREQ(text, "E7E8=D");
}

TEST(Majuscules, ChangesOnlyTheLettersAToZ) {
  char text[] = "az AZ 09 -=\xe9\xff{`";
  majuscules(text);
  EXPECT_STREQ(text, "AZ AZ 09 -=\xe9\xff{`");
}

TEST(TypeLettre, EnglishLettersOnly) {
  EXPECT_EQ(type_lettre('K'), ROI);
  EXPECT_EQ(type_lettre('Q'), DAME);
  EXPECT_EQ(type_lettre('R'), TOUR);
  EXPECT_EQ(type_lettre('B'), FOU);
  EXPECT_EQ(type_lettre('N'), CAVALIER);
  for (char c : {'P', 'D', 'T', 'C', 'F', 'k', 'n', '\0', 'X'}) EXPECT_EQ(type_lettre(c), -1) << c;
}

// coup_ascii takes its promotion letters from the current letter table.
class CoupAscii : public ::testing::Test {
 protected:
  void TearDown() override { lettres_pieces = lettres_anglaises; }
  static std::string texte(Coup move) {
    char out[TAILLE_TEXTE_COUP];
    coup_ascii(move, out);
    return out;
  }
};

TEST_F(CoupAscii, WritesCoordinatesAndCastling) {
  lettres_pieces = lettres_anglaises;
  EXPECT_EQ(texte(m("e2", "e4")), "e2e4");
  EXPECT_EQ(texte(m("h8", "a1")), "h8a1");
  EXPECT_EQ(texte(ROQUE_BLANC_PETIT), "O-O");
  EXPECT_EQ(texte(ROQUE_NOIR_PETIT), "O-O");
  EXPECT_EQ(texte(ROQUE_BLANC_GRAND), "O-O-O");
  EXPECT_EQ(texte(ROQUE_NOIR_GRAND), "O-O-O");
  EXPECT_EQ(texte(m("e5", "d6", EN_PASSANT)), "e5d6");
  // The search leaves a score in the high half.
  EXPECT_EQ(texte(m("g1", "f3") | (Coup(0xFF9C) << 16)), "g1f3");
}

TEST_F(CoupAscii, PromotionLetterFollowsTheLetterTable) {
  lettres_pieces = lettres_anglaises;
  EXPECT_EQ(texte(m("e7", "e8", PROMOTION_DAME)), "e7e8Q");
  EXPECT_EQ(texte(m("e7", "e8", PROMOTION_TOUR)), "e7e8R");
  EXPECT_EQ(texte(m("a2", "b1", PROMOTION_FOU)), "a2b1B");
  EXPECT_EQ(texte(m("e7", "e8", PROMOTION_CAVALIER)), "e7e8N");
  lettres_pieces = lettres_francaises;
  EXPECT_EQ(texte(m("e7", "e8", PROMOTION_DAME)), "e7e8D");
  EXPECT_EQ(texte(m("e7", "e8", PROMOTION_CAVALIER)), "e7e8C");
}

// Positions reached by moves on the program's board.
class Position : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_GE(echiquier.AlloueHashTable(13), 0); }
  void SetUp() override {
    lettres_pieces = lettres_anglaises;
    echiquier.Raz();
    echiquier.Coup1();
  }
  static void joue(const std::vector<const char*>& moves) {
    for (const char* text : moves) {
      const Coup move = lit(text, echiquier.trait);
      ASSERT_EQ(echiquier.Joue(move), 0) << text;
    }
  }
  static Coup san(const char* text) {
    char buffer[16];
    std::strncpy(buffer, text, sizeof buffer - 1);
    buffer[sizeof buffer - 1] = '\0';
    return lit_coup_san(buffer, echiquier.trait, echiquier.liste_coups, echiquier.empilage);
  }
};

TEST_F(Position, SanInTheInitialPosition) {
  EXPECT_EQ(san("e4"), m("e2", "e4"));
  EXPECT_EQ(san("e3"), m("e2", "e3"));
  EXPECT_EQ(san("Nf3"), m("g1", "f3"));
  EXPECT_EQ(san("Nf3+"), m("g1", "f3"));
  EXPECT_EQ(san("Nxf3"), m("g1", "f3"));
  EXPECT_EQ(san("nc3"), m("b1", "c3"));
  EXPECT_EQ(san("e5"), 0u);
  EXPECT_EQ(san("Ke2"), 0u);
  EXPECT_EQ(san("Qh5"), 0u);
  EXPECT_EQ(san("N"), 0u);
  EXPECT_EQ(san("Nf"), 0u);
  EXPECT_EQ(san("e"), 0u);
  EXPECT_EQ(san(""), 0u);
  EXPECT_EQ(san("z3"), 0u);
  EXPECT_EQ(san("e+"), 0u);
  // Castling goes to the coordinate reader, whatever the position.
  EXPECT_EQ(san("O-O"), ROQUE_BLANC_PETIT);
  EXPECT_EQ(san("o-o-o"), ROQUE_BLANC_GRAND);
}

TEST_F(Position, SanForBlackUsesBlackPawnsAndCastling) {
  joue({"e2e4"});
  EXPECT_EQ(san("e5"), m("e7", "e5"));
  EXPECT_EQ(san("Nf6"), m("g8", "f6"));
  EXPECT_EQ(san("0-0"), ROQUE_NOIR_PETIT);
}

TEST_F(Position, SanHintsSettleAmbiguity) {
  // Knights on b1 and f3 can both reach d2.
  joue({"d2d4", "a7a6", "g1f3", "a6a5"});
  EXPECT_EQ(san("Nd2"), 0u);
  EXPECT_EQ(san("Nbd2"), m("b1", "d2"));
  EXPECT_EQ(san("Nfd2"), m("f3", "d2"));
  EXPECT_EQ(san("Nfxd2"), m("f3", "d2"));
  EXPECT_EQ(san("N1d2"), m("b1", "d2"));
  EXPECT_EQ(san("N3d2"), m("f3", "d2"));
  EXPECT_EQ(san("N2d2"), 0u);
  EXPECT_EQ(san("Ncd2"), 0u);
  // A full origin square is not part of the form: b1 is read as the target.
  EXPECT_EQ(san("Nb1d2"), 0u);
  EXPECT_EQ(san("N+d2"), 0u);
}

TEST_F(Position, PinnedPieceCountsForAmbiguity) {
  // Bb4 pins the knight on d2, whose move to f3 stays in the list marked illegal.
  joue({"d2d4", "e7e6", "b1d2", "f8b4"});
  EXPECT_EQ(san("Nf3"), 0u);
  EXPECT_EQ(san("Ngf3"), m("g1", "f3"));
  EXPECT_EQ(san("Ndf3"), m("d2", "f3"));
}

TEST_F(Position, PawnCaptureFromItsFile) {
  // A black pawn on c3 that pawn, bishop and knight can all take.
  joue({"d2d3", "c7c5", "c1d2", "c5c4", "h2h3", "c4c3"});
  EXPECT_EQ(san("bxc3"), m("b2", "c3"));
  EXPECT_EQ(san("bc3"), m("b2", "c3"));
  EXPECT_EQ(san("Bxc3"), m("d2", "c3"));
  EXPECT_EQ(san("Nxc3"), m("b1", "c3"));
  // Files only: every pawn move from b to the c-file.
  EXPECT_EQ(san("bxc"), m("b2", "c3"));
  EXPECT_EQ(san("dxc"), 0u);
}

TEST_F(Position, SanPromotionNeedsItsLetterAfterEquals) {
  // A white pawn on g7 that can go to g8 or take the rook on h8.
  joue({"h2h4", "g7g5", "h4g5", "h7h6", "g5h6", "f8g7", "h6g7", "g8f6"});
  EXPECT_EQ(san("g8=Q"), m("g7", "g8", PROMOTION_DAME));
  EXPECT_EQ(san("g8=r"), m("g7", "g8", PROMOTION_TOUR));
  EXPECT_EQ(san("gxh8=N"), m("g7", "h8", PROMOTION_CAVALIER));
  EXPECT_EQ(san("gxh8=Q+"), m("g7", "h8", PROMOTION_DAME));
  EXPECT_EQ(san("g8Q"), 0u);   // four promotions match and no letter picks one
  EXPECT_EQ(san("g8"), 0u);
  EXPECT_EQ(san("g8="), 0u);
}

TEST_F(Position, SanUpperCasesTheText) {
  char text[] = "nbd7";
  lit_coup_san(text, 1, echiquier.liste_coups, echiquier.empilage);
  EXPECT_STREQ(text, "NBD7");
}

TEST_F(Position, SanRefusesMissingListOrSide) {
  char text[] = "e4";
  EXPECT_EQ(lit_coup_san(text, 0, nullptr, echiquier.empilage), 0u);
  Coup vide[1] = {0};
  EXPECT_EQ(lit_coup_san(text, 0, vide, echiquier.empilage), 0u);
  EXPECT_EQ(lit_coup_san(text, 2, echiquier.liste_coups, echiquier.empilage), 0u);
}

// Every legal move, written by coup_ascii and read back by lit_coup, is played
// by Joue: the two ends of the protocol agree on castling, en passant and
// promotions.
TEST_F(Position, WrittenMovesReadBackAndPlay) {
  const std::vector<std::vector<const char*>> games = {
      {},
      {"e2e4", "g8f6", "f1c4", "b8c6", "g1f3", "e7e5"},   // white may castle king-side
      {"e2e4", "a7a6", "e4e5", "d7d5"},                    // en passant e5d6
      {"h2h4", "g7g5", "h4g5", "h7h6", "g5h6", "f8g7", "h6g7", "g8f6"},  // promotions
      {"d2d4", "d7d5", "c1f4", "c8f5", "b1c3", "b8c6", "d1d2", "d8d7", "e2e3"},  // O-O-O for black
  };
  int tried = 0;
  for (const auto& game : games) {
    SetUp();
    joue(game);
    std::vector<Coup> legal;
    for (int i = 0; echiquier.liste_coups[i] != 0; ++i) {
      if (!(echiquier.liste_coups[i] & COUP_ILLEGAL)) legal.push_back(echiquier.liste_coups[i] & 0xFFFF);
    }
    for (Coup move : legal) {
      // From the position itself each time: a take-back drops en passant.
      SetUp();
      joue(game);
      char text[TAILLE_TEXTE_COUP];
      coup_ascii(move, text);
      EXPECT_EQ(echiquier.Joue(lit_coup(text, echiquier.trait)), 0) << text;
      EXPECT_EQ(echiquier.dernier_coup & 0xFFFF, move) << text;
      ++tried;
    }
  }
  EXPECT_GT(tried, 100);
}

}  // namespace
