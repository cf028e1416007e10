// The exchange evaluation: the value of exchanges on a square, least
// valuable attacker first, x-rays included; the threshold test agrees with
// it on every move of busy positions.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "search/exchange_eval.h"
#include "search/search_moves.h"
#include "search_support.h"

using namespace test_recherche;
using forte::VALEUR_ECHANGE;

namespace {

// The board's record of a FEN, keys computed.
EMPILAGE record_de(const char* fen) {
  CEchiquier& b = position(fen);
  EMPILAGE e;
  std::memcpy(&e, b.empilage, sizeof e);
  b.CopieEmp(&e);
  calcule_cles(&e);
  return e;
}

constexpr int P = VALEUR_ECHANGE[PION_BLANC], N = VALEUR_ECHANGE[CAVALIER], R = VALEUR_ECHANGE[TOUR],
              Q = VALEUR_ECHANGE[DAME];

}  // namespace

TEST(ExchangeEval, ValuesOfExchanges) {
  const struct {
    const char* nom;
    const char* fen;
    Coup coup;
    int valeur;
  } cas[] = {
      {"pawn takes a loose knight", "4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", mv("e4", "d5"), N},
      {"queen takes a defended pawn", "4k3/8/2p5/3p4/8/8/3Q4/4K3 w - - 0 1", mv("d2", "d5"), P - Q},
      // The queen behind the rook takes back: the rook is not lost for a pawn.
      {"x-ray behind the rook", "3r2k1/8/8/3p4/8/8/3R4/3QK3 w - - 0 1", mv("d2", "d5"), P},
      {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", mv("e5", "d6", EN_PASSANT), P},
      {"knight to a square a pawn holds", "4k3/8/4p3/8/8/2N5/8/4K3 w - - 0 1", mv("c3", "d5"), -N},
      {"quiet move to a safe square", "4k3/8/8/8/8/2N5/8/4K3 w - - 0 1", mv("c3", "d5"), 0},
      // Pawn takes back, the bishop wins it, and Black stops there.
      {"rook, pawn, bishop", "4k3/8/2p5/3p4/8/1B6/8/3RK3 w - - 0 1", mv("d1", "d5"), P - R + P},
      // The king may not take a defended man.
      {"king and a defended pawn", "4k3/8/8/4p3/3p4/8/3K4/8 w - - 0 1", mv("d2", "d3"), 0},
      {"black knight to a square a pawn holds", "4k3/8/2n5/8/8/4P3/8/4K3 b - - 0 1", mv("c6", "d4"), -N},
      // A pawn's guard does not wrap from one edge of the board to the other.
      {"a pawn on the h-file and the a-file", "4k3/8/8/8/7p/8/1N6/4K3 w - - 0 1", mv("b2", "a4"), 0},
      {"a pawn on the a-file and the h-file", "4k3/8/p7/8/8/8/6N1/4K3 w - - 0 1", mv("g2", "h4"), 0},
      // The pawn taken in passing leaves its square: the rook behind takes
      // back through it, so Black does not recapture.
      {"en passant opens the file", "3rk3/8/8/3pP3/8/8/8/3RK3 w - d6 0 1", mv("e5", "d6", EN_PASSANT), P},
  };
  for (const auto& c : cas) {
    const EMPILAGE e = record_de(c.fen);
    EXPECT_EQ(forte::echange(e, c.coup), c.valeur) << c.nom;
  }
}

TEST(ExchangeEval, ThresholdAgreesWithTheExchange) {
  const char* const fens[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r1bq1rk1/ppp1nppp/4n3/3p3Q/3P4/1BP1B3/PP1N2PP/R4RK1 w - - 1 16",
      "2kr3r/pp1q1ppp/5n2/1Nb5/2Pp1B2/7Q/P4PPP/1R3RK1 w - - 0 19",
      "3r1rk1/p5pp/bpp1pp2/8/q1PP1P2/b3P3/P2NQRPP/1R2B1K1 b - - 6 22",
      "8/2p4P/8/kr6/6R1/8/8/1K6 w - - 0 1",  // a promotion
      "4k3/8/8/3p4/4K3/8/8/3R4 w - - 0 1",   // a king takes an undefended man
      "4k3/2n5/8/3p4/4K3/8/8/3R4 w - - 0 1", // the same man defended
      "3q4/3r4/3r1k2/8/3p4/2B5/3R4/3QK3 w - - 0 1",  // batteries behind batteries
      "1k1r4/1pp4p/p7/4p3/8/P5P1/1PP4P/2K1R3 w - - 0 1",
      "1k1r3q/1ppn3p/p4b2/4p3/8/P2N2P1/1PP1R1BP/2K1Q3 w - - 0 1",
      "r3k3/8/8/3pP3/8/8/8/4K2R w Kq d6 0 1",  // en passant
  };
  // Every threshold where the answer may turn, and the values between.
  std::vector<int> seuils;
  for (int v = -Q - R; v <= Q + R; v += P / 4) seuils.push_back(v);
  for (int v : {-1, 1, P - 1, P + 1, N - P, R - N, Q - R}) {
    seuils.push_back(v);
    seuils.push_back(-v);
  }
  int essais = 0;
  for (const char* fen : fens) {
    const EMPILAGE e = record_de(fen);
    const int side = plateau().trait;
    Coup list[TAILLE_LISTE_COUPS];
    const int n = recherche::genere_coups_recherche(&e, side, 0, list);
    for (int i = 0; i < n; ++i) {
      const int v = forte::echange(e, list[i]);
      for (int s : seuils) {
        EXPECT_EQ(forte::echange_au_moins(e, list[i], s), v >= s) << fen << " " << coup_texte(list[i]) << " " << s;
        ++essais;
      }
    }
  }
  EXPECT_GT(essais, 500);
}
