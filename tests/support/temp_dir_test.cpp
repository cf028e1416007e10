// The scratch folder every test uses: its own, under the temporary folder,
// and gone with everything inside once the object goes, even after a fatal
// failure.
#include "support/temp_dir.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string dossier_de_l_echec;

void echoue_avec_un_dossier() {
  const TempDir d;
  dossier_de_l_echec = d.path();
  d.write("partie.tvx", " 1. e2e4 e7e5\n");
  ASSERT_TRUE(false) << "failing on purpose";
}

}  // namespace

TEST(TempDir, FreshFolderOfItsOwnRemovedWithItsContents) {
  std::string chemins[2];
  {
    const TempDir a, b;
    EXPECT_NE(a.path(), b.path());
    for (const TempDir* d : {&a, &b}) {
      ASSERT_TRUE(fs::is_directory(d->path()));
      EXPECT_TRUE(fs::is_empty(d->path()));
#ifdef _WIN32
      // mingw's fs::equivalent says false for every pair under wine.
      EXPECT_EQ(fs::path(d->path()).parent_path(), fs::temp_directory_path().parent_path()) << d->path();
#else
      EXPECT_TRUE(fs::equivalent(fs::path(d->path()).parent_path(), fs::temp_directory_path())) << d->path();
#endif
    }
    a.write("f.txt", "texte");
    EXPECT_EQ(a.read("f.txt"), "texte");
    EXPECT_EQ(a.file("f.txt"), (a / "f.txt").string());
    fs::create_directories(a / "sous" / "dossier");
    std::ofstream(a / "sous" / "dossier" / "g") << "x";
    chemins[0] = a.path();
    chemins[1] = b.path();
  }
  for (const std::string& c : chemins) EXPECT_FALSE(fs::exists(c)) << c;
}

TEST(TempDir, GoesAlsoWhenTheTestFails) {
  EXPECT_FATAL_FAILURE(echoue_avec_un_dossier(), "failing on purpose");
  ASSERT_FALSE(dossier_de_l_echec.empty());
  EXPECT_FALSE(fs::exists(dossier_de_l_echec)) << dossier_de_l_echec;
}
