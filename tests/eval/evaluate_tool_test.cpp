// The evaluation tool: the terms it prints and its answer to a bad FEN.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "eval_support.h"
#include "support/process.h"

namespace {

// Runs the evaluate tool as a separate process and checks its printed terms, its last line and its
// exit code. The score test also evaluates the same FEN inside the runner and requires the tool's
// last line to agree with it. A run yields one output stream, chosen by the caller, together with
// the exit code.
struct Sortie {
  std::string texte;
  int code;
};

// Runs the tool; stdout only, stderr with `erreurs`.
Sortie lance(const std::vector<std::string>& arguments, bool erreurs = false) {
  const Execution e = execute_outil("evaluate", arguments);
  return {erreurs ? e.erreurs : e.sortie, e.code};
}

// Keeps the final newline, so expected texts must end with one. For "a\nb\n" the search starts at
// index 2, before the closing newline, finds index 1 and returns "b\n". A text of one line comes
// back whole, and an empty one stays empty.
std::string derniere_ligne(const std::string& t) {
  const std::size_t fin = t.empty() ? 0 : t.size() - 1;
  const std::size_t debut = t.rfind('\n', fin == 0 ? 0 : fin - 1);
  return t.substr(debut == std::string::npos ? 0 : debut + 1);
}

TEST(EvaluateTool, PrintsTheTermsAndEndsWithTheScore) {
  const Sortie s = lance({"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"});
  ASSERT_EQ(s.code, 0) << s.texte;
  for (const char* ligne : {"phase: 0\n", "U (material): 0\n", "V (piece-square sum): 0\n",
                            "W (pattern terms): 0\n", "A (pawns): 0\n", "M (mobility): 0\n"})
    EXPECT_NE(s.texte.find(ligne), std::string::npos) << ligne << s.texte;
  EXPECT_NE(s.texte.find("king shelter"), std::string::npos) << s.texte;
  EXPECT_EQ(derniere_ligne(s.texte), "score: 0 (+0.00)\n") << s.texte;
}

TEST(EvaluateTool, ScoreIsTheEvaluationForTheSideToMove) {
  // Puts the shared root side and draw score back at the end, since record_racine and the next
  // line change them for the whole runner.
  test_eval::GardeNulle garde;
  test_eval::racine().score_nulle = 0;
  struct Cas {
    const char* fen;
    const char* derniere;
    const char* ligne;  // one of the terms
  } cas[] = {
      // King and rook: 2198 before rounding, seen from Black.
      {"k7/8/K7/8/8/8/8/7R b - - 0 1", "score: -2196 (-5.49)\n",
       "U (pawnless ending, replaces material 2200): 2198\n"},
      // The pawn runs home: 2000 + 266 x 4, then A + A / 5 in phase 4.
      {"8/8/8/4P3/8/4k3/8/4K3 w - - 0 1", nullptr, "A (pawns): 3676\n"},
      {"r1bq1rk1/pppp1ppp/2n2n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 b - - 0 7", nullptr, "phase: 1\n"},
  };
  for (const Cas& c : cas) {
    const Sortie s = lance({c.fen});
    ASSERT_EQ(s.code, 0) << c.fen;
    EXPECT_NE(s.texte.find(c.ligne), std::string::npos) << c.ligne << s.texte;
    int side = 0;
    EMPILAGE e = test_eval::record_racine(c.fen, &side);
    // Empties the pawn cache shared by the runner, so that entries from earlier positions play no
    // part.
    efface_cache_pions();
    const int v = evalue_position(test_eval::etat(), side, &e);
    char attendu[64];
    // The bracketed figure is the score over 400: 2198 rounds toward zero to a multiple of 3,
    // 2196, and -2196 / 400 gives -5.49.
    std::snprintf(attendu, sizeof attendu, "score: %d (%+.2f)\n", v, v / 400.0);
    EXPECT_EQ(derniere_ligne(s.texte), attendu) << c.fen;
    // Null where the in-process comparison is the sole check on the last line.
    if (c.derniere) {
      EXPECT_EQ(derniere_ligne(s.texte), c.derniere) << c.fen;
    }
  }
}

TEST(EvaluateTool, RefusesABadFenWithExitCodeTwo) {
  // The second FEN has the kings side by side on d1 and e1; the third has no kings.
  for (const char* fen : {"not a position", "8/8/8/8/8/8/3p4/r2Kk3 b", "8/8/8/8/8/8/8/8 w"}) {
    const Sortie out = lance({fen});
    EXPECT_EQ(out.code, 2) << fen;
    EXPECT_EQ(out.texte, "") << fen;
    // A second run is needed because lance returns one stream at a time.
    const Sortie err = lance({fen}, true);
    EXPECT_NE(err.texte.find("evaluate: "), std::string::npos) << fen << err.texte;
  }
  EXPECT_EQ(lance({}).code, 2);
}

}  // namespace
