// Position files (ChargePosition) and the board print (AfficheEchiquier).
#include "notation/position_file.h"

#include <string>

#include "support/files_test_support.h"
#include "support/platform.h"

using namespace fichiers_test;

namespace {

TEST(ChargePosition, ReadsPiecesColoursAndTheSideToMove) {
  const TempDir d;
  CEchiquier e;
  e.Coup1();
  ASSERT_EQ(e.ChargePosition(ecrit(d / "p.txt", "blancs\nre1\ntH1\npe2\nnoirs\nre8\n").c_str()), 0);
  EXPECT_EQ(e.trait, BLANC);
  EXPECT_EQ(e.case_piece[0], 4);
  EXPECT_EQ(e.case_piece[3], 7);
  EXPECT_EQ(e.case_piece[12], 12);
  EXPECT_EQ(e.case_piece[16], 60);
  EXPECT_EQ(e.petit_roque_blanc, 0);  // king and king-side rook at home
  EXPECT_EQ(e.depart_standard, 0);
  EXPECT_EQ(e.indice_courant, -1);
  cherchable(e);

  // Black listed first, White last: Black to move. Lines are lower-cased.
  ASSERT_EQ(e.ChargePosition(ecrit(d / "p.txt", "NOIRS\nRE8\nBLANCS\nRE1\nDD1\n").c_str()), 0);
  EXPECT_EQ(e.trait, NOIR);
  EXPECT_EQ(e.plateau[3], 1);  // the White queen on d1
  EXPECT_EQ(e.type_piece[1], DAME);
  cherchable(e);

  // Only the first three characters count; other lines are passed over.
  ASSERT_EQ(e.ChargePosition(
                ecrit(d / "p.txt", "; comment\nre1 the king\n\nnoir\nre8\ncb8 knight\n").c_str()),
            0);
  EXPECT_EQ(e.case_piece[0], 4);
  EXPECT_EQ(e.type_piece[e.plateau[57]], CAVALIER);
  EXPECT_GE(e.plateau[57], 16);
  cherchable(e);

  // No newline after the last line.
  ASSERT_EQ(e.ChargePosition(ecrit(d / "p.txt", "re1\nnoirs\nre8").c_str()), 0);
  EXPECT_EQ(e.case_piece[16], 60);
}

TEST(ChargePosition, RefusedFilesLeaveThePreviousPosition) {
  const std::string refus[] = {
      "blancs\nre1\n",                                         // no Black king
      "re1\npa2\npb2\npc2\npd2\npe2\npf2\npg2\nph2\npa3\nnoirs\nre8\n",  // ninth pawn
      "re1\ndd1\ntd1\nnoirs\nre8\n",                           // two pieces on d1
      "re1\npa8\nnoirs\nre8\n",                                // pawn on the last rank
      "re1\npi1\nnoirs\nre8\n",                                // no file i
      "re1\nr\nnoirs\nre8\n",                                  // no square
      "re1\nre2\nnoirs\nre8\n",                                // second king
      "blancs\nre1\nnoirs\n" + std::string(63, 'z') + "re8\n",  // "re8" ends a line of z
      "re1\ndd7\nnoirs\nre8\n",                               // White to move, Black in check
      "",
  };
  const TempDir d;
  CEchiquier e;
  e.Coup1();
  joue(e, "e2e4 e7e5 g1f3");
  const Releve avant = releve(e);
  for (const auto& texte : refus) {
    EXPECT_EQ(e.ChargePosition(ecrit(d / "p.txt", texte).c_str()), -2) << texte;
    rien_change(avant, e);
  }
  cherchable(e);
  EXPECT_EQ(e.Joue(fait_coup(57, 42)), 0);  // the game goes on: Nb8-c6
}

TEST(ChargePosition, FilesThatCannotBeOpened) {
  const TempDir d;
  CEchiquier e;
  e.Coup1();
  const Releve avant = releve(e);
  EXPECT_EQ(e.ChargePosition((d / "missing").string().c_str()), -1);
  rien_change(avant, e);
  EXPECT_EQ(e.ChargePosition(d.path().c_str()), -1);  // a folder
  rien_change(avant, e);
}

TEST(ChargePosition, BinaryFileGivesACodeAndASearchablePosition) {
  const TempDir d;
  std::string binaire = "re1\nnoirs\nre8\n";
  for (int i = 0; i < 2048; ++i) binaire.push_back(char((i * 29 + 3) ^ (i >> 4)));
  CEchiquier e;
  e.Coup1();
  const int r = e.ChargePosition(ecrit(d / "p.bin", binaire).c_str());
  EXPECT_TRUE(r == 0 || r == -2) << r;
  cherchable(e);
}

TEST(PositionCommand, RepliesAndFileNameCase) {
  const TempDir d;
  const std::string nom = ecrit(d / "KingsOnly.Pos", "re1\nnoirs\nre8\n");
  ecrit(d / "Bad.Pos", "re1\n");
  CEchiquier e;
  e.Coup1();
  EXPECT_STREQ(commande_position(e, nom.c_str()), "");
  EXPECT_EQ(e.case_piece[1], HORS_JEU);
  EXPECT_STREQ(commande_position(e, (nom + "\r").c_str()), "");
  std::string majuscule = nom;
  for (char& c : majuscule)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  EXPECT_STREQ(commande_position(e, majuscule.c_str()), NOMS_SANS_CASSE ? "" : "Quel Fichier?!\n");
  EXPECT_STREQ(commande_position(e, (d / "Bad.Pos").string().c_str()), "Erreur\n");
}

TEST(AfficheEchiquier, PrintsRankEightFirstWithFrenchLetters) {
  CEchiquier e;
  e.Coup1();
  char texte[TAILLE_IMPRESSION];
  texte_echiquier(e, texte);
  const char* const initial =
      "TCFDRFCT\nPPPPPPPP\n........\n........\n........\n........\npppppppp\ntcfdrfct\n";
  EXPECT_STREQ(texte, initial);

  testing::internal::CaptureStdout();
  e.AfficheEchiquier();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), initial);

  // A promoted pawn prints as its new piece; a capture leaves a dot.
  joue(e, "h2h4 g7g5 h4g5 h7h6 g5h6 f8g7 h6g7 g8f6 g7h8n");
  texte_echiquier(e, texte);
  EXPECT_STREQ(texte,
               "TCFDR..c\nPPPPPP..\n.....C..\n........\n........\n........\nppppppp.\ntcfdrfct\n");
}

}  // namespace
