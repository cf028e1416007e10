// Search objects: each holds its own state, so several can search at once,
// one after the other or side by side on two threads, and a search of its
// own gives what the program's search gives.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "search/search.h"
#include "search_support.h"

using namespace test_recherche;

namespace {

constexpr int EXPOSANT_TABLES = 16;

struct Resultat {
  unsigned long reponse;
  std::uint32_t noeuds;
  int profondeur;
  std::vector<Coup> ligne;
  bool operator==(const Resultat&) const = default;
};

// A board set up for a search that depends on nothing but the search.
void place(CEchiquier& b, const char* fen) {
  b.Raz();
  ASSERT_EQ(b.LitForsythe(fen), 0) << fen;
  b.SetTempsLimite(600, 600);
  b.SetProfondeur(6);
}

Resultat cherche(Recherche& r, CEchiquier& b) {
  Resultat out;
  out.reponse = r.analyse(b);
  out.noeuds = r.noeuds.load();
  out.profondeur = r.profondeur_courante.load();
  std::lock_guard<std::mutex> verrou(r.section_variante);
  out.ligne.assign(r.variante_publiee, r.variante_publiee + TAILLE_VARIANTE);
  return out;
}

// The book answers nothing while a test runs.
struct SansLivre {
  int avant = essais_livre.exchange(0);
  ~SansLivre() { essais_livre.store(avant); }
};

const char* const MILIEU = "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8";
const char* const FINALE = "8/pp2r1k1/2p1p3/3pP2p/1P1P1P1P/P5KR/8/8 w - - 0 1";

}  // namespace

TEST(SearchObjects, TwoSearchesOneAfterTheOtherThenSideBySide) {
  SansLivre sans_livre;
  stop_recherche.store(0);
  affiche_reflexion.store(0);
  auto r1 = std::make_unique<Recherche>();
  auto r2 = std::make_unique<Recherche>();
  ASSERT_TRUE(r1->tables_propres(EXPOSANT_TABLES));
  ASSERT_TRUE(r2->tables_propres(EXPOSANT_TABLES));
  CEchiquier b1, b2;

  place(b1, MILIEU);
  place(b2, FINALE);
  const Resultat seul1 = cherche(*r1, b1);
  const Resultat seul2 = cherche(*r2, b2);
  EXPECT_GT(seul1.noeuds, 1000u);
  EXPECT_GT(seul2.noeuds, 1000u);
  EXPECT_NE(seul1.ligne, seul2.ligne);

  // Side by side, from the same start: the same moves, nodes and lines.
  r1->efface_tables();
  r2->efface_tables();
  place(b1, MILIEU);
  place(b2, FINALE);
  Resultat ensemble1, ensemble2;
  std::thread t1([&] { ensemble1 = cherche(*r1, b1); });
  std::thread t2([&] { ensemble2 = cherche(*r2, b2); });
  t1.join();
  t2.join();
  EXPECT_EQ(ensemble1, seul1);
  EXPECT_EQ(ensemble2, seul2);
}

// A search object of its own, with a table of the same size, searches as
// the program's search does.
TEST(SearchObjects, AnOwnSearchGivesWhatTheProgramsSearchGives) {
  SansLivre sans_livre;
  CEchiquier& b = position(MILIEU);
  b.SetTempsLimite(600, 600);
  b.SetProfondeur(6);
  ASSERT_EQ(b.AlloueHashTable(EXPOSANT_TABLES), EXPOSANT_TABLES);
  const Resultat programme = cherche(recherche_principale(), b);

  auto r = std::make_unique<Recherche>();
  ASSERT_TRUE(r->tables_propres(EXPOSANT_TABLES));
  CEchiquier c;
  place(c, MILIEU);
  EXPECT_EQ(cherche(*r, c), programme);
}
