#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "board/perft.h"
#include "support/board_fixtures.h"
#include "support/process.h"

namespace {

struct Cas {
  const char* fen;
  std::vector<std::uint64_t> comptes;
};

// Published counts, to the depths that run in a few seconds.
const Cas publies[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {20, 400, 8902, 197281, 4865609}},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", {48, 2039, 97862, 4085603}},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", {14, 191, 2812, 43238, 674624}},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -", {6, 264, 9467, 422333}},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -", {44, 1486, 62379, 2103487}},
};

TEST(Perft, PublishedCounts) {
  for (const auto& c : publies) {
    CEchiquier b;
    ASSERT_EQ(b.LitForsythe(c.fen), 0) << c.fen;
    for (std::size_t d = 0; d < c.comptes.size(); ++d)
      EXPECT_EQ(perft(*b.empilage, b.liste_coups, b.trait, int(d) + 1), c.comptes[d]) << c.fen << " depth " << d + 1;
  }
}

// Divide counts from our generator, keyed by move text.
std::map<std::string, std::uint64_t> divise(const char* fen, int depth) {
  std::map<std::string, std::uint64_t> m;
  CEchiquier b;
  if (b.LitForsythe(fen) != 0) return m;
  Coup suite[TAILLE_LISTE_COUPS];
  for (const Coup* p = b.liste_coups; *p; ++p) {
    if (*p & COUP_ILLEGAL) continue;
    EMPILAGE e = *b.empilage;
    (b.trait == BLANC ? GenereNoirs : GenereBlancs)(suite, *p, &e);
    char t[6];
    texte_perft(*p, t);
    m[t] = depth == 1 ? 1 : perft(e, suite, b.trait ^ 1, depth - 1);
  }
  return m;
}

// Debian's stockfish is a Linux program: the Windows build goes without.
const char* stockfish() {
#ifdef _WIN32
  return nullptr;
#endif
  for (const char* p : {"/usr/games/stockfish", "/usr/bin/stockfish"})
    if (std::FILE* f = std::fopen(p, "r")) {
      std::fclose(f);
      return p;
    }
  return nullptr;
}

std::map<std::string, std::uint64_t> divise_oracle(const char* exe, const char* fen, int depth) {
  std::map<std::string, std::uint64_t> m;
  const Execution e =
      execute(exe, {}, ".", std::string("position fen ") + fen + "\ngo perft " + std::to_string(depth) + "\nquit\n");
  std::size_t debut = 0;
  for (std::size_t fin; (fin = e.sortie.find('\n', debut)) != std::string::npos; debut = fin + 1) {
    char coup[16];
    unsigned long long n;
    if (std::sscanf(e.sortie.substr(debut, fin - debut).c_str(), "%15[a-h1-8qrbn]: %llu", coup, &n) == 2) m[coup] = n;
  }
  return m;
}

// Positions without an en passant square (our records hold none), checked
// move by move against an independent engine.
TEST(Perft, DivideAgreesWithAnIndependentEngine) {
  const char* exe = stockfish();
  if (!exe) GTEST_SKIP() << "stockfish not installed";
  const struct {
    const char* fen;
    int depth;
  } cas[] = {
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3},
      {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3},
      {"n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", 4},
      {"8/p7/8/1P6/K1k3p1/6P1/7P/8 w - - 0 1", 5},
      {"r3k2r/8/8/8/3pPp2/8/8/R3K1RR b KQkq - 0 1", 3},
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", 4},
      {"r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1", 3},
      {"8/8/1k6/2b5/2pP4/8/5K2/8 b - - 0 1", 5},
      {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", 5},
      {"3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1", 5},
      {"8/8/4k3/8/2p5/8/B2P2K1/8 w - - 0 1", 5},
      {"K1k5/8/P7/8/8/8/8/8 w - - 0 1", 6},
      {"8/k1P5/8/1K6/8/8/8/8 w - - 0 1", 6},
      {"8/8/2k5/5q2/5n2/8/5K2/8 b - - 0 1", 4},
      // Promoted material, as games reach it: a third rook and a third
      // knight in pawn slots, the castling rook swapped to its corner; two
      // queens beside eight pawns, four of them on one file; three bishops
      // and three knights with a promotion to come.
      {"rn2k1nn/pppp1ppp/8/8/8/8/PPPP1PPP/R1R1K2R w KQq - 0 1", 4},
      {"4k3/p3pppp/p7/p7/p7/1Q6/1PPPPPPP/3QK3 w - - 0 1", 4},
      {"3k4/1P6/8/8/8/2bbb3/8/NN2K1N1 w - - 0 1", 4},
  };
  for (const auto& c : cas) {
    auto nous = divise(c.fen, c.depth);
    auto eux = divise_oracle(exe, c.fen, c.depth);
    ASSERT_FALSE(eux.empty()) << c.fen;
    EXPECT_EQ(nous, eux) << c.fen;
  }
}

TEST(Perft, ToolPrintsDivideAndTotal) {
  const std::string sortie = execute_outil("perft", {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", "2"}).sortie;
  EXPECT_NE(sortie.find("e2e4: "), std::string::npos) << sortie;
  EXPECT_NE(sortie.find("Nodes searched: 191\n"), std::string::npos) << sortie;
}

}  // namespace
