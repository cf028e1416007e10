/*
 * Plays moves from set positions through the move generator and checks what it returns and what it
 * leaves in the list and the record. GenereNoirs plays a White move and lists Black's replies, and
 * GenereBlancs does the reverse, so the side to move decides which one to call. Illegal moves stay
 * in the list with the COUP_ILLEGAL mark, so tests ask both whether a move is present and whether
 * it is marked. Board and record must be kept in step: a played move changes the record, which is
 * then read back into the board. The last test plays seeded random games and compares the list's
 * marks with single-move legality calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "board/consistency.h"
#include "support/board_fixtures.h"

namespace {

// gtest builds a new fixture for each test, so no position carries over from one to another. A
// failed assertion inside charge leaves only charge, not the test that called it.
class Generator : public ::testing::Test {
 protected:
  CEchiquier board;
  void charge(const char* fen) { ASSERT_EQ(board.LitForsythe(fen), 0) << fen; }
  // Plays a move through the generator of the side to move, as the board does.
  Coup joue(Coup m) {
    const Coup r = board.trait == BLANC ? GenereNoirs(board.liste_coups, m, board.empilage)
                                        : GenereBlancs(board.liste_coups, m, board.empilage);
    // An illegal move leaves the board and the side to move as they were. A mating or stalemating
    // move returns RESULTAT_MAT or RESULTAT_PAT in place of the move itself, and the turn still
    // passes.
    if (!(r & COUP_ILLEGAL)) {
      board.RecupEmp(board.empilage);
      board.trait ^= 1;
    }
    return r;
  }
};

TEST_F(Generator, InitialListInGenerationOrder) {
  board.Coup1();
  const char* attendu[] = {"b1c3", "b1a3", "g1h3", "g1f3", "a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4",
                           "d2d3", "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4"};
  auto v = tous(board.liste_coups);
  ASSERT_EQ(v.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(texte(v[i]), attendu[i]);
  // Move 0 is tried on a copy, so the board's own record stays untouched.
  EMPILAGE e = *board.empilage;
  EXPECT_EQ(GenereBlancs(board.liste_coups, 0, &e), 0u);
}

TEST_F(Generator, FoolsMateMarksEveryReply) {
  board.Coup1();
  ASSERT_EQ(joue(mv("f2", "f3")), mv("f2", "f3"));
  ASSERT_EQ(joue(mv("e7", "e5")), mv("e7", "e5"));
  ASSERT_EQ(joue(mv("g2", "g4")), mv("g2", "g4"));
  EXPECT_EQ(joue(mv("d8", "h4")), RESULTAT_MAT);
  EXPECT_TRUE(legaux(board.liste_coups).empty());
  // Mate does not empty the list: the replies are still there, each one marked illegal.
  EXPECT_FALSE(tous(board.liste_coups).empty());
}

TEST_F(Generator, StalemateAndTerminatorWithoutLegalMoves) {
  charge("7k/5K2/8/6Q1/8/8/8/8 w - -");
  EMPILAGE avant = *board.empilage;
  // With no zero left in the buffer, tous can only stop at a terminator that this call has
  // written.
  std::fill(board.liste_coups, board.liste_coups + TAILLE_LISTE_COUPS, 0xFFFFFFFFu);
  const Coup r = GenereNoirs(board.liste_coups, mv("g5", "g6"), board.empilage);
  EXPECT_EQ(r, RESULTAT_PAT);
  auto v = tous(board.liste_coups);  // terminated, all entries marked
  EXPECT_FALSE(v.empty());
  EXPECT_TRUE(legaux(board.liste_coups).empty());
  EXPECT_NE(std::memcmp(&avant, board.empilage, sizeof avant), 0);  // position copied back
  EXPECT_EQ(board.empilage->plateau[sq("g5")], VIDE);
}

TEST_F(Generator, CastlingThroughOrIntoAttack) {
  struct Cas {
    const char* fen;
    bool marque;
  } cas[] = {
      {"k4r2/8/8/8/8/8/8/4K2R w K -", true},   // f1 attacked
      {"k3r3/8/8/8/8/8/8/4K2R w K -", true},   // in check
      {"k5r1/8/8/8/8/8/8/4K2R w K -", true},   // g1 attacked
      {"k6r/8/8/8/8/8/8/4K2R w K -", false},   // only the rook's square
      {"1r5k/8/8/8/8/8/8/R3K3 w Q -", false},  // b1 attacked does not matter
      {"3r3k/8/8/8/8/8/8/R3K3 w Q -", true},   // d1 attacked
  };
  for (const auto& c : cas) {
    charge(c.fen);
    // A castling right is 0 while held and -1 once lost. Each case grants White a single right, so
    // the queen-side field alone tells which castling move to look for.
    const Coup roque = (board.grand_roque_blanc == 0) ? ROQUE_BLANC_GRAND : ROQUE_BLANC_PETIT;
    EXPECT_TRUE(contient(board.liste_coups, roque, c.marque)) << c.fen;
  }
  // The knight on b1 stands between rook and king, so castling is not listed at all, in contrast
  // to the attacked cases above, where it is listed and marked.
  charge("7k/8/8/8/8/8/8/RN2K3 w Q -");
  EXPECT_FALSE(contient(board.liste_coups, ROQUE_BLANC_GRAND, false));
  EXPECT_FALSE(contient(board.liste_coups, ROQUE_BLANC_GRAND, true));
}

TEST_F(Generator, EnPassantOnlyRightAfterTheDoubleStep) {
  charge("4k3/3p4/8/4P3/8/8/8/4K3 b - -");
  ASSERT_EQ(joue(mv("d7", "d5")), mv("d7", "d5"));
  // Square 36 is e5 and 43 is d6, counting 8 per rank plus the file: 8 x 4 + 4 and 8 x 5 + 3.
  const Coup ep = fait_coup(36, 43, EN_PASSANT);
  EXPECT_TRUE(contient(board.liste_coups, ep, false));
  // The capture is played on a copy, so the board's record still has d7d5 as its last move for the
  // second half of the test.
  EMPILAGE e = *board.empilage;
  Coup liste[TAILLE_LISTE_COUPS];
  ASSERT_EQ(GenereNoirs(liste, ep, &e), ep);
  EXPECT_EQ(e.plateau[sq("d5")], VIDE);
  EXPECT_EQ(e.plateau[sq("d6")], board.plateau[sq("e5")]);
  Coup regenere[TAILLE_LISTE_COUPS];
  EMPILAGE f = *board.empilage;
  // Move 0 stands in for the double step, so the same position is listed with no en passant,
  // neither marked nor unmarked.
  GenereBlancs(regenere, 0, &f);
  EXPECT_FALSE(contient(regenere, ep, false));
  EXPECT_FALSE(contient(regenere, ep, true));
}

TEST_F(Generator, EnPassantThatExposesTheKingIsMarked) {
  charge("8/8/8/8/k2p3R/8/4P3/4K3 w - -");
  ASSERT_EQ(joue(mv("e2", "e4")), mv("e2", "e4"));
  // Taking en passant removes both the d4 and e4 pawns from the fourth rank, which opens the line
  // from the rook on h4 to the king on a4. Neither pawn is pinned on its own.
  EXPECT_TRUE(contient(board.liste_coups, fait_coup(sq("d4"), sq("e3"), EN_PASSANT), true));
}

TEST_F(Generator, PinnedPiecesAndKingMovesIntoPawnAttack) {
  charge("4k3/4r3/8/8/8/3p4/4N3/4K3 w - -");
  EXPECT_TRUE(contient(board.liste_coups, mv("e2", "c3"), true));  // pinned knight
  // The king may step aside: the d3 pawn attacks only c2 and e2, and the rook's file is closed by
  // the knight.
  EXPECT_TRUE(contient(board.liste_coups, mv("e1", "d1"), false));
  EXPECT_TRUE(contient(board.liste_coups, mv("e1", "f2"), false));
  charge("4k3/8/8/8/8/8/3p4/4K3 w - -");
  EXPECT_TRUE(contient(board.liste_coups, mv("e1", "d2"), false));  // takes the pawn
  charge("4k3/8/8/8/8/3p4/8/4K3 w - -");
  EXPECT_TRUE(contient(board.liste_coups, mv("e1", "e2"), true));   // d3 pawn attacks e2
  EXPECT_TRUE(contient(board.liste_coups, mv("e1", "d2"), false));
}

TEST_F(Generator, RightsLostByCapturesAndMoves) {
  charge("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
  ASSERT_EQ(board.petit_roque_noir, 0);
  // One move costs two rights: White's rook leaves h1 and Black's rook disappears from h8. The
  // queen-side rights survive until Black's king moves.
  ASSERT_EQ(joue(mv("h1", "h8")), mv("h1", "h8"));
  EXPECT_EQ(board.petit_roque_noir, -1);
  EXPECT_EQ(board.grand_roque_noir, 0);
  EXPECT_EQ(board.petit_roque_blanc, -1);  // the rook moved
  EXPECT_EQ(board.grand_roque_blanc, 0);
  ASSERT_EQ(joue(mv("e8", "e7")), mv("e8", "e7"));
  EXPECT_EQ(board.grand_roque_noir, -1);
}

TEST_F(Generator, CapturePromotionCountsAndMaterial) {
  charge("1r2k3/P7/8/8/8/8/8/4K3 w - -");
  // The initial values are put on the board first and then copied into the record, so the
  // recomputed material rests on the same table as the expected sums below.
  for (int j = 0; j < 32; ++j) board.valeur_piece[j] = valeurs_initiales[j];
  board.CopieEmp(board.empilage);
  calcule_compteurs(board.empilage);
  const int avant = board.empilage->materiel;
  int n = 0;
  for (Coup kind : {PROMOTION_DAME, PROMOTION_TOUR, PROMOTION_FOU, PROMOTION_CAVALIER}) {
    const Coup m = mv("a7", "b8", kind);
    ASSERT_TRUE(contient(board.liste_coups, m, false));
    // Each promotion starts from a fresh copy, so the four results do not add up.
    EMPILAGE e = *board.empilage;
    Coup liste[TAILLE_LISTE_COUPS];
    ASSERT_EQ(GenereNoirs(liste, m, &e), m);
    const int slot = e.plateau[sq("b8")];
    // Slots of the initial set that supply the queen, rook, bishop and knight values, in the order
    // of the promotion loop.
    static constexpr int modele[4] = {1, 2, 4, 6};
    const int gain = valeurs_initiales[modele[n]] - 400;
    // The balance counts White minus Black: it rises by 2200 for the rook taken on b8, and by the
    // new piece's value less 400 for the pawn that goes.
    EXPECT_EQ(e.materiel, avant + 2200 + gain);
    EXPECT_EQ(e.type_piece[slot], 1 + n);
    EXPECT_EQ(e.nb_pions_blancs, 0);
    // Kings are not counted, so White has just the promoted piece and Black has none.
    EXPECT_EQ(e.nb_pieces_blanches, 1);
    EXPECT_EQ(e.nb_pieces_noires, 0);
    EXPECT_TRUE(empilage_coherent(e, VERIFIE_COMPTEURS));
    ++n;
  }
  // The four promotions of one pawn move come in queen, rook, bishop, knight order.
  auto v = tous(board.liste_coups);
  auto it = std::find(v.begin(), v.end(), mv("a7", "a8", PROMOTION_DAME));
  ASSERT_NE(it, v.end());
  EXPECT_EQ(*(it + 1), mv("a7", "a8", PROMOTION_TOUR));
  EXPECT_EQ(*(it + 2), mv("a7", "a8", PROMOTION_FOU));
  EXPECT_EQ(*(it + 3), mv("a7", "a8", PROMOTION_CAVALIER));
}

TEST_F(Generator, IllegalMoveLeavesRecordAndListAlone) {
  charge("4k3/4r3/8/8/8/8/4N3/4K3 w - -");
  EMPILAGE avant = *board.empilage;
  Coup liste_avant[TAILLE_LISTE_COUPS];
  std::memcpy(liste_avant, board.liste_coups, sizeof liste_avant);
  const Coup m = mv("e2", "c3");
  EXPECT_EQ(GenereNoirs(board.liste_coups, m, board.empilage), m | COUP_ILLEGAL);
  EXPECT_EQ(std::memcmp(&avant, board.empilage, sizeof avant), 0);
  EXPECT_EQ(std::memcmp(liste_avant, board.liste_coups, sizeof liste_avant), 0);
  // A null list asks only whether the move is legal. The record must survive the call, since the
  // next line tries another move on it.
  EXPECT_EQ(GenereNoirs(nullptr, m, board.empilage), m | COUP_ILLEGAL);
  EXPECT_EQ(GenereNoirs(nullptr, mv("e1", "d1"), board.empilage), mv("e1", "d1"));
  // Move 0: is the side not to move in check?
  charge("4k3/8/8/8/8/8/4R3/4K3 b - -");
  // The rook on e2 checks the king on e8. GenereNoirs looks at White's king and returns 0;
  // GenereBlancs looks at Black's and returns COUP_ILLEGAL.
  EXPECT_EQ(GenereNoirs(nullptr, 0, board.empilage), 0u);
  EXPECT_EQ(GenereBlancs(nullptr, 0, board.empilage), COUP_ILLEGAL);
}

TEST_F(Generator, LastMoveWordNamesTheCapture) {
  charge("4k3/8/8/3p4/4P3/8/8/4K3 w - -");
  const int victime = board.plateau[sq("d5")];
  ASSERT_EQ(joue(mv("e4", "d5")), mv("e4", "d5"));
  // The word packs the captured man's slot from bit 16 up, with the move below it.
  EXPECT_EQ(board.empilage->dernier_coup_joue, int((std::uint32_t(victime) << 16) | mv("e4", "d5")));
  EXPECT_EQ(board.case_piece[victime], HORS_JEU);
  EXPECT_EQ(board.type_piece[victime], PION_NOIR);  // type left as it was
}

// Random games: the list marks agree with the one-move legality test, the
// record stays consistent and the counters follow the captures.
TEST_F(Generator, RandomGamesStayConsistent) {
  // A fixed seed makes a failure repeat, and taking the raw output modulo the list size avoids
  // library-dependent distributions.
  std::mt19937 alea(12345);
  const char* departs[] = {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
                           "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
                           "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
                           "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -"};
  for (const char* fen : departs) {
    for (int partie = 0; partie < 20; ++partie) {
      charge(fen);
      for (int j = 0; j < 32; ++j) board.valeur_piece[j] = valeurs_initiales[j];
      board.CopieEmp(board.empilage);
      calcule_compteurs(board.empilage);
      // Random games may wander on without mate or stalemate, so they are cut at 200 plies.
      for (int ply = 0; ply < 200; ++ply) {
        for (const Coup* p = board.liste_coups; *p != 0; ++p) {
          // The mask drops the list's mark so that legality is judged afresh. The null list leaves
          // the record unchanged for the next move of the loop.
          const Coup seul = (board.trait == BLANC ? GenereNoirs : GenereBlancs)(nullptr, *p & 0x7FFF, board.empilage);
          ASSERT_EQ(bool(seul & COUP_ILLEGAL), bool(*p & COUP_ILLEGAL)) << fen << " ply " << ply << " " << texte(*p);
        }
        auto v = legaux(board.liste_coups);
        // Also keeps the modulo below from dividing by zero.
        if (v.empty()) break;
        const Coup r = joue(v[alea() % v.size()]);
        ASSERT_FALSE(r & COUP_ILLEGAL);
        const char* why = nullptr;
        ASSERT_TRUE(empilage_coherent(*board.empilage, VERIFIE_COMPTEURS, &why)) << why << " " << fen;
        if (r & (RESULTAT_MAT | RESULTAT_PAT)) break;
      }
    }
  }
}

}  // namespace
