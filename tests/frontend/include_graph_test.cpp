// The front end's include graph: no circle between its files, and the two
// protocols apart (the shared part includes neither, neither includes the
// other). A file and its header count as one node.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Node: path from the source root without extension ("frontend/xboard/command_loop").
using Graphe = std::map<std::string, std::set<std::string>>;

std::string noeud(const std::string& chemin) { return chemin.substr(0, chemin.rfind('.')); }

// Each front-end file's includes of other front-end files.
Graphe graphe_frontend(const fs::path& racine) {
  Graphe g;
  const std::string guillemet = "#include \"";
  for (const auto& e : fs::recursive_directory_iterator(racine / "frontend")) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string de = noeud(fs::relative(e.path(), racine).generic_string());
    g[de];
    std::ifstream in(e.path());
    for (std::string ligne; std::getline(in, ligne);) {
      if (ligne.rfind(guillemet, 0) != 0) continue;
      const std::string inclus = ligne.substr(guillemet.size(), ligne.find('"', guillemet.size()) - guillemet.size());
      if (inclus.rfind("frontend/", 0) != 0) continue;
      if (noeud(inclus) != de) g[de].insert(noeud(inclus));
    }
  }
  return g;
}

// One circle of g as "a -> b -> a", or "" when there is none.
std::string cercle(const Graphe& g) {
  std::map<std::string, int> etat;  // 0 unseen, 1 on the path, 2 done
  std::vector<std::string> chemin;
  std::string trouve;
  auto visite = [&](auto&& self, const std::string& n) -> void {
    etat[n] = 1;
    chemin.push_back(n);
    const auto it = g.find(n);
    if (it != g.end()) {
      for (const std::string& m : it->second) {
        if (!trouve.empty()) break;
        if (etat[m] == 1) {
          bool dedans = false;
          for (const std::string& p : chemin) {
            dedans = dedans || p == m;
            if (dedans) trouve += p + " -> ";
          }
          trouve += m;
        } else if (etat[m] == 0) {
          self(self, m);
        }
      }
    }
    chemin.pop_back();
    etat[n] = 2;
  };
  for (const auto& [n, suivants] : g)
    if (trouve.empty() && etat[n] == 0) visite(visite, n);
  return trouve;
}

TEST(GrapheInclusions, TheCircleFinderFindsACircleAndOnlyOne) {
  EXPECT_EQ(cercle({{"a", {"b"}}, {"b", {"c"}}, {"c", {}}}), "");
  EXPECT_EQ(cercle({{"a", {"b", "c"}}, {"b", {"c"}}, {"c", {}}}), "");  // a diamond is no circle
  EXPECT_EQ(cercle({{"a", {"b"}}, {"b", {"c"}}, {"c", {"b"}}}), "b -> c -> b");
  EXPECT_EQ(cercle({{"x", {"y"}}, {"y", {"z"}}, {"z", {"x"}}}), "x -> y -> z -> x");
}

TEST(GrapheInclusions, FrontEndHasNoCircle) {
  const Graphe g = graphe_frontend(TAVORIX_SOURCE_DIR);
  // The reader sees the includes: the loop reads its lines through the shared part.
  ASSERT_TRUE(g.count("frontend/xboard/command_loop"));
  EXPECT_TRUE(g.at("frontend/xboard/command_loop").count("frontend/shared/input_lines"));
  EXPECT_EQ(cercle(g), "");
}

TEST(GrapheInclusions, TheProtocolsIncludeNothingOfEachOther) {
  // A file under the first folder includes nothing under the second.
  const std::pair<std::string, std::string> interdits[] = {
      {"frontend/shared/", "frontend/xboard/"}, {"frontend/shared/", "frontend/uci/"},
      {"frontend/xboard/", "frontend/uci/"},    {"frontend/uci/", "frontend/xboard/"},
  };
  const auto en_haut = [](const std::string& n) { return n.find('/', std::string("frontend/").size()) == std::string::npos; };
  for (const auto& [de, inclus] : graphe_frontend(TAVORIX_SOURCE_DIR)) {
    for (const std::string& i : inclus) {
      for (const auto& [dossier, interdit] : interdits)
        EXPECT_FALSE(de.rfind(dossier, 0) == 0 && i.rfind(interdit, 0) == 0) << de << " includes " << i;
      // The files at the top (the entry, the choice of protocol) are above every folder.
      EXPECT_FALSE(!en_haut(de) && en_haut(i)) << de << " includes " << i;
    }
  }
}

}  // namespace
