// The node search and the driver through the board's entries: mates with
// their exact scores, stalemate, repetition and the fifty-move rule inside
// the search, the depth limit, a single legal move, and a search that
// allocates nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>

#include "frontend/shared/platform.h"
#include "frontend/shared/search_runner.h"
#include "search/driver.h"
#include "search/search.h"
#include "search_support.h"

using namespace test_recherche;

// Counts the allocations of the whole runner; the tests read it around the
// part they watch.
namespace {
std::atomic<long> allocations{0};
}

// Not inlined: GCC would pair an inlined malloc or free with the new
// expression and warn of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Resultat {
  std::string coup;
  int score;
};

// Analyse with a generous clock and a depth limit.
Resultat analyse(const char* fen, int profondeur = 999, int secondes = 60) {
  CEchiquier& b = position(fen);
  b.SetTempsLimite(secondes, secondes);
  b.SetProfondeur(profondeur);
  const unsigned long r = b.Analyse();
  return {coup_texte(Coup(r & 0xFFFF)), int(std::int16_t(r >> 16))};
}

struct GardeNulle {
  int avant = score_nulle;
  ~GardeNulle() { score_nulle = avant; }
};

}  // namespace

// Mates are found with their exact distance: a mate at ply n is worth
// 32700 - n at the root; being mated at ply 2 is worth 2 - 32700.
TEST(Search, MatesWithExactScores) {
  for (const CasMat& c : CAS_MATS) {
    const Resultat r = analyse(c.fen);
    EXPECT_EQ(r.coup, c.coup) << c.fen;
    EXPECT_EQ(r.score, c.score) << c.fen;
  }
}

// Stalemate is seen from three plies on, scored as a draw from the engine's
// point of view; below that the node stands pat.
TEST(Search, StalemateScoreAndTheDrawScoreSide) {
  Recherche recherche;  // on the stack: this runner counts the heap's allocations
  Recherche* const r = &recherche;
  GardeNulle garde;
  CEchiquier& b = position("7k/4Q3/6K1/8/8/8/8/8 w - - 0 1");
  EMPILAGE e = racine(*r, b);
  r->copie_repetitions(b);
  stop_recherche.store(0);
  score_nulle = 0;
  EXPECT_EQ(r->cherche_coup(BLANC, mv("e7", "f7"), 0, 3, -SCORE_INFINI, SCORE_INFINI, &e), 0);
  // The engine (White) thinks a draw worth -0.1 pawn; Black's node then
  // scores the stalemate +40.
  score_nulle = -40;
  efface_table_hash();
  EXPECT_EQ(r->cherche_coup(BLANC, mv("e7", "f7"), 0, 3, -SCORE_INFINI, SCORE_INFINI, &e), 40);
  // At one ply the stalemate goes unseen: the child stands pat, far below.
  efface_table_hash();
  EXPECT_LT(r->cherche_coup(BLANC, mv("e7", "f7"), 0, 1, -SCORE_INFINI, SCORE_INFINI, &e), -4000);
}

// A position of the game that occurred once (or twice) before scores the
// draw score minus its count, never exactly the draw score.
TEST(Search, GameRepetitionScoresDrawMinusCount) {
  Recherche recherche;  // on the stack: this runner counts the heap's allocations
  Recherche* const r = &recherche;
  GardeNulle garde;
  score_nulle = 0;
  CEchiquier& b = position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  const char* aller_retour[][2] = {{"g1", "f3"}, {"g8", "f6"}, {"f3", "g1"}, {"f6", "g8"}, {"g1", "f3"}};
  for (auto& c : aller_retour) ASSERT_EQ(b.Joue(mv(c[0], c[1])), 0);
  // Black to move; after ...Nf6 the position stands once in the game.
  EMPILAGE e = racine(*r, b);
  r->copie_repetitions(b);
  EXPECT_EQ(r->cherche_coup(NOIR, mv("g8", "f6"), 0, 3, -SCORE_INFINI, SCORE_INFINI, &e), -1);
  // One more round: now it stands twice.
  // Three more half-moves: White to move, and after Nf3 the position has
  // stood twice (the start position may now count a third time: a draw that
  // Joue reports and plays).
  const char* encore[][2] = {{"g8", "f6"}, {"f3", "g1"}, {"f6", "g8"}};
  for (auto& c : encore) {
    const int code = b.Joue(mv(c[0], c[1]));
    ASSERT_TRUE(code == 0 || code == 4) << code;
  }
  EMPILAGE e2 = racine(*r, b);
  r->copie_repetitions(b);
  EXPECT_EQ(r->cherche_coup(BLANC, mv("g1", "f3"), 0, 3, -SCORE_INFINI, SCORE_INFINI, &e2), -2);
}

// With 99 reversible half-moves behind, a quiet piece move draws at once; a
// pawn move does not.
TEST(Search, FiftyMoveRuleAtNinetyNine) {
  Recherche recherche;  // on the stack: this runner counts the heap's allocations
  Recherche* const r = &recherche;
  GardeNulle garde;
  score_nulle = 0;
  CEchiquier& b = position("4k3/8/8/8/8/8/P7/R3K3 w - - 99 80");
  EMPILAGE e = racine(*r, b);
  e.demi_coups = 99;
  r->copie_repetitions(b);
  EXPECT_EQ(r->cherche_coup(BLANC, mv("a1", "b1"), 0, 3, -SCORE_INFINI, SCORE_INFINI, &e), 0);
  EXPECT_LT(r->cherche_coup(BLANC, mv("a2", "a3"), 0, 3, -SCORE_INFINI, SCORE_INFINI, &e), -1000);
}

// A single legal move runs iterations 3 and 4 only; a depth limit of 4 stops
// after iteration 4 (reported depth 2).
TEST(Search, SingleMoveAndDepthLimit) {
  CEchiquier& b = position("4k3/8/8/8/8/8/r7/7K w - - 0 1");
  b.SetTempsLimite(60, 60);
  const unsigned long r = b.Analyse();
  EXPECT_EQ(coup_texte(Coup(r & 0xFFFF)), "h1g1");
  EXPECT_EQ(b.profondeur_anticipation, 3);  // last iteration 4, minus one

  CEchiquier& c = position("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  c.SetTempsLimite(60, 60);
  c.SetProfondeur(4);
  c.Analyse();
  EXPECT_EQ(c.GetDepth(), 2);
  EXPECT_EQ(c.profondeur_anticipation, 3);
}

// The prediction: after a search the principal variation gives the reply
// expected from the opponent and the answer prepared for it.
TEST(Search, PredictionFromThePrincipalVariation) {
  CEchiquier& b = position("r1b2k1r/ppp1bppp/8/1B1Q4/5q2/2P5/PPP2PPP/R3R1K1 w - - 1 1");
  b.SetTempsLimite(60, 60);
  const unsigned long r = b.Analyse();
  ASSERT_EQ(coup_texte(Coup(r & 0xFFFF)), "d5d8");
  EXPECT_EQ(coup_texte(b.coup_attendu), "e7d8");
  EXPECT_EQ(coup_texte(b.reponse_prevue), "e1e8");
  ASSERT_EQ(b.Joue(Coup(r & 0xFFFF)), 0);
  ASSERT_EQ(b.Joue(mv("e7", "d8")), 0);
  EXPECT_EQ(b.CoupPrevu(), 1);
}

// The node search itself allocates nothing.
TEST(Search, SearchAllocatesNothing) {
  Recherche recherche;  // on the stack: this runner counts the heap's allocations
  Recherche* const r = &recherche;
  CEchiquier& b = position("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  EMPILAGE e = racine(*r, b);
  r->copie_repetitions(b);
  const long avant = allocations.load();
  for (const Coup* p = b.liste_coups; *p != 0; ++p) {
    if (*p & COUP_ILLEGAL) continue;
    r->cherche_coup(BLANC, *p & 0xFFFF, NOEUD_PV, 3, -SCORE_INFINI, SCORE_INFINI, &e);
  }
  EXPECT_EQ(allocations.load() - avant, 0);
  EXPECT_GT(r->noeuds.load(), 1000u);
}

// The deepest recursion the design allows (iterations up to 31 plies, with
// extensions, internal deepening and the in-check tests) fits the search
// thread's stack; the sanitizer builds catch an overflow.
TEST(Search, DeepestRecursionFitsTheSearchStack) {
  struct Travail {
    unsigned long resultat = 0;
    static void corps(void* p) {
      // Locked pawns keep the tree narrow; the pawn on h2 gives the leaves a
      // capture, so lines run on to the last ply.
      CEchiquier& b = position("7k/8/8/p1p1p1p1/P1P1P1P1/8/7p/7K w - - 0 1");
      b.SetTempsLimite(600, 600);
      b.SetProfondeur(31);
      static_cast<Travail*>(p)->resultat = b.Analyse();
    }
  } travail;
  FilExecution fil;
  ASSERT_TRUE(fil.lance(Travail::corps, &travail, pile_recherche()));
  fil.ferme();
  EXPECT_NE(travail.resultat & 0xFFFF, 0u);
  EXPECT_GE(plateau().profondeur_anticipation, 28);
  EXPECT_EQ(recherche_principale().profondeur_selective, PLY_MAX);  // the deepest ply a node may have
}

// A host program reads the search's progress and text from another thread
// while Analyse runs: nothing races (the thread sanitizer build runs this).
TEST(Search, HostReadsProgressWhileTheSearchRuns) {
  static CEchiquier b;
  b.Raz();
  ASSERT_EQ(b.LitForsythe("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"), 0);
  b.SetTempsLimite(60, 60);
  b.SetProfondeur(6);
  stop_recherche.store(0);
  std::atomic<bool> fini{false};
  std::thread recherche([&] {
    b.Analyse();
    fini.store(true);
  });
  char texte[CEchiquier::TAILLE_PVAR] = "";
  char coup[8];
  int lectures = 0;
  while (!fini.load()) {
    b.Pvar(texte);
    b.CoupAnalyse(texte);
    b.NoteAnalyse(texte);
    b.GetCurrentMove(coup);
    b.GetNodeCount();
    b.GetDepth();
    ++lectures;
  }
  recherche.join();
  EXPECT_GT(lectures, 0);
  b.Pvar(texte);
  EXPECT_GT(std::strlen(texte), 0u);
}
