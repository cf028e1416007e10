// The book in UCI mode: a book move is the answer at once, without a search
// and without the xboard loop's pause; OwnBook false, an infinite search or
// a restricted one search instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/uci_session.h"

namespace {

class UciLivre : public TestSessionUci {
 protected:
  void prepare() override {
    dir.write("lignes.txt", "1: 1. e4{50%}\n2: 1. d4{50%}\n");
    ASSERT_EQ(fait_livre(dir.path(), "lignes.txt"), 0);
  }
  static bool cherche(const std::vector<std::string>& lignes) {
    for (const std::string& l : lignes)
      if (l.rfind("info depth", 0) == 0) return true;
    return false;
  }
};

}  // namespace

TEST_F(UciLivre, BookMoveAtOnceUnlessTheBookIsOff) {
  s.envoie("position startpos");
  const auto debut = Moteur::Horloge::now();
  s.envoie("go wtime 600000 btime 600000");
  std::string coup;
  std::vector<std::string> lignes;
  ASSERT_TRUE(s.meilleur(&coup, &lignes));
  EXPECT_TRUE(coup == "e2e4" || coup == "d2d4") << coup;
  EXPECT_FALSE(cherche(lignes));
  // A 600-second clock gives its move 15 seconds; the book takes none of them.
  EXPECT_LT(Moteur::Horloge::now() - debut, std::chrono::seconds(10));

  // Analysis and a search of chosen moves are searches, book or not.
  s.envoie("go depth 3 searchmoves g1f3 b1c3");
  lignes.clear();
  ASSERT_TRUE(s.meilleur(&coup, &lignes));
  EXPECT_TRUE(coup == "g1f3" || coup == "b1c3") << coup;
  EXPECT_TRUE(cherche(lignes));
  s.envoie("go infinite");
  ASSERT_TRUE(s.jusqua("info depth 2"));
  s.envoie("stop");
  ASSERT_TRUE(s.meilleur(&coup));

  s.envoie("setoption name OwnBook value false");
  s.envoie("go depth 3");
  lignes.clear();
  ASSERT_TRUE(s.meilleur(&coup, &lignes));
  EXPECT_TRUE(cherche(lignes));
  s.envoie("setoption name OwnBook value true");
  s.envoie("go depth 3");
  lignes.clear();
  ASSERT_TRUE(s.meilleur(&coup, &lignes));
  EXPECT_TRUE(coup == "e2e4" || coup == "d2d4") << coup;
  EXPECT_FALSE(cherche(lignes));
}
