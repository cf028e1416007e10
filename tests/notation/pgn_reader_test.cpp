// LoadPgn and LitCoupFichier.
#include <cstring>
#include <string>

#include "notation/game_files.h"
#include "support/files_test_support.h"

using namespace fichiers_test;

namespace {

// The three games of tests/data/three_games.pgn as played with Joue.
const char* const kPartie1 =
    "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1 g8f6 d2d3 e8g8 c1g5 h7h6 g5h4 d7d6 b1c3 c8g4 "
    "h2h3 g4f3 d1f3 c6d4 f3d1 c7c6";
// Up to the variation in parentheses.
const char* const kPartie2 =
    "e2e4 d7d5 e4e5 f7f5 e5f6 g8f6 d2d4 b8c6 g1f3 c8f5 b1d2 d8d7 f1e2 e8c8 "
    "e1g1 e7e6 c2c3 f8d6 f1e1 d6h2 g1h2 f6g4 h2g1";
const char* const kPartie3 = "h2h4 g7g5 h4g5 h7h6 g5h6 f8g7 h6g7 g8f6 g7h8q f6g8 h8g8";

TEST(LitCoupFichier, CoordinateMoveLeavesTheCursorOnTheNextBlank) {
  CEchiquier e;
  e.Coup1();
  char texte[] = "e2e4 e7e5";
  char* p = texte;
  EXPECT_EQ(LitCoupFichier(e, p), fait_coup(12, 28));
  EXPECT_EQ(p, texte + 4);
  EXPECT_STREQ(texte, "e2e4 e7e5");  // the rest of the line keeps its case
}

TEST(LitCoupFichier, AlgebraicTokensAndTheEndOfTheLine) {
  CEchiquier e;
  e.Coup1();
  struct Cas {
    const char* texte;
    Coup coup;
    int avance;  // characters the cursor moves
  } cas[] = {
      {"Nf3 Nc6", fait_coup(6, 21), 3},
      {"  Nc3", fait_coup(1, 18), 5},
      {"e4!", fait_coup(12, 28), 3},
      {"", 0, 0},
      {"  # note", 0, 2},
      {"\r", 0, 0},
      {"Nd2", 0, 3},  // d2 holds a pawn
      {"Ke2", 0, 3},
      {"(e4)", 0, 4},
  };
  for (const auto& c : cas) {
    char texte[32];
    std::strcpy(texte, c.texte);
    char* p = texte;
    EXPECT_EQ(LitCoupFichier(e, p), c.coup) << c.texte;
    EXPECT_EQ(p - texte, c.avance) << c.texte;
  }
}

TEST(LitCoupFichier, ATokenTooLongIsPassedOverWhole) {
  CEchiquier e;
  e.Coup1();
  std::string t = "Nf3" + std::string(200, 'x') + " e5";
  char* p = t.data();
  LitCoupFichier(e, p);
  EXPECT_EQ(p, t.data() + 203);
}

TEST(LoadPgn, PicksTheGameByItsNumber) {
  const struct {
    int partie;
    int code;
    const char* coups;
  } cas[] = {
      {1, 0, kPartie1},
      {2, 0, kPartie2},  // comment over two lines, "#" line, stops at "("
      {3, 2, kPartie3},  // promotion with check, then mate
      {4, 0, ""},
      {0, 0, ""},
  };
  for (const auto& c : cas) {
    CEchiquier e;
    e.Coup1();
    joue(e, "a2a3");
    EXPECT_EQ(e.LoadPgn(donnees("three_games.pgn").c_str(), c.partie), c.code) << c.partie;
    CEchiquier attendu;
    attendu.Coup1();
    joue(attendu, c.coups);
    meme_partie(attendu, e);
    cherchable(e);
  }
}

TEST(LoadPgn, MovetextForms) {
  const struct {
    const char* texte;
    int code;
    const char* coups;
  } cas[] = {
      {"[Event \"a\"]\n1. e4 {best by test} e5 2. Nf3 Nc6 1-0\n", 0, "e2e4 e7e5 g1f3 b8c6"},
      // Coordinates and algebraic mixed on one line: the coordinate reader
      // must not upper-case "bxc3" into a bishop move.
      {"[E \"\"]\n1. e4 Na6 2. d3 Nb4 3. Nf3 Nd5 4. f1e2 d5c3 5. bxc3 *\n", 0,
       "e2e4 b8a6 d2d3 a6b4 g1f3 b4d5 f1e2 d5c3 b2c3"},
      {"[E \"\"]\n\n  \t\n1.e4 e5 2.Qh5 Nc6 3.Bc4 Nf6 4.Qxf7# 1-0\n", 2,
       "e2e4 e7e5 d1h5 b8c6 f1c4 g8f6 h5f7"},
      {"[E \"\"]\n1. e4 e5 2. Ke3 Nc6\n", 0, "e2e4 e7e5"},  // no such move: loading ends
      {"[E \"\"]\n1. e4 e5 2. e1e3 Nc6\n", -1, "e2e4 e7e5"},  // illegal: Joue's code
      {"[E \"\"]\n1. e4 e5 {never closed\n2. Nf3 Nc6\n", 0, "e2e4 e7e5"},
      {"[E \"\"]\n1. e4 e5", 0, "e2e4 e7e5"},  // no newline at the end
      // Castling with zeros is castling, not a result to pass over.
      {"[E \"\"]\n1. e4 e5 2. Nf3 Nc6 3. Bc4 Nf6 4. 0-0 Bc5 5. d3 0-0 0-1\n", 0,
       "e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1 f8c5 d2d3 e8g8"},
      {"no tags at all: 1. e4\n", 0, ""},
      {"", 0, ""},
  };
  const TempDir d;
  for (const auto& c : cas) {
    CEchiquier e;
    e.Coup1();
    EXPECT_EQ(e.LoadPgn(ecrit(d / "g.pgn", c.texte).c_str(), 1), c.code) << c.texte;
    CEchiquier attendu;
    attendu.Coup1();
    joue(attendu, c.coups);
    meme_partie(attendu, e);
    cherchable(e);
  }
}

// Movetext on one long line, as exports write it, loads whole: no move
// past the 255th character is lost.
TEST(LoadPgn, LongLinesAndLongTokens) {
  const TempDir d;
  const auto coups = partie_deterministe(60);
  ASSERT_EQ(coups.size(), 60u);
  std::string une_ligne = "[Event \"export\"]\n[Result \"*\"]\n\n";
  std::string tout;
  for (std::size_t i = 0; i < coups.size(); ++i) {
    if (i % 2 == 0) une_ligne += std::to_string(i / 2 + 1) + ". ";
    une_ligne += coups[i] + " {" + std::to_string(i) + "} ";
    tout += coups[i] + " ";
  }
  une_ligne += "*\n";
  const std::string cas[] = {
      "[E \"\"]\n1. e4" + std::string(260, ' ') + "d5 2. Nf3\ne5\n",
      "[E \"\"]\n1. e4 " + std::string(200, 'z') + " e5\n",
      une_ligne,
  };
  const std::string attendus[] = {"e2e4 d7d5 g1f3 e7e5", "e2e4", tout};
  for (int i = 0; i < 3; ++i) {
    CEchiquier e;
    e.Coup1();
    EXPECT_EQ(e.LoadPgn(ecrit(d / "g.pgn", cas[i]).c_str(), 1), 0);
    CEchiquier attendu;
    attendu.Coup1();
    joue(attendu, attendus[i]);
    meme_partie(attendu, e);
  }
}

TEST(LoadPgn, FilesThatCannotBeReadChangeNothing) {
  const TempDir d;
  CEchiquier e;
  e.Coup1();
  joue(e, "e2e4 c7c5");
  const Releve avant = releve(e);
  EXPECT_EQ(e.LoadPgn((d / "missing.pgn").string().c_str(), 1), -10);
  rien_change(avant, e);
  EXPECT_EQ(e.LoadPgn(d.path().c_str(), 1), -10);
  rien_change(avant, e);
}

TEST(LoadPgn, BinaryFileGivesASearchablePosition) {
  const TempDir d;
  std::string binaire = "[Event \"x\"]\n";
  for (int i = 0; i < 8192; ++i) binaire.push_back(char((i * 37 + 11) ^ (i >> 2)));
  CEchiquier e;
  e.Coup1();
  e.LoadPgn(ecrit(d / "g.pgn", binaire).c_str(), 1);
  cherchable(e);
}

}  // namespace
