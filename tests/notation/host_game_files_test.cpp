// Game files through the public header alone, as a host program uses them.
#include "board/echiquier.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace {

// Binary mode keeps the bytes as written, so a changed line ending shows up in the comparison. A
// file that cannot be opened reads as an empty string.
std::string lit(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(HostProgram, LoadsAPgnGameAndSavesItInTheEngineForm) {
  const TempDir d;
  const std::string pgn = std::string(TAVORIX_SOURCE_DIR) + "/tests/data/three_games.pgn";
  const std::string nom = (d / "game2.tvx").string();

  CEchiquier a;
  a.Coup1();
  ASSERT_EQ(a.LoadPgn(pgn.c_str(), 2), 0);
  // LitIndex is the index of the last move, not a count: eleven full moves and White's twelfth
  // make 23 half-moves, numbered 0 to 22.
  ASSERT_EQ(a.partie_jouee.LitIndex(), 22);
  ASSERT_EQ(a.Save(nom.c_str()), 0);
  EXPECT_EQ(lit(nom),
            " 1. e2e4 d7d5\n 2. e4e5 f7f5\n 3. e5f6 g8f6\n 4. d2d4 b8c6\n 5. g1f3 c8f5\n"
            " 6. b1d2 d8d7\n 7. f1e2 O-O-O\n 8. O-O e7e6\n 9. c2c3 f8d6\n 10. f1e1 d6h2\n"
            " 11. g1h2 f6g4\n 12. h2g1 \n");

  CEchiquier b;
  b.Coup1();
  ASSERT_EQ(b.Load(nom.c_str()), 0);
  ASSERT_EQ(b.partie_jouee.LitIndex(), a.partie_jouee.LitIndex());
  // The bound is inclusive because LitIndex names the last move played; with < the final h2g1
  // would go unchecked.
  for (int i = 0; i <= a.partie_jouee.LitIndex(); ++i) EXPECT_EQ(b.LitCoupA(i), a.LitCoupA(i)) << i;
  EXPECT_EQ(b.trait, a.trait);
  for (int sq = 0; sq < 64; ++sq) EXPECT_EQ(b.plateau[sq], a.plateau[sq]) << sq;
  // The game goes on from the loaded position.
  EXPECT_EQ(b.Joue(fait_coup(55, 39)), 0);  // h7-h5
}

}  // namespace
