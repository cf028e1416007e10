// Edit mode (mode_edition, vide_case).
#include "frontend/xboard/edit_mode.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/files_test_support.h"

using namespace fichiers_test;

namespace {

// Edit lines from a list; false once the list is used up.
SourceLignes lignes(std::vector<std::string> v) {
  auto reste = std::make_shared<std::vector<std::string>>(std::move(v));
  auto i = std::make_shared<std::size_t>(0);
  return [reste, i](std::string& ligne) {
    if (*i >= reste->size()) return false;
    ligne = (*reste)[(*i)++];
    return true;
  };
}

int edite(CEchiquier& e, std::vector<std::string> v) { return mode_edition(e, e.trait, lignes(std::move(v))); }

TEST(ModeEdition, SetsUpAPositionFromAnEmptyBoard) {
  CEchiquier e;
  e.Coup1();
  joue(e, "e2e4");  // Black to move: it stays so
  EXPECT_EQ(edite(e, {"#", "Ke1", "Ra1", "c", "Ke8", "."}), 0);
  EXPECT_EQ(e.trait, NOIR);
  EXPECT_EQ(e.case_piece[0], 4);
  EXPECT_EQ(e.case_piece[2], 0);
  EXPECT_EQ(e.case_piece[16], 60);
  for (int s = 0; s < 32; ++s) {
    if (s != 0 && s != 2 && s != 16) {
      EXPECT_EQ(e.case_piece[s], HORS_JEU) << s;
    }
  }
  EXPECT_EQ(e.grand_roque_blanc, 0);
  EXPECT_EQ(e.petit_roque_blanc, -1);
  EXPECT_EQ(e.petit_roque_noir, 1);  // king on the e-file without rights
  EXPECT_EQ(e.grand_roque_noir, -1);
  EXPECT_EQ(e.indice_courant, -1);
  EXPECT_EQ(e.depart_standard, 0);
  cherchable(e);
}

TEST(ModeEdition, AddsToTheCurrentPositionAndSwitchesColours) {
  CEchiquier e;
  e.Coup1();
  // One pawn of each side is gone: its slot can take a new pawn.
  joue(e, "e2e4 d7d5 e4d5 d8d5");
  EXPECT_EQ(edite(e, {"C", "Pe5", "C", "C", "nf5", "C", "Pd4", "Pc3", "."}), 0);
  EXPECT_EQ(e.type_piece[e.plateau[36]], PION_NOIR);
  EXPECT_GE(e.plateau[36], 16);
  EXPECT_EQ(e.plateau[37], VIDE);  // no knight slot free for Black's third knight
  EXPECT_EQ(e.type_piece[e.plateau[27]], PION_BLANC);
  EXPECT_EQ(e.plateau[18], VIDE);  // no ninth White pawn
  EXPECT_EQ(e.case_piece[16], 60);
  EXPECT_EQ(e.trait, BLANC);
  cherchable(e);
}

TEST(ModeEdition, PlacementOnAnOccupiedSquareReplacesWhatStoodThere) {
  CEchiquier e;
  e.Coup1();
  // A second White queen on e2: the pawn there leaves, its slot takes the queen.
  EXPECT_EQ(edite(e, {"Qe2", "."}), 0);
  EXPECT_EQ(e.plateau[12], 12);
  EXPECT_EQ(e.type_piece[12], DAME);
  EXPECT_EQ(e.case_piece[1], 3);
  cherchable(e);
  // A Black knight on d1 finds no free knight slot: the White queen stays.
  EXPECT_EQ(edite(e, {"C", "Nd1", "."}), 0);
  EXPECT_EQ(e.plateau[3], 1);
  EXPECT_EQ(e.case_piece[1], 3);
  cherchable(e);
  // A Black bishop on a White rook's square takes it once a bishop slot is free.
  EXPECT_EQ(edite(e, {"Xc8", "C", "Ba1", "."}), 0);
  EXPECT_EQ(e.type_piece[e.plateau[0]], FOU);
  EXPECT_GE(e.plateau[0], 16);
  EXPECT_EQ(e.case_piece[2], HORS_JEU);
  cherchable(e);
}

TEST(ModeEdition, LinesThatDoNothing) {
  CEchiquier e;
  e.Coup1();
  joue(e, "e2e4 e7e5");
  const auto avant = partie(e);
  EXPECT_EQ(edite(e, {"Z9", "QUIT", "Pi4", "Ke", "P", "", "Pe8", "Pa1", "Xz1", "K 1", "xyz", "."}),
            0);
  // Nothing placed or removed; the game record restarts from this position.
  EXPECT_EQ(e.plateau[28], 12);
  EXPECT_EQ(e.plateau[36], 28);
  EXPECT_EQ(e.plateau[32], VIDE);  // "Pi4" is no a5
  int sur_le_plateau = 0;
  for (int s = 0; s < 32; ++s) sur_le_plateau += e.case_piece[s] != HORS_JEU;
  EXPECT_EQ(sur_le_plateau, 32);
  EXPECT_EQ(e.indice_courant, -1);
  (void)avant;
  cherchable(e);
}

TEST(ModeEdition, XEmptiesASquareEvenUnderAKing) {
  CEchiquier e;
  e.Coup1();
  EXPECT_EQ(edite(e, {"Xe1", "Xd1", "Kd1", "."}), 0);
  EXPECT_EQ(e.case_piece[0], 3);
  EXPECT_EQ(e.case_piece[1], HORS_JEU);
  EXPECT_EQ(e.petit_roque_blanc, -1);
  EXPECT_EQ(e.grand_roque_blanc, 1);  // the king stands on the queen side
  cherchable(e);

  vide_case(e, -1);  // off the board: nothing
  vide_case(e, 64);
  cherchable(e);
}

TEST(ModeEdition, WithoutBothKingsThePreviousPositionStays) {
  const std::vector<std::vector<std::string>> cas = {
      {"#", "Ke1", "."},
      {"#", "."},
      {"Xe8", "."},
      {"Xe1", "Xe8"},  // the input ends
  };
  CEchiquier e;
  e.Coup1();
  joue(e, "e2e4 c7c5");
  const Releve avant = releve(e);
  for (const auto& c : cas) {
    EXPECT_EQ(edite(e, c), -2);
    rien_change(avant, e);
  }
  cherchable(e);
  EXPECT_EQ(e.Joue(fait_coup(6, 21)), 0);
}

TEST(ModeEdition, EndOfInputEndsEditModeAsADotDoes) {
  CEchiquier e;
  e.Coup1();
  EXPECT_EQ(edite(e, {"#", "Ke1", "C", "Ke8", "Pd5"}), 0);
  EXPECT_EQ(e.type_piece[e.plateau[35]], PION_NOIR);
  cherchable(e);
}

// No game goes on from a position whose side not to move is in check: it is
// refused as a position without kings is, and the game at entry is kept.
TEST(ModeEdition, IllegalPositionIsRefusedAndTheGameKept) {
  CEchiquier e;
  e.Coup1();
  joue(e, "e2e4 e7e5");
  const Releve avant = releve(e);
  // White to move while the Black king stands in check.
  EXPECT_EQ(edite(e, {"#", "Ke1", "Qe7", "C", "Ke8", "."}), 0x8000);
  rien_change(avant, e);
  EXPECT_EQ(joue(e, "g1f3"), 0);
}

TEST(ModeEdition, ReadsAFileWithLongLinesAndCarriageReturns) {
  const TempDir d;
  // A line longer than 63 characters does nothing, whatever it starts with;
  // at 63 only its first characters count.
  const std::string texte = "c\r\n" + std::string(63, 'z') + "Pe5\nPe6\r\n" + "Xb7" + std::string(1, '\0') +
                            std::string(60, ' ') + "\nXe7" + std::string(60, 'x') + "\r\n.\r\nKd4\n";
  std::FILE* f = std::fopen(ecrit(d / "edit.txt", texte).c_str(), "r");
  ASSERT_NE(f, nullptr);
  CEchiquier e;
  e.Coup1();
  joue(e, "e2e4 d7d5 e4d5");
  EXPECT_EQ(mode_edition(e, e.trait, f), 0);
  EXPECT_EQ(e.plateau[36], VIDE);
  EXPECT_EQ(e.type_piece[e.plateau[44]], PION_NOIR);
  EXPECT_NE(e.plateau[49], VIDE);  // b7: its line had 64 characters, a NUL among them
  EXPECT_EQ(e.plateau[52], VIDE);  // e7: its line had 63
  // The lines after "." are left for the command loop.
  char ligne[16];
  ASSERT_EQ(std::fgets(ligne, sizeof ligne, f), ligne);
  EXPECT_STREQ(ligne, "Kd4\n");
  std::fclose(f);
  cherchable(e);
}

}  // namespace
