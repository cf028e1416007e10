// Both search profiles through the board's entries, one table of cases
// for each behaviour: mates with their exact scores, the tactical set, and
// the draws (fifty moves, repetition, stalemate) the search must see.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <tuple>

#include "book/opening_book.h"
#include "search/search_profile.h"
#include "search/strong_search.h"
#include "search/strong_table.h"
#include "search/strong_threads.h"
#include "search_support.h"

using namespace test_recherche;

namespace {

struct Profil {
  const char* nom;
  int profil;
  int profondeur_tactique;  // reported depth that solves the whole set
  int threads = 1;
};

class Profils : public ::testing::TestWithParam<Profil> {
 protected:
  void SetUp() override {
    profil_recherche.store(GetParam().profil);
    threads_forte.store(GetParam().threads);
  }
  void TearDown() override {
    profil_recherche.store(PROFIL_CLASSIQUE);
    threads_forte.store(1);
    score_nulle = nulle_avant_;
  }

  struct Resultat {
    std::string coup;
    int score;
  };
  // Analyse with a generous clock and a reported depth limit (999: none).
  static Resultat analyse(CEchiquier& b, int profondeur = 999, int secondes = 60) {
    essais_livre.store(0);  // positions to search, not book games
    b.SetTempsLimite(secondes, secondes);
    b.SetProfondeur(profondeur + 2);
    const unsigned long r = b.Analyse();
    return {coup_texte(Coup(r & 0xFFFF)), int(std::int16_t(r >> 16))};
  }
  static Resultat analyse(const char* fen, int profondeur = 999) { return analyse(position(fen), profondeur); }

  int nulle_avant_ = score_nulle;
};

}  // namespace

// A mate at ply n is worth 32700 - n at the root; being mated at ply 2 is
// worth 2 - 32700.
TEST_P(Profils, MatesWithExactScores) {
  for (const CasMat& c : CAS_MATS) {
    const Resultat r = analyse(c.fen);
    EXPECT_EQ(r.coup, c.coup) << GetParam().nom << " " << c.fen;
    EXPECT_EQ(r.score, c.score) << GetParam().nom << " " << c.fen;
  }
}

// Every position of tools/tactics.epd ("<FEN>; <move>") is solved at the
// profile's depth.
TEST_P(Profils, SolvesTheTacticalSet) {
  std::ifstream f(TAVORIX_SOURCE_DIR "/tools/tactics.epd");
  ASSERT_TRUE(f) << "tools/tactics.epd";
  std::string ligne;
  int total = 0;
  while (std::getline(f, ligne)) {
    const std::size_t sep = ligne.find(';');
    if (sep == std::string::npos) continue;
    const std::string fen = ligne.substr(0, sep);
    std::string attendu = ligne.substr(sep + 1);
    attendu.erase(0, attendu.find_first_not_of(' '));
    attendu.erase(attendu.find_last_not_of(" \r") + 1);
    ++total;
    EXPECT_EQ(analyse(fen.c_str(), GetParam().profondeur_tactique).coup, attendu) << GetParam().nom << " " << fen;
  }
  EXPECT_EQ(total, 23);
}

// The draws the search must see. A draw the engine likes (the draw score
// well above the position's worth) is taken; one it does not like is
// avoided; a stalemate is no win.
TEST_P(Profils, DrawsByFiftyMovesRepetitionAndStalemate) {
  // 99 half-moves behind: a quiet rook or king move draws at once; the
  // winning side resets the count (pawn move or castling).
  {
    const Resultat r = analyse("4k3/8/8/8/8/8/P7/R3K3 w - - 99 80", 8);
    EXPECT_TRUE(r.coup == "a2a3" || r.coup == "a2a4" || r.coup == "e1c1") << GetParam().nom << " " << r.coup;
    EXPECT_GT(r.score, 1000) << GetParam().nom;
    score_nulle = 8000;  // a draw worth 20 pawns to the engine
    const Resultat n = analyse("4k3/8/8/8/8/8/P7/R3K3 w - - 99 80", 6);
    EXPECT_GE(n.score, 7990) << GetParam().nom << " " << n.coup;
    EXPECT_LE(n.score, 8000) << GetParam().nom << " " << n.coup;
    score_nulle = 0;
  }
  // A mate on the hundredth half-move is a mate, not a draw (the classic
  // profile declares the draw first).
  if (GetParam().profil == PROFIL_FORT) {
    const Resultat r = analyse("k7/8/1K6/8/8/8/8/7R w - - 99 80", 4);
    EXPECT_EQ(r.coup, "h1h8");
    EXPECT_EQ(r.score, 32699);
  }
  // Knights out and back twice: Black to move, and ...Ng8 brings the start
  // position back a third time.
  {
    const char* aller_retour[][2] = {{"g1", "f3"}, {"g8", "f6"}, {"f3", "g1"}, {"f6", "g8"},
                                     {"g1", "f3"}, {"g8", "f6"}, {"f3", "g1"}};
    for (const int nulle : {8000, -8000}) {
      CEchiquier& b = position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
      for (auto& c : aller_retour) ASSERT_EQ(b.Joue(mv(c[0], c[1])), 0);
      score_nulle = nulle;
      const Resultat r = analyse(b, 6);
      if (nulle > 0) {
        EXPECT_GE(r.score, nulle - 10) << GetParam().nom << " " << r.coup;
      } else {
        EXPECT_NE(r.coup, "f6g8") << GetParam().nom;
        EXPECT_GT(r.score, -4000) << GetParam().nom;
      }
    }
    score_nulle = 0;
  }
  // ...Kf3 stalemates White; ...Ke3 wins the pawn ending.
  {
    const Resultat r = analyse("8/8/8/8/5k2/8/5p2/5K2 b - - 0 1", 10);
    EXPECT_EQ(r.coup, "f4e3") << GetParam().nom;
    EXPECT_GT(r.score, 2000) << GetParam().nom;
  }
}

// Bishop takes knight on f7 leaves a pawn ending that White wins (by five
// pawns, where f4-f5 keeps the game level); the static score of the ending
// does not show it: the strong profile finds the capture at depth 8 only
// when it searches a capture into a pawn ending deeper. On the shared
// evaluation: the strong profile's added terms change the depth that finds
// it (11, with the extension or without). One thread: a team's tree varies
// from run to run.
TEST_P(Profils, TakesIntoAWonPawnEnding) {
  if (GetParam().threads > 1) GTEST_SKIP() << "a team's tree varies";
  CEchiquier& b = position("8/4kn2/1p3pp1/p2B3p/P3PP1P/4K1P1/8/8 w - - 2 60");
  efface_cache_pions();
  RechercheForte& forte = recherche_principale().forte();
  forte.efface_ordre();
  forte::table_forte().efface(1);
  const TermesForts termes = forte.reglages.termes;
  forte.reglages.termes = TermesForts{false, false, false, false, false, false};
  EXPECT_EQ(analyse(b, 8).coup, "d5f7") << GetParam().nom;
  forte.reglages.termes = termes;
}

// A search from cleared tables repeats itself whatever was searched before,
// even when the earlier search went through the same positions from another
// root (the evaluation is prepared for each root). One thread: a team's
// node counts vary from run to run.
TEST_P(Profils, ASearchFromClearedTablesOwesNothingToTheSearchBefore) {
  if (GetParam().threads > 1) GTEST_SKIP() << "node counts of a team vary";
  const char* const fen = "8/pp2r1k1/2p1p3/3pP2p/1P1P1P1P/P5KR/8/8 w - - 0 1";
  // From the position, or after b4-b5 (a pawn move: another preparation).
  auto cherche = [&](bool pousse) {
    CEchiquier& b = position(fen);
    if (pousse) {
      EXPECT_EQ(b.Joue(mv("b4", "b5")), 0);
    }
    efface_cache_pions();
    recherche_principale().forte().efface_ordre();
    forte::table_forte().efface(1);
    const Resultat r = analyse(b, 7);
    return std::make_tuple(r.coup, r.score, b.GetNodeCount());  // move, score, nodes
  };
  const auto seule = cherche(true);
  cherche(false);
  EXPECT_EQ(cherche(true), seule) << GetParam().nom;
}

INSTANTIATE_TEST_SUITE_P(BothProfiles, Profils,
                         ::testing::Values(Profil{"classic", PROFIL_CLASSIQUE, 8}, Profil{"strong", PROFIL_FORT, 12},
                                           Profil{"strong_4_threads", PROFIL_FORT, 12, 4}),
                         [](const ::testing::TestParamInfo<Profil>& i) { return std::string(i.param.nom); });
