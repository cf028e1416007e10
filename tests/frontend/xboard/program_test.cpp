// The console program run through a pipe with scripted input: its whole
// output and exit code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"

using namespace std::string_literals;

namespace {

// Starts the console program as a separate process for each scripted case, feeds it text on
// standard input and compares its output, error stream and exit code with literal expectations.
// Two tables drive the tests: one varies arguments, configuration and input, the other supplies
// position and game files. Both go through the same helper, which gives a run its own directory,
// so cases share nothing but constants. Expected text is exact, so one extra or missing reply
// fails a case. Where a command answers nothing, the script follows it with undo or print to
// expose the state it left.
const std::string banniere = "Tavorix 0.1.0\n";

using Fichiers = std::vector<std::pair<std::string, std::string>>;

// Runs the program in a directory of its own, holding `configuration` as
// tavorix.cfg when it is not empty, and the given files.
Execution execute(const std::vector<std::string>& args, const std::string& entree,
                  const std::string& configuration, const Fichiers& fichiers = {}) {
  // Local to the call, so it lasts until the program has ended and its result has been built, and
  // no case sees files written for another.
  TempDir dir;
  // An empty string means no tavorix.cfg at all, not an empty one.
  if (!configuration.empty()) dir.write("tavorix.cfg", configuration);
  // A file with empty content is still written. Empty.pos depends on this: an empty position file
  // is answered "Erreur", whereas a missing one is answered "Quel Fichier?!".
  for (const auto& [nom, contenu] : fichiers) dir.write(nom, contenu);
  return execute_outil("tavorix", args, dir.path(), entree);
}

// The table entries fill this aggregate by position, so the order of the members matters. A new
// member belongs at the end, with a default value, or existing entries will shift.
struct CasProgramme {
  const char* nom;
  std::vector<std::string> args;
  std::string configuration;
  // May hold any bytes, NUL included. A literal containing NUL needs the s suffix, since
  // conversion from a plain literal would stop at the first NUL and shorten the script.
  std::string entree;
  std::string sortie;  // after the banner
  // The entries all leave this at 0: refused commands, ignored arguments and input that ends
  // without quit still count as a normal exit.
  int code = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// parameter type. Without it a failure would print the raw bytes of the case.
void PrintTo(const CasProgramme& c, std::ostream* os) { *os << c.nom; }

class Programme : public ::testing::TestWithParam<CasProgramme> {};

TEST_P(Programme, AnswersAsTheProtocolSays) {
  const CasProgramme& c = GetParam();
  const Execution e = execute(c.args, c.entree, c.configuration);
  EXPECT_EQ(e.sortie, c.sortie);
  // The replies to bad commands are expected on standard output, so the error stream stays empty
  // even in cases made of errors.
  EXPECT_EQ(e.erreurs, "");
  EXPECT_EQ(e.code, c.code);
}

// Nineteen half-moves, the last by White, after which Black is not in check but has no legal move.
// The string begins with "force" so that the program plays neither side, and ends with a newline
// so that a further command can be appended.
const std::string stalemate =
    "force\ne2e3\na7a5\nd1h5\na8a6\nh5a5\nh7h5\nh2h4\na6h6\na5c7\nf7f6\nc7d7\ne8f7\n"
    "d7b7\nd8d3\nb7b8\nd3h7\nb8c8\nf7g6\nc8e6\n";

// Both knights go out and return, so four half-moves restore the position with the same side to
// move. The start counts once, so two copies bring it to three. Unlike the stalemate script it has
// no "force", which the case must add.
const std::string aller_retour = "g1f3\ng8f6\nf3g1\nf6g8\n";

// Input lines keep 63 characters: "e2e4" and a megabyte of x is echoed as E2E4 plus 59 X, 4 + 59 =
// 63, and the rest is dropped, not read as another command. A closing undo that is refused shows
// that no move was played. In PromotionWithoutLetter, f6g8 passes silently only because g7h8q was
// accepted and the turn went to Black. In OddBytes a carriage return is dropped just before the
// newline, so "\rquit" does not quit. The lambda turns nom into the test name, so it must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Scripts, Programme,
    ::testing::Values(
        // Lower-case "go" starts a search (the play tests show it).
        CasProgramme{"Go2IsNoCommand", {}, "", "Go2\nquit\n",
                     banniere + "Error (unknown command): GO2\n"},
        CasProgramme{"IllegalMove", {}, "", "e2e5\nquit\n", banniere + "Illegal move: E2E5\n"},
        CasProgramme{"UndoAtTheStart", {}, "", "undo\nquit\n",
                     banniere + "Error (command not legal now): undo\n"},
        CasProgramme{"RemoveAfterOneMove", {}, "", "force\ne2e4\nremove\nundo\n",
                     banniere + "Error (command not legal now): remove\n" +
                         "Error (command not legal now): undo\n"},
        CasProgramme{"DotWithoutAndWithPosting", {}, "", ".\npost\n.\nnopost\n.\n",
                     banniere + "Error (unknown command): .\n" + "Error (unknown command): .\n"},
        CasProgramme{"LevelWithOneNumber", {}, "", "level 40\nlevel 40 5 0\nlevel 0 2:30 5\n",
                     banniere + "Error (command not legal)\n"},
        CasProgramme{"SilentCommands", {}, "",
                     "time 0\ntime 30000\notim 100\nxboard\nwhite\nblack\nhard\neasy\nexit\n"
                     "result 1-0 {White mates}\nreset\nfritz\nreset\nnew\n",
                     banniere},
        CasProgramme{"EmptyLines", {}, "", "\n\r\n",
                     banniere + "Error (unknown command): \n" + "Error (unknown command): \n"},
        CasProgramme{"FoolsMateInForceMode", {}, "", "force\nf2f3\ne7e5\ng2g4\nd8h4\ngo\nd2d4\n",
                     banniere + "0-1 {Black mates}\n" + "Illegal move: D2D4\n"},
        CasProgramme{"WhiteMates", {}, "", "force\ne2e4\ne7e5\nf1c4\nb8c6\nd1h5\ng8f6\nh5f7\n",
                     banniere + "1-0 {White mates}\n"},
        CasProgramme{"Stalemate", {}, "", stalemate + "go\n",
                     banniere + "1/2-1/2 {Stalemate}\n"},
        // The initial position stands a third time at the eighth half-move,
        // the one after Nf3 at the ninth.
        CasProgramme{"ThreefoldRepetition", {}, "",
                     "force\n" + aller_retour + aller_retour + "g1f3\ne7e5\nundo\nundo\nundo\n",
                     banniere + "1/2-1/2 {Draw by repetition}\n" + "1/2-1/2 {Draw by repetition}\n"},
        CasProgramme{"PromotionWithoutLetter", {}, "",
                     "force\nh2h4\ng7g5\nh4g5\nh7h6\ng5h6\nf8g7\nh6g7\ng8f6\ng7h8\ng7h8q\nf6g8\n",
                     banniere + "Illegal move (promote?): G7H8\n"},
        CasProgramme{"CastlingText", {}, "",
                     "force\ne2e4\ne7e5\ng1f3\nb8c6\nf1c4\ng8f6\nO-O\n0-0\n",
                     banniere + "Illegal move: 0-0\n"},
        CasProgramme{"FileAndSetupCommands", {}, "",
                     "position nofile.pos\npartie nofile.gam\nforce\ne2e4\n"
                     "edit\n#\nKe1\nc\nKe8\n.\nundo\n",
                     banniere + "Quel Fichier?!\n" + "Error (command not legal now): undo\n"},
        CasProgramme{"TimeOptionZero", {"-t0"}, "", "quit\n", "temps??\n" + banniere},
        CasProgramme{"IgnoredArguments", {"-x", "bare", "-h18", "-t5"}, "", "quit\n", banniere},
        CasProgramme{"ConfigurationFile", {},
                     "; Tavorix settings\n  ; HASHTABLE=14\nHASHTABLE=30\n"
                     "TABLEBASE = /usr/share/gaviotatb/gtb4\n",
                     "force\ne2e4\nundo\nundo\n",
                     banniere + "Error (command not legal now): undo\n"},
        CasProgramme{"EndOfInputIsQuit", {}, "", "e2e5", banniere + "Illegal move: E2E5\n"},
        CasProgramme{"LinesAfterQuitAreNotRead", {}, "", "quit\ne2e5\n", banniere},
        CasProgramme{"LongLineIsCut", {}, "", std::string(63, 'z') + "e2e4\nundo\n",
                     banniere + "Error (unknown command): " + std::string(63, 'Z') + "\n" +
                         "Error (command not legal now): undo\n"},
        CasProgramme{"ThousandCharacters", {}, "", std::string(1000, 'e') + "\n",
                     banniere + "Error (unknown command): " + std::string(63, 'E') + "\n"},
        // A move followed by a megabyte of junk is not played, nor one that
        // a NUL byte and junk follow.
        CasProgramme{"MoveFollowedByJunk", {}, "",
                     "force\ne2e4" + std::string(1 << 20, 'x') + "\ne2e4\0"s + std::string(60, 'x') +
                         "\nundo\n",
                     banniere + "Error (unknown command): E2E4" + std::string(59, 'X') + "\n" +
                         "Error (unknown command): E2E4\n" + "Error (command not legal now): undo\n"},
        CasProgramme{"CarriageReturnLineFeed", {}, "", "force\r\ne2e4\r\nundo\r\nundo\r\n",
                     banniere + "Error (command not legal now): undo\n"},
        CasProgramme{"OddBytes", {}, "",
                     "\0e2e4\n\xff\xfe\n\r\n\rquit\n"s + "force\ne2e4\nundo\nundo\n",
                     banniere + "Error (unknown command): \n" +
                         "Error (unknown command): \xff\xfe\n" + "Error (unknown command): \n" +
                         "Error (unknown command): \rQUIT\n" +
                         "Error (command not legal now): undo\n"}),
    [](const ::testing::TestParamInfo<CasProgramme>& info) { return std::string(info.param.nom); });

// The board print, rank 8 first.
std::string plateau(const std::vector<std::string>& rangees) {
  std::string texte;
  // The newline also follows the last rank, so boards and replies can be joined with + to form the
  // expected output.
  for (const std::string& r : rangees) texte += r + "\n";
  return texte;
}

// Black is in upper case and White in lower case, the reverse of FEN. The letters also differ from
// those typed in edit mode: K prints as r, R as t.
const std::string depart = plateau({"TCFDRFCT", "PPPPPPPP", "........", "........", "........",
                                    "........", "pppppppp", "tcfdrfct"});
// The fifth string is rank 4, since index i holds rank 8 - i. Cases use this board to show that a
// refused command kept the game, then undo to show that its history survived too.
const std::string apres_e4 = plateau({"TCFDRFCT", "PPPPPPPP", "........", "........", "....p...",
                                      "........", "pppp.ppp", "tcfdrfct"});
const std::string rois_et_tour = plateau({"....R...", "........", "........", "........",
                                          "........", "........", "....p...", "....r..t"});
// The parentheses matter: with braces, 8 and '.' would be taken as two characters.
const std::string vide = std::string(8, '.');

// A colour line applies to the piece lines below it, and pieces before the first such line are
// White's, as Long.pos shows. The colour listed last does not get the move: Black is last here, so
// White can castle at once.
const std::string position_exemple = "blancs\nre1\ntH1\npe2\nnoirs\nre8\n";
// Three half-moves, ending without Black's reply, so a loaded game may stop in the middle of a
// numbered pair.
const std::string partie_sauvee = " 1. e2e4 e7e5\n 2. g1f3 \n";
// Two undos from here must give the board after e2e4, which shows that loading fills the move
// history and not just the board.
const std::string apres_partie = plateau({"TCFDRFCT", "PPPP.PPP", "........", "....P...",
                                          "....p...", ".....c..", "pppp.ppp", "tcfdrf.t"});

// Has no arguments, configuration or exit code, because the test body fixes them for the whole
// table.
struct CasFichiers {
  const char* nom;
  // Names are written exactly as given, which the cases on upper-cased file names rely on.
  Fichiers fichiers;
  std::string entree;
  // The test body puts the banner in front, so an entry must not include it. An empty string
  // expects the banner alone, as in EndOfInputInsideEditMode.
  std::string sortie;  // after the banner
  // Last and false by default, so that only the case reading those devices has to mention it.
  bool devices_linux = false;  // reads /dev/zero or /dev/full
};

void PrintTo(const CasFichiers& c, std::ostream* os) { *os << c.nom; }

// A separate fixture is needed because a parameterized fixture is bound to one parameter type.
class CommandesFichiers : public ::testing::TestWithParam<CasFichiers> {};

TEST_P(CommandesFichiers, AnswerAsTheProtocolSays) {
  const CasFichiers& c = GetParam();
  // Checked before the program starts, because the expected replies hold only where both devices
  // exist.
  if (c.devices_linux) SAUTE_HORS_LINUX("/dev/zero and /dev/full");
  const Execution e = execute({}, c.entree, "", c.fichiers);
  EXPECT_EQ(e.sortie, banniere + c.sortie);
  EXPECT_EQ(e.erreurs, "");
  // No script here sends quit as a command, so this also checks that the end of the input gives a
  // normal exit after refused files.
  EXPECT_EQ(e.code, 0);
}

// In these scripts partie prints nothing even when it fails, so the board printed afterwards is
// the evidence; position answers "Erreur". Edit mode starts with White and each "c" switches
// colour: in EditAddsToTheCurrentPosition three of them end on Black, yet Xg1 still removes
// White's knight, so X ignores colour. In Long.gam, "e2e4" and 251 spaces fill exactly 255
// characters, so e7e5 begins just past that length. Were it lost, d2d4 would come on Black's turn
// and the board would differ.
INSTANTIATE_TEST_SUITE_P(
    Scripts, CommandesFichiers,
    ::testing::Values(
        // The name keeps its case; upper-cased it names no file (but on
        // Windows, which ignores the case).
        CasFichiers{"PositionFileWithAMixedCaseName",
                    {{"KingsAndRook.Pos", position_exemple}},
                    "position KingsAndRook.Pos\nprint\nundo\nforce\nO-O\nprint\n"
                    "POSITION KINGSANDROOK.POS\nprint\n",
                    rois_et_tour + "Error (command not legal now): undo\n" +
                        plateau({"....R...", vide, vide, vide, vide, vide, "....p...",
                                 ".....tr."}) +
                        (NOMS_SANS_CASSE ? rois_et_tour
                                         : "Quel Fichier?!\n" + plateau({"....R...", vide, vide, vide, vide, vide,
                                                                        "....p...", ".....tr."}))},
        CasFichiers{"PositionFileListingBlackLastGivesWhiteTheMove",
                    {{"Kings.pos", "NOIRS\nRE8\nBLANCS\nRE1\nDD1\n"}},
                    "position Kings.pos\nforce\ne1e2\ne8e7\nprint\n",
                    "Illegal move: E1E2\n" +
                        plateau({vide, "....R...", vide, vide, vide, vide, vide, "...dr..."})},
        // Each refused file leaves the game as it was: e2e4 is still there
        // and can be taken back.
        CasFichiers{"RefusedPositionFilesLeaveTheBoard",
                    {{"NoBlackKing.pos", "blancs\nre1\n"},
                     {"TwoOnOneSquare.pos", "re1\ndd1\ntd1\nnoirs\nre8\n"},
                     {"LongLine.pos", "re1\nnoirs\n" + std::string(63, 'z') + "re8\n"},
                     {"Empty.pos", ""}},
                    "force\ne2e4\nposition NoBlackKing.pos\nposition TwoOnOneSquare.pos\n"
                    "position LongLine.pos\nposition Empty.pos\nprint\nundo\nprint\n",
                    "Erreur\nErreur\nErreur\nErreur\n" + apres_e4 + depart},
        CasFichiers{"PositionFileLineOver63CharactersDropsItsExcess",
                    {{"Long.pos", "re1\nnoirs\nre8\n" + std::string(63, 'z') + "pd7\n"}},
                    "position Long.pos\nprint\n",
                    plateau({"....R...", vide, vide, vide, vide, vide, vide, "....r..."})},
        CasFichiers{"EditBuildsAPosition",
                    {},
                    "edit\n#\nKe1\nRa1\nc\nKe8\nPd5\nQUIT\nZ9\n.\nprint\nforce\nO-O-O\nprint\n",
                    plateau({"....R...", vide, vide, "...P....", vide, vide, vide, "t...r..."}) +
                        plateau({"....R...", vide, vide, "...P....", vide, vide, vide,
                                 "..rt...."})},
        CasFichiers{"EditAddsToTheCurrentPosition",
                    {},
                    "edit\nc\nXe7\nPe5\nc\nc\nXg1\n.\nprint\n",
                    plateau({"TCFDRFCT", "PPPP.PPP", vide, "....P...", vide, vide, "pppppppp",
                             "tcfdrf.t"})},
        CasFichiers{"EditWithoutBothKingsLeavesTheBoard",
                    {},
                    "force\ne2e4\nedit\n#\nKe1\n.\nprint\nedit\nXe8\n.\nprint\nundo\nprint\n",
                    apres_e4 + apres_e4 + depart},
        CasFichiers{"EditLineOver63CharactersDropsItsExcess",
                    {},
                    "edit\nc\nXe7\n" + std::string(63, 'z') + "Pe5\nPe6\n.\nprint\n",
                    plateau({"TCFDRFCT", "PPPP.PPP", "....P...", vide, vide, vide, "pppppppp",
                             "tcfdrfct"})},
        // The end of the input inside edit mode ends it as "." does, and then
        // ends the program.
        CasFichiers{"EndOfInputInsideEditMode", {}, "edit\n#\nKe1\nc\nKe8", ""},
        CasFichiers{"PartieLoadsASavedGame",
                    {{"Saved.Game", partie_sauvee}},
                    "partie Saved.Game\nprint\nundo\nundo\nprint\nPARTIE SAVED.GAME\nprint\n",
                    apres_partie + apres_e4 + (NOMS_SANS_CASSE ? apres_partie : apres_e4)},
        CasFichiers{"PartieFromASetUpPosition",
                    {{"SetUp.gam", "[FEN 4k3/8/8/8/8/8/4P3/4K2R w K - 0 1]\n 1. e2e4 e8d7\n 2. O-O \n"}},
                    "partie SetUp.gam\nprint\n",
                    plateau({vide, "...R....", vide, vide, "....p...", vide, vide, ".....tr."})},
        // A refused FEN line leaves the game before the command; an illegal
        // move keeps the moves before it. Neither is reported.
        CasFichiers{"PartieWithARefusedFenOrAnIllegalMove",
                    {{"BadFen.gam", "[FEN rnbqkbnr/pppppppp/8]\n 1. e2e4 e7e5\n"},
                     {"Illegal.gam", " 1. e2e4 e7e5\n 2. e1e3 g8f6\n"}},
                    "force\nd2d4\npartie BadFen.gam\nprint\npartie Illegal.gam\nprint\n",
                    plateau({"TCFDRFCT", "PPPPPPPP", vide, vide, "...p....", vide, "ppp.pppp",
                             "tcfdrfct"}) +
                        plateau({"TCFDRFCT", "PPPP.PPP", vide, "....P...", "....p...", vide,
                                 "pppp.ppp", "tcfdrfct"})},
        // A line over 255 characters is read whole: e7e5 is Black's move
        // and the next line's d2d4 White's.
        CasFichiers{"PartieReadsALongLineWhole",
                    {{"Long.gam", "e2e4" + std::string(251, ' ') + "e7e5\nd2d4\n"}},
                    "partie Long.gam\nprint\n",
                    plateau({"TCFDRFCT", "PPPP.PPP", vide, "....P...", "...pp...", vide,
                             "ppp..ppp", "tcfdrfct"})},
        // Devices that never end a line, or never end at all, are refused
        // at once and leave the game as it was.
        CasFichiers{"EndlessFilesAreRefused",
                    {},
                    "force\ne2e4\nposition /dev/zero\npartie /dev/zero\npartie /dev/full\n"
                    "position /dev/full\nprint\n",
                    "Erreur\nErreur\n" + apres_e4, true},
        // The side not to move in check: refused as a missing king is.
        CasFichiers{"SetUpWithTheSideNotToMoveInCheckIsRefused",
                    {{"Check.pos", "blancs\nre1\ndE7\nnoirs\nre8\n"}},
                    "force\ne2e4\nposition Check.pos\nedit\n#\nKe1\nc\nKe8\nQe2\n.\nprint\nundo\nprint\n",
                    "Erreur\n" + apres_e4 + depart}),
    [](const ::testing::TestParamInfo<CasFichiers>& info) { return std::string(info.param.nom); });

}  // namespace
