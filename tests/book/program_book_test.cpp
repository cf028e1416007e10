// The console program with a book in its working directory: a book move at
// once (after the pause), and no look-up once ten searches missed; a book in
// the user's configuration folder serves any working folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/engine_process.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

// Only the moves followed by a weight are stored: the initial position
// (1. e4, 1. d4) and the position before 12. Ra2, where White mates with
// Qxf7 and the book holds the quiet Ra2.
const char* const LIGNES =
    "1: 1. e4{50%}\n"
    "2: 1. d4{50%}\n"
    "3: 1. e4{50%} e5 2. Bc4{100%} a6 3. a3{100%} b6 4. b3{100%} c6 5. c3{100%} a5 6. h3{100%} h6 "
    "7. a4{100%} c5 8. d3{100%} d6 9. Nd2{100%} Nd7 10. g3{100%} Bb7 11. Qh5{100%} Ra7 12. Ra2{100%}\n";

// 21 half-moves: Black to move, out of the book (Black's moves carry no weight).
const char* const VERS_NOIR =
    "e2e4\ne7e5\nf1c4\na7a6\na2a3\nb7b6\nb2b3\nc7c6\nc2c3\na6a5\nh2h3\nh7h6\na3a4\nc6c5\nd2d3\nd7d6\n"
    "b1d2\nb8d7\ng2g3\nc8b7\nd1h5\n";

class ProgrammeLivre : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override {
    dir.write("lignes.txt", LIGNES);
    ASSERT_EQ(fait_livre(dir.path(), "lignes.txt"), 0);
  }
  std::string joue(const std::string& entree) {
    const Execution e = execute_outil("tavorix", {}, dir.path(), entree);
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.erreurs, "");
    return e.sortie;
  }
  static std::string dernier_coup(const std::string& sortie) {
    const std::size_t p = sortie.rfind("move ");
    return p == std::string::npos ? "" : sortie.substr(p, sortie.find('\n', p) - p);
  }
};

// The input stays open: its end would stop the pause.
TEST_F(ProgrammeLivre, NewThenGoAnswersABookMoveAfterThePause) {
  Moteur m(dir.path());
  ASSERT_TRUE(m.demarre());
  std::string l;
  ASSERT_TRUE(m.ligne(&l, std::chrono::seconds(60)));
  EXPECT_EQ(l, "Tavorix 0.1.0");
  m.envoie("new");
  const auto debut = Moteur::Horloge::now();
  m.envoie("go");
  ASSERT_TRUE(m.coup(&l, std::chrono::seconds(60)));
  EXPECT_TRUE(l == "e2e4" || l == "d2d4") << l;
  EXPECT_GE(Moteur::Horloge::now() - debut, std::chrono::milliseconds(300));
  m.envoie("quit");
}

TEST_F(ProgrammeLivre, AfterTenSearchesOutOfTheBookItIsNoLongerRead) {
  // Each "go" in the position out of the book spends a try; "undo" takes the
  // engine's move back without going back to an early position.
  for (int essais : {0, 9, 10}) {
    std::string entree = std::string("new\nforce\n") + VERS_NOIR;
    for (int i = 0; i < essais; ++i) entree += "go\nundo\n";
    entree += "force\na8a7\ngo\nquit\n";
    const std::string coup = dernier_coup(joue(entree));
    if (essais < 10)
      EXPECT_EQ(coup, "move a1a2") << essais;
    else
      EXPECT_NE(coup, "move a1a2");
  }
}

// Another working folder, the book in $XDG_CONFIG_HOME/tavorix: the program
// answers from it; a book in the working folder still comes first.
TEST(ProgrammeLivreUtilisateur, TheUsersBookServesAnyWorkingFolder) {
  TempDir dir;
  dir.write("lignes.txt", LIGNES);
  dir.write("autres.txt", "1: 1. c4{100%}\n");
  std::filesystem::create_directories(dir.file("config/tavorix"));
  std::filesystem::create_directories(dir.file("work"));
  ASSERT_EQ(fait_livre(dir.path(), "lignes.txt", dir.file("config/tavorix/Ombrel.bo1")), 0);
  const Environnement env{{VARIABLE_DOSSIER_UTILISATEUR, dir.file("config")}};
  Execution e = execute_outil("tavorix", {}, dir.file("work"), "new\ngo\nquit\n", env);
  ASSERT_EQ(e.code, 0);
  EXPECT_TRUE(e.sortie == "Tavorix 0.1.0\nmove e2e4\n" || e.sortie == "Tavorix 0.1.0\nmove d2d4\n") << e.sortie;

  ASSERT_EQ(fait_livre(dir.path(), "autres.txt", dir.file("work/Ombrel.bo1")), 0);
  e = execute_outil("tavorix", {}, dir.file("work"), "new\ngo\nquit\n", env);
  ASSERT_EQ(e.code, 0);
  EXPECT_EQ(e.sortie, "Tavorix 0.1.0\nmove c2c4\n");
  EXPECT_EQ(e.erreurs, "");
}

}  // namespace
