// "position" in UCI mode on a board of the test's own: what it accepts (the
// moves in UCI coordinates, en passant squares, counters), what it refuses
// with its reason, and a refusal that leaves the board exactly as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/echiquier.h"
#include "frontend/uci/uci_position.h"
#include "support/board_fixtures.h"

namespace {

struct Etat {
  std::string fen;
  int trait, indice, indice_uci;
  std::vector<Coup> coups;
  bool operator==(const Etat&) const = default;
};

Etat etat(const CEchiquier& b) {
  char fen[CEchiquier::TAILLE_FEN];
  b.CreeForsythe(fen);
  return {fen, b.trait, b.LitIndexCourant(), indice_partie_uci(b), legaux(b.liste_coups)};
}

class PositionUci : public ::testing::Test {
 protected:
  CEchiquier b;
  void SetUp() override {
    b.Langage();
    oublie_partie_uci();
  }
  std::string fen_apres(const std::string& args) {
    const std::string e = position_uci(b, args, 0);
    EXPECT_EQ(e, "") << args;
    return etat(b).fen;
  }
};

}  // namespace

TEST_F(PositionUci, AcceptsStartposFenAndUciMoves) {
  const struct {
    const char* args;
    const char* fen;
  } cas[] = {
      {"startpos", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq -"},
      {"startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1",
       "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1/ b kq -"},
      {"fen r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1 moves e8c8 e1g1", "2kr3r/8/8/8/8/8/8/R4RK1/ b  -"},
      {"fen 8/P7/8/8/8/8/7k/K7 w - - 0 1 moves a7a8n", "N7/8/8/8/8/8/7k/K7/ b  -"},
      {"fen 8/P7/8/8/8/8/7k/K7 w - - 0 1 moves a7a8Q", "Q7/8/8/8/8/8/7k/K7/ b  -"},
      // Four fields, two fields, and the engine's own form with its slash.
      {"fen 4k3/8/8/8/8/8/8/4K3 b - -", "4k3/8/8/8/8/8/8/4K3/ b  -"},
      {"fen 4k3/8/8/8/8/8/8/4K3 w", "4k3/8/8/8/8/8/8/4K3/ w  -"},
      {"fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq -",
       "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq -"},
      // Castling letters in any order.
      {"fen r3k2r/8/8/8/8/8/8/R3K2R w qkQK - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R/ w KQkq -"},
      // En passant squares: taken by the pawn beside, for either side.
      {"fen rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2 moves e5d6",
       "rnbqkbnr/ppp1pppp/3P4/8/8/8/PPPP1PPP/RNBQKBNR/ b KQkq -"},
      {"fen rnbqkbnr/pppp1ppp/8/8/3Pp3/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 2 moves e4d3",
       "rnbqkbnr/pppp1ppp/8/8/8/3p4/PPP1PPPP/RNBQKBNR/ w KQkq -"},
      // A square no pawn can take on, or no double step explains, changes nothing.
      {"fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
       "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/ b KQkq -"},
      {"fen rnbqkbnr/ppp1pppp/8/4P3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2",
       "rnbqkbnr/ppp1pppp/8/4P3/8/8/PPPP1PPP/RNBQKBNR/ w KQkq -"},
  };
  for (const auto& c : cas) EXPECT_EQ(fen_apres(c.args), c.fen) << c.args;
}

// Without the square the capture would not be there: the double step is
// played from the position before it.
TEST_F(PositionUci, EnPassantSquareGivesTheCaptureOnlyWithIt) {
  ASSERT_EQ(position_uci(b, "fen rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", 0), "");
  EXPECT_TRUE(contient(b.liste_coups, mv("e5", "f6", EN_PASSANT), false));
  EXPECT_FALSE(contient(b.liste_coups, mv("e5", "d6", EN_PASSANT), false));
  ASSERT_EQ(position_uci(b, "fen rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq - 0 3", 0), "");
  EXPECT_EQ(position_uci(b, "fen rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq - 0 3 moves e5f6", 0),
            "Illegal move: e5f6");
}

// The half-move clock reaches the fifty-move rule.
TEST_F(PositionUci, HalfMoveClockCounts) {
  ASSERT_EQ(position_uci(b, "fen 4k3/8/8/8/8/8/8/4K2R w - - 57 30", 0), "");
  EXPECT_EQ(b.empilage->demi_coups, 57);
  ASSERT_EQ(position_uci(b, "fen 4k3/8/8/8/8/8/8/4K2R w - - 99 80", 0), "");
  EXPECT_EQ(joue_coup_uci(b, "h1h2"), 4);
  // A draw does not end the list of moves.
  EXPECT_EQ(position_uci(b, "fen 4k3/8/8/8/8/8/8/4K2R w - - 99 80 moves h1h2 e8d8", 0), "");
}

// The time allotment counts moves from the FEN's move number.
TEST_F(PositionUci, GameIndexFollowsTheMoveNumber) {
  const struct {
    const char* args;
    int indice;
  } cas[] = {
      {"startpos", -1},
      {"startpos moves e2e4 e7e5 g1f3", 2},
      {"fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1", -1},
      {"fen 4k3/8/8/8/8/8/8/4K3 b - - 0 20", 38},
      {"fen 4k3/8/8/8/8/8/8/4K3 b - - 0 20 moves e8d8", 39},
      {"fen 4k3/8/8/8/8/8/8/4K3 w - - 12 0", -1},
      {"fen rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", 1},
      {"fen rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2 moves e5d6", 2},
  };
  for (const auto& c : cas) {
    ASSERT_EQ(position_uci(b, c.args, 0), "") << c.args;
    EXPECT_EQ(indice_partie_uci(b), c.indice) << c.args;
  }
}

// Each refusal names its reason; the board, its legal moves, its game and
// its move count stay those of the last good position.
TEST_F(PositionUci, RefusalsLeaveTheBoardAsItWas) {
  const struct {
    const char* args;
    const char* raison;
  } cas[] = {
      {"", "position needs startpos or fen"},
      {"startfen", "position needs startpos or fen, not \"startfen\""},
      {"fen moves e2e4", "fen without a FEN text"},
      {"startpos e2e4", "unexpected \"e2e4\" after startpos"},
      {"fen rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", "Illegal FEN: rank 7 holds more than 8 squares"},
      {"fen rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", "Illegal FEN: rank 7 does not hold 8 squares"},
      {"fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8 w", "Illegal FEN: more than 8 ranks"},
      {"fen 4k3/8/8/8/8/8/8/4K3", "Illegal FEN: a FEN needs at least the placement and the side to move"},
      {"fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 x", "Illegal FEN: a FEN has at most 6 fields"},
      {"fen 4k3/8/8/8/8/8/8/8 w", "Illegal FEN: the white king is missing"},
      {"fen 4k3/8/8/8/8/8/8/3KK3 w", "Illegal FEN: more than one white king"},
      {"fen 4k3/8/8/8/8/8/8/4K3 w KK", "Illegal FEN: castling field \"KK\" repeats a letter"},
      {"fen 4k3/8/8/8/8/8/8/4K3 w AH", "Illegal FEN: castling field \"AH\" is not KQkq or -"},
      {"fen 4k3/8/8/8/8/8/8/4K3 b - e6", "Illegal FEN: en passant square \"e6\" is not on the third rank"},
      {"fen 4k3/8/8/8/8/8/8/4K3 w - - 0 -3", "Illegal FEN: move number \"-3\" is not a number of 0 or more"},
      {"fen 4k3/8/8/8/8/8/8/4K3 b - - 0 1 moves e1e2", "Illegal move: e1e2"},
      // Ten queens and eight pawns: no slot is left for two of them.
      {"fen 4k3/8/QQQQQQQQ/QQ6/8/8/PPPPPPPP/4K3 w",
       "Illegal FEN: the set-up refuses this material (too many pieces of one kind)"},
      {"startpos moves e2e4 e7e5 e1g1", "Illegal move: e1g1"},
      {"startpos moves e2e4 e7e5 0000", "Illegal move: 0000"},
      {"startpos moves e2e4 e7e5 e5e4", "Illegal move: e5e4"},
      {"fen 8/P7/8/8/8/8/7k/K7 w - - 0 1 moves a7a8", "Illegal move: a7a8"},
      {"fen 8/P7/8/8/8/8/7k/K7 w - - 0 1 moves a7a8k", "Illegal move: a7a8k"},
      {"startpos moves g1f3n", "Illegal move: g1f3n"},
      {"startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 O-O", "Illegal move: O-O"},
      // Mate ends the game: no move comes after it.
      {"startpos moves f2f3 e7e5 g2g4 d8h4 e1f2", "Illegal move: e1f2"},
  };
  ASSERT_EQ(position_uci(b, "startpos moves d2d4 g8f6 c2c4", 0), "");
  const Etat avant = etat(b);
  for (const auto& c : cas) {
    EXPECT_EQ(position_uci(b, c.args, 0), c.raison) << c.args;
    EXPECT_EQ(etat(b), avant) << c.args;
    EXPECT_TRUE(b.Coherent()) << c.args;
    EXPECT_EQ(b.partie_finie, 0) << c.args;
  }
  // The game after the refusals is the one before them, move record included.
  EXPECT_EQ(b.Retour(-1), 0);
  EXPECT_EQ(etat(b).fen, "rnbqkb1r/pppppppp/5n2/8/3P4/8/PPP1PPPP/RNBQKBNR/ w KQkq -");
}

// The same game going on keeps what the last search predicted for the reply
// to the move it announced; any other position drops it.
TEST_F(PositionUci, PredictionKeptOnlyForTheAnnouncedMoveAndAReply) {
  auto prediction = [&](const std::string& avant, Coup annonce, const std::string& apres, bool oublie = false) {
    EXPECT_EQ(position_uci(b, avant, 0), "");
    if (oublie) oublie_partie_uci();
    b.coup_attendu = mv("e7", "e5");
    b.reponse_prevue = mv("g1", "f3");
    b.profondeur_anticipation = 7;
    EXPECT_EQ(position_uci(b, apres, annonce), "");
    return b.coup_attendu;
  };
  EXPECT_EQ(prediction("startpos", mv("e2", "e4"), "startpos moves e2e4 e7e5"), mv("e7", "e5"));
  EXPECT_EQ(b.reponse_prevue, mv("g1", "f3"));
  EXPECT_EQ(b.profondeur_anticipation, 7);
  EXPECT_EQ(b.dernier_coup & 0xFFFF, mv("e7", "e5"));
  // Another move than the one announced, another start, a longer jump.
  EXPECT_EQ(prediction("startpos", mv("e2", "e4"), "startpos moves d2d4 e7e5"), 0u);
  EXPECT_EQ(prediction("startpos", mv("e2", "e4"), "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves e2e4 e7e5"), 0u);
  EXPECT_EQ(prediction("startpos", mv("e2", "e4"), "startpos moves e2e4 e7e5 g1f3 b8c6"), 0u);
  EXPECT_EQ(prediction("startpos", 0, "startpos moves e2e4 e7e5"), 0u);
  // "ucinewgame" in between.
  EXPECT_EQ(prediction("startpos", mv("e2", "e4"), "startpos moves e2e4 e7e5", true), 0u);
}
