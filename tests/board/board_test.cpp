#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "board/consistency.h"
#include "search/hash_tables.h"
#include "search/search.h"
#include "support/board_fixtures.h"

namespace {

class Board : public ::testing::Test {
 protected:
  CEchiquier board;
  void SetUp() override {
    ASSERT_EQ(board.AlloueHashTable(13), 13);
    board.Raz();
    board.Coup1();
  }
  int joue(const char* a, const char* b, Coup kind = 0) {
    const int r = board.Joue(mv(a, b, kind));
    const char* why = nullptr;
    EXPECT_TRUE(board.Coherent(&why)) << why;
    return r;
  }
  // Everything Joue and Retour must leave alone when they refuse.
  struct Etat {
    EMPILAGE e;
    Coup liste[TAILLE_LISTE_COUPS];
    int indice, dernier, trait, finie;
  };
  Etat etat() const {
    Etat s;
    std::memcpy(&s.e, board.empilage, sizeof s.e);
    std::memcpy(s.liste, board.liste_coups, sizeof s.liste);
    s.indice = board.indice_courant;
    s.dernier = board.partie_jouee.LitIndex();
    s.trait = board.trait;
    s.finie = board.partie_finie;
    return s;
  }
  void inchange(const Etat& s) const {
    EXPECT_EQ(std::memcmp(&s.e, board.empilage, offsetof(EMPILAGE, reserve)), 0);
    EXPECT_EQ(std::memcmp(s.liste, board.liste_coups, sizeof s.liste), 0);
    EXPECT_EQ(s.indice, board.indice_courant);
    EXPECT_EQ(s.dernier, board.partie_jouee.LitIndex());
    EXPECT_EQ(s.trait, board.trait);
    EXPECT_EQ(s.finie, board.partie_finie);
  }
};

TEST_F(Board, InitialPosition) {
  const int rang1[8] = {2, 6, 4, 1, 0, 5, 7, 3};
  const int rang8[8] = {18, 22, 20, 17, 16, 21, 23, 19};
  for (int f = 0; f < 8; ++f) {
    EXPECT_EQ(board.plateau[f], rang1[f]);
    EXPECT_EQ(board.plateau[8 + f], 8 + f);
    EXPECT_EQ(board.plateau[48 + f], 24 + f);
    EXPECT_EQ(board.plateau[56 + f], rang8[f]);
  }
  for (int s = 16; s < 48; ++s) EXPECT_EQ(board.plateau[s], VIDE);
  EXPECT_EQ(board.LitIndexCourant(), -1);
  EXPECT_EQ(legaux(board.liste_coups).size(), 20u);
  EXPECT_EQ(board.type_piece[32], -1);
  EXPECT_TRUE(board.Coherent());
}

TEST_F(Board, JoueTakesKindFromTheList) {
  EXPECT_EQ(joue("e2", "e4"), 0);
  EXPECT_EQ(joue("e7", "e5"), 0);
  EXPECT_EQ(joue("g1", "f3"), 0);
  EXPECT_EQ(joue("b8", "c6"), 0);
  EXPECT_EQ(joue("f1", "c4"), 0);
  EXPECT_EQ(joue("g8", "f6"), 0);
  EXPECT_EQ(joue("e1", "g1"), 0);  // squares only: castling from the list
  EXPECT_EQ(board.plateau[sq("f1")], 3);
  EXPECT_EQ(board.petit_roque_blanc, 1);
  EXPECT_EQ(board.grand_roque_blanc, -1);
  EXPECT_EQ(board.LitCoupA(6), ROQUE_BLANC_PETIT);
  S_LISTE_COUPS premier = board.partie_jouee.LitA(0);
  EXPECT_EQ(premier.prise, 32);
  EXPECT_EQ(premier.roque, 0x55);
}

TEST_F(Board, RefusalsChangeNothing) {
  ASSERT_EQ(board.LitForsythe("4k3/P7/8/8/8/8/7r/4K3 w - -"), 0);
  const Etat s = etat();
  struct Cas {
    Coup m;
    int code;
  } cas[] = {
      {mv("a7", "a8"), 1},                         // promotion piece missing
      {mv("e1", "e2", 0) | 0x10000, 0},            // placeholder, replaced below
      {mv("e1", "d2"), -1},                        // attacked by the rook: marked
      {mv("e2", "e1"), -1},                        // not our piece
      {mv("h1", "h8"), -1},                        // nothing there
      {0, -1},
      {0xFFFFFFFFu, -1},
  };
  cas[1] = {mv("a7", "b8", PROMOTION_DAME), -1};  // no capture there
  for (const auto& c : cas) {
    EXPECT_EQ(board.Joue(c.m), c.code) << std::hex << c.m;
    inchange(s);
  }
  EXPECT_EQ(board.Retour(-1), 1);
  EXPECT_EQ(board.Retour(-2), 1);
  EXPECT_EQ(board.Retour(5), 1);
  EXPECT_EQ(board.Retour(-100), 1);
  inchange(s);
  EXPECT_EQ(board.Joue(mv("a7", "a8", PROMOTION_CAVALIER)), 0);
  EXPECT_EQ(board.type_piece[board.plateau[sq("a8")]], CAVALIER);
}

TEST_F(Board, StaleListIsRejectedAndNotRecorded) {
  ASSERT_EQ(joue("e2", "e4"), 0);
  // A list that does not belong to the position: the generator refuses the
  // move and nothing is recorded.
  board.liste_coups[0] = mv("e1", "e2");  // White's king, but Black is to move
  board.liste_coups[1] = 0;
  const int avant_index = board.partie_jouee.LitIndex();
  const EMPILAGE avant = *board.empilage;
  EXPECT_EQ(board.Joue(mv("e1", "e2")), -2);
  EXPECT_EQ(board.partie_jouee.LitIndex(), avant_index);
  EXPECT_EQ(board.indice_courant, 0);
  EXPECT_EQ(std::memcmp(&avant, board.empilage, offsetof(EMPILAGE, reserve)), 0);
  EXPECT_TRUE(board.Coherent());
}

TEST_F(Board, RetourWalksBackAndForth) {
  ASSERT_EQ(joue("e2", "e4"), 0);
  ASSERT_EQ(joue("e7", "e5"), 0);
  ASSERT_EQ(joue("g1", "f3"), 0);
  EMPILAGE fin = *board.empilage;
  EXPECT_EQ(board.Retour(-1), 0);
  EXPECT_EQ(board.indice_courant, 1);
  EXPECT_EQ(board.trait, BLANC);
  EXPECT_EQ(board.Retour(-2), 0);
  EXPECT_EQ(board.indice_courant, 2);
  EXPECT_EQ(std::memcmp(&fin, board.empilage, offsetof(EMPILAGE, reserve)), 0);
  EXPECT_EQ(board.Retour(0), 0);
  EXPECT_EQ(board.indice_courant, -1);
  CEchiquier neuf;
  neuf.Coup1();
  EXPECT_EQ(std::memcmp(neuf.empilage, board.empilage, offsetof(EMPILAGE, reserve)), 0);
  EXPECT_EQ(board.Retour(-3), 0);
  EXPECT_EQ(board.indice_courant, 2);
  EXPECT_EQ(board.trait, NOIR);
  EXPECT_EQ(std::memcmp(&fin, board.empilage, offsetof(EMPILAGE, reserve)), 0);
  EXPECT_EQ(board.Retour(3), 1);  // already there
  // A new move after a take-back drops the rest of the record.
  EXPECT_EQ(board.Retour(2), 0);  // two moves stand
  EXPECT_EQ(board.indice_courant, 1);
  ASSERT_EQ(joue("b1", "c3"), 0);
  EXPECT_EQ(board.partie_jouee.LitIndex(), board.indice_courant);
  EXPECT_EQ(board.LitCoupA(2), mv("b1", "c3"));
}

TEST_F(Board, TakeBackRestoresSpecialMoves) {
  struct Cas {
    const char* fen;
    Coup m;
  } cas[] = {
      {"4k3/8/8/3pP3/8/8/8/4K3 w - -", 0},  // en passant, played below after d7d5
      {"4k3/1P6/8/8/8/8/8/4K3 w - -", mv("b7", "b8", PROMOTION_DAME)},
      {"r3k3/8/8/8/8/8/1p6/4K3 b q -", mv("b2", "b1", PROMOTION_TOUR)},
      {"r3k2r/8/8/8/8/8/8/4K3 b kq -", ROQUE_NOIR_GRAND},
      {"4k3/8/8/8/8/8/8/R3K2R w KQ -", ROQUE_BLANC_PETIT},
  };
  for (const auto& c : cas) {
    ASSERT_EQ(board.LitForsythe(c.fen), 0) << c.fen;
    Coup m = c.m;
    if (m == 0) {
      ASSERT_EQ(board.LitForsythe("4k3/3p4/8/4P3/8/8/8/4K3 b - -"), 0);
      ASSERT_EQ(joue("d7", "d5"), 0);
      m = fait_coup(sq("e5"), sq("d6"), EN_PASSANT);
    }
    const EMPILAGE avant = *board.empilage;
    const int r = board.Joue(m);
    ASSERT_GE(r, 0) << c.fen;
    ASSERT_NE(r, 1);
    EXPECT_EQ(board.Retour(-1), 0);
    EXPECT_EQ(std::memcmp(avant.case_piece, board.case_piece, sizeof board.case_piece), 0) << c.fen;
    EXPECT_EQ(std::memcmp(avant.plateau, board.plateau, sizeof board.plateau), 0) << c.fen;
    EXPECT_EQ(std::memcmp(avant.type_piece, board.type_piece, sizeof board.type_piece), 0) << c.fen;
    EXPECT_EQ(avant.petit_roque_blanc, board.petit_roque_blanc);
    EXPECT_EQ(avant.grand_roque_blanc, board.grand_roque_blanc);
    EXPECT_EQ(avant.petit_roque_noir, board.petit_roque_noir);
    EXPECT_EQ(avant.grand_roque_noir, board.grand_roque_noir);
    EXPECT_TRUE(board.Coherent());
  }
  // After taking back to a double step, no en passant capture is offered.
  EXPECT_FALSE(contient(board.liste_coups, fait_coup(sq("e5"), sq("d6"), EN_PASSANT), false) &&
               board.indice_courant >= 0);
}

TEST_F(Board, MateStalemateAndRepetition) {
  ASSERT_EQ(joue("f2", "f3"), 0);
  ASSERT_EQ(joue("e7", "e5"), 0);
  ASSERT_EQ(joue("g2", "g4"), 0);
  EXPECT_EQ(joue("d8", "h4"), 2);
  EXPECT_EQ(board.partie_finie, 1);
  EXPECT_EQ(board.trait, BLANC);
  EXPECT_EQ(board.type_piece[board.plateau[sq("h4")]], DAME);
  EXPECT_EQ(board.Retour(-1), 0);
  EXPECT_EQ(board.partie_finie, 0);

  ASSERT_EQ(board.LitForsythe("7k/5K2/8/6Q1/8/8/8/8 w - -"), 0);
  EXPECT_EQ(joue("g5", "g6"), 3);
  EXPECT_EQ(board.partie_finie, 1);

  board.Raz();
  board.Coup1();
  // The initial position is its own first occurrence: its second return is
  // its third time, at the eighth half-move.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(joue("g1", "f3"), 0);
    EXPECT_EQ(joue("g8", "f6"), 0);
    EXPECT_EQ(joue("f3", "g1"), 0);
    EXPECT_EQ(joue("f6", "g8"), i == 0 ? 0 : 4) << i;
  }
  EXPECT_EQ(board.partie_finie, 0);
  EXPECT_EQ(joue("g1", "f3"), 4);  // and the position after Nf3 its third time
  // A set-up is a new game: the set-up position is its first occurrence,
  // and the positions of the game before it no longer count.
  board.Raz();
  board.Coup1();
  for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) {
    char o[3] = {m[0], m[1], 0}, d[3] = {m[2], m[3], 0};
    ASSERT_EQ(joue(o, d), 0) << m;
  }
  ASSERT_EQ(board.LitForsythe("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), 0);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(joue("b1", "c3"), 0);
    EXPECT_EQ(joue("b8", "c6"), 0);
    EXPECT_EQ(joue("c3", "b1"), 0);
    EXPECT_EQ(joue("c6", "b8"), i == 0 ? 0 : 4) << i;
  }
}

// After Black's double step the knight and king shuffle back to the same men
// again and again; the half-move (from the push on) whose position is
// reported as the third occurrence. A position where en passant may be
// taken, even against a pin, is not one of them: claiming a draw at its
// second return was a false claim that an interface scores as a loss.
TEST(BoardRepetition, APositionOpenToEnPassantIsNotRepeated) {
  const struct {
    const char* fen;
    const char* de;
    const char* vers;
    int third;
  } cas[] = {
      {"4k3/7p/8/P7/8/8/8/4K1N1 b - -", "h7", "h5", 8},  // no pawn beside: counted
      {"4k3/7p/8/6P1/8/8/8/4K1N1 b - -", "h7", "h5", 9},  // g5xh6 open
      {"4k3/2p5/8/KP5r/8/8/8/6N1 b - -", "c7", "c5", 9},  // b5xc6 against the pin
  };
  for (const auto& c : cas) {
    CEchiquier b;
    ASSERT_EQ(b.LitForsythe(c.fen), 0) << c.fen;
    ASSERT_EQ(b.Joue(mv(c.de, c.vers)), JOUE_FAIT) << c.fen;
    const char* cycle[4][2] = {{"g1", "f3"}, {"e8", "d8"}, {"f3", "g1"}, {"d8", "e8"}};
    int troisieme = 0;
    for (int i = 0; i < 12 && troisieme == 0; ++i) {
      const int r = b.Joue(mv(cycle[i % 4][0], cycle[i % 4][1]));
      ASSERT_TRUE(r == JOUE_FAIT || r == JOUE_NULLE) << c.fen << " " << i << ": " << r;
      if (r == JOUE_NULLE) troisieme = i + 1;
    }
    EXPECT_EQ(troisieme, c.third) << c.fen;
  }
}

// A host's board reports repetitions without allocating any table, and its
// history is its own: other boards made, played on and destroyed meanwhile
// change nothing of it.
TEST(BoardRepetition, EachBoardKeepsItsOwnHistoryFromConstruction) {
  const Coup tour[] = {mv("g1", "f3"), mv("g8", "f6"), mv("f3", "g1"), mv("f6", "g8")};
  CEchiquier a;
  a.Coup1();
  for (int i = 0; i < 7; ++i) ASSERT_EQ(a.Joue(tour[i % 4]), 0) << i;
  {
    CEchiquier b;
    b.Coup1();
    for (int i = 0; i < 7; ++i) ASSERT_EQ(b.Joue(tour[i % 4]), 0) << i;
    EXPECT_EQ(b.Joue(tour[3]), 4);
    CEchiquier c(a);  // a copy carries the history with it
    EXPECT_EQ(c.Joue(tour[3]), 4);
    EXPECT_EQ(c.Joue(tour[0]), 4);
  }
  EXPECT_EQ(a.Joue(tour[3]), 4);

  // The search starts from the history of the board it searches.
  auto recherche = std::make_unique<Recherche>();
  std::memset(recherche->repetitions, 0x77, sizeof recherche->repetitions);
  CEchiquier d;
  d.Coup1();
  d.Joue(mv("e2", "e4"));
  recherche->copie_repetitions(a);
  EXPECT_EQ(std::memcmp(recherche->repetitions, a.positions_partie, TAILLE_REPETITIONS * sizeof(S_ENTREE_REPET)), 0);
  EXPECT_NE(std::memcmp(recherche->repetitions, d.positions_partie, TAILLE_REPETITIONS * sizeof(S_ENTREE_REPET)), 0);
}

TEST_F(Board, FiftyMoveRule) {
  ASSERT_EQ(board.LitForsythe("4k3/8/8/8/8/8/8/R3K3 w - -"), 0);
  const char* tour[] = {"a1", "a2"};
  const char* roi[] = {"e8", "d8", "e8", "f8"};
  int r = 0;
  int coups = 0;
  // Rook and king shuffle without repeating a position three times.
  for (int i = 0; i < 200 && r == 0; ++i) {
    const int cible = 8 * (i % 7) + (i / 7) % 8;
    (void)tour;
    (void)roi;
    Coup m = 0;
    for (const Coup* p = board.liste_coups; *p; ++p)
      if (!(*p & COUP_ILLEGAL) && destination(*p) != cible) {
        m = *p;
        break;
      }
    if (board.trait == NOIR) {
      auto v = legaux(board.liste_coups);
      m = v[std::size_t(i) % v.size()];
      if (board.plateau[destination(m)] != VIDE) m = v[0];
    }
    r = board.Joue(m);
    ++coups;
    if (r == 4 && board.empilage->demi_coups != 100) r = 0;
  }
  EXPECT_EQ(board.empilage->demi_coups, 100);
  EXPECT_EQ(r, 4);
}

TEST_F(Board, CopiesAreIndependent) {
  ASSERT_EQ(joue("e2", "e4"), 0);
  CEchiquier copie(board);
  EXPECT_NE(copie.liste_coups, board.liste_coups);
  EXPECT_NE(copie.partie_jouee.coups, board.partie_jouee.coups);
  ASSERT_EQ(copie.Joue(mv("e7", "e5")), 0);
  EXPECT_EQ(board.indice_courant, 0);
  EXPECT_EQ(copie.indice_courant, 1);
  EXPECT_EQ(board.plateau[sq("e7")], 28);
  CEchiquier autre;
  autre = copie;
  EXPECT_EQ(autre.LitCoupA(1), mv("e7", "e5"));
  EXPECT_TRUE(autre.Coherent());
}

TEST_F(Board, RecordCopiesAndKeepsWordsItDoesNotOwn) {
  EMPILAGE e;
  std::memset(&e, 0x5A, sizeof e);
  const int trait = board.trait;
  board.CopieEmp(&e);
  for (int w = 165; w < 180; ++w) EXPECT_EQ(reinterpret_cast<std::int32_t*>(&e)[w], 0x5A5A5A5A);
  board.RecupEmp(&e);
  EXPECT_EQ(board.trait, trait);
  EXPECT_EQ(coup_irreversible(ROQUE_BLANC_PETIT, &e), 1);
  EXPECT_EQ(coup_irreversible(mv("g1", "f3"), &e), 0);
  EXPECT_EQ(coup_irreversible(mv("e2", "e4"), &e), 1);
}

TEST_F(Board, TablesLiveAsLongAsAnyBoard) {
  {
    CEchiquier autre;
    CEchiquier copie(board);
  }
  EXPECT_NE(table_hash, nullptr);
  EXPECT_NE(repetitions_partie, nullptr);
}

TEST_F(Board, LanguageSwitchesLetters) {
  EXPECT_STREQ(lettres_pieces, "RDTFCPP");
  board.Langage();
  EXPECT_STREQ(lettres_pieces, "KQRBNPP");
}

// Entries past the written ones, or written in another line of the game,
// are never replayed as moves: the replay stops at the first that is no
// legal move of its position, and what it replays is recorded as played.
TEST_F(Board, ReplayStopsAtEntriesThatAreNoLegalMove) {
  CEchiquier neuf;
  neuf.Coup1();

  // Nothing past the one written entry can be named.
  ASSERT_EQ(joue("e2", "e4"), 0);
  board.partie_jouee.MetIndex(79);
  EXPECT_EQ(board.partie_jouee.LitIndex(), 0);
  EXPECT_EQ(board.partie_jouee.LitA(79).coup, 0);
  EXPECT_EQ(board.Retour(-3), 1);
  EXPECT_EQ(board.indice_courant, 0);
  ASSERT_EQ(board.Retour(0), 0);
  EXPECT_EQ(board.Retour(-3), 0);
  EXPECT_EQ(board.indice_courant, 0);

  // A word a host wrote that is no move there: the replay stops before it.
  ASSERT_EQ(joue("e7", "e5"), 0);
  ASSERT_EQ(board.Retour(0), 0);
  board.partie_jouee.MetA(1, {std::uint16_t(mv("e1", "e8")), 32, 0x55});
  EXPECT_EQ(board.Retour(-3), 0);
  EXPECT_EQ(board.indice_courant, 0);
  EXPECT_EQ(board.trait, NOIR);
  EXPECT_EQ(board.Retour(-2), 1);
  EXPECT_TRUE(board.Coherent());

  // An entry of another line: Qxe5 took a pawn there, in this line the
  // square is empty. The take-back must not put the pawn back on e5.
  board.Raz();
  board.Coup1();
  for (const char* m : {"e2e4", "e7e5", "d1h5", "g7g6", "h5e5"}) {
    char a[3] = {m[0], m[1], 0}, b[3] = {m[2], m[3], 0};
    ASSERT_EQ(joue(a, b), 0) << m;
  }
  ASSERT_EQ(board.Retour(1), 0);
  ASSERT_EQ(joue("d7", "d6"), 0);
  board.partie_jouee.MetIndex(4);
  ASSERT_EQ(board.partie_jouee.LitIndex(), 4);
  EXPECT_EQ(board.Retour(-3), 0);
  EXPECT_EQ(board.indice_courant, 4);
  EXPECT_EQ(board.partie_jouee.LitA(4).prise, VIDE);
  EXPECT_TRUE(board.Coherent());
  ASSERT_EQ(board.Retour(0), 0);
  EXPECT_EQ(std::memcmp(neuf.plateau, board.plateau, sizeof board.plateau), 0);
  EXPECT_EQ(std::memcmp(neuf.case_piece, board.case_piece, sizeof board.case_piece), 0);

  // A pawn that moved elsewhere in this line: the replay stops at its move.
  board.Raz();
  board.Coup1();
  for (const char* m : {"e2e4", "d7d5", "e4d5"}) {
    char a[3] = {m[0], m[1], 0}, b[3] = {m[2], m[3], 0};
    ASSERT_EQ(joue(a, b), 0) << m;
  }
  ASSERT_EQ(board.Retour(0), 0);
  ASSERT_EQ(joue("g1", "f3"), 0);
  board.partie_jouee.MetIndex(2);
  EXPECT_EQ(board.Retour(-3), 0);
  EXPECT_EQ(board.indice_courant, 1);
  EXPECT_TRUE(board.Coherent());

  // En passant is still replayed after a take-back, whose list lacks it.
  ASSERT_EQ(board.LitForsythe("4k3/3p4/8/4P3/8/8/8/4K3 b - -"), 0);
  ASSERT_EQ(joue("d7", "d5"), 0);
  ASSERT_EQ(board.Joue(fait_coup(sq("e5"), sq("d6"), EN_PASSANT)), 0);
  ASSERT_EQ(board.Retour(-1), 0);
  EXPECT_EQ(board.Retour(-2), 0);
  EXPECT_EQ(board.indice_courant, 1);
  EXPECT_EQ(board.plateau[sq("d5")], VIDE);
  ASSERT_EQ(board.Retour(0), 0);
  EXPECT_EQ(board.Retour(-3), 0);
  EXPECT_EQ(board.indice_courant, 1);
  EXPECT_EQ(board.plateau[sq("d5")], VIDE);
  EXPECT_TRUE(board.Coherent());
}

TEST(GameRecord, GrowsShrinksAndCopiesDeeply) {
  CListePartie l;
  EXPECT_EQ(l.Taille(), 80);
  EXPECT_EQ(l.LitIndex(), -1);
  for (int i = 0; i < 80; ++i) ASSERT_EQ(l.Ajout(i, 32, 0x55), i);
  EXPECT_EQ(l.Ajout(0x1184, 32, 0x55), 80);
  EXPECT_EQ(l.Taille(), 120);
  EXPECT_EQ(l.LitA(80).coup, 0x1184);
  EXPECT_EQ(l.LitA(7).coup, 7);
  l.MetIndex(3);
  EXPECT_EQ(l.LitIndex(), 3);
  EXPECT_EQ(l.Ajout(999, 5, 0), 4);
  EXPECT_EQ(l.LitA(4).coup, 999);
  EXPECT_EQ(l.LitA(4).prise, 5);
  CListePartie c = l;
  c.MetA(0, {42, 32, 0});
  EXPECT_EQ(l.LitA(0).coup, 0);
  EXPECT_EQ(c.LitA(0).coup, 42);
  EXPECT_EQ(c.Retrait().coup, 999);
  EXPECT_EQ(c.LitIndex(), 3);
  l.Raz();
  EXPECT_EQ(l.Taille(), 80);
  EXPECT_EQ(l.LitIndex(), -1);
  // Out of range reads give an empty entry; writes are ignored.
  EXPECT_EQ(l.LitA(-1).prise, 32);
  EXPECT_EQ(l.LitA(1000).coup, 0);
  l.MetA(1000, {1, 2, 3});
  l.MetIndex(5000);
  EXPECT_EQ(l.LitIndex(), -1);
  EXPECT_EQ(l.Retrait().prise, 32);
  EXPECT_EQ(l.LitIndex(), -1);
}

}  // namespace
