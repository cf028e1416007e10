// Protocol 2 through a pipe: the handshake and its words, the same lines
// answered as protocol 1 without it, ping's timing, the move text, and
// analysis mode.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/echiquier.h"
#include "frontend/shared/engine.h"
#include "frontend/shared/messages.h"
#include "frontend/xboard/command_loop.h"
#include "frontend/xboard/protocol2.h"
#include "frontend/xboard/search_thread.h"
#include "search/driver.h"
#include "search/hash_tables.h"
#include "search/strong_table.h"
#include "search/strong_threads.h"
#include "support/engine_process.h"
#include "support/temp_dir.h"

using namespace std::chrono_literals;

namespace {

const std::string banniere = "Tavorix 0.1.0\n";
const std::string features = std::string(ligne_features);

// The whole output of the program for a scripted input.
std::string sortie_pour(const std::string& entree) {
  TempDir dir;
  const Execution e = execute_outil("tavorix", {}, dir.path(), entree);
  EXPECT_EQ(e.code, 0);
  EXPECT_EQ(e.erreurs, "");
  return e.sortie;
}

// The board print, rank 8 first: Black upper case, White lower case.
std::string plateau(const std::vector<std::string>& rangees) {
  std::string texte;
  for (const std::string& r : rangees) texte += r + "\n";
  return texte;
}
const std::string vide = std::string(8, '.');

std::string repete(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

std::string majuscules_de(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return s;
}

struct Transcription {
  const char* nom;
  std::string entree;
  std::string sortie;  // after the banner
};

void PrintTo(const Transcription& t, std::ostream* os) { *os << t.nom; }

class Transcriptions : public ::testing::TestWithParam<Transcription> {};

TEST_P(Transcriptions, AnswerAsTheProtocolSays) {
  EXPECT_EQ(sortie_pour(GetParam().entree), banniere + GetParam().sortie);
}

const std::string fen_initiale = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// White may take en passant on d6 at once.
const std::string fen_en_passant = "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1";

// Every protocol-2 word, and the protocol-1 session that never sends
// "protover": there they are lines like any unknown one. (Analysis mode,
// which posts its lines, has tests of its own.)
const std::string mots_protocole_2 =
    "ping 1\nsetboard 4k3/8/8/8/8/8/8/4K3 w - - 0 1\nst 5\nsd 3\nmemory 16\ncores 1\negtpath gaviota /tmp\n"
    "computer\nname Phalanx\nrating 2600 1500\nics -\nrandom\nhint\nbk\ndraw\naccepted ping\n"
    "rejected san\n";
const std::string inconnus_protocole_1 =
    "Error (unknown command): PING 1\n"
    "Error (unknown command): SETBOARD 4K3/8/8/8/8/8/8/4K3 W - - 0 1\n"
    "Error (unknown command): ST 5\nError (unknown command): SD 3\nError (unknown command): MEMORY 16\n"
    "Error (unknown command): CORES 1\nError (unknown command): EGTPATH GAVIOTA /TMP\n"
    "Error (unknown command): COMPUTER\nError (unknown command): NAME PHALANX\n"
    "Error (unknown command): RATING 2600 1500\nError (unknown command): ICS -\n"
    "Error (unknown command): RANDOM\nError (unknown command): HINT\nError (unknown command): BK\n"
    "Error (unknown command): DRAW\nError (unknown command): ACCEPTED PING\n"
    "Error (unknown command): REJECTED SAN\n";

INSTANTIATE_TEST_SUITE_P(
    Protocole2, Transcriptions,
    ::testing::Values(
        Transcription{"Handshake", "xboard\nprotover 2\naccepted ping\nrejected usermove\nquit\n", features},
        Transcription{"HigherVersionsToo", "xboard\nprotover 3\nping 9\n", features + "pong 9\n"},
        Transcription{"ProtoverOneIsNoCommand", "xboard\nprotover 1\nprotover\nping 1\n",
                      "Error (unknown command): PROTOVER 1\nError (unknown command): PROTOVER\n"
                      "Error (unknown command): PING 1\n"},
        Transcription{"WordsBeforeTheHandshakeAreUnknown", mots_protocole_2 + "analyze\n",
                      inconnus_protocole_1 + "Error (unknown command): ANALYZE\n"},
        Transcription{"SameWordsAfterIt", "protover 2\nforce\n" + mots_protocole_2 + "exit\nping 2\n",
                      features + "pong 1\npong 2\n"},
        Transcription{"PingAfterEveryEarlierCommand", "protover 2\nping 7\nforce\nnew\nping -8\nping x\nping\n",
                      features + "pong 7\npong -8\nError (bad argument): PING X\nError (bad argument): PING\n"},
        // A FEN is longer than protocol 1's lines.
        Transcription{"SetboardTakesTheFullFen",
                      "protover 2\nforce\nsetboard " + fen_en_passant + "\nprint\ne5d6\nprint\nundo\nundo\n",
                      features +
                          plateau({"....R...", vide, vide, "...Pp...", vide, vide, vide, "....r..."}) +
                          plateau({"....R...", vide, "...p....", vide, vide, vide, vide, "....r..."}) +
                          "Error (command not legal now): undo\n"},
        Transcription{"SetboardLineInProtocolOne", "setboard " + fen_initiale + "\n",
                      "Error (unknown command): " + majuscules_de("setboard " + fen_initiale).substr(0, 63) + "\n"},
        // Refused set-ups keep the game: e2e4 can still be taken back.
        Transcription{"RefusedFenKeepsTheGame",
                      "protover 2\nforce\ne2e4\n"
                      "setboard junk\n"
                      "setboard 8/8/8/8/8/8/8/8 w - - 0 1\n"                         // no kings
                      "setboard 4k3/8/8/8/8/8/8/4K3 x - - 0 1\n"                     // side
                      "setboard 4k3/8/8/8/8/8/8/4K2 w - - 0 1\n"                     // short rank
                      "setboard 4k3/8/8/8/8/8/8/4K3 w - e3 0 1\n"                    // en passant rank
                      "setboard 4k3/8/8/8/8/8/8/4K3 w - - 0 1 junk\n"
                      "setboard 4k3/8/8/8/8/8/8/4K3 w qK - 0 1\n"                    // castling order
                      "setboard 4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1\n"                   // Black in check
                      "setboard QQQQkQQQ/QQQQQQQQ/8/8/8/8/8/4K3 w - - 0 1\n"         // queens past slots
                      "setboard 4k3/8/8/8/8/8/8/4K2P w - - 0 1\n"                    // pawn on rank 1
                      "setboard\n"
                      "undo\nundo\n",
                      features + repete("tellusererror Illegal position\n", 11) +
                          "Error (command not legal now): undo\n"},
        Transcription{"NumbersOutOfRange",
                      "protover 2\nst 0\nst -5\nst x\nst 3000000\nsd 0\nsd\nmemory 0\nmemory -1\nmemory 1 2\n"
                      "st 10\nsd 5\nmemory 1\nsd 1000\nping 1\n",
                      features +
                          "Error (bad argument): ST 0\nError (bad argument): ST -5\nError (bad argument): ST X\n"
                          "Error (bad argument): ST 3000000\nError (bad argument): SD 0\n"
                          "Error (bad argument): SD\nError (bad argument): MEMORY 0\n"
                          "Error (bad argument): MEMORY -1\nError (bad argument): MEMORY 1 2\npong 1\n"},
        Transcription{"Tablebases",
                      "protover 2\negtpath gaviota /nonexistent\negtpath syzygy /x\negtpath gaviota\n"
                      "egtpath gaviota " + std::string(300, 'd') + "\nping 2\n",
                      features + "Error (unsupported tablebase format): EGTPATH SYZYGY /X\n" +
                          "Error (bad argument): EGTPATH GAVIOTA\n" + "Error (bad argument): EGTPATH GAVIOTA " +
                          std::string(300, 'D') + "\n" + "pong 2\n"},
        // Outside analysis mode "." and "exit" are protocol 1's.
        Transcription{"DotAndExitOutsideAnalysis", "protover 2\n.\nexit\npost\n.\nping 3\n",
                      features + "Error (unknown command): .\npong 3\n"},
        Transcription{"UnknownWordsStayErrors", "protover 2\nfoo\nusermove e2e4\nxyzzy " + std::string(70, 'q') +
                                                    "\n",
                      features + "Error (unknown command): FOO\nError (unknown command): USERMOVE E2E4\n" +
                          "Error (unknown command): XYZZY " + std::string(57, 'Q') + "\n"},
        // The search profile's option; no other option exists.
        Transcription{"SearchOption",
                      "protover 2\noption Search=Strong\noption Search=Classic\noption Search=Fast\n"
                      "option Hash=3\nping 5\n",
                      features + "Error (bad argument): OPTION SEARCH=FAST\nError (bad argument): OPTION HASH=3\n" +
                          "pong 5\n"},
        // Long lines of the words that carry text are taken whole in protocol 2.
        Transcription{"LongNameAndResult",
                      "protover 2\nname " + std::string(80, 'n') + "\nresult 1-0 {" + std::string(80, 'r') +
                          "}\nping 4\n",
                      features + "pong 4\n"}),
    [](const ::testing::TestParamInfo<Transcription>& info) { return std::string(info.param.nom); });

bool est_reflexion(const std::string& l) {
  int d, s;
  unsigned t, n;
  return std::sscanf(l.c_str(), "%d %d %u %u", &d, &s, &t, &n) == 4;
}

// The words of a thinking line: depth, score, time, nodes, then the moves.
std::vector<std::string> mots(const std::string& l) {
  std::vector<std::string> v;
  std::size_t i = 0;
  while (i < l.size()) {
    while (i < l.size() && l[i] == ' ') ++i;
    std::size_t j = i;
    while (j < l.size() && l[j] != ' ') ++j;
    if (j > i) v.push_back(l.substr(i, j - i));
    i = j;
  }
  return v;
}

// The first move of a thinking line's variation.
std::string premier_coup(const std::string& l) {
  const auto v = mots(l);
  return v.size() > 4 ? v[4] : "";
}

// Lines read until `fin` matched, the matching one last; empty at the deadline.
std::vector<std::string> jusqu_a(Moteur& m, const std::string& fin, std::chrono::milliseconds delai) {
  std::vector<std::string> lues;
  std::string l;
  while (m.ligne(&l, delai)) {
    lues.push_back(l);
    if (l == fin) return lues;
  }
  return {};
}

bool commence(const std::string& l, const std::string& debut) { return l.rfind(debut, 0) == 0; }

// The time column: protocol 1 in whole seconds times 100 (at least 100),
// protocol 2 in the real centiseconds interfaces compute speeds from.
TEST(Protocole2Ligne, TimeColumnInWholeSecondsThenRealCentiseconds) {
  struct Cas {
    int version;
    long ms;
    const char* colonne;
  } cas[] = {
      {1, 0, "100"},   {1, 250, "100"}, {1, 1999, "100"}, {1, 2999, "200"}, {1, 61500, "6100"},
      {2, 0, "0"},     {2, 9, "0"},     {2, 250, "25"},   {2, 1999, "199"}, {2, 61507, "6150"},
  };
  const Coup variante[] = {0};
  for (const Cas& c : cas) {
    session_xboard.version_protocole.store(c.version);
    const LigneReflexion l{5, 400, 123456u, c.ms, int(c.ms / 1000), variante, 9, 0u};
    char texte[TAILLE_LIGNE_REFLEXION];
    texte_ligne_protocole(l, texte);
    const auto v = mots(texte);
    ASSERT_GE(v.size(), 4u) << texte;
    EXPECT_EQ(v[2], c.colonne) << "protocol " << c.version << ", " << c.ms << " ms: " << texte;
    EXPECT_EQ(v[3], "123456") << texte;
  }
  remet_protocole_1();
}

namespace {

// Refuses blocks above a cap, as a machine short of memory would.
std::size_t plafond_memoire = SIZE_MAX;
void* allocation_plafonnee(std::size_t octets) { return octets > plafond_memoire ? nullptr : std::malloc(octets); }

}  // namespace

// "cores" sets the strong profile's threads within 1 to the machine's
// cores, "memory" both tables; a refused value, or memory the machine does
// not have, is answered and the old value stays.
TEST(Protocole2Options, CoresAndMemoryTakeTheirRangeAndKeepTheOldValueOtherwise) {
  const int coeurs = coeurs_machine();
  const int deux = coeurs < 2 ? 1 : 2;
  const std::string c = std::to_string(coeurs), plus = std::to_string(coeurs + 1);
  const struct {
    std::string ligne;
    std::size_t plafond_mo;  // the memory the machine has, 0 for no limit
    std::string reponse;
    int threads;
    std::size_t megaoctets;  // of the strong table
  } cas[] = {
      {"cores " + std::to_string(deux), 0, "", deux, 16},
      {"cores 0", 0, "Error (bad argument): CORES 0\n", deux, 16},
      {"cores " + plus, 0, "Error (bad argument): CORES " + plus + "\n", deux, 16},
      {"cores -2", 0, "Error (bad argument): CORES -2\n", deux, 16},
      {"cores", 0, "Error (bad argument): CORES\n", deux, 16},
      {"cores x", 0, "Error (bad argument): CORES X\n", deux, 16},
      {"cores 1 2", 0, "Error (bad argument): CORES 1 2\n", deux, 16},
      {"cores " + c, 0, "", coeurs, 16},
      {"memory 40", 0, "", coeurs, 40},
      // Beyond the classic tables' largest size the strong table takes it all.
      {"memory 300", 0, "", coeurs, 300},
      {"memory 150", 120, "Error (out of memory): MEMORY 150\n", coeurs, 300},
      {"memory 1", 0, "", coeurs, 1},
  };
  ASSERT_GE(echiquier.AlloueHashTable(16), 0);
  forte::TableForte& table = forte::table_forte();
  ASSERT_TRUE(table.dimensionne(16, 1));
  const AllocationTables ancienne = allocation_tables;
  allocation_tables = allocation_plafonnee;
  // The replies to one line.
  auto envoie = [](const std::string& texte) {
    std::FILE* sortie = flux_temporaire();
    if (sortie == nullptr) return std::string("no temporary file");
    flux_sortie = sortie;
    char ligne[TAILLE_LIGNE];
    std::snprintf(ligne, sizeof ligne, "%s", texte.c_str());
    traite_ligne(ligne);
    flux_sortie = stdout;
    std::rewind(sortie);
    std::string lu;
    for (int ch; (ch = std::fgetc(sortie)) != EOF;) lu.push_back(char(ch));
    std::fclose(sortie);
    return lu;
  };
  envoie("protover 2");
  for (const auto& k : cas) {
    plafond_memoire = k.plafond_mo == 0 ? SIZE_MAX : k.plafond_mo << 20;
    EXPECT_EQ(envoie(k.ligne), k.reponse) << k.ligne;
    EXPECT_EQ(threads_forte.load(), k.threads) << k.ligne;
    EXPECT_EQ(table.megaoctets(), k.megaoctets) << k.ligne;
  }
  remet_protocole_1();
  allocation_tables = ancienne;
  plafond_memoire = SIZE_MAX;
  threads_forte.store(1);
  ASSERT_TRUE(table.dimensionne(16, 1));
}

// The handshake is answered at once: interfaces wait 8 or 10 seconds for it.
TEST(Protocole2Processus, HandshakeTime) {
  TempDir dir;
  Moteur m(dir.path());
  ASSERT_TRUE(m.demarre());
  std::string l;
  ASSERT_TRUE(m.ligne(&l, 30s));  // the banner
  m.envoie("xboard");
  const auto debut = Moteur::Horloge::now();
  m.envoie("protover 2");
  ASSERT_TRUE(m.attend([](const std::string& s) { return s.find("done=1") != std::string::npos; }, 30s));
  const auto ms = std::chrono::duration_cast<std::chrono::microseconds>(Moteur::Horloge::now() - debut);
  RecordProperty("handshake_microseconds", std::to_string(ms.count()));
  std::printf("handshake: %lld us from protover 2 to done=1\n", static_cast<long long>(ms.count()));
  EXPECT_LT(ms, 8s);
  m.envoie("quit");
}

// "go", "?", "ping": the move comes before the pong. Without "?" the pong
// still waits for the move of the search under way.
TEST(Protocole2Processus, PingAfterTheMoveOfTheEnginesSearch) {
  TempDir dir;
  Moteur m(dir.path());
  m.envoie("protover 2");
  m.envoie("level 40 40 0");
  m.envoie("time 240000");  // a minute for the move
  m.envoie("go");
  m.envoie("?");
  m.envoie("ping 3");
  auto lues = jusqu_a(m, "pong 3", 60s);
  ASSERT_FALSE(lues.empty());
  int coups = 0;
  for (const std::string& l : lues) coups += commence(l, "move ");
  EXPECT_EQ(coups, 1);

  m.envoie("force");
  m.envoie("new");
  m.envoie("st 2");
  m.envoie("go");
  m.envoie("ping 4");
  lues = jusqu_a(m, "pong 4", 60s);
  ASSERT_GE(lues.size(), 2u);
  EXPECT_TRUE(commence(lues[lues.size() - 2], "move ")) << lues[lues.size() - 2];
  m.envoie("quit");
}

// While the engine ponders, ping is answered at once and the pondering goes
// on: no move comes, the pondering search only ends when told.
TEST(Protocole2Processus, PingWhilePonderingAnswersAtOnce) {
  TempDir dir;
  Moteur m(dir.path());
  m.envoie("protover 2");
  m.envoie("hard");
  m.envoie("post");
  // Queens off with check and one reply: the line the search ends with
  // predicts it, and the engine ponders on the position after it.
  m.envoie("setboard rnbqkbnr/ppp2ppp/8/8/8/8/PPP2PPP/RNBQKBNR w KQkq - 0 1");
  m.envoie("st 2");
  m.envoie("go");
  std::string coup;
  ASSERT_TRUE(m.coup(&coup, 60s));
  ASSERT_EQ(coup, "d1d8");
  // A thinking line after the move: the pondering search is under way.
  ASSERT_TRUE(m.attend(est_reflexion, 60s));
  m.envoie("ping 5");
  std::string l;
  ASSERT_TRUE(m.attend([](const std::string& s) { return s == "pong 5" || commence(s, "move "); }, 60s, &l));
  EXPECT_EQ(l, "pong 5");
  m.envoie("quit");
  int code = -1;
  EXPECT_TRUE(m.attend_fin(30s, &code));
  EXPECT_EQ(code, 0);
}

// Castling as the king's move and promotions in lower case once protocol 2
// is on; protocol 1 keeps "O-O" and "e7e8Q". Both are mates in one.
TEST(Protocole2Processus, MoveTextInPureCoordinates) {
  struct Cas {
    std::vector<std::string> entree;
    std::vector<std::string> attendus;
  } cas[] = {
      {{"protover 2", "setboard 8/8/8/8/8/8/6Q1/1k2K2R w K - 0 1", "go"}, {"e1g1"}},
      {{"protover 2", "setboard 7k/P7/6K1/8/8/8/8/8 w - - 0 1", "go"}, {"a7a8q", "a7a8r"}},
      {{"edit", "#", "Ke1", "Rh1", "Qg2", "c", "Kb1", ".", "go"}, {"O-O"}},
      {{"edit", "#", "Kg6", "Pa7", "c", "Kh8", ".", "go"}, {"a7a8Q", "a7a8R"}},
  };
  for (const Cas& c : cas) {
    TempDir dir;
    Moteur m(dir.path());
    for (const std::string& l : c.entree) m.envoie(l);
    std::string coup;
    ASSERT_TRUE(m.coup(&coup, 60s)) << c.entree[1];
    bool attendu = false;
    for (const std::string& a : c.attendus) attendu = attendu || coup == a;
    EXPECT_TRUE(attendu) << coup;
    std::string l;
    EXPECT_TRUE(m.ligne(&l, 30s));
    EXPECT_EQ(l, "1-0 {White mates}");
    m.envoie("quit");
  }
}

// Analysis of a mate in two (Qd8+ Bxd8 Re8#): a thinking line with the
// mating move; the move played restarts the analysis from the new position;
// "exit" then "go" plays.
TEST(Protocole2Processus, AnalysisMode) {
  TempDir dir;
  Moteur m(dir.path());
  const char* fen = "r1b2k1r/ppp1bppp/8/1B1Q4/5q2/2P5/PPP2PPP/R3R1K1 w - - 1 1";
  CEchiquier b;
  ASSERT_EQ(b.LitForsythe(fen), 0);
  int legaux = 0;
  for (const Coup* c = b.liste_coups; *c != 0; ++c) legaux += (*c & COUP_ILLEGAL) == 0;
  m.envoie("protover 2");
  m.envoie(std::string("setboard ") + fen);
  m.envoie("post");
  m.envoie("analyze");
  std::string l;
  ASSERT_TRUE(m.attend(
      [](const std::string& s) { return est_reflexion(s) && premier_coup(s) == "d5d8" && std::stoi(mots(s)[1]) > 8000; },
      60s, &l));
  EXPECT_EQ(mots(l)[5], "e7d8") << l;
  EXPECT_EQ(mots(l)[6], "e1e8") << l;

  // stat01: centiseconds, nodes, depth, moves left, moves in all, the move.
  m.envoie(".");
  ASSERT_TRUE(m.attend([](const std::string& s) { return commence(s, "stat01: "); }, 30s, &l));
  const auto stat = mots(l);
  ASSERT_GE(stat.size(), 6u) << l;
  EXPECT_EQ(stat[5], std::to_string(legaux)) << l;
  EXPECT_LE(std::stoi(stat[4]), legaux) << l;

  // Black has one move; its line is the analysis of the new position.
  m.envoie("d5d8");
  ASSERT_TRUE(m.attend([](const std::string& s) { return est_reflexion(s) && premier_coup(s) == "e7d8"; }, 60s, &l));
  // "hard" and "nopost"/"post" leave it alone; "undo" goes back.
  m.envoie("hard");
  m.envoie("undo");
  ASSERT_TRUE(m.attend([](const std::string& s) { return est_reflexion(s) && premier_coup(s) == "d5d8"; }, 60s, &l));
  m.envoie("d5d8");
  m.envoie("exit");
  m.envoie("easy");
  m.envoie("go");
  std::string coup;
  ASSERT_TRUE(m.coup(&coup, 60s));
  EXPECT_EQ(coup, "e7d8");
  for (const std::string& lue : m.lues()) {
    if (commence(lue, "move ")) {
      EXPECT_EQ(lue, "move e7d8");
    }
    EXPECT_FALSE(commence(lue, "Error")) << lue;
  }
  m.envoie("quit");
  int code = -1;
  EXPECT_TRUE(m.attend_fin(30s, &code));
  EXPECT_EQ(code, 0);
}

// A new game and a new position restart the analysis; "." answers from the
// analysis that runs; quit ends it.
TEST(Protocole2Processus, AnalysisFollowsNewAndSetboard) {
  TempDir dir;
  Moteur m(dir.path());
  m.envoie("protover 2");
  m.envoie("setboard 8/8/8/8/8/8/6Q1/1k2K2R w K - 0 1");
  m.envoie("analyze");
  std::string l;
  ASSERT_TRUE(m.attend([](const std::string& s) { return est_reflexion(s) && premier_coup(s) == "e1g1"; }, 60s, &l));
  m.envoie("setboard 7k/P7/6K1/8/8/8/8/8 w - - 0 1");
  ASSERT_TRUE(m.attend([](const std::string& s) { return est_reflexion(s) && commence(premier_coup(s), "a7a8"); },
                       60s, &l));
  m.envoie("new");
  ASSERT_TRUE(m.attend([](const std::string& s) { return est_reflexion(s); }, 60s, &l));
  m.envoie(".");
  ASSERT_TRUE(m.attend([](const std::string& s) { return commence(s, "stat01: "); }, 30s, &l));
  EXPECT_EQ(mots(l)[5], "20") << l;
  m.envoie("quit");
  int code = -1;
  EXPECT_TRUE(m.attend_fin(30s, &code));
  EXPECT_EQ(code, 0);
}

}  // namespace
