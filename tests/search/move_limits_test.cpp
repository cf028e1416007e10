// A move's limits as one value: planned for the next search, taken by it
// alone, the millisecond limits only while the seconds they were made with
// still hold, the node count and the root moves it may choose from.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "search/move_limits.h"
#include "search/search.h"
#include "search/timer.h"
#include "search_support.h"

using namespace test_recherche;

namespace {

const char* const OUVERTURE = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
const char* const UN_SEUL_COUP = "4k3/8/8/8/8/8/r7/7K w - - 0 1";

LimitesCoup limites(int soft, int hard, int soft_ms, int hard_ms) {
  LimitesCoup l;
  l.prevu_s = soft;
  l.max_s = hard;
  l.prevu_ms = soft_ms;
  l.max_ms = hard_ms;
  return l;
}

std::set<Coup> legaux(const CEchiquier& b) {
  std::set<Coup> out;
  for (const Coup* c = b.liste_coups; *c != 0; ++c)
    if (!(*c & COUP_ILLEGAL)) out.insert(*c & 0xFFFF);
  return out;
}

// A search of its own and a board; the book says nothing, the flags are down.
class Limites : public ::testing::Test {
 protected:
  std::unique_ptr<Recherche> r = nouvelle_recherche();
  CEchiquier b;
  int essais = essais_livre.exchange(0);
  void SetUp() override {
    ASSERT_TRUE(r->tables_propres(14));
    stop_recherche.store(0);
    affiche_reflexion.store(0);
  }
  void TearDown() override {
    stop_recherche.store(0);
    essais_livre.store(essais);
  }
  void place(const char* fen, int soft, int hard, int profondeur) {
    b.Raz();
    ASSERT_EQ(b.LitForsythe(fen), 0) << fen;
    b.SetTempsLimite(soft, hard);
    b.SetProfondeur(profondeur);
  }
};

}  // namespace

TEST_F(Limites, MillisecondsServeTheMoveTheyWereMadeForAndOnlyOnce) {
  struct Cas {
    const char* what;
    int prevu_s, max_s;  // the seconds the milliseconds were made with
    int soft, hard;      // the board's seconds when the search starts
    bool gardees;
  } cas[] = {
      {"the move's own seconds", 1, 1, 1, 1, true},
      {"a pondering search's thirty days", 1, 1, SECONDES_SANS_HORLOGE, SECONDES_SANS_HORLOGE, false},
      {"seconds a pondering hit shortened", 12, 12, 8, 8, true},
      {"a longer hard limit", 5, 5, 5, 6, false},
  };
  for (const Cas& c : cas) {
    place(UN_SEUL_COUP, c.soft, c.hard, 4);
    r->prevoit(limites(c.prevu_s, c.max_s, 300, 800));
    r->analyse(b);
    EXPECT_EQ(r->limites().prevu_s, c.soft) << c.what;
    EXPECT_EQ(r->limites().max_s, c.hard) << c.what;
    EXPECT_EQ(r->limites().prevu_ms, c.gardees ? 300 : 0) << c.what;
    EXPECT_EQ(r->limites().max_ms, c.gardees ? 800 : 0) << c.what;
    EXPECT_EQ(r->limites().profondeur, 4) << c.what;
    // Taken: the next search has none of them.
    EXPECT_EQ(r->limites_prevues().max_ms, 0) << c.what;
    r->analyse(b);
    EXPECT_EQ(r->limites().max_ms, 0) << c.what;
  }
}

TEST_F(Limites, NodeCountStopsTheSearchAndTheBoundHoldsEveryMove) {
  struct Cas {
    std::uint32_t noeuds, plafond, attendu;
  } cas[] = {{2000, SANS_LIMITE_NOEUDS, 2000}, {SANS_LIMITE_NOEUDS, 1500, 1500}, {5000, 1200, 1200}};
  for (const Cas& c : cas) {
    place(OUVERTURE, 600, 600, 40);
    LimitesCoup l;
    l.noeuds = c.noeuds;
    r->plafond_noeuds = c.plafond;
    r->prevoit(l);
    r->analyse(b);
    EXPECT_EQ(r->limite_noeuds, c.attendu);
    // The node that reaches the count raises the stop; its callers return.
    EXPECT_GE(r->noeuds.load(), c.attendu);
    EXPECT_LT(r->noeuds.load(), c.attendu + 100);
    stop_recherche.store(0);
  }
}

TEST_F(Limites, RootMovesLeftOutAreNeitherPlayedNorMarked) {
  place(OUVERTURE, 600, 600, 5);
  const std::set<Coup> avant = legaux(b);
  const Coup a3 = mv("a2", "a3"), h4 = mv("h2", "h4");
  LimitesCoup l;
  l.permet(a3);
  l.permet(h4);
  l.permet(a3);  // once is enough
  EXPECT_TRUE(l.permis(h4));
  EXPECT_FALSE(l.permis(mv("f3", "e5")));
  r->prevoit(l);
  const Coup reponse = Coup(r->analyse(b)) & 0xFFFF;
  EXPECT_TRUE(reponse == a3 || reponse == h4) << texte(reponse);
  EXPECT_EQ(legaux(b), avant);  // the board's list is handed back whole

  // The plan is taken once: the next search chooses among every move.
  r->analyse(b);
  EXPECT_TRUE(r->limites().permis(mv("f3", "e5")));
}

// The front end's one call: the board takes the seconds and the depth, the
// program's search the plan, and a pondering hit left over is dropped.
TEST_F(Limites, PlanningTheProgramsNextMove) {
  LimitesCoup l = limites(7, 10, 6500, 9500);
  l.profondeur = 12;
  l.noeuds = 4321;
  l.permet(mv("e2", "e4"));
  relance_chrono(1, 1, 10, 20);
  prevoit_coup(b, l);
  EXPECT_EQ(b.temps_limite[0], 7);
  EXPECT_EQ(b.temps_limite[1], 10);
  EXPECT_EQ(b.profondeur_limite, 12);
  const LimitesCoup& p = recherche_principale().limites_prevues();
  EXPECT_EQ(p.prevu_ms, 6500);
  EXPECT_EQ(p.max_ms, 9500);
  EXPECT_EQ(p.noeuds, 4321u);
  EXPECT_TRUE(p.permis(mv("e2", "e4")));
  EXPECT_FALSE(p.permis(mv("d2", "d4")));
  recherche_principale().prevoit(LimitesCoup{});

  chrono_manuel(true);
  ASSERT_EQ(lance_chrono(LimitesCoup{}), 0);
  avance_chrono_ms(3000);
  EXPECT_EQ(stop_recherche.load(), 0) << "the restart was dropped";
  arrete_chrono();
  chrono_manuel(false);
}
