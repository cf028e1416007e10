// Engine game files: Save in both forms, Load, and the scanners they share.
#include "notation/game_files.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "search/hash_tables.h"
#include "support/files_test_support.h"
#include "support/platform.h"

using namespace fichiers_test;

namespace {

// Both castlings, a knight promotion that captures, an en passant capture.
const char* const kPartieRiche =
    "h2h4 g7g5 h4g5 h7h6 g5h6 f8g7 h6g7 g8f6 g7h8n d7d6 e2e4 b8c6 g1f3 c8e6 "
    "f1e2 d8d7 e1g1 e8c8 d2d3 a7a5 c2c3 a5a4 b2b4 a4b3 a2b3";

TEST(GameFileScanners, CharacterClasses) {
  for (char c : std::string("\n\r#")) EXPECT_EQ(fin_de_ligne(c), 1) << int(c);
  // NUL needs its own check: a std::string built from a literal stops at the first NUL, so the
  // loop above could not carry it. Since it counts as a line end, scanners also stop at a string's
  // terminator.
  EXPECT_EQ(fin_de_ligne('\0'), 1);
  for (char c : std::string(" \tae1.{")) EXPECT_EQ(fin_de_ligne(c), 0) << c;
  for (char c : std::string("abcdefghABCDEFGH")) EXPECT_EQ(lettre_colonne(c), 1) << c;
  for (char c : std::string("iIzZ0 `{@")) EXPECT_EQ(lettre_colonne(c), 0) << c;

  char texte[] = " \t e2e4\te7e5";
  char* p = saute_blancs(texte);
  // Indices 0 to 2 are blanks, so the first word starts at 3 and its end, the tab, is at 7. The
  // second word starts at 8 and has nothing behind it, so there the scan must stop on the
  // terminator.
  EXPECT_EQ(p, texte + 3);
  p = saute_mot(p);
  EXPECT_EQ(p, texte + 7);
  EXPECT_EQ(saute_mot(p + 1), texte + std::strlen(texte));
}

TEST(GameFileScanners, CommentOverLinesAndEndOfFileInsideIt) {
  const TempDir d;
  {
    // The file holds only what follows the line already in memory: the scanners fetch from it when
    // a comment is still open at the end of that line.
    std::FILE* f = std::fopen(ecrit(d / "c.txt", "still inside\nclosed} Nf3\n").c_str(), "r");
    LecteurLignes lecteur(f);
    std::string ligne = "1. e4 {opens here";
    char* p = ligne.data() + 6;
    // p starts on the '{' at index 6. The call moves p itself, because fetching further lines
    // replaces the text it pointed into. "still inside" has no brace and is passed over, and p
    // ends on the brace of the line after it.
    ASSERT_EQ(saute_commentaire(lecteur, ligne, p), 0);
    EXPECT_EQ(*p, '}');
    EXPECT_STREQ(p, "} Nf3");
    // saute_commentaire stops on the closing brace without consuming it, so the caller steps over
    // it before scanning on.
    ++p;
    EXPECT_EQ(saute_separateurs(lecteur, ligne, p), 0);
    EXPECT_STREQ(p, "Nf3");
    // The test closes the file itself; the reader only borrows it.
    std::fclose(f);
  }
  {
    std::FILE* f = std::fopen(ecrit(d / "u.txt", "never\nclosed\n").c_str(), "r");
    LecteurLignes lecteur(f);
    std::string ligne = "2. {open";
    char* p = ligne.data();
    // The number is skipped, then the comment swallows both lines of the file without finding a
    // brace. Running out of file gives -1, while refuse() stays false because no size bound was
    // passed.
    EXPECT_EQ(saute_separateurs(lecteur, ligne, p), -1);
    EXPECT_FALSE(lecteur.refuse());
    std::fclose(f);
  }
  {
    // Castling written with zeros stops the skipping; results do not.
    std::FILE* f = std::fopen(ecrit(d / "z.txt", "").c_str(), "r");
    LecteurLignes lecteur(f);
    for (const char* texte : {" 4. 0-0 Nf6", "5.0-0-0+", "12. 0-1 0-0"}) {
      std::string ligne = texte;
      char* p = ligne.data();
      EXPECT_EQ(saute_separateurs(lecteur, ligne, p), 0);
      // Only three characters are compared, so one check serves both castlings and ignores the
      // '+'. In "12. 0-1 0-0" the number and the result are skipped and p stops on the castling
      // behind them.
      EXPECT_EQ(std::strncmp(p, "0-0", 3), 0) << texte;
    }
    std::fclose(f);
  }
}

// Lines come whole, however long, up to the bound; a file with a longer
// line, or larger than any game file, is refused rather than read in part.
TEST(GameFileLines, LongLinesComeWholeUpToTheBound) {
  const TempDir d;
  const std::string longue = std::string(300, 'x') + "TAIL";
  const std::string limite(LONGUEUR_LIGNE_MAX, 'y');
  // The second line has exactly LONGUEUR_LIGNE_MAX characters and is still accepted. The fourth
  // has one more, so it is refused and "last" behind it is never handed out.
  std::FILE* f =
      std::fopen(ecrit(d / "l.txt", longue + "\n" + limite + "\nsecond\n" + limite + "z\nlast").c_str(), "r");
  LecteurLignes lecteur(f);
  std::string ligne;
  ASSERT_TRUE(lecteur.suivante(ligne));
  EXPECT_EQ(ligne, longue);
  ASSERT_TRUE(lecteur.suivante(ligne));
  EXPECT_EQ(ligne, limite);
  ASSERT_TRUE(lecteur.suivante(ligne));
  EXPECT_EQ(ligne, "second");
  EXPECT_FALSE(lecteur.suivante(ligne));
  EXPECT_TRUE(lecteur.refuse());
  EXPECT_FALSE(lecteur.suivante(ligne));  // and stays refused
  std::fclose(f);

  f = std::fopen(ecrit(d / "m.txt", "a\n\nlast").c_str(), "r");
  LecteurLignes court(f);
  std::vector<std::string> lues;
  while (court.suivante(ligne)) lues.push_back(ligne);
  // An empty line comes back as an empty string, and a last line without a newline still counts.
  // suivante returns false both at the end and on a refusal; refuse() tells the two apart.
  EXPECT_EQ(lues, (std::vector<std::string>{"a", "", "last"}));
  EXPECT_FALSE(court.refuse());
  std::fclose(f);
}

// Devices that never end a line (/dev/zero, /dev/full), files larger than
// any game or position file and lines past the bound: every reader returns
// at once with its error code and the board is as it was.
TEST(FileBounds, EndlessAndHugeFilesAreRefusedByEveryReader) {
  const TempDir d;
  const std::string enorme = (d / "huge.txt").string();
  {
    // The inner scope closes the stream, so the whole file is on disk before a reader opens it.
    std::ofstream f(enorme, std::ios::binary);
    const std::string bloc(1 << 20, '\n');
    // The loop goes on while n is at most the bound, so the file ends up strictly larger than it.
    // It holds only newlines: no line is too long, and the size alone must cause the refusal.
    for (std::size_t n = 0; n <= TAILLE_FICHIER_MAX; n += bloc.size()) f << bloc;
  }
  // Good moves stand before the overlong line. A reader that played them on the board as it went
  // would fail the comparison with the earlier state.
  const std::string trop_longue =
      ecrit(d / "long.txt", "[Event \"x\"]\n1. e2e4 e7e5\n" + std::string(LONGUEUR_LIGNE_MAX + 1, ' ') +
                                "2. g1f3\n");
  const std::string pieces = ecrit(d / "long.pos", "re1\nnoirs\nre8\n" + std::string(LONGUEUR_LIGNE_MAX + 1, 'z'));
  CEchiquier e;
  e.Coup1();
  joue(e, "d2d4 d7d5");
  const Releve avant = releve(e);
  for (const std::string& nom : {enorme, trop_longue}) {
    EXPECT_EQ(e.Load(nom.c_str()), -10) << nom;
    rien_change(avant, e);
    EXPECT_EQ(e.LoadPgn(nom.c_str(), 1), -10) << nom;
    rien_change(avant, e);
  }
  // ChargePosition reports the same refusals with its own code, -2, where the game readers give
  // -10.
  for (const std::string& nom : {enorme, pieces}) {
    EXPECT_EQ(e.ChargePosition(nom.c_str()), -2) << nom;
    rien_change(avant, e);
  }
  cherchable(e);
  SAUTE_HORS_LINUX("/dev/zero and /dev/full");
  for (const char* nom : {"/dev/zero", "/dev/full"}) {
    EXPECT_EQ(e.Load(nom), -10) << nom;
    rien_change(avant, e);
    EXPECT_EQ(e.LoadPgn(nom, 1), -10) << nom;
    rien_change(avant, e);
    EXPECT_EQ(e.ChargePosition(nom), -2) << nom;
    rien_change(avant, e);
  }
  cherchable(e);
}

// One game and the exact file text expected from it; append selects the form Save writes.
struct CasSave {
  const char* coups;
  bool append;
  const char* texte;
};

TEST(Save, PairLayoutInPlainAndAppendingForm) {
  // The plain form puts one pair on each line. The appending form puts five, breaks the line
  // before the sixth and closes the game with a star. When White moved last, the blank after the
  // move is still written, which gives "g1f3 " in the plain form and two blanks before the star in
  // the other.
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
  const TempDir d;
  // The third argument of Save is a pointer to a char pointer. Passing the address of one that
  // points to a real string asks for the appending form, and nullptr asks for the plain one.
  char non_nul[] = "";
  char* ajout = non_nul;
  for (const auto& c : cas) {
    CEchiquier e;
    e.Coup1();
    joue(e, c.coups);
    const std::string nom = (d / "g.tvx").string();
    // The cases share one file name, and the appending form would put its text behind that of the
    // case before.
    std::remove(nom.c_str());
    ASSERT_EQ(e.Save(nom.c_str(), nullptr, c.append ? &ajout : nullptr), 0) << c.coups;
    EXPECT_EQ(lit(nom), c.texte) << c.coups;
  }
}

TEST(Save, AppendingAddsToTheFilePlainReplacesIt) {
  const TempDir d;
  const std::string nom = (d / "g.tvx").string();
  char non_nul[] = "";
  char* ajout = non_nul;
  CEchiquier e;
  e.Coup1();
  joue(e, "e2e4 e7e5");
  // The folder is new, so the first appending call also has to create the file.
  ASSERT_EQ(e.Save(nom.c_str(), nullptr, &ajout), 0);
  ASSERT_EQ(e.Save(nom.c_str(), nullptr, &ajout), 0);
  EXPECT_EQ(lit(nom), " 1. e2e4 e7e5 *\n 1. e2e4 e7e5 *\n");
  ASSERT_EQ(e.Save(nom.c_str()), 0);
  EXPECT_EQ(lit(nom), " 1. e2e4 e7e5\n");
}

TEST(Save, WritesTheWholeRecordAfterTakeBacks) {
  const TempDir d;
  const std::string nom = (d / "g.tvx").string();
  CEchiquier e;
  e.Coup1();
  joue(e, "e2e4 e7e5 g1f3");
  // Each call takes back one move, which leaves the board after e2e4. Save works from the record
  // and not from the current position, so all three moves are still written.
  ASSERT_EQ(e.Retour(-1), 0);
  ASSERT_EQ(e.Retour(-1), 0);
  ASSERT_EQ(e.Save(nom.c_str()), 0);
  EXPECT_EQ(lit(nom), " 1. e2e4 e7e5\n 2. g1f3 \n");
}

TEST(Save, FailedOpenWriteOrCloseGivesMinus10) {
  CEchiquier e;
  e.Coup1();
  joue(e, "e2e4 e7e5");
  EXPECT_EQ(e.Save("/nonexistent-folder/x/game.tvx"), -10);
  EXPECT_EQ(e.Save(nullptr), -10);
  SAUTE_HORS_LINUX("/dev/full");
  // Where the device cannot be opened for writing, Save would already fail at the open and the
  // late write error would go untested.
  if (std::FILE* plein = std::fopen("/dev/full", "w")) {
    std::fclose(plein);
    EXPECT_EQ(e.Save("/dev/full"), -10);  // the data only fails when flushed
    char non_nul[] = "";
    char* ajout = non_nul;
    EXPECT_EQ(e.Save("/dev/full", nullptr, &ajout), -10);
  }
}

TEST(SaveLoad, RoundTripGivesTheSameGame) {
  const TempDir d;
  const std::string nom = (d / "g.tvx").string();
  const std::string nom2 = (d / "g2.tvx").string();
  CEchiquier a;
  a.Coup1();
  joue(a, kPartieRiche);
  for (bool append : {false, true}) {
    char non_nul[] = "";
    char* ajout = append ? non_nul : nullptr;
    std::remove(nom.c_str());
    // Both layouts must load as the same game, including the star that ends the appending form.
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
  const TempDir d;
  const std::string nom = (d / "g.tvx").string();
  CEchiquier a;
  a.Coup1();
  ASSERT_EQ(a.LitForsythe("r3k3/8/8/8/8/8/8/4K2R b Kq - 0 1"), 0);
  joue(a, "e8c8 e1g1 c8b7");
  ASSERT_EQ(a.Save(nom.c_str()), 0);
  const std::string texte = lit(nom);
  // Black moves first here, and the numbering simply pairs the moves from the start of the record:
  // Black's castling and White's reply share number 1, and c8b7 opens number 2.
  EXPECT_EQ(texte, std::string("[FEN ") + a.fen_depart + "]\n 1. O-O-O O-O\n 2. c8b7 \n");

  CEchiquier b;
  b.Coup1();
  // b already holds a game from the usual start, so Load has to replace its starting position as
  // well as its moves.
  joue(b, "e2e4");
  ASSERT_EQ(b.Load(nom.c_str()), 0);
  meme_partie(a, b);
  ASSERT_NE(b.fen_depart, nullptr);
  EXPECT_STREQ(a.fen_depart, b.fen_depart);
  cherchable(b);
}

// A text to load and what Load returns: 0 when the file is read through, -1 when a move is
// refused, or the result of the move that ended the game, such as 2 for the mate by d8h4.
struct CasLoad {
  const char* texte;
  int code;
  const char* coups;  // the game the board holds afterwards
};

TEST(Load, ReadsMoveLinesAndPassesOverTheRest) {
  // A word that is neither move nor number ends the reading of its line: after the lone dot or
  // "Nf3", b8c6 is dropped, and the next line goes on with the side to move. A refused move such
  // as e1e3 stops the load but keeps the moves before it. After a mate nothing more is played, so
  // b1c3 is left out.
  const CasLoad cas[] = {
      {"e2e4 e7e5\n", 0, "e2e4 e7e5"},
      {"e2e4 e7e5", 0, "e2e4 e7e5"},  // no newline at the end
      {"\t  1. e2e4\te7e5\r\n 2. g1f3\r\n", 0, "e2e4 e7e5 g1f3"},
      {"1. e2e4 e7e5 2. g1f3 . b8c6\n", 0, "e2e4 e7e5 g1f3"},
      {"1. e2e4 e7e5 Nf3 b8c6\n2. g1f3\n", 0, "e2e4 e7e5 g1f3"},
      {"[Event \"x\"]\n; remark\n1. e2e4\n", 0, "e2e4"},
      {"1. E2E4 E7E5 2. G1F3 B8C6 3. F1C4 G8F6 4. O-O\n", 0,
       "e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1"},
      // Castling with zeros is a move wherever it stands, not a number.
      {"1. e2e4 e7e5 2. g1f3 b8c6 3. f1c4 g8f6 4. 0-0 f8c5 5. d2d3 0-0 0-1\n", 0,
       "e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1 f8c5 d2d3 e8g8"},
      {"1. d2d4 d7d5 2. b1c3 b8c6 3. c1f4 c8f5 4. d1d2 d8d7 5. 0-0-0 0-0-0\n", 0,
       "d2d4 d7d5 b1c3 b8c6 c1f4 c8f5 d1d2 d8d7 e1c1 e8c8"},
      {" 1. e2e4 e7e5\n 2. e1e3 g8f6\n", -1, "e2e4 e7e5"},
      {"f2f3 e7e5 g2g4 d8h4 b1c3\n", 2, "f2f3 e7e5 g2g4 d8h4"},
      {"", 0, ""},
  };
  const TempDir d;
  for (const auto& c : cas) {
    const std::string nom = ecrit(d / "g.tvx", c.texte);
    CEchiquier e;
    e.Coup1();
    // The move played first must be gone after each load. Even the empty file returns 0 and leaves
    // a game without moves.
    joue(e, "d2d4");
    EXPECT_EQ(e.Load(nom.c_str()), c.code) << c.texte;
    CEchiquier attendu;
    attendu.Coup1();
    joue(attendu, c.coups);
    meme_partie(attendu, e);
    cherchable(e);
  }
}

// A long line is read whole: no move past its 255th character is lost, and
// the next line goes on with the right side.
TEST(Load, LongLinesAreReadWhole) {
  const TempDir d;
  const auto coups = partie_deterministe(60);
  ASSERT_EQ(coups.size(), 60u);
  std::string une_ligne, tout;
  for (std::size_t i = 0; i < coups.size(); ++i) {
    // Even indices are White's moves and carry the number: index 0 gives "1." and index 2 gives
    // "2.".
    if (i % 2 == 0) une_ligne += " " + std::to_string(i / 2 + 1) + ".";
    une_ligne += " " + coups[i];
    tout += coups[i] + " ";
  }
  ASSERT_GT(une_ligne.size(), 255u);
  // In the second text 251 blanks and e2e4 fill exactly 255 characters. A reader cutting there
  // would lose e7e5 and then try g1f3 for Black.
  const std::string textes[] = {
      une_ligne + " *\n",
      std::string(251, ' ') + "e2e4 e7e5\ng1f3\n",
  };
  const std::string attendus[] = {tout, "e2e4 e7e5 g1f3"};
  for (int i = 0; i < 2; ++i) {
    CEchiquier e;
    e.Coup1();
    EXPECT_EQ(e.Load(ecrit(d / "g.tvx", textes[i]).c_str()), 0) << i;
    CEchiquier attendu;
    attendu.Coup1();
    joue(attendu, attendus[i]);
    meme_partie(attendu, e);
  }
}

TEST(Load, RefusedFenLineLeavesThePreviousGame) {
  // A single bad FEN line refuses the whole file, even behind moves and a FEN line that would be
  // accepted alone.
  const char* const refus[] = {
      "[FEN 8/8/8/8/8/8/8/8 w - -]\n",                                // no kings
      "[FEN rnbqkbnr/pppp\n",                                         // cut short
      "[FEN]\n",                                                      // nothing at all
      "[FEN: 4k3/4R3/8/8/8/8/8/4K3 w - -]\n",                         // the side not to move in check
      "1. e2e4 e7e5\n[FEN 4k3/8/8/8/8/8/8/4K3 w - -]\n[FEN 8/8 w]\n",  // after other lines
      "[FEN KKKKKKKK/8/8/8/8/8/8/8 w - -]\n",
      "[FEN 4k3/8/8/8/8/8/8/4K2P w - -]\n",  // pawn on the first rank
  };
  const TempDir d;
  CEchiquier e;
  ASSERT_GE(e.AlloueHashTable(13), 0);
  e.Coup1();
  // The knights go out and back twice: each position of the round has stood
  // twice, and the refused loads must not forget it.
  joue(e, "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8");
  const Releve avant = releve(e);
  // The repetition table is not a member of the board, so it is copied here and compared byte for
  // byte after each refusal.
  const std::vector<S_ENTREE_REPET> repet(repetitions_partie, repetitions_partie + TAILLE_REPETITIONS);
  for (const char* texte : refus) {
    EXPECT_EQ(e.Load(ecrit(d / "g.tvx", texte).c_str()), -10) << texte;
    rien_change(avant, e);
    EXPECT_EQ(0, std::memcmp(repet.data(), repetitions_partie, repet.size() * sizeof(S_ENTREE_REPET)))
        << texte;
  }
  cherchable(e);
  // The position with the knight on f3 stood after the first and the fifth half-move. This is its
  // third time only if the counts survived all the refused loads.
  EXPECT_EQ(joue(e, "g1f3"), 4);  // third time: a draw
}

TEST(Load, FilesThatCannotBeReadChangeNothing) {
  const TempDir d;
  CEchiquier e;
  e.Coup1();
  joue(e, "e2e4 c7c5");
  const Releve avant = releve(e);
  EXPECT_EQ(e.Load((d / "missing.tvx").string().c_str()), -10);
  rien_change(avant, e);
  // On Linux a folder can be opened for reading and fails only at the first read, so checking the
  // open alone would not catch it.
  EXPECT_EQ(e.Load(d.path().c_str()), -10);  // a folder
  rien_change(avant, e);
  EXPECT_EQ(e.Load(nullptr), -10);
  rien_change(avant, e);
}

TEST(Load, JunkGivesACodeAndASearchablePosition) {
  const TempDir d;
  std::string binaire;
  // The bytes come from a formula, 7 for i = 0 and 138 for i = 1, so each run loads the same junk
  // and a failure can be repeated.
  for (int i = 0; i < 4096; ++i) binaire.push_back(char((i * 131 + 7) ^ (i >> 3)));
  // The fourth text gives its length explicitly to carry the string past the NUL in its middle;
  // otherwise it would end after "1. e2e4".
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
    // Which code comes back is left open. What counts is that it is one of the known results and
    // that the board can still be searched.
    EXPECT_TRUE(r == 0 || r == -1 || r == -10 || (r >= 1 && r <= 4)) << r;
    cherchable(e);
  }
}

TEST(PartieCommand, FileNameKeepsItsCase) {
  const TempDir d;
  const std::string nom = ecrit(d / "MixedCase.Tvx", " 1. e2e4 e7e5\n");
  CEchiquier e;
  e.Coup1();
  // The command drops the carriage return at the end of the name. LitIndex counts from 0, so two
  // moves loaded give 1.
  EXPECT_EQ(commande_partie(e, (nom + "\r").c_str()), 0);
  EXPECT_EQ(e.partie_jouee.LitIndex(), 1);
  std::string majuscule = nom;
  for (char& c : majuscule)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  // The whole path is now in capitals. It names the same file where the system ignores case, and a
  // missing one elsewhere. The index is 1 either way: the game is loaded again or the old one is
  // kept.
  EXPECT_EQ(commande_partie(e, majuscule.c_str()), NOMS_SANS_CASSE ? 0 : -10);
  EXPECT_EQ(e.partie_jouee.LitIndex(), 1);
}

}  // namespace
