// Shared set-up for the search tests: one board for the whole runner, a
// fresh search object for each test that runs the node search itself, root
// records from FEN prepared as that search would, and helpers to play and
// list moves.
#ifndef TAVORIX_TESTS_SEARCH_SUPPORT_H
#define TAVORIX_TESTS_SEARCH_SUPPORT_H

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "board/echiquier.h"
#include "search/search_flags.h"
#include "eval/evaluation.h"
#include "search/hash_tables.h"
#include "search/search.h"
#include "support/board_fixtures.h"

namespace test_recherche {

inline CEchiquier& plateau() {
  static CEchiquier* echiquier = [] {
    auto* e = new CEchiquier;  // kept for the whole run
    if (table_hash == nullptr) alloue_tables(16);
    return e;
  }();
  return *echiquier;
}

// A fresh board for a search test: the FEN set up, the search flags down.
inline CEchiquier& position(const char* fen) {
  CEchiquier& b = plateau();
  b.Raz();
  const int r = b.LitForsythe(fen);
  EXPECT_EQ(r, 0) << fen;
  stop_recherche.store(0);
  affiche_reflexion.store(0);
  efface_table_hash();  // no score of an earlier test answers for this one
  return b;
}

// A search of the test's own, as fresh as a program's first search; it works
// in the runner's transposition table.
inline std::unique_ptr<Recherche> nouvelle_recherche() { return std::make_unique<Recherche>(); }

// The record of the board's position with its keys, prepared as the root of
// a search by r (piece-square tables built, root side set).
inline EMPILAGE racine(Recherche& r, const CEchiquier& b) {
  EMPILAGE e;
  std::memcpy(&e, b.empilage, sizeof e);
  b.CopieEmp(&e);
  calcule_cles(&e);
  r.prepare_racine(b.trait, &e);
  return e;
}

// score_positionnel computed from the pieces and the search's tables.
inline int somme_cases(const Recherche& r, const EMPILAGE& e) {
  const EtatEvaluation& t = r.evaluation;
  int s = 0;
  for (int g = 0; g < 32; ++g) {
    const int q = e.case_piece[g];
    if (q < 0) continue;
    const int type = e.type_piece[g];
    s += g < 16 ? t.table_cases_blanches[type][q] : -t.table_cases_noires[type][q];
  }
  return s;
}

inline std::string coup_texte(Coup m) {
  std::string s = texte(m);
  static const char lettres[] = "qrbn";
  if (m & PROMOTION) s += lettres[(genre(m) >> 12) - 4];
  return s;
}

}  // namespace test_recherche

// Mates with their exact distance, for every profile: a mate at ply n is
// worth 32700 - n at the root; being mated at ply 2 is worth 2 - 32700.
struct CasMat {
  const char* fen;
  const char* coup;
  int score;
};
inline constexpr CasMat CAS_MATS[] = {
    {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", 32699},
    {"r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1", "a8a1", 32699},
    {"r1b2k1r/ppp1bppp/8/1B1Q4/5q2/2P5/PPP2PPP/R3R1K1 w - - 1 1", "d5d8", 32697},
    {"6k1/pp4p1/2p5/2bp4/8/P5Pb/1P3rrP/2BRRN1K b - - 0 1", "g2g1", 32697},
    {"r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1", "f6a6", 32695},
    {"r1b1kb1r/pppp1ppp/5q2/4n3/3KP3/2N3PN/PPP4P/R1BQ1B1R b kq - 0 1", "f8c5", 32695},
    // Only the knight promotion mates.
    {"6bb/5Ppk/6pp/8/8/8/8/K7 w - - 0 1", "f7f8n", 32699},
    // Mated whatever the move.
    {"7k/R7/6K1/8/8/8/8/8 b - - 0 1", "h8g8", 2 - 32700},
    {"8/8/8/8/8/6k1/r7/7K w - - 0 1", "h1g1", 2 - 32700},
};

#endif
