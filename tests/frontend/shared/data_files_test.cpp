// Files read by name: the working folder first, then the user's folder, then
// the package's; the user's folder from the environment; the usage and
// version answered at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "board/data_files.h"
#include "frontend/shared/configuration.h"
#include "frontend/shared/data_folders.h"
#include "frontend/shared/messages.h"
#include "support/temp_dir.h"
#include "search/hash_tables.h"

namespace {

// A working folder, a user's folder and a package's folder side by side.
class TroisDossiers : public ::testing::Test {
 protected:
  TempDir dir;
  std::string travail, utilisateur, paquet;
  void SetUp() override {
    travail = dir.file("work");
    utilisateur = dir.file("config/tavorix");
    paquet = dir.file("share/games/tavorix");
    for (const std::string& d : {travail, utilisateur, paquet}) std::filesystem::create_directories(d);
    // The folder list belongs to the process, not to the fixture, so it is emptied first.
    // Otherwise a folder added elsewhere would be searched ahead of these two.
    efface_dossiers_donnees();
    // The order of the two additions is the order of the search: the user's folder must be added
    // before the package's for the "user" cases below to hold.
    ASSERT_TRUE(ajoute_dossier_donnees(utilisateur.c_str()));
    ASSERT_TRUE(ajoute_dossier_donnees(paquet.c_str()));
  }
  void TearDown() override { efface_dossiers_donnees(); }
  // Returns void because ASSERT_NE needs it. A failed open leaves only this helper, and the
  // calling test goes on. Binary mode keeps each "\n" as one byte on Windows too.
  static void ecrit(const std::string& chemin, const std::string& texte) {
    std::FILE* f = std::fopen(chemin.c_str(), "wb");
    ASSERT_NE(f, nullptr) << chemin;
    std::fputs(texte.c_str(), f);
    std::fclose(f);
  }
  // The text of `nom` as the program opens it, or "none".
  static std::string lu(const char* nom) {
    // A missing file gives "none" and an empty one gives "", so no test file may hold the text
    // "none" itself.
    std::FILE* f = ouvre_donnees(nom, "rb");
    if (f == nullptr) return "none";
    std::string s;
    // An int holds the character so that EOF stays distinct from a byte of value 255.
    for (int c; (c = std::fgetc(f)) != EOF;) s.push_back(char(c));
    std::fclose(f);
    return s;
  }
};

TEST_F(TroisDossiers, TheWorkingFolderFirstThenTheUsersThenThePackages) {
  struct Cas {
    bool travail, utilisateur, paquet;
    const char* attendu;
  } cas[] = {
      {true, true, true, "work"},         {false, true, true, "user"}, {false, false, true, "package"},
      {true, false, true, "work"},        {false, true, false, "user"}, {false, false, false, "none"},
  };
  // The working folder is never added to the list. Its file is found only because the process runs
  // there while this object lives.
  InDirectory ici(travail);
  for (const Cas& c : cas) {
    // All three copies go before each case. Without this, the "work" file of the first case would
    // still win in the second. Removing a file that does not exist is no error.
    for (const std::string& d : {travail, utilisateur, paquet}) std::filesystem::remove(d + "/Ombrel.bo1");
    if (c.travail) ecrit(travail + "/Ombrel.bo1", "work");
    if (c.utilisateur) ecrit(utilisateur + "/Ombrel.bo1", "user");
    if (c.paquet) ecrit(paquet + "/Ombrel.bo1", "package");
    EXPECT_EQ(lu("Ombrel.bo1"), c.attendu) << c.travail << c.utilisateur << c.paquet;
    char chemin[TAILLE_CHEMIN_DONNEES];
    // The expected text becomes a std::string so that the contents are compared, not two pointers.
    EXPECT_EQ(cherche_donnees("Ombrel.bo1", chemin), std::string(c.attendu) != "none");
  }
}

TEST_F(TroisDossiers, ANameWithAFolderAndAHostWithoutFoldersReadOnlyWhatTheyName) {
  InDirectory ici(travail);
  ecrit(paquet + "/tavorix.cfg", "package");
  // The folder exists but is empty, so "none" below means that a name with a folder in it does not
  // fall back on the package's copy.
  std::filesystem::create_directory(travail + "/sub");
  EXPECT_EQ(lu("sub/tavorix.cfg"), "none");
  EXPECT_EQ(lu("./tavorix.cfg"), "none");
  // The same file is found by its bare name, which shows that the two results above come from the
  // folder part of the name.
  EXPECT_EQ(lu("tavorix.cfg"), "package");
  efface_dossiers_donnees();
  EXPECT_EQ(lu("tavorix.cfg"), "none");
}

TEST_F(TroisDossiers, TheConfigurationOfTheFirstFolderHavingOneCountsAlone) {
  InDirectory ici(travail);
  ecrit(utilisateur + "/tavorix.cfg", "HASHTABLE=18\n");
  ecrit(paquet + "/tavorix.cfg", "HASHTABLE=20\nTABLEBASE=/package/tables\n");
  int taille = 0;
  char tables[TAILLE_REPERTOIRE] = "";
  lit_configuration(&taille, tables);
  EXPECT_EQ(taille, 18);
  // The user's file has no TABLEBASE line. An empty string here proves that the package's value
  // was not merged in.
  EXPECT_STREQ(tables, "");
  std::filesystem::remove(utilisateur + "/tavorix.cfg");
  lit_configuration(&taille, tables);
  EXPECT_EQ(taille, 20);
  EXPECT_STREQ(tables, "/package/tables");
}

// Sets or unsets an environment variable for the lifetime of the object.
class Variable {
 public:
  // The old value is copied into a string before the change, because the pointer from getenv may
  // not survive it. The name is kept as a pointer and must outlive the object, as a literal does.
  Variable(const char* nom, const std::optional<std::string>& valeur) : nom_(nom) {
    if (const char* v = std::getenv(nom)) ancienne_ = v;
    pose(nom, valeur);
  }
  // An empty optional means that the variable was unset before, so it is unset again and not left
  // as an empty string.
  ~Variable() {
    pose(nom_, ancienne_);
  }
  // A copy would restore the old value a second time, perhaps over a newer one.
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;

 private:
  static void pose(const char* nom, const std::optional<std::string>& valeur) {
#ifdef _WIN32
    _putenv_s(nom, valeur ? valeur->c_str() : "");  // empty removes it
#else
    // Here an empty string and an unset variable are different states, and the cases below try
    // both for XDG_CONFIG_HOME.
    if (valeur)
      setenv(nom, valeur->c_str(), 1);
    else
      unsetenv(nom);
#endif
  }
  const char* nom_;
  std::optional<std::string> ancienne_;
};

TEST(DossierUtilisateur, XdgConfigHomeWhenAbsoluteElseTheHomeFoldersConfig) {
  struct Cas {
    std::optional<std::string> xdg, home;
    const char* attendu;
  } cas[] = {
      {"/xdg", "/home/u", "/xdg/tavorix"},
      {std::nullopt, "/home/u", "/home/u/.config/tavorix"},
      {"", "/home/u", "/home/u/.config/tavorix"},
      {"relative/cfg", "/home/u", "/home/u/.config/tavorix"},
      {std::nullopt, std::nullopt, ""},
  };
#ifdef _WIN32
  GTEST_SKIP() << "Linux only: Windows reads %APPDATA%";
#endif
  for (const Cas& c : cas) {
    Variable xdg("XDG_CONFIG_HOME", c.xdg);
    Variable home("HOME", c.home);
    EXPECT_EQ(dossier_utilisateur(), c.attendu) << c.xdg.value_or("(unset)");
  }
}

#ifdef _WIN32
TEST(DossierUtilisateur, AppDataOnWindows) {
  {
    // The inner block ends this object's life before the next one starts, so the two settings do
    // not overlap.
    Variable appdata("APPDATA", "C:\\Users\\u\\AppData\\Roaming");
    EXPECT_EQ(dossier_utilisateur(), "C:\\Users\\u\\AppData\\Roaming\\tavorix");
  }
  Variable appdata("APPDATA", std::nullopt);
  EXPECT_EQ(dossier_utilisateur(), "");
}
#endif

// "--help", "-?" and "--version" anywhere on the line end the program with 0
// before the configuration is read or the table allocated.
TEST(Information, HelpAndVersionAnswerAtOnce) {
  struct Cas {
    std::vector<std::string> args;
    const char* debut;
  } cas[] = {
      {{"--version"}, "Tavorix " TAVORIX_VERSION "\n"},
      {{"-h14", "--version"}, "Tavorix " TAVORIX_VERSION "\n"},
      {{"--help"}, "Tavorix " TAVORIX_VERSION "\n\nusage: tavorix "},
      {{"-?", "-pmissing.pos"}, "Tavorix " TAVORIX_VERSION "\n\nusage: tavorix "},
  };
  TempDir dir;
  dir.write("tavorix.cfg", "HASHTABLE=13\n");
  InDirectory ici(dir.path());
  for (const Cas& c : cas) {
    // Each case starts from 65536 entries. Had the file's HASHTABLE=13 or the "-h14" argument
    // resized the table, the count checked below would differ.
    ASSERT_GE(alloue_tables(16), 0);
    std::FILE* sortie = flux_temporaire();
    flux_sortie = sortie;
    std::vector<std::string> args = c.args;
    // The program name goes in before any pointer is taken, since an insertion may move the
    // strings.
    args.insert(args.begin(), "tavorix");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // The list ends with a null pointer, as main's does, and the count passed leaves it out.
    argv.push_back(nullptr);
    const int code = lit_options(int(args.size()), argv.data());
    // The global stream is put back before the checks and before the temporary file is closed.
    flux_sortie = stdout;
    std::rewind(sortie);
    std::string texte;
    for (int ch; (ch = std::fgetc(sortie)) != EOF;) texte.push_back(char(ch));
    std::fclose(sortie);
    EXPECT_EQ(code, 0) << args[1];
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(texte.rfind(c.debut, 0), 0u) << texte;
    EXPECT_EQ(nb_entrees_hash, 1u << 16) << args[1];
    // The length tells the help cases from the version ones: the help prefix has at least 25
    // characters, the other 9 plus the version. A version of 12 characters or more would break
    // this.
    if (std::string(c.debut).size() > 20) {
      const std::string cfg = std::filesystem::path(dir.file("tavorix.cfg")).make_preferred().string();
      EXPECT_NE(texte.find("tavorix.cfg      " + cfg), std::string::npos) << texte;
      EXPECT_NE(texte.find("Ombrel.bo1       not found"), std::string::npos) << texte;
    }
  }
}

}  // namespace
