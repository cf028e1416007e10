// Configuration file, command line and table exponent.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/shared/configuration.h"
#include "frontend/shared/engine.h"
#include "frontend/shared/messages.h"
#include "search/hash_tables.h"
#include "search/search_profile.h"
#include "search/strong_table.h"
#include "search/strong_threads.h"
#include "support/platform.h"
#include "support/temp_dir.h"

namespace {

// The starting values 7 and "OLD" are ones no row sets, so a key that was ignored can be told from
// a key that set 0 or an empty directory.
struct CasLigne {
  std::string line;
  int taille;          // expected exponent, from 7
  std::string directory;  // expected directory, from "OLD"
};

class LigneConfiguration : public ::testing::TestWithParam<CasLigne> {};

TEST_P(LigneConfiguration, SetsTheKeyItNames) {
  const CasLigne& c = GetParam();
  int taille = 7;
  char directory[TAILLE_REPERTOIRE] = "OLD";
  lit_ligne_configuration(c.line.c_str(), &taille, directory);
  EXPECT_EQ(taille, c.taille) << c.line;
  EXPECT_EQ(std::string(directory), c.directory) << c.line;
}

const std::string long259(259, 'd');
// One character past the longest directory accepted. The row that uses it expects "OLD": a value
// too long is refused whole, not cut to fit.
const std::string long260(260, 'd');

// What counts is whether the key is followed by an equals sign. "HASHTABLE=abc" sets 0, while
// "HASHTABLE 20" sets nothing and stays at 7. Letters may follow HASHTABLE before the sign, as in
// HashTableSize, but none may come before it. A number too big for an int stops at INT_MAX. For
// the directory, blanks before the value are dropped and those after it kept, and only the first
// equals sign separates, so "a=b" is a value.
INSTANTIATE_TEST_SUITE_P(
    Lines, LigneConfiguration,
    ::testing::Values(
        CasLigne{"HASHTABLE=20", 20, "OLD"}, CasLigne{"hashtable = 18", 18, "OLD"},
        CasLigne{"HashTableSize=19", 19, "OLD"}, CasLigne{"\t  HASHTABLE=21", 21, "OLD"},
        CasLigne{"HASHTABLE=  22 entries", 22, "OLD"}, CasLigne{"HASHTABLE=-4", -4, "OLD"},
        CasLigne{"HASHTABLE=abc", 0, "OLD"}, CasLigne{"HASHTABLE=", 0, "OLD"},
        CasLigne{"HASHTABLE=99999999999999", INT_MAX, "OLD"},
        CasLigne{"HASHTABLE 20", 7, "OLD"}, CasLigne{"HASHTABLE", 7, "OLD"},
        CasLigne{"  ;HASHTABLE=20", 7, "OLD"}, CasLigne{";TABLEBASE=/tb", 7, "OLD"},
        CasLigne{"XHASHTABLE=20", 7, "OLD"}, CasLigne{"HASH=20", 7, "OLD"},
        CasLigne{"", 7, "OLD"}, CasLigne{"   ", 7, "OLD"},
        CasLigne{"TABLEBASE = C:\\tb", 7, "C:\\tb"},
        CasLigne{"tablebase=\t/usr/share/gaviotatb/gtb4", 7, "/usr/share/gaviotatb/gtb4"},
        CasLigne{"TABLEBASE=/tb  ", 7, "/tb  "}, CasLigne{"TABLEBASE=a=b", 7, "a=b"},
        CasLigne{"TABLEBASE=", 7, ""}, CasLigne{"TABLEBASE /tb", 7, "OLD"},
        CasLigne{"TABLEBASE=" + long259, 7, long259},
        CasLigne{"TABLEBASE=" + long260, 7, "OLD"}));

// GoogleTest builds a new fixture for each test, so each starts again from 7 and "OLD" with a
// folder of its own.
class FichierConfiguration : public ::testing::Test {
 protected:
  TempDir dir;
  int taille = 7;
  char directory[TAILLE_REPERTOIRE] = "OLD";
  void lit(const std::string& content) {
    dir.write("tavorix.cfg", content);
    lit_fichier_configuration(dir.file("tavorix.cfg").c_str(), &taille, directory);
  }
};

TEST_F(FichierConfiguration, ReadsEveryLineAndKeepsTheLastValue) {
  // Windows and Unix line ends are mixed, and the last line has none at all. The 14 sits behind a
  // semicolon and must not count, so the exponent goes from 20 to 18.
  lit("; engine settings\r\n"
      "  ; HASHTABLE=14\r\n"
      "HASHTABLE=20\r\n"
      "TABLEBASE = /first\r\n"
      "unknown line\n"
      "HASHTABLE=18\n"
      "TABLEBASE=/second");
  EXPECT_EQ(taille, 18);
  EXPECT_STREQ(directory, "/second");
}

TEST_F(FichierConfiguration, LongLineIsOneLine) {
  // A directory longer than a line buffer is read whole, and the part past
  // any buffer is never read as a line of its own.
  std::string path(201, 't');
  path[0] = '/';
  // The second value is 300 x's plus the 12 characters of the key text, 312 in all, so it is
  // refused and the first path stays. If its tail were taken as a new line, the exponent would
  // become 15 instead of staying at 7.
  lit("TABLEBASE=" + path + "\n" + "TABLEBASE=" + std::string(300, 'x') + "HASHTABLE=15\n");
  EXPECT_EQ(std::string(directory), path);
  EXPECT_EQ(taille, 7);
}

TEST_F(FichierConfiguration, MissingFileChangesNothing) {
  lit_fichier_configuration(dir.file("absent.cfg").c_str(), &taille, directory);
  EXPECT_EQ(taille, 7);
  EXPECT_STREQ(directory, "OLD");
  // A folder is no file either.
  lit_fichier_configuration(dir.path().c_str(), &taille, directory);
  EXPECT_EQ(taille, 7);
}

// An endless file or a line past every bound is refused as unreadable:
// the reader returns, and neither value changes.
TEST_F(FichierConfiguration, EndlessOrOverlongFileChangesNothing) {
  // A good HASHTABLE line comes before the line of more than 70 000 characters, yet the exponent
  // stays 7. Values must therefore not reach the caller until the whole file has been accepted.
  lit("HASHTABLE=20\nTABLEBASE=" + std::string(70 * 1024, 'x') + "\n");
  EXPECT_EQ(taille, 7);
  EXPECT_STREQ(directory, "OLD");
  SAUTE_HORS_LINUX("/dev/zero");
  // The device gives null bytes without end and never a newline, so only a bound on the amount
  // read lets this call return.
  lit_fichier_configuration("/dev/zero", &taille, directory);
  EXPECT_EQ(taille, 7);
  EXPECT_STREQ(directory, "OLD");
}

TEST(ExposantTable, DefaultFloorAndCeiling) {
  // 0 asks for the default, 16. Any other value is held between 13 and 23, so 1 and -1 both give
  // 13, and 24 gives 23.
  const std::pair<int, int> cas[] = {{0, 16},  {1, 13},  {2, 13},  {12, 13}, {-1, 13},
                                     {INT_MIN, 13}, {13, 13}, {18, 18}, {23, 23}, {24, 23},
                                     {30, 23}, {INT_MAX, 23}};
  for (auto [n, e] : cas) EXPECT_EQ(exposant_table(n), e) << n;
}

// lit_options on the program's board, in a directory of the test's own.
class Options : public ::testing::Test {
 protected:
  TempDir dir;
  std::FILE* sortie = nullptr;
  // lit_options works on the program's globals, so the output stream, directory and time limits
  // are put into a known state before each test and put back after it.
  void SetUp() override {
    sortie = flux_temporaire();
    flux_sortie = sortie;
    repertoire_tablebases[0] = '\0';
    echiquier.SetTempsLimite(60, 60);
  }
  void TearDown() override {
    // The stream goes back to stdout before the temporary file is closed, so that nothing can
    // write to a closed file.
    flux_sortie = stdout;
    std::fclose(sortie);
    repertoire_tablebases[0] = '\0';
    echiquier.SetTempsLimite(60, 60);
  }
  int lance(std::vector<std::string> args) {
    // The test's folder is the current one only during the call, which is how lit_options comes to
    // find the tavorix.cfg written there.
    InDirectory here(dir.path());
    // The program name is put in before the pointers are taken, since inserting may move the
    // strings. The list ends with a null pointer, as main's does, and the count leaves that
    // pointer out.
    args.insert(args.begin(), "tavorix");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return lit_options(int(args.size()), argv.data());
  }
  std::string sorti() {
    // Pending output is flushed, then the file is read from its beginning, so each call returns
    // all that was printed since SetUp. The read ends at the end of the file, so later output is
    // added after it.
    std::fflush(sortie);
    std::rewind(sortie);
    std::string s;
    for (int c; (c = std::fgetc(sortie)) != EOF;) s.push_back(char(c));
    return s;
  }
};

TEST_F(Options, NoFileNoArgumentsGivesTheDefaults) {
  EXPECT_EQ(lance({}), LANCE_BOUCLE);
  EXPECT_EQ(nb_entrees_hash, 1u << 16);
  EXPECT_STREQ(repertoire_tablebases, "");
  EXPECT_EQ(sorti(), "");
}

TEST_F(Options, FileSetsTheTableAndDirectory) {
  dir.write("tavorix.cfg", "; comment\nHASHTABLE=30\nTABLEBASE=/usr/share/gaviotatb/gtb4\n");
  EXPECT_EQ(lance({}), LANCE_BOUCLE);
  // The file asks for 30, which is cut to the ceiling of 23 before the table is made.
  EXPECT_EQ(nb_entrees_hash, 1u << 23);
  EXPECT_STREQ(repertoire_tablebases, "/usr/share/gaviotatb/gtb4");
}

TEST_F(Options, CommandLineOverridesTheFileFromLeftToRight) {
  dir.write("tavorix.cfg", "HASHTABLE=20\nTABLEBASE=/file\n");
  // The later switch wins for each setting: 15 over 14 and over the file's 20, /second over /first
  // and /file. A word without a dash, an unknown switch and a bare -h do not stop the reading of
  // the rest.
  EXPECT_EQ(lance({"-h14", "-d/first", "bare", "-x", "-h", "-d/second", "-h15"}), LANCE_BOUCLE);
  EXPECT_EQ(nb_entrees_hash, 1u << 15);
  EXPECT_STREQ(repertoire_tablebases, "/second");
}

TEST_F(Options, SmallAndNegativeExponentsAreRaised) {
  EXPECT_EQ(lance({"-h1"}), LANCE_BOUCLE);
  EXPECT_EQ(nb_entrees_hash, 1u << 13);
  // The second dash belongs to the number: -7 is raised to 13, giving 8192 entries. A plain 0
  // further down takes the default of 65536 instead.
  EXPECT_EQ(lance({"-h-7"}), LANCE_BOUCLE);
  EXPECT_EQ(nb_entrees_hash, 1u << 13);
  EXPECT_EQ(lance({"-h0"}), LANCE_BOUCLE);
  EXPECT_EQ(nb_entrees_hash, 1u << 16);
}

TEST_F(Options, OverlongDirectoryIsRefused) {
  const std::string fits(259, 'a');
  // The refused directory follows a good one on the same command line, so the good one must remain
  // rather than be emptied or overwritten with a cut copy.
  EXPECT_EQ(lance({"-d/ok", "-d" + std::string(260, 'b')}), LANCE_BOUCLE);
  EXPECT_STREQ(repertoire_tablebases, "/ok");
  EXPECT_EQ(lance({"-d" + fits}), LANCE_BOUCLE);
  EXPECT_EQ(std::string(repertoire_tablebases), fits);
}

TEST_F(Options, TimeOption) {
  EXPECT_EQ(lance({"-t30"}), LANCE_BOUCLE);
  EXPECT_EQ(echiquier.temps_limite[0], 30);
  EXPECT_EQ(echiquier.temps_limite[1], 30);
  EXPECT_EQ(sorti(), "");
  for (const char* bad : {"-t0", "-t-5", "-t", "-tabc"}) {
    EXPECT_EQ(lance({bad}), LANCE_BOUCLE);
    EXPECT_EQ(echiquier.temps_limite[0], 30) << bad;
    EXPECT_EQ(echiquier.temps_limite[1], 30) << bad;
  }
  EXPECT_EQ(sorti(), "temps??\ntemps??\ntemps??\ntemps??\n");
}

}  // namespace

// The search profile: SEARCH= in the file (any case, the rest of the line
// after the name ignored), the names fixe_profil takes, and a change of
// profile emptying the table.
TEST(SearchProfile, ConfigurationLineAndNames) {
  const struct {
    const char* line;
    int profil;  // expected, from -1
  } cas[] = {
      {"SEARCH=STRONG", PROFIL_FORT}, {"  search = classic", PROFIL_CLASSIQUE}, {"Search=Strong ; comment", PROFIL_FORT},
      {"SEARCH=fast", -1},            {"; SEARCH=STRONG", -1},                  {"SEARCH STRONG", -1},
  };
  for (const auto& c : cas) {
    int taille = 7, profil = -1;
    char directory[TAILLE_REPERTOIRE] = "OLD";
    lit_ligne_configuration(c.line, &taille, directory, &profil);
    EXPECT_EQ(profil, c.profil) << c.line;
    EXPECT_EQ(taille, 7) << c.line;
  }
  // The table may already exist from an earlier test in the same process, but not when this test
  // runs alone.
  if (table_hash == nullptr) {
    ASSERT_GE(alloue_tables(13), 0);
  }
  // The 77 is a mark: a real change of profile must wipe it, and choosing the profile already in
  // force must leave it.
  table_hash[5].verif = 77;
  EXPECT_TRUE(fixe_profil("Strong", 6));
  EXPECT_EQ(profil_recherche.load(), PROFIL_FORT);
  EXPECT_EQ(unsigned{table_hash[5].verif}, 0u);  // a copy: the entry is packed
  table_hash[5].verif = 77;
  EXPECT_TRUE(fixe_profil("STRONG", 6));  // no change: the table stays
  EXPECT_EQ(unsigned{table_hash[5].verif}, 77u);
  EXPECT_FALSE(fixe_profil("Fast", 4));
  EXPECT_EQ(profil_recherche.load(), PROFIL_FORT);
  // The profile is global, so going back to classic at the end also leaves it so for the tests
  // that follow.
  EXPECT_TRUE(fixe_profil("classic", 7));
  EXPECT_EQ(profil_recherche.load(), PROFIL_CLASSIQUE);
}

// The strong profile's lines: HASH= (megabytes of its table) and THREADS=
// (its threads) take a number alone within their range; anything else
// leaves the value before, and neither touches the classic exponent.
TEST(StrongProfileSettings, ConfigurationLines) {
  const int coeurs = coeurs_machine();
  // With three cores or more the start is 3, so THREADS=1 is seen to change it. On a smaller
  // machine 3 would be out of range, so the start is 1.
  const int avant = coeurs < 3 ? 1 : 3;
  const std::string c = std::to_string(coeurs);
  const struct {
    std::string line;
    long long megaoctets;  // expected, from 7
    int threads;           // expected, from avant
  } cas[] = {
      {"HASH=256", 256, avant},       {"  hash = 65536 ", 65536, avant}, {"Hash=1", 1, avant},
      {"HASH=0", 7, avant},           {"HASH=65537", 7, avant},          {"HASH=-5", 7, avant},
      {"HASH=abc", 7, avant},         {"HASH=64 MB", 7, avant},          {"HASH=", 7, avant},
      {"HASH 64", 7, avant},          {"HASHSIZE=64", 7, avant},         {"; HASH=64", 7, avant},
      {"HASH=99999999999999999999", 7, avant},
      {"THREADS=1", 7, 1},            {"threads = " + c, 7, coeurs},     {"THREADS=0", 7, avant},
      {"THREADS=" + std::to_string(coeurs + 1), 7, avant},               {"THREADS=", 7, avant},
      {"THREADS=2.5", 7, avant},      {"THREADSX=1", 7, avant},          {"HASHTABLE=20", 7, avant},
  };
  for (const auto& k : cas) {
    int taille = 7;
    char directory[TAILLE_REPERTOIRE] = "OLD";
    ReglagesForts forts{7, avant};
    lit_ligne_configuration(k.line.c_str(), &taille, directory, nullptr, &forts);
    EXPECT_EQ(forts.megaoctets, k.megaoctets) << k.line;
    EXPECT_EQ(forts.threads, k.threads) << k.line;
    // HASHTABLE begins with the letters of HASH, so its row checks that the longer key sets the
    // exponent alone, and the other rows that HASH leaves the exponent alone.
    EXPECT_EQ(taille, k.line == "HASHTABLE=20" ? 20 : 7) << k.line;
  }
}

class OptionsFortes : public Options {
 protected:
  void TearDown() override {
    // The base class restores its own globals first; the profile and the thread count are added
    // here because only these tests change them.
    Options::TearDown();
    fixe_profil("classic", 7);
    threads_forte.store(1);
  }
};

TEST_F(OptionsFortes, ThreadSwitchTakesItsRangeAndKeepsTheOldValueOtherwise) {
  const int coeurs = coeurs_machine();
  const int deux = coeurs < 2 ? 1 : 2;
  const struct {
    std::string arg;
    int threads;
    const char* reponse;
  } cas[] = {
      {"-T" + std::to_string(deux), deux, ""},
      {"-T0", deux, "threads??\n"},
      {"-T" + std::to_string(coeurs + 1), deux, "threads??\n"},
      {"-T-1", deux, "threads??\n"},
      {"-T", deux, "threads??\n"},
      {"-Tx", deux, "threads??\n"},
      {"-T1x", deux, "threads??\n"},
      {"-T" + std::to_string(coeurs), coeurs, ""},
  };
  for (const auto& k : cas) {
    // sorti returns everything printed since SetUp, so the length before the call marks where this
    // row's answer begins.
    const std::size_t avant = sorti().size();
    EXPECT_EQ(lance({k.arg}), LANCE_BOUCLE) << k.arg;
    EXPECT_EQ(threads_forte.load(), k.threads) << k.arg;
    EXPECT_EQ(sorti().substr(avant), k.reponse) << k.arg;
  }
  // The file's count, then the switch over it.
  dir.write("tavorix.cfg", "THREADS=1\n");
  EXPECT_EQ(lance({}), LANCE_BOUCLE);
  EXPECT_EQ(threads_forte.load(), 1);
  EXPECT_EQ(lance({"-T" + std::to_string(deux)}), LANCE_BOUCLE);
  EXPECT_EQ(threads_forte.load(), deux);
}

// The file's HASH= is the size the strong table takes: at start-up when the
// strong profile plays, and not before it is chosen otherwise.
TEST_F(OptionsFortes, TheStrongTableComesWithTheStrongProfile) {
  forte::TableForte& t = forte::table_forte();
  // The strong table is shared by the whole process, so an earlier test may already have made it.
  // Its size now is the only base to compare with.
  const std::size_t avant = t.megaoctets();
  dir.write("tavorix.cfg", "HASHTABLE=14\nHASH=24\n");
  EXPECT_EQ(lance({}), LANCE_BOUCLE);
  EXPECT_EQ(nb_entrees_hash, 1u << 14);
  // Without SEARCH=STRONG the file's 24 is only noted as the planned size, and the table itself is
  // neither made nor resized.
  EXPECT_EQ(t.megaoctets(), avant);
  EXPECT_EQ(t.megaoctets_prevus(), 24u);
  dir.write("tavorix.cfg", "HASHTABLE=14\nHASH=24\nSEARCH=STRONG\n");
  EXPECT_EQ(lance({}), LANCE_BOUCLE);
  EXPECT_EQ(nb_entrees_hash, 1u << 14);
  // (A table the process already has stays as it is.)
  EXPECT_EQ(t.megaoctets(), avant == 0 ? 24u : avant);
  EXPECT_EQ(sorti(), "");
}
