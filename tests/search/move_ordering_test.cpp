// Move ordering: the scores of a full-width node, the selection of a shallow
// node, the killer and history updates and their ageing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "search/move_ordering.h"
#include "search/search_moves.h"
#include "search_support.h"

using namespace test_recherche;

namespace {

std::map<std::string, unsigned> scores(const Coup* list) {
  std::map<std::string, unsigned> out;
  for (const Coup* p = list; *p != 0; ++p) out[coup_texte(*p)] = *p >> 16;
  return out;
}

// The moves in the order a node takes them.
std::vector<std::string> ordre(Coup* list) {
  std::vector<std::string> out;
  for (int i = 0; list[i] != 0; ++i) out.push_back(coup_texte(recherche::prend_meilleur(list, i)));
  return out;
}

// Each test has a search of its own, with fresh tables.
struct Ordre : ::testing::Test {
  std::unique_ptr<Recherche> r = nouvelle_recherche();
  recherche::TablesOrdre& t = r->ordre;
};

}  // namespace

TEST_F(Ordre, HashMoveFirstThenPromotionsCapturesCounterMoveKillersHistory) {
  // White: b7 can take the queen on a8 or promote on b8; the rook takes the
  // rook on h7 or the pawn on d4 with the queen.
  CEchiquier& b = position("q3k3/1P5r/8/8/3p4/8/8/3QK2R w - - 0 1");
  EMPILAGE e = racine(*r, b);
  e.niveau_recherche = 2;
  Coup list[TAILLE_LISTE_COUPS];
  recherche::genere_coups_recherche(&e, BLANC, 0, list);
  t.refutations_blancs[mv("e7", "e6") & 0xFFF] = std::uint16_t(mv("e1", "f1"));
  t.meurtriers_blancs[2] = mv("e1", "e2") | (mv("e1", "f2") << 16);
  t.historique_blancs[mv("h1", "g1") & 0xFFF] = 40;
  recherche::ordonne_coups(t, BLANC, list, mv("d1", "a4"), mv("e7", "e6"), &e);
  auto s = scores(list);
  EXPECT_EQ(s["d1a4"], 65535u);  // the hash move, quiet as it is
  EXPECT_EQ(s["b7a8q"], 65526u);
  EXPECT_EQ(s["b7b8q"], 65526u);
  EXPECT_EQ(s["b7b8n"], 65523u);
  EXPECT_EQ(s["h1h7"], 65520u);  // rook takes rook
  EXPECT_EQ(s["d1d4"], 65520u + (e.valeur_piece[e.plateau[sq("d4")]] - e.valeur_piece[1]) / 400);
  EXPECT_EQ(s["e1f1"], 65511u);
  EXPECT_EQ(s["e1e2"], 65509u);
  EXPECT_EQ(s["e1f2"], 65508u);
  EXPECT_EQ(s["h1g1"], 40u);
  EXPECT_EQ(s["h1h2"], 0u);
  // The hash move first, every promotion before the equal trade.
  const auto o = ordre(list);
  EXPECT_EQ(o[0], "d1a4");
  const auto place = [&](const char* m) { return std::find(o.begin(), o.end(), m) - o.begin(); };
  for (const char* p : {"b7a8q", "b7b8q", "b7a8n", "b7b8r"}) EXPECT_LT(place(p), place("h1h7")) << p;
  EXPECT_LT(place("h1h7"), place("e1f1"));
}

// A losing capture scores below an equal trade, and among equal scores the
// move earlier in the list is taken first.
TEST_F(Ordre, LosingCaptureBelowEqualTradeAndTiesKeepListOrder) {
  CEchiquier& b = position("4k3/8/8/2p5/8/8/8/2Q1K3 w - - 0 1");
  EMPILAGE e = racine(*r, b);
  Coup list[TAILLE_LISTE_COUPS];
  recherche::genere_coups_recherche(&e, BLANC, 0, list);
  const unsigned prise = unsigned(65520 + (e.valeur_piece[e.plateau[sq("c5")]] - e.valeur_piece[1]) / 400);
  // Give the counter-move the capture's score by way of a history counter:
  // the tie goes to whichever comes first in the list.
  int indice_prise = -1, indice_quiet = -1;
  for (int i = 0; list[i] != 0; ++i) {
    if (list[i] == mv("c1", "c5")) indice_prise = i;
    if (list[i] == mv("e1", "d1")) indice_quiet = i;
  }
  ASSERT_GE(indice_prise, 0);
  ASSERT_GE(indice_quiet, 0);
  t.historique_blancs[mv("e1", "d1") & 0xFFF] = std::int32_t(prise);
  recherche::ordonne_coups(t, BLANC, list, 0, 0, &e);
  EXPECT_EQ(scores(list)["c1c5"], prise);
  EXPECT_LT(prise, 65520u);
  const auto o = ordre(list);
  EXPECT_EQ(o[0], indice_prise < indice_quiet ? "c1c5" : "e1d1");
  EXPECT_EQ(o[1], indice_prise < indice_quiet ? "e1d1" : "c1c5");
}

TEST_F(Ordre, ShallowSelectionKeepsChecksOnlyAtTwoPlies) {
  CEchiquier& b = position("4k3/8/8/8/8/8/1r6/Q3K3 w - - 0 1");
  const EMPILAGE e = racine(*r, b);
  Coup un[TAILLE_LISTE_COUPS], deux[TAILLE_LISTE_COUPS];
  recherche::genere_coups_recherche(&e, BLANC, 0, un);
  recherche::genere_coups_recherche(&e, BLANC, 0, deux);
  recherche::selectionne_coups(t, BLANC, un, 0, 0, 0, &e);
  recherche::selectionne_coups(t, BLANC, deux, 0, 0, 1, &e);
  auto s1 = scores(un), s2 = scores(deux);
  EXPECT_EQ(s1.count("a1a4"), 0u);  // Qa4+ is quiet at one ply
  EXPECT_EQ(s2["a1a4"], 202u);      // a line check at two plies
  EXPECT_EQ(s2["a1a8"], 202u);      // along the last rank
  EXPECT_EQ(s2.count("a1b1"), 0u);  // nothing to do with the king
  // The rook on b2 can be taken: 900 + (rook - queen) / 400 at both depths.
  const int capture = 900 + (e.valeur_piece[e.plateau[sq("b2")]] - e.valeur_piece[1]) / 400;
  EXPECT_EQ(int(s1["a1b2"]), capture);
  EXPECT_EQ(int(s2["a1b2"]), capture);
  // The hash move, when selected, gets 2000 more.
  Coup h[TAILLE_LISTE_COUPS];
  recherche::genere_coups_recherche(&e, BLANC, 0, h);
  recherche::selectionne_coups(t, BLANC, h, mv("a1", "b2"), 0, 0, &e);
  EXPECT_EQ(int(scores(h)["a1b2"]), capture + 2000);
}

TEST_F(Ordre, KillersShiftAndHistoryAges) {
  const Coup m = mv("g1", "f3");
  t.coupure<BLANC>(m, mv("e7", "e5"), 5, 3 * 256);
  t.coupure<BLANC>(m, mv("e7", "e5"), 5, 3 * 256);
  EXPECT_EQ(t.meurtriers_blancs[5], m | (m << 16));
  EXPECT_EQ(t.historique_blancs[m & 0xFFF], 6);
  EXPECT_EQ(t.refutations_blancs[mv("e7", "e5") & 0xFFF], m);
  EXPECT_EQ(t.meurtriers_noirs[5], 0u);
  // The counter stops growing at 65000.
  t.historique_blancs[m & 0xFFF] = 65000;
  t.renforce<BLANC>(m, 10 * 256);
  EXPECT_EQ(t.historique_blancs[m & 0xFFF], 65000);
  // Ageing: above 32767 everything is divided by 8, above 65535 by 16.
  t.historique_blancs[m & 0xFFF] = 32768;
  t.historique_noirs[7] = 800;
  t.vieillit_historique();
  EXPECT_EQ(t.historique_blancs[m & 0xFFF], 4096);
  EXPECT_EQ(t.historique_noirs[7], 100);
  t.historique_noirs[7] = 70000;
  t.vieillit_historique();
  EXPECT_EQ(t.historique_noirs[7], 4375);
  t.historique_noirs[7] = 32767;
  t.vieillit_historique();
  EXPECT_EQ(t.historique_noirs[7], 32767);
}
