// The analyse and bench tools run as programs: their last lines, exit codes,
// and the bench signature.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Sortie {
  std::string texte;
  int code = -1;
};

Sortie lance(const std::string& commande) {
  Sortie s;
  std::FILE* f = popen((commande + " 2>/dev/null").c_str(), "r");
  if (f == nullptr) return s;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.texte.append(buf, n);
  const int status = pclose(f);
  s.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return s;
}

std::string derniere_ligne(const std::string& t) {
  std::string s = t;
  while (!s.empty() && s.back() == '\n') s.pop_back();
  const auto nl = s.rfind('\n');
  return nl == std::string::npos ? s : s.substr(nl + 1);
}

const std::string outil = TAVORIX_BINARY_DIR "/";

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
    const Sortie s = lance(outil + "analyse '" + c.fen + "' " + c.profondeur);
    EXPECT_EQ(s.code, 0) << c.fen;
    EXPECT_EQ(derniere_ligne(s.texte), c.attendu) << c.fen;
  }
  // Castling as the king's move, with thinking lines before the last line.
  const Sortie roque = lance(outil + "analyse 'r3k3/8/8/8/8/8/8/4K2R w K - 0 1' 5 30");
  EXPECT_EQ(roque.code, 0);
  EXPECT_NE(roque.texte.find("\n5 "), std::string::npos) << roque.texte;
  EXPECT_EQ(derniere_ligne(roque.texte).rfind("bestmove ", 0), 0u);
}

TEST(AnalyseTool, RefusedFenExitsWithTwo) {
  EXPECT_EQ(lance(outil + "analyse 'not a fen' 4").code, 2);
  EXPECT_EQ(lance(outil + "analyse 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1'").code, 2);
}

// The node count of the fixed set at the default depth: the search's
// signature, stated in the README. A deliberate change to the search changes
// both.
TEST(BenchTool, SignatureAtTheDefaultDepth) {
  const Sortie s = lance(outil + "bench");
  ASSERT_EQ(s.code, 0);
  EXPECT_NE(s.texte.find("\nNodes searched: 19445575\n"), std::string::npos) << s.texte;
  EXPECT_NE(s.texte.find("\nNodes/second: "), std::string::npos);
  EXPECT_NE(s.texte.find("Position 40:"), std::string::npos);
}

// The strong profile's signature at its default depth (10).
TEST(BenchTool, StrongSignatureAtItsDefaultDepth) {
  const Sortie s = lance(outil + "bench strong");
  ASSERT_EQ(s.code, 0);
  EXPECT_NE(s.texte.find("\nNodes searched: 1469770\n"), std::string::npos) << s.texte;
  EXPECT_EQ(lance(outil + "bench strong fast").code, 2);
}
