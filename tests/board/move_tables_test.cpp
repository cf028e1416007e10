/*
 * Compares the precomputed move tables with entries worked out by hand: target order, skips, pawn
 * flags, steps between squares and distances. Squares run from a1 = 0 to h8 = 63, so one rank up
 * adds 8 and one file right adds 1. construit_tables has to run before a table is read; the piece
 * tests get this through a helper, while the others call it themselves.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/move_tables.h"
#include "support/board_fixtures.h"

namespace {

struct Entree {
  int cible, saut;
};

std::vector<Entree> entrees(int type, int square) {
  construit_tables();
  std::vector<Entree> v;
  // Goes through every entry in order, ignoring the skips, until the negative target that closes
  // the list.
  for (const Deplacement* e = table_deplacements[type][square]; e->cible >= 0; ++e) v.push_back({e->cible, e->saut});
  return v;
}

TEST(MoveTables, KingAndKnightEntriesInDirectionOrder) {
  struct Cas {
    int type;
    const char* from;
    std::vector<const char*> targets;
  } cas[] = {
      {ROI, "a1", {"a2", "b1", "b2"}},
      {ROI, "h1", {"h2", "g1", "g2"}},
      {CAVALIER, "g1", {"h3", "f3", "e2"}},
      {CAVALIER, "b1", {"d2", "c3", "a3"}},
  };
  for (const auto& c : cas) {
    auto v = entrees(c.type, sq(c.from));
    ASSERT_EQ(v.size(), c.targets.size()) << c.from;
    for (std::size_t i = 0; i < v.size(); ++i) {
      EXPECT_EQ(v[i].cible, sq(c.targets[i])) << c.from << " entry " << i;
      // A king or knight step is a whole direction in itself, so a blocked target skips just one
      // entry.
      EXPECT_EQ(v[i].saut, 1);
    }
  }
}

TEST(MoveTables, SlidingRaysCarryTheirSkips) {
  auto dame = entrees(DAME, sq("d4"));
  // From d4 a queen reaches 14 squares along rank and file and 13 on the diagonals.
  ASSERT_EQ(dame.size(), 27u);
  const char* rayon[] = {"d5", "d6", "d7", "d8"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(dame[i].cible, sq(rayon[i]));
    // The skip counts the entries left on the ray, this one included. A man on d6 (index 1, skip
    // 3) leads to index 4, where the next ray starts.
    EXPECT_EQ(dame[i].saut, 4 - i);
  }
  auto tour = entrees(TOUR, sq("a1"));
  ASSERT_EQ(tour.size(), 14u);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(tour[i].cible, sq("a2") + 8 * i);
    EXPECT_EQ(tour[i].saut, 7 - i);
    EXPECT_EQ(tour[7 + i].cible, sq("b1") + i);
    EXPECT_EQ(tour[7 + i].saut, 7 - i);
  }
  // Advancing by a skip from any entry lands on the next ray's start.
  for (int t = DAME; t <= FOU; ++t)
    for (int s = 0; s < 64; ++s) {
      auto v = entrees(t, s);
      for (std::size_t i = 0; i < v.size(); ++i) {
        const std::size_t suivant = i + std::size_t(v[i].saut);
        // Equality is allowed because a skip from the last ray lands on the terminator.
        ASSERT_LE(suivant, v.size());
        if (suivant < v.size()) {
          const int pas_avant = table_directions[s][v[i].cible];
          EXPECT_NE(table_directions[s][v[suivant].cible], pas_avant);
        }
      }
    }
}

TEST(MoveTables, PawnEntries) {
  construit_tables();
  const DeplacementPion* e2 = table_pions[0][sq("e2")];
  EXPECT_EQ(e2[0].cible, sq("e3"));
  // A blocked e3 rules out e4 as well, so the skip of 2 goes straight to the captures.
  EXPECT_EQ(e2[0].saut, 2);
  EXPECT_EQ(e2[0].drapeaux, PION_POUSSEE);
  EXPECT_EQ(e2[1].cible, sq("e4"));
  EXPECT_EQ(e2[2].cible, sq("d3"));
  EXPECT_EQ(e2[2].drapeaux, 0);
  EXPECT_EQ(e2[3].cible, sq("f3"));
  EXPECT_EQ(e2[4].cible, -1);
  // On the a-file there is one capture, and from the seventh rank no double step, so the list
  // holds two targets.
  const DeplacementPion* a7 = table_pions[0][sq("a7")];
  EXPECT_EQ(a7[0].cible, sq("a8"));
  EXPECT_EQ(a7[0].drapeaux, PION_POUSSEE | PION_PROMOTION);
  EXPECT_EQ(a7[1].cible, sq("b8"));
  EXPECT_EQ(a7[1].drapeaux, PION_PROMOTION);
  EXPECT_EQ(a7[2].cible, -1);
  const DeplacementPion* h2 = table_pions[1][sq("h2")];
  EXPECT_EQ(h2[0].cible, sq("h1"));
  EXPECT_EQ(h2[0].drapeaux, PION_POUSSEE | PION_PROMOTION);
  EXPECT_EQ(h2[1].cible, sq("g1"));
  EXPECT_EQ(h2[2].cible, -1);
}

TEST(MoveTables, DirectionsAndDistances) {
  construit_tables();
  struct Cas {
    const char *a, *b;
    // The step is the square difference along a line, or a knight's jump, and 0 if neither fits:
    // e1 to a5 is 28 = 4 x 7, so 7; e1 to f4 is 25, which gives 0.
    int pas;
  } cas[] = {{"e1", "e8", 8}, {"e1", "a5", 7}, {"e1", "f3", 17}, {"e1", "f4", 0},
             {"h8", "a1", -9}, {"a1", "h1", 1}, {"e4", "e4", 0}, {"h1", "a8", 7}};
  for (const auto& c : cas) EXPECT_EQ(table_directions[sq(c.a)][sq(c.b)], c.pas) << c.a << c.b;
  EXPECT_EQ(table_distances[sq("a1")][sq("h8")], 7);
  EXPECT_EQ(table_distances[sq("e4")][sq("e4")], 0);
  // Distance is the larger of the file and rank differences, here 1 and 2.
  EXPECT_EQ(table_distances[sq("b1")][sq("c3")], 2);
  EXPECT_EQ(pas_valide(sq("h1"), sq("h1") + 1), 0);  // wraps to a2
  // a8 is square 56, so this target is 64, one past the board.
  EXPECT_EQ(pas_valide(sq("a8"), sq("a8") + 8), 0);
}

}  // namespace
