// The analyse and bench tools run as programs: their last lines, exit codes,
// and the bench signature.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/process.h"

namespace {

struct Sortie {
  std::string texte;
  int code = -1;
};

Sortie lance(const std::string& outil, const std::vector<std::string>& args = {}) {
  const Execution e = execute_outil(outil, args);
  return {e.sortie, e.code};
}

std::string derniere_ligne(const std::string& t) {
  std::string s = t;
  while (!s.empty() && s.back() == '\n') s.pop_back();
  const auto nl = s.rfind('\n');
  return nl == std::string::npos ? s : s.substr(nl + 1);
}

}  // namespace

TEST(AnalyseTool, LastLineGivesMoveAndScore) {
  const struct {
    const char* fen;
    const char* profondeur;
    const char* attendu;
  } cas[] = {
      {"r1b2k1r/ppp1bppp/8/1B1Q4/5q2/2P5/PPP2PPP/R3R1K1 w - - 1 1", "6", "bestmove d5d8 score MAT2"},
      {"7k/R7/6K1/8/8/8/8/8 b - - 0 1", "6", "bestmove h8g8 score -MAT1"},
      // Pure coordinates: the promotion in lower case.
      {"6bb/5Ppk/6pp/8/8/8/8/K7 w - - 0 1", "4", "bestmove f7f8n score MAT1"},
  };
  for (const auto& c : cas) {
    const Sortie s = lance("analyse", {c.fen, c.profondeur});
    EXPECT_EQ(s.code, 0) << c.fen;
    EXPECT_EQ(derniere_ligne(s.texte), c.attendu) << c.fen;
  }
  // Castling as the king's move, with thinking lines before the last line.
  const Sortie roque = lance("analyse", {"r3k3/8/8/8/8/8/8/4K2R w K - 0 1", "5", "30"});
  EXPECT_EQ(roque.code, 0);
  EXPECT_NE(roque.texte.find("\n5 "), std::string::npos) << roque.texte;
  EXPECT_EQ(derniere_ligne(roque.texte).rfind("bestmove ", 0), 0u);
}

TEST(AnalyseTool, RefusedFenExitsWithTwo) {
  EXPECT_EQ(lance("analyse", {"not a fen", "4"}).code, 2);
  EXPECT_EQ(lance("analyse", {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"}).code, 2);
}

// The node count of the fixed set at the default depth: the search's
// signature, stated in the README. A deliberate change to the search changes
// both.
TEST(BenchTool, SignatureAtTheDefaultDepth) {
  const Sortie s = lance("bench");
  ASSERT_EQ(s.code, 0);
  EXPECT_NE(s.texte.find("\nNodes searched: 19445575\n"), std::string::npos) << s.texte;
  EXPECT_NE(s.texte.find("\nNodes/second: "), std::string::npos);
  EXPECT_NE(s.texte.find("Position 40:"), std::string::npos);
}

// The strong profile's signature at its default depth (10).
TEST(BenchTool, StrongSignatureAtItsDefaultDepth) {
  const Sortie s = lance("bench", {"strong"});
  ASSERT_EQ(s.code, 0);
  EXPECT_NE(s.texte.find("\nNodes searched: 1822001\n"), std::string::npos) << s.texte;
  EXPECT_EQ(lance("bench", {"strong", "fast"}).code, 2);
}
