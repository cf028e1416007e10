// The console program in UCI mode through a pipe: the handshake and how the
// first line chooses the protocol, positions and every form of "go", "stop"
// and "ponderhit", "isready" while searching, bad input with the board left
// as it was, mate scores for both colours, and the end of a session.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "search/strong_threads.h"
#include "support/engine_process.h"
#include "support/temp_dir.h"
#include "support/uci_session.h"

using namespace std::chrono_literals;

namespace {

using UciSession = TestSessionUci;

std::vector<InfoUci> infos_lues(const std::vector<std::string>& lignes) {
  std::vector<InfoUci> v;
  for (const std::string& l : lignes)
    if (l.rfind("info depth", 0) == 0) v.push_back(lit_info(l));
  return v;
}

// Every line the program writes until it exits, for a whole input.
std::vector<std::string> transcription(const std::string& entree, int* code) {
  TempDir dir;
  Moteur m(dir.path());
  // The harness ends what it sends with a newline.
  if (!entree.empty()) m.envoie(entree.substr(0, entree.size() - 1));
  m.ferme_entree();
  EXPECT_TRUE(m.attend_fin(60s, code));
  return m.lues();
}

}  // namespace

TEST_F(UciSession, HandshakeNamesTheEngineAndItsOptions) {
  const std::vector<std::string> attendues = {
      "Tavorix 0.1.0",
      "id name Tavorix 0.1.0",
      "id author the Tavorix developers",
      "option name Hash type spin default 1 min 1 max 65536",
      "option name Clear Hash type button",
      "option name Threads type spin default 1 min 1 max " + std::to_string(coeurs_machine()),
      "option name Ponder type check default false",
      "option name OwnBook type check default true",
      "option name GaviotaTbPath type string default <empty>",
      "option name Move Overhead type spin default 50 min 0 max 5000",
      "option name Search type combo default Classic var Classic var Strong",
  };
  EXPECT_EQ(poignee, attendues);
  EXPECT_EQ(s.pret(), std::vector<std::string>{});
  // The configuration's table and tablebase folder are the defaults shown.
  TempDir autre;
  autre.write("tavorix.cfg", "HASHTABLE=20\nTABLEBASE=/nowhere/tb\n");
  SessionUci t(autre.path());
  std::vector<std::string> lignes;
  ASSERT_TRUE(t.ouvre(&lignes));
  EXPECT_NE(std::find(lignes.begin(), lignes.end(), "option name Hash type spin default 13 min 1 max 65536"),
            lignes.end());
  EXPECT_NE(std::find(lignes.begin(), lignes.end(), "option name GaviotaTbPath type string default /nowhere/tb"),
            lignes.end());
  // With the strong profile, Hash is the strong table's size; the threads
  // are the file's.
  TempDir forte;
  forte.write("tavorix.cfg", "HASHTABLE=20\nSEARCH=STRONG\nHASH=24\nTHREADS=" +
                                 std::to_string(coeurs_machine()) + "\n");
  SessionUci u(forte.path());
  lignes.clear();
  ASSERT_TRUE(u.ouvre(&lignes));
  EXPECT_NE(std::find(lignes.begin(), lignes.end(), "option name Hash type spin default 24 min 1 max 65536"),
            lignes.end());
  EXPECT_NE(std::find(lignes.begin(), lignes.end(),
                      "option name Threads type spin default " + std::to_string(coeurs_machine()) + " min 1 max " +
                          std::to_string(coeurs_machine())),
            lignes.end());
}

// Only a first line of exactly "uci" opens UCI mode; any other keeps the
// xboard loop, where "uci" is an unknown command like any other.
TEST(UciFirstLine, OnlyAFirstLineOfExactlyUciOpensIt) {
  const struct {
    const char* entree;
    std::vector<std::string> sortie;
  } cas[] = {
      {"UCI\n", {"Tavorix 0.1.0", "Error (unknown command): UCI"}},
      {"uci \n", {"Tavorix 0.1.0", "Error (unknown command): UCI "}},
      {" uci\n", {"Tavorix 0.1.0", "Error (unknown command):  UCI"}},
      {"ucinewgame\n", {"Tavorix 0.1.0", "Error (unknown command): UCINEWGAME"}},
      {"uc\nuci\n", {"Tavorix 0.1.0", "Error (unknown command): UC", "Error (unknown command): UCI"}},
      {"xboard\nuci\n", {"Tavorix 0.1.0", "Error (unknown command): UCI"}},
      {"e2e5\nquit\nuci\n", {"Tavorix 0.1.0", "Illegal move: E2E5"}},
      {"", {"Tavorix 0.1.0"}},
  };
  for (const auto& c : cas) {
    int code = -1;
    EXPECT_EQ(transcription(c.entree, &code), c.sortie) << c.entree;
    EXPECT_EQ(code, 0) << c.entree;
  }
  // The end of a line may carry a carriage return.
  int code = -1;
  const std::vector<std::string> l = transcription("uci\r\nisready\r\n", &code);
  EXPECT_NE(std::find(l.begin(), l.end(), "uciok"), l.end());
  EXPECT_EQ(l.back(), "readyok");
  EXPECT_EQ(code, 0);
}

TEST_F(UciSession, PositionsWithMovesAndTheGoForms) {
  const std::string apres_roque = "startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1";
  const struct {
    const char* nom;
    std::string position;
    std::string go;
    bool complete;
  } cas[] = {
      {"depth", apres_roque, "go depth 3", true},
      {"movetime", "startpos moves d2d4", "go movetime 300", false},
      {"clock and increment", apres_roque, "go wtime 10000 btime 10000 winc 100 binc 100", false},
      {"moves to go", "startpos", "go wtime 20000 btime 20000 movestogo 20", false},
      {"nodes", "startpos moves e2e4", "go nodes 20000", false},
      {"small ending", "fen 8/8/8/4k3/8/8/4PK2/8 w - - 0 1", "go depth 4", true},
      {"promotion", "fen 6bb/5Ppk/6pp/8/8/8/8/K7 w - - 0 1", "go depth 4", true},
      {"en passant square", "fen rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", "go depth 3", true},
  };
  for (const auto& c : cas) {
    std::string coup;
    std::vector<std::string> lignes;
    ASSERT_TRUE(s.cherche(c.position, c.go, &coup, &lignes)) << c.nom;
    ArbitreUci a(c.position);
    ASSERT_TRUE(a.ok()) << c.nom;
    EXPECT_TRUE(a.legal(coup)) << c.nom << ": " << coup;
    const std::vector<InfoUci> infos = infos_lues(lignes);
    ASSERT_FALSE(infos.empty()) << c.nom;
    for (const InfoUci& i : infos) {
      EXPECT_TRUE(i.lu) << c.nom;
      EXPECT_GE(i.seldepth, i.depth) << c.nom;
      EXPECT_GE(i.hashfull, 0);
      EXPECT_LE(i.hashfull, 1000);
      // Every variation is a line of legal moves from the position.
      ArbitreUci suite(c.position);
      for (const std::string& m : i.pv) EXPECT_GE(suite.joue(m), 0) << c.nom << ": " << m;
    }
    // A search that ran to its depth ends on the line of its move.
    if (c.complete) {
      EXPECT_EQ(infos.back().pv[0], coup) << c.nom;
    }
    const std::string nom = c.nom;
    if (nom == "depth") {
      EXPECT_EQ(infos.back().depth, 3);
    }
    if (nom == "nodes") {
      for (const InfoUci& i : infos) EXPECT_LE(i.nodes, 20000 + 64);
    }
    if (nom == "promotion") {
      EXPECT_EQ(coup, "f7f8n");
    }
  }
}

// A client sends the next "go" as soon as it reads "bestmove", while the
// search thread may still be returning: that "go" is searched, not refused.
TEST_F(UciSession, GoRightAfterBestmoveIsSearched) {
  s.envoie("position startpos moves e2e4");
  for (int i = 0; i < 50; ++i) {
    s.envoie("go depth 1");
    std::string coup;
    std::vector<std::string> lignes;
    ASSERT_TRUE(s.meilleur(&coup, &lignes)) << i;
    for (const std::string& l : lignes) EXPECT_EQ(l.rfind("info string", 0), std::string::npos) << i << ": " << l;
  }
}

// "searchmoves" keeps the search to the moves named; those that are no legal
// move are reported and passed over.
TEST_F(UciSession, SearchmovesRestrictsTheRoot) {
  std::string coup;
  std::vector<std::string> lignes;
  ASSERT_TRUE(s.cherche("startpos", "go depth 4 searchmoves a2a3 h2h4 e2e5", &coup, &lignes));
  EXPECT_TRUE(coup == "a2a3" || coup == "h2h4") << coup;
  EXPECT_NE(std::find(lignes.begin(), lignes.end(), "info string go: searchmoves: e2e5 is no legal move here"),
            lignes.end());
  for (const InfoUci& i : infos_lues(lignes)) EXPECT_TRUE(i.pv[0] == "a2a3" || i.pv[0] == "h2h4") << i.pv[0];
  // The whole list is searched again afterwards.
  s.envoie("go depth 4 searchmoves g1f3");
  ASSERT_TRUE(s.meilleur(&coup));
  EXPECT_EQ(coup, "g1f3");
}

// "go infinite" keeps its answer until "stop"; "isready" is answered at once
// while it searches; a search that ends by itself still waits.
TEST_F(UciSession, InfiniteWaitsForStopAndIsreadyAnswersMeanwhile) {
  s.envoie("position startpos moves e2e4 c7c5");
  s.envoie("go infinite");
  std::vector<std::string> avant;
  ASSERT_TRUE(s.jusqua("info depth 5", &avant));
  std::vector<std::string> pendant = s.pret();
  avant.insert(avant.end(), pendant.begin(), pendant.end());
  for (const std::string& l : avant) EXPECT_NE(l.rfind("bestmove", 0), 0u) << l;
  s.envoie("stop");
  std::string coup;
  ASSERT_TRUE(s.meilleur(&coup));
  EXPECT_TRUE(ArbitreUci("startpos moves e2e4 c7c5").legal(coup)) << coup;

  // Mate in one is found at once; the answer still waits for "stop".
  s.envoie("position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
  s.envoie("go infinite");
  std::vector<std::string> lignes;
  ASSERT_TRUE(s.jusqua("info depth 1", &lignes));
  const std::vector<std::string> apres = s.pret();
  for (const std::string& l : apres) EXPECT_NE(l.rfind("bestmove", 0), 0u) << l;
  s.envoie("stop");
  ASSERT_TRUE(s.meilleur(&coup));
  EXPECT_EQ(coup, "a1a8");
  // "stop" with nothing searching is passed over.
  s.envoie("stop");
  EXPECT_EQ(s.pret(), std::vector<std::string>{});
}

// "go ponder" thinks without a clock until "ponderhit" gives it its time
// (counted from then) or "stop" ends it; either way one "bestmove".
TEST_F(UciSession, PonderThenPonderhitOrStop) {
  s.envoie("setoption name Ponder value true");
  s.envoie("position startpos moves e2e4");
  s.envoie("go depth 6");
  std::string coup, ponder;
  ASSERT_TRUE(s.meilleur(&coup, nullptr, &ponder));
  ASSERT_FALSE(ponder.empty()) << "a search to depth 6 predicts a reply";
  const std::string suite = "startpos moves e2e4 " + coup + " " + ponder;
  ASSERT_TRUE(ArbitreUci(suite).ok()) << suite;
  s.envoie("position " + suite);
  s.envoie("go ponder wtime 2000 btime 2000 winc 20 binc 20");
  std::vector<std::string> lignes;
  // It goes on from the search that predicted the reply, at its depth.
  ASSERT_TRUE(s.jusqua("info depth", &lignes));
  const std::vector<std::string> pendant = s.pret();
  lignes.insert(lignes.end(), pendant.begin(), pendant.end());
  for (const std::string& l : lignes) EXPECT_NE(l.rfind("bestmove", 0), 0u) << l;
  const auto hit = Moteur::Horloge::now();
  s.envoie("ponderhit");
  ASSERT_TRUE(s.meilleur(&coup));
  // 2 s on the clock: about a fiftieth of it, at most half.
  EXPECT_LT(Moteur::Horloge::now() - hit, 30s);
  EXPECT_TRUE(ArbitreUci(suite).legal(coup)) << coup;

  // A miss: the interface stops the pondering and sends the real move.
  s.envoie("position " + suite + " " + coup);
  s.envoie("go ponder wtime 2000 btime 2000");
  ASSERT_TRUE(s.jusqua("info depth"));
  s.envoie("stop");
  ASSERT_TRUE(s.meilleur(&coup));
  EXPECT_EQ(s.pret(), std::vector<std::string>{});
}

TEST_F(UciSession, NoLegalMoveAnswersNullMove) {
  for (const char* position : {"fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",  // stalemate
                               "startpos moves f2f3 e7e5 g2g4 d8h4"}) {  // mated
    std::string coup;
    std::vector<std::string> lignes;
    ASSERT_TRUE(s.cherche(position, "go wtime 1000 btime 1000", &coup, &lignes));
    EXPECT_EQ(coup, "0000") << position;
    EXPECT_EQ(lignes, std::vector<std::string>{}) << position;
  }
}

// Refused input is answered with "info string" and its reason, and leaves
// the engine on the last good position: the next search plays from there.
TEST_F(UciSession, BadInputLeavesTheLastGoodPosition) {
  s.envoie("position startpos moves e2e4");
  const struct {
    const char* ligne;
    const char* reponse;
  } cas[] = {
      {"foo bar", "info string Unknown command: foo bar"},
      {"POSITION startpos", "info string Unknown command: POSITION startpos"},
      {"position", "info string position needs startpos or fen"},
      {"position fen", "info string fen without a FEN text"},
      {"position startpos e2e4", "info string unexpected \"e2e4\" after startpos"},
      {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",
       "info string Illegal FEN: the placement does not hold 8 ranks of 8 squares"},
      {"position fen rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
       "info string Illegal FEN: unexpected character '9' in the placement"},
      {"position fen 8/8/8/8/8/8/8/K7 w - - 0 1", "info string Illegal FEN: the black king is missing"},
      {"position fen k7/8/8/8/8/8/8/K6P w - - 0 1", "info string Illegal FEN: a pawn on the first or last rank"},
      {"position fen k7/8/8/8/8/8/8/K7 x - - 0 1", "info string Illegal FEN: side to move \"x\" is not w or b"},
      {"position fen k6Q/8/8/8/8/8/8/K7 w - - 0 1", "info string Illegal FEN: the side not to move is in check"},
      {"position fen k7/8/8/8/8/8/8/K7 w - e3 0 1",
       "info string Illegal FEN: en passant square \"e3\" is not on the sixth rank"},
      {"position fen k7/8/8/8/8/8/8/K7 w - - x 1",
       "info string Illegal FEN: half-move clock \"x\" is not a number of 0 or more"},
      {"position startpos moves e2e4 e7e5 e1e3", "info string Illegal move: e1e3"},
      {"position startpos moves e2e4 e7e5 g1f3 z9z9 b8c6", "info string Illegal move: z9z9"},
      {"position startpos moves e2e4 e7e5 g1f3q", "info string Illegal move: g1f3q"},
      {"setoption name Nonsense value 3", "info string No such option: Nonsense"},
      {"setoption name hash value abc",
       "info string Bad value for option Hash: \"abc\" (a number of megabytes from 1 to 65536)"},
      {"setoption name Hash value 0",
       "info string Bad value for option Hash: \"0\" (a number of megabytes from 1 to 65536)"},
      {"setoption name Hash", "info string Missing value for option Hash"},
      {"setoption name OwnBook value maybe", "info string Bad value for option OwnBook: \"maybe\" (true or false)"},
      {"setoption name Move Overhead value -5",
       "info string Bad value for option Move Overhead: \"-5\" (milliseconds from 0 to 5000)"},
      {"setoption name GaviotaTbPath value /no/such/folder",
       "info string Bad value for option GaviotaTbPath: \"/no/such/folder\" (no such folder)"},
      {"setoption name Search value Fast", "info string Bad value for option Search: \"Fast\" (Classic or Strong)"},
      {"setoption name", "info string setoption: the option's name is missing"},
      {"setoption Hash 4", "info string setoption needs: setoption name <name> [value <value>]"},
  };
  for (const auto& c : cas) {
    s.envoie(c.ligne);
    EXPECT_EQ(s.pret(), std::vector<std::string>{c.reponse}) << c.ligne;
  }
  // Accepted without a word: names in any case, a button, debug.
  for (const char* ligne : {"setoption name MOVE OVERHEAD value 100", "setoption name clear hash",
                            "setoption name hash value 2", "setoption name ownbook value FALSE",
                            "setoption name search value STRONG", "setoption name Search value Classic", "debug on",
                            "", "   "}) {
    s.envoie(ligne);
    EXPECT_EQ(s.pret(), std::vector<std::string>{}) << ligne;
  }
  // Black to move after 1. e4, whatever was refused since.
  s.envoie("go depth 2");
  std::string coup;
  ASSERT_TRUE(s.meilleur(&coup));
  EXPECT_TRUE(ArbitreUci("startpos moves e2e4").legal(coup)) << coup;

  // Words of "go" it cannot take are reported; the search still answers.
  s.envoie("go depth abc movetime 200 fast");
  std::vector<std::string> lignes;
  ASSERT_TRUE(s.meilleur(&coup, &lignes));
  EXPECT_NE(std::find(lignes.begin(), lignes.end(), "info string go: depth needs a number"), lignes.end());
  EXPECT_NE(std::find(lignes.begin(), lignes.end(), "info string go: unknown word fast"), lignes.end());
  EXPECT_TRUE(ArbitreUci("startpos moves e2e4").legal(coup)) << coup;
}

// Mate scores count moves, positive when the engine mates, negative when it
// is mated, for either side to move.
TEST_F(UciSession, MateScoresForBothColours) {
  const struct {
    const char* fen;
    const char* coup;
    int mat;
  } cas[] = {
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", 1},
      {"r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1", "a8a1", 1},
      {"r1b2k1r/ppp1bppp/8/1B1Q4/5q2/2P5/PPP2PPP/R3R1K1 w - - 1 1", "d5d8", 2},
      {"6k1/pp4p1/2p5/2bp4/8/P5Pb/1P3rrP/2BRRN1K b - - 0 1", "g2g1", 2},
      {"r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1", "f6a6", 3},
      {"r1b1kb1r/pppp1ppp/5q2/4n3/3KP3/2N3PN/PPP4P/R1BQ1B1R b kq - 0 1", "f8c5", 3},
      {"7k/R7/6K1/8/8/8/8/8 b - - 0 1", "h8g8", -1},
      {"8/8/8/8/8/6k1/r7/7K w - - 0 1", "h1g1", -1},
  };
  for (const auto& c : cas) {
    std::string coup;
    std::vector<std::string> lignes;
    ASSERT_TRUE(s.cherche(std::string("fen ") + c.fen, "go depth 7", &coup, &lignes));
    EXPECT_EQ(coup, c.coup) << c.fen;
    const std::vector<InfoUci> infos = infos_lues(lignes);
    ASSERT_FALSE(infos.empty()) << c.fen;
    EXPECT_EQ(infos.back().score_type, "mate") << c.fen;
    EXPECT_EQ(infos.back().score, c.mat) << c.fen;
  }
  // "go mate 2" ends with the mate it asked for.
  std::string coup;
  std::vector<std::string> lignes;
  ASSERT_TRUE(s.cherche("fen r1b2k1r/ppp1bppp/8/1B1Q4/5q2/2P5/PPP2PPP/R3R1K1 w - - 1 1", "go mate 2", &coup, &lignes));
  EXPECT_EQ(coup, "d5d8");
  ASSERT_FALSE(infos_lues(lignes).empty());
  EXPECT_EQ(infos_lues(lignes).back().score_type, "mate");
  EXPECT_EQ(infos_lues(lignes).back().score, 2);
}

// "quit", or the end of the input, ends the program even while it searches.
TEST(UciSessionEnd, QuitAndEndOfInputStopTheSearch) {
  for (const bool quit : {true, false}) {
    TempDir dir;
    SessionUci s(dir.path());
    ASSERT_TRUE(s.ouvre());
    s.envoie("position startpos");
    s.envoie("go infinite");
    ASSERT_TRUE(s.jusqua("info depth 3"));
    if (quit)
      s.envoie("quit");
    else
      s.moteur().ferme_entree();
    int code = -1;
    EXPECT_TRUE(s.moteur().attend_fin(60s, &code));
    EXPECT_EQ(code, 0);
  }
}

// After "ucinewgame" and a new position the engine plays the new game.
TEST_F(UciSession, NewGameStartsAfresh) {
  std::string coup;
  ASSERT_TRUE(s.cherche("startpos moves e2e4 e7e5", "go depth 5", &coup));
  s.envoie("ucinewgame");
  std::vector<std::string> lignes;
  ASSERT_TRUE(s.cherche("startpos", "go depth 1", &coup, &lignes));
  EXPECT_TRUE(ArbitreUci("startpos").legal(coup)) << coup;
  // A cleared table: the first iteration finds it nearly empty.
  const std::vector<InfoUci> infos = infos_lues(lignes);
  ASSERT_FALSE(infos.empty());
  EXPECT_LT(infos.front().hashfull, 50);
}
