// Engine game files: Save in both forms, Load, and the scanners they share.
#include "notation/game_files.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "files_test_support.h"
#include "search/hash_tables.h"

using namespace fichiers_test;

namespace {

// Both castlings, a knight promotion that captures, an en passant capture.
const char* const kPartieRiche =
    "h2h4 g7g5 h4g5 h7h6 g5h6 f8g7 h6g7 g8f6 g7h8n d7d6 e2e4 b8c6 g1f3 c8e6 "
    "f1e2 d8d7 e1g1 e8c8 d2d3 a7a5 c2c3 a5a4 b2b4 a4b3 a2b3";

TEST(GameFileScanners, CharacterClasses) {
  for (char c : std::string("\n\r#")) EXPECT_EQ(fin_de_ligne(c), 1) << int(c);
  // A std::string made from a literal stops before its terminator, so the null character cannot be
  // in the loop above and needs its own check.
  EXPECT_EQ(fin_de_ligne('\0'), 1);
  for (char c : std::string(" \tae1.{")) EXPECT_EQ(fin_de_ligne(c), 0) << c;
  for (char c : std::string("abcdefghABCDEFGH")) EXPECT_EQ(lettre_colonne(c), 1) << c;
  for (char c : std::string("iIzZ0 `{@")) EXPECT_EQ(lettre_colonne(c), 0) << c;

  // The first word covers offsets 3 to 6, so skipping it stops on the tab at 7. The second runs to
  // the terminator, which must end a word too.
  char texte[] = " \t e2e4\te7e5";
  char* p = saute_blancs(texte);
  EXPECT_EQ(p, texte + 3);
  p = saute_mot(p);
  EXPECT_EQ(p, texte + 7);
  EXPECT_EQ(saute_mot(p + 1), texte + std::strlen(texte));
}

TEST(GameFileScanners, CommentOverLinesAndEndOfFileInsideIt) {
  const auto d = dossier_test();
  {
    std::FILE* f = std::fopen(ecrit(d / "c.txt", "still inside\nclosed} Nf3\n").c_str(), "r");
    char ligne[TAILLE_LIGNE_PARTIE];
    std::strcpy(ligne, "1. e4 {opens here");
    // Offset 6 is the opening brace, after the six characters "1. e4 ". The scanner is entered on
    // the brace itself.
    char* p = ligne + 6;
    ASSERT_EQ(saute_commentaire(f, ligne, p), 0);
    // The line buffer now holds the file's second line, and the pointer has been moved into it. It
    // rests on the closing brace, not past it, so the caller steps over it before going on.
    EXPECT_EQ(*p, '}');
    EXPECT_STREQ(p, "} Nf3");
    ++p;
    EXPECT_EQ(saute_separateurs(f, ligne, p), 0);
    EXPECT_STREQ(p, "Nf3");
    std::fclose(f);
  }
  {
    std::FILE* f = std::fopen(ecrit(d / "u.txt", "never\nclosed\n").c_str(), "r");
    char ligne[TAILLE_LIGNE_PARTIE];
    std::strcpy(ligne, "2. {open");
    char* p = ligne;
    // Starting from the move number, the separators lead into a comment that the file never
    // closes. The end of the file must come back as -1 rather than as an ordinary stop.
    EXPECT_EQ(saute_separateurs(f, ligne, p), -1);
    std::fclose(f);
  }
}

TEST(GameFileLines, ExcessOfALongLineIsDroppedNotReadAsALine) {
  const auto d = dossier_test();
  // 304 characters in all: the first 255 are kept, and the other 45 x's and TAIL are dropped up to
  // the newline, so the next read gives "second".
  const std::string longue = std::string(300, 'x') + "TAIL";
  std::FILE* f = std::fopen(ecrit(d / "l.txt", longue + "\nsecond\nlast").c_str(), "r");
  char ligne[TAILLE_LIGNE_PARTIE];
  ASSERT_EQ(lit_ligne(f, ligne, sizeof ligne), 1);
  EXPECT_EQ(std::string(ligne), std::string(255, 'x'));
  ASSERT_EQ(lit_ligne(f, ligne, sizeof ligne), 1);
  EXPECT_STREQ(ligne, "second");
  ASSERT_EQ(lit_ligne(f, ligne, sizeof ligne), 1);  // no newline at the end
  EXPECT_STREQ(ligne, "last");
  EXPECT_EQ(lit_ligne(f, ligne, sizeof ligne), 0);
  std::fclose(f);
}

// When append is set, Save gets the address of a non-null char pointer as its third argument;
// otherwise it gets null and writes the plain form.
struct CasSave {
  const char* coups;
  bool append;
  const char* texte;
};

TEST(Save, PairLayoutInPlainAndAppendingForm) {
  // The plain form writes one pair to a line. The appending form runs the pairs on, breaks the
  // line after the fifth and closes with a star, so a sixth pair starts a new line. A White move
  // without a reply keeps the blank that would come before Black's, which is why two blanks
  // precede the star in the fourth row. Castling typed as e1g1 is written O-O.
  const CasSave cas[] = {
      {"", false, ""},
      {"e2e4 e7e5", false, " 1. e2e4 e7e5\n"},
      {"e2e4 e7e5 g1f3", false, " 1. e2e4 e7e5\n 2. g1f3 \n"},
      {"e2e4 e7e5 g1f3", true, " 1. e2e4 e7e5 2. g1f3  *\n"},
      {"e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 d2d3 g8f6 c2c3 d7d6 b2b4 c5b6", true,
       " 1. e2e4 e7e5 2. g1f3 b8c6 3. f1c4 f8c5 4. d2d3 g8f6 5. c2c3 d7d6\n 6. b2b4 c5b6 *\n"},
      {"e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1 f8e7 d2d4 e8g8", false,
       " 1. e2e4 e7e5\n 2. g1f3 b8c6\n 3. f1c4 g8f6\n 4. O-O f8e7\n 5. d2d4 O-O\n"},
  };
  const auto d = dossier_test();
  char non_nul[] = "";
  char* ajout = non_nul;
  for (const auto& c : cas) {
    CEchiquier e;
    e.Coup1();
    joue(e, c.coups);
    const std::string nom = (d / "g.tvx").string();
    // The rows share one file name, and an appending row would otherwise add to what the row
    // before it left.
    std::remove(nom.c_str());
    ASSERT_EQ(e.Save(nom.c_str(), nullptr, c.append ? &ajout : nullptr), 0) << c.coups;
    EXPECT_EQ(lit(nom), c.texte) << c.coups;
  }
}

TEST(Save, AppendingAddsToTheFilePlainReplacesIt) {
  const auto d = dossier_test();
  const std::string nom = (d / "g.tvx").string();
  char non_nul[] = "";
  char* ajout = non_nul;
  CEchiquier e;
  e.Coup1();
  joue(e, "e2e4 e7e5");
  ASSERT_EQ(e.Save(nom.c_str(), nullptr, &ajout), 0);
  ASSERT_EQ(e.Save(nom.c_str(), nullptr, &ajout), 0);
  EXPECT_EQ(lit(nom), " 1. e2e4 e7e5 *\n 1. e2e4 e7e5 *\n");
  ASSERT_EQ(e.Save(nom.c_str()), 0);
  EXPECT_EQ(lit(nom), " 1. e2e4 e7e5\n");
}

TEST(Save, WritesTheWholeRecordAfterTakeBacks) {
  const auto d = dossier_test();
  const std::string nom = (d / "g.tvx").string();
  CEchiquier e;
  e.Coup1();
  joue(e, "e2e4 e7e5 g1f3");
  ASSERT_EQ(e.Retour(-1), 0);
  ASSERT_EQ(e.Retour(-1), 0);
  // Two take-backs leave the board after e2e4, yet all three moves are written: Save follows the
  // game record, not the current position.
  ASSERT_EQ(e.Save(nom.c_str()), 0);
  EXPECT_EQ(lit(nom), " 1. e2e4 e7e5\n 2. g1f3 \n");
}

TEST(Save, FailedOpenWriteOrCloseGivesMinus10) {
  CEchiquier e;
  e.Coup1();
  joue(e, "e2e4 e7e5");
  EXPECT_EQ(e.Save("/nonexistent-folder/x/game.tvx"), -10);
  EXPECT_EQ(e.Save(nullptr), -10);
  // The device is not present on every system, so these checks run only where it can be opened.
  if (std::FILE* plein = std::fopen("/dev/full", "w")) {
    std::fclose(plein);
    EXPECT_EQ(e.Save("/dev/full"), -10);  // the data only fails when flushed
    char non_nul[] = "";
    char* ajout = non_nul;
    EXPECT_EQ(e.Save("/dev/full", nullptr, &ajout), -10);
  }
}

TEST(SaveLoad, RoundTripGivesTheSameGame) {
  const auto d = dossier_test();
  const std::string nom = (d / "g.tvx").string();
  const std::string nom2 = (d / "g2.tvx").string();
  CEchiquier a;
  a.Coup1();
  joue(a, kPartieRiche);
  for (bool append : {false, true}) {
    char non_nul[] = "";
    char* ajout = append ? non_nul : nullptr;
    // The second pass appends, and would otherwise add its game after the one the first pass
    // wrote.
    std::remove(nom.c_str());
    ASSERT_EQ(a.Save(nom.c_str(), nullptr, append ? &ajout : nullptr), 0);
    CEchiquier b;
    b.Coup1();
    ASSERT_EQ(b.Load(nom.c_str()), 0) << lit(nom);
    meme_partie(a, b);
    cherchable(b);
    // And the loaded game saves to the same text.
    std::remove(nom2.c_str());
    ASSERT_EQ(b.Save(nom2.c_str(), nullptr, append ? &ajout : nullptr), 0);
    EXPECT_EQ(lit(nom), lit(nom2));
  }
}

TEST(SaveLoad, GameFromASetUpPositionKeepsItsFenLine) {
  const auto d = dossier_test();
  const std::string nom = (d / "g.tvx").string();
  CEchiquier a;
  a.Coup1();
  ASSERT_EQ(a.LitForsythe("r3k3/8/8/8/8/8/8/4K2R b Kq - 0 1"), 0);
  joue(a, "e8c8 e1g1 c8b7");
  ASSERT_EQ(a.Save(nom.c_str()), 0);
  const std::string texte = lit(nom);
  // Black moves first here, so each numbered pair opens with Black's move and the last c8b7 stands
  // alone. The FEN is taken from the board, so the test does not depend on how the board spells
  // it.
  EXPECT_EQ(texte, std::string("[FEN ") + a.fen_depart + "]\n 1. O-O-O O-O\n 2. c8b7 \n");

  CEchiquier b;
  b.Coup1();
  // A move is played first so that the load has an earlier game to replace, with a different
  // starting position.
  joue(b, "e2e4");
  ASSERT_EQ(b.Load(nom.c_str()), 0);
  meme_partie(a, b);
  // Two null pointers would count as equal in the string comparison that follows, so the presence
  // of a FEN is checked first.
  ASSERT_NE(b.fen_depart, nullptr);
  EXPECT_STREQ(a.fen_depart, b.fen_depart);
  cherchable(b);
}

struct CasLoad {
  const char* texte;
  int code;
  const char* coups;  // the game the board holds afterwards
};

TEST(Load, ReadsMoveLinesAndPassesOverTheRest) {
  // A word that is not a coordinate move, such as Nf3 or a lone point, ends the reading of its
  // line, and the next line is still read. An illegal move gives -1 and keeps the moves before it,
  // so g8f6 after e1e3 is not played. A mate ends the game with its own code, 2 here, and the b1c3
  // behind it is left out.
  const CasLoad cas[] = {
      {"e2e4 e7e5\n", 0, "e2e4 e7e5"},
      {"e2e4 e7e5", 0, "e2e4 e7e5"},  // no newline at the end
      {"\t  1. e2e4\te7e5\r\n 2. g1f3\r\n", 0, "e2e4 e7e5 g1f3"},
      {"1. e2e4 e7e5 2. g1f3 . b8c6\n", 0, "e2e4 e7e5 g1f3"},
      {"1. e2e4 e7e5 Nf3 b8c6\n2. g1f3\n", 0, "e2e4 e7e5 g1f3"},
      {"[Event \"x\"]\n; remark\n1. e2e4\n", 0, "e2e4"},
      {"1. E2E4 E7E5 2. G1F3 B8C6 3. F1C4 G8F6 4. O-O\n", 0,
       "e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1"},
      {" 1. e2e4 e7e5\n 2. e1e3 g8f6\n", -1, "e2e4 e7e5"},
      {"f2f3 e7e5 g2g4 d8h4 b1c3\n", 2, "f2f3 e7e5 g2g4 d8h4"},
      {"", 0, ""},
  };
  const auto d = dossier_test();
  for (const auto& c : cas) {
    const std::string nom = ecrit(d / "g.tvx", c.texte);
    CEchiquier e;
    e.Coup1();
    // The board starts with a move no row contains, so a Load that failed to clear the old game
    // would show in the comparison, even for the empty file.
    joue(e, "d2d4");
    EXPECT_EQ(e.Load(nom.c_str()), c.code) << c.texte;
    CEchiquier attendu;
    attendu.Coup1();
    joue(attendu, c.coups);
    meme_partie(attendu, e);
    cherchable(e);
  }
}

TEST(Load, ExcessOfALongLineIsNeverReadAsALine) {
  const auto d = dossier_test();
  // 251 blanks and e2e4 fill the buffer; " e7e5" is thrown away, then the
  // next line brings Black's move.
  const std::string nom = ecrit(d / "g.tvx", std::string(251, ' ') + "e2e4 e7e5\ne7e5\n");
  CEchiquier e;
  e.Coup1();
  // If the dropped part were read as a line, it would play e7e5 early and the real second line
  // would then be an illegal move, giving a code other than 0.
  EXPECT_EQ(e.Load(nom.c_str()), 0);
  CEchiquier attendu;
  attendu.Coup1();
  joue(attendu, "e2e4 e7e5");
  meme_partie(attendu, e);
}

TEST(Load, RefusedFenLineLeavesThePreviousGame) {
  // The row with two FEN lines matters most: its moves and its first FEN are good, so the refusal
  // comes after the load has already had something to apply, and all of it must be undone.
  const char* const refus[] = {
      "[FEN 8/8/8/8/8/8/8/8 w - -]\n",                                // no kings
      "[FEN rnbqkbnr/pppp\n",                                         // cut short
      "[FEN]\n",                                                      // nothing at all
      "[FEN: 4k3/4R3/8/8/8/8/8/4K3 w - -]\n",                         // the side not to move in check
      "1. e2e4 e7e5\n[FEN 4k3/8/8/8/8/8/8/4K3 w - -]\n[FEN 8/8 w]\n",  // after other lines
      "[FEN KKKKKKKK/8/8/8/8/8/8/8 w - -]\n",
      "[FEN 4k3/8/8/8/8/8/8/4K2P w - -]\n",  // pawn on the first rank
  };
  const auto d = dossier_test();
  CEchiquier e;
  ASSERT_GE(e.AlloueHashTable(13), 0);
  e.Coup1();
  // The knights go out and back twice: each position of the round has stood
  // twice, and the refused loads must not forget it.
  joue(e, "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8");
  const Releve avant = releve(e);
  // The repetition table is global and not a member of the board, so it is copied and compared
  // apart from the snapshot. One board serves all the rows, so damage from any refusal would carry
  // on into the later ones.
  const std::vector<S_ENTREE_REPET> repet(repetitions_partie, repetitions_partie + TAILLE_REPETITIONS);
  for (const char* texte : refus) {
    EXPECT_EQ(e.Load(ecrit(d / "g.tvx", texte).c_str()), -10) << texte;
    rien_change(avant, e);
    EXPECT_EQ(0, std::memcmp(repet.data(), repetitions_partie, repet.size() * sizeof(S_ENTREE_REPET)))
        << texte;
  }
  cherchable(e);
  // The position after g1f3 stood after the first and the fifth half-move, so this is its third
  // time. The code 4 shows that the counts are still usable, not merely equal byte for byte.
  EXPECT_EQ(joue(e, "g1f3"), 4);  // third time: a draw
}

TEST(Load, FilesThatCannotBeReadChangeNothing) {
  const auto d = dossier_test();
  CEchiquier e;
  e.Coup1();
  joue(e, "e2e4 c7c5");
  const Releve avant = releve(e);
  EXPECT_EQ(e.Load((d / "missing.tvx").string().c_str()), -10);
  rien_change(avant, e);
  // On Linux a folder can be opened for reading and fails only at the first read, so a successful
  // open is not enough to start changing the game.
  EXPECT_EQ(e.Load(d.string().c_str()), -10);  // a folder
  rien_change(avant, e);
  EXPECT_EQ(e.Load(nullptr), -10);
  rien_change(avant, e);
}

TEST(Load, JunkGivesACodeAndASearchablePosition) {
  const auto d = dossier_test();
  std::string binaire;
  // The bytes come from a fixed formula, so a failure repeats with the same input on the next run.
  for (int i = 0; i < 4096; ++i) binaire.push_back(char((i * 131 + 7) ^ (i >> 3)));
  // The row with a null character gives its length explicitly; built from the bare literal, the
  // string would stop at that character.
  const std::string cas[] = {
      binaire,
      std::string(200, 'e') + " e2e4\n",
      "1. e2e4 " + std::string(200, '9') + " e7e5\n",
      std::string("1. e2e4\0e7e5\n2. g1f3\n", 22),
      "[FEN rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -]\n1. e7e5 e2e4 " +
          std::string(300, '.') + "\n",
  };
  for (const auto& texte : cas) {
    CEchiquier e;
    e.Coup1();
    const int r = e.Load(ecrit(d / "g.tvx", texte).c_str());
    // Which code comes back is left open, since junk may happen to hold moves. What is required is
    // one of the known codes and a position that can still be searched.
    EXPECT_TRUE(r == 0 || r == -1 || r == -10 || (r >= 1 && r <= 4)) << r;
    cherchable(e);
  }
}

TEST(PartieCommand, FileNameKeepsItsCase) {
  const auto d = dossier_test();
  const std::string nom = ecrit(d / "MixedCase.Tvx", " 1. e2e4 e7e5\n");
  CEchiquier e;
  e.Coup1();
  // The carriage return stands for a line typed with a Windows ending and must not become part of
  // the file name.
  EXPECT_EQ(commande_partie(e, (nom + "\r").c_str()), 0);
  EXPECT_EQ(e.partie_jouee.LitIndex(), 1);
  std::string majuscule = nom;
  for (char& c : majuscule)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  EXPECT_EQ(commande_partie(e, majuscule.c_str()), -10);
  // Index 1 is the second half-move, counting from 0: the failed load left the game of the first
  // command in place.
  EXPECT_EQ(e.partie_jouee.LitIndex(), 1);
}

}  // namespace
