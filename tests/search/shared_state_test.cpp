// The state the search shares with the front end: chains, publication, the
// variation written into the transposition table, the getters, and readers
// on another thread while the search publishes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "board/move_generator.h"
#include "notation/variation_text.h"
#include "search/hash_tables.h"
#include "search/search.h"
#include "support/board_fixtures.h"

namespace {

std::vector<Coup> publiee(const Recherche& r) {
  std::lock_guard<std::mutex> verrou(r.section_variante);
  return std::vector<Coup>(r.variante_publiee, r.variante_publiee + TAILLE_VARIANTE);
}

// Builds chain 1 the way the node search does: every ply starts its chain
// and links the child's below it.
void construit_chaines(Recherche& r, const std::vector<Coup>& ligne) {
  const int n = int(ligne.size());
  for (int ply = n; ply >= 1; --ply) {
    r.debut_chaine(ply, ligne[ply - 1]);
    if (ply < n) r.lie_chaine(ply);
  }
}

// Each test has a search of its own.
struct Variante : ::testing::Test {
  std::unique_ptr<Recherche> recherche = std::make_unique<Recherche>();
  Recherche& r = *recherche;
};

std::vector<Coup> attendu(const std::vector<Coup>& ligne, std::size_t garde) {
  std::vector<Coup> v(TAILLE_VARIANTE, 0);
  std::copy(ligne.begin(), ligne.begin() + std::min(garde, ligne.size()), v.begin());
  return v;
}

TEST_F(Variante, LinkingBuildsTheLineBelowEachNode) {
  // Ply 3 found nothing below it; ply 2 links it; ply 1 links ply 2.
  construit_chaines(r, {mv("e2", "e4"), mv("e7", "e5"), mv("g1", "f3")});
  EXPECT_EQ(r.chaines_pv[1][0], mv("e2", "e4"));
  EXPECT_EQ(r.chaines_pv[1][1], mv("e7", "e5"));
  EXPECT_EQ(r.chaines_pv[1][2], mv("g1", "f3"));
  EXPECT_EQ(r.chaines_pv[1][3], 0u);
  // A later start of the child does not change the parent's line.
  r.debut_chaine(2, mv("d7", "d5"));
  EXPECT_EQ(r.chaines_pv[1][1], mv("e7", "e5"));
}

TEST_F(Variante, PublishingKeepsThirtyOneMovesAndAZero) {
  std::vector<Coup> ligne;
  for (int i = 0; i < 32; ++i) ligne.push_back(Coup(0x100 + i) | (Coup(0x7FF0 + i) << 16));
  construit_chaines(r, ligne);
  ASSERT_EQ(r.chaines_pv[1][31], ligne[31]) << "chain 1 holds all 32 moves";
  r.publie_variante();
  EXPECT_EQ(publiee(r), attendu(ligne, 31));
  EXPECT_TRUE(std::equal(r.variante, r.variante + TAILLE_VARIANTE, attendu(ligne, 31).begin()));
}

TEST_F(Variante, AnEmptyLineBelowTheRootGivesTheRootMoveAlone) {
  construit_chaines(r, {1, 2, 3, 4, 5, 6});
  r.publie_variante();
  // A root move whose node found nothing: its chain is the move alone, and
  // nothing of the longer line published before is left behind.
  r.debut_chaine(1, mv("g1", "f3"));
  r.publie_variante();
  EXPECT_EQ(publiee(r), attendu({mv("g1", "f3")}, 31));
}

TEST_F(Variante, ClearingEmptiesTheSearchLineAndTheChainsButNotThePublishedCopy) {
  construit_chaines(r, {mv("e2", "e4"), mv("e7", "e5")});
  r.publie_variante();
  r.efface_variante();
  EXPECT_TRUE(std::all_of(r.variante, r.variante + TAILLE_VARIANTE, [](Coup c) { return c == 0; }));
  for (int ply = 1; ply <= 32; ++ply) EXPECT_EQ(r.chaines_pv[ply][0], 0u) << "ply " << ply;
  EXPECT_EQ(publiee(r), attendu({mv("e2", "e4"), mv("e7", "e5")}, 31));
}

// The line is published with the root it starts from, copied: the root
// given to the display, its list and side.
TEST_F(Variante, PublishingCopiesTheRootOfTheDisplay) {
  CEchiquier b;
  b.Coup1();
  ASSERT_EQ(b.Joue(mv("e2", "e4")), 0);
  r.fixe_affichage(b.empilage, b.liste_coups, b.trait);
  construit_chaines(r, {mv("e7", "e5")});
  r.publie_variante();
  ASSERT_EQ(r.racine_publiee.valide, 1);
  EXPECT_EQ(r.racine_publiee.trait, NOIR);
  EXPECT_EQ(std::memcmp(&r.racine_publiee.position, b.empilage, sizeof(EMPILAGE)), 0);
  int n = 0;
  while (b.liste_coups[n] != 0) ++n;
  EXPECT_TRUE(std::equal(b.liste_coups, b.liste_coups + n + 1, r.racine_publiee.liste));
  // Without a display nothing names the root.
  Recherche sans;
  construit_chaines(sans, {mv("e2", "e4")});
  sans.publie_variante();
  EXPECT_EQ(sans.racine_publiee.valide, 0);
}

// ------------------------------------------------- variation into the table

class VarianteVersTable : public ::testing::Test {
 protected:
  CEchiquier board;
  std::unique_ptr<Recherche> recherche = std::make_unique<Recherche>();
  void SetUp() override {
    ASSERT_GT(board.AlloueHashTable(13), 0);
    board.Raz();
    board.Coup1();
    board.CopieEmp(board.empilage);
    generation_courante = 5;
  }
  void TearDown() override { efface_table_hash(); }
  void pose(const std::vector<Coup>& ligne) {
    std::fill(recherche->variante, recherche->variante + TAILLE_VARIANTE, Coup(0));
    std::copy(ligne.begin(), ligne.end(), recherche->variante);
  }
  static S_ENTREE_HASH& entree(EMPILAGE e, int side) {
    calcule_cles(&e);
    return table_hash[indice_table(e.cle_position[0], side, masque_hash)];
  }
  // Plays m for side on e, as the line is walked.
  static Coup joue(EMPILAGE& e, int& side, Coup m) {
    Coup repliques[TAILLE_LISTE_COUPS];
    const Coup r = side == BLANC ? GenereNoirs(repliques, m & 0xFFFF, &e) : GenereBlancs(repliques, m & 0xFFFF, &e);
    side ^= 1;
    return r;
  }
  static int entrees_avec(Coup m) {
    int n = 0;
    for (std::uint32_t i = 0; i < nb_entrees_hash; ++i) n += table_hash[i].coup == (m & 0xFFFF);
    return n;
  }
};

TEST_F(VarianteVersTable, WritesMoveOnlyEntriesAlongTheLine) {
  const std::vector<Coup> ligne = {mv("e2", "e4"), mv("e7", "e5"), mv("g1", "f3") | (Coup(0x0123) << 16),
                                   mv("b8", "c6")};
  // What was there: an exact bound with depth, ply and bit 15, another move.
  EMPILAGE e = *board.empilage;
  int side = BLANC;
  for (Coup m : ligne) {
    S_ENTREE_HASH& t = entree(e, side);
    t.drapeaux = fait_drapeaux(BORNE_EXACTE, 9, 4, 0x8000);
    t.coup = 0x0FFF;
    t.score = 77;
    t.generation = 1;
    ASSERT_EQ(joue(e, side, m), m & 0xFFFF);
  }
  pose(ligne);
  recherche->variante_vers_table(BLANC, board.empilage);

  e = *board.empilage;
  side = BLANC;
  for (Coup m : ligne) {
    EMPILAGE k = e;
    calcule_cles(&k);
    // The entry is packed: read its fields by value.
    const S_ENTREE_HASH& t = entree(e, side);
    const std::uint16_t drapeaux = t.drapeaux;
    const std::uint32_t verif = t.verif;
    const std::uint16_t coup = t.coup;
    const int score = t.score;
    EXPECT_EQ(borne_entree(drapeaux), BORNE_COUP) << texte(m);
    EXPECT_EQ(profondeur_entree(drapeaux), 9);
    EXPECT_EQ(niveau_entree(drapeaux), 4);
    EXPECT_EQ(drapeaux & 0x8000, 0x8000);
    EXPECT_EQ(verif, k.cle_position[1]);
    EXPECT_EQ(coup, m & 0xFFFF);
    EXPECT_EQ(int(t.generation), 5);
    EXPECT_EQ(score, 77) << "the score is left alone";
    joue(e, side, m);
  }
  // The caller's record is not advanced.
  EXPECT_EQ(board.empilage->plateau[sq("e2")], 12);
}

TEST_F(VarianteVersTable, StopsAtTheFirstMoveTheGeneratorRefuses) {
  // 1.e4 f6 2.Qh5+ and the king steps onto the queen's diagonal: illegal.
  const Coup apres = mv("g1", "f3");
  pose({mv("e2", "e4"), mv("f7", "f6"), mv("d1", "h5"), mv("e8", "f7"), apres});
  recherche->variante_vers_table(BLANC, board.empilage);
  EXPECT_EQ(entrees_avec(mv("d1", "h5")), 1);
  EXPECT_EQ(entrees_avec(mv("e8", "f7")), 1) << "the refused move's own position is written";
  EXPECT_EQ(entrees_avec(apres), 0);
}

TEST_F(VarianteVersTable, StopsAtAMoveFromAnotherPosition) {
  // After 1.e4 the origin e2 is empty: a line that does not belong to the
  // position must not be played by the generator (it would write out of the
  // piece list).
  pose({mv("e2", "e4"), mv("e2", "e4"), mv("d7", "d5"), mv("e4", "d5")});
  recherche->variante_vers_table(BLANC, board.empilage);
  EXPECT_EQ(entrees_avec(mv("d7", "d5")), 0);
  EXPECT_EQ(entrees_avec(mv("e4", "d5")), 0);
}

TEST_F(VarianteVersTable, DoesNothingWithoutATable) {
  S_ENTREE_HASH* const table = table_hash;
  table_hash = nullptr;
  pose({mv("e2", "e4")});
  recherche->variante_vers_table(BLANC, board.empilage);
  table_hash = table;
  EXPECT_EQ(entrees_avec(mv("e2", "e4")), 0);
}

// ------------------------------------------------------------------ getters

TEST(Getters, ReadTheProgramsSearch) {
  CEchiquier b;
  Recherche& r = recherche_principale();
  struct Cas {
    int profondeur;
    int montree;
  };
  // The pre-sort stores 0, the first iteration 3.
  for (Cas c : {Cas{0, -2}, Cas{3, 1}, Cas{12, 10}}) {
    r.profondeur_courante.store(c.profondeur);
    EXPECT_EQ(b.GetDepth(), c.montree);
  }
  r.noeuds.store(0);
  for (int i = 0; i < 1234; ++i) r.compte_noeud();
  EXPECT_EQ(b.GetNodeCount(), 1234u);

  char texte_coup[8];
  const Coup avec_score = mv("e2", "e4") | (Coup(0x8001) << 16);
  r.coup_courant.store(avec_score);
  EXPECT_EQ(b.GetCurrentMove(texte_coup), avec_score);
  EXPECT_STREQ(texte_coup, "e2e4");
  r.coup_courant.store(ROQUE_NOIR_GRAND);
  EXPECT_EQ(b.GetCurrentMove(texte_coup), ROQUE_NOIR_GRAND);
  EXPECT_STREQ(texte_coup, "O-O-O");
  // Before any search: no move, and no "a1a1".
  r.coup_courant.store(0);
  EXPECT_EQ(b.GetCurrentMove(texte_coup), 0u);
  EXPECT_STREQ(texte_coup, "");

  unsigned long inutile[4] = {7, 7, 7, 7};
  EXPECT_EQ(b.ListeCoups(inutile), 0);
  EXPECT_EQ(inutile[0], 7u);
}

// ------------------------------------------------------- readers and writer

// Two roots, each with its own line. The writer, like the driver, scores
// the root list in place, points the display at the root and publishes; the
// readers must always see a whole line read from its own root.
TEST(LecturesConcurrentes, ReadersSeeWholeLinesWhileTheSearchPublishes) {
  lettres_pieces = lettres_anglaises;
  Recherche& r = recherche_principale();
  CEchiquier p;
  ASSERT_GT(p.AlloueHashTable(13), 0);
  p.Coup1();
  CEchiquier q;
  q.Coup1();
  ASSERT_EQ(q.Joue(mv("e2", "e4")), 0);
  const std::vector<Coup> ligne_p = {mv("e2", "e4"), mv("e7", "e5"), mv("g1", "f3")};
  const std::vector<Coup> ligne_q = {mv("g8", "f6"), mv("b1", "c3")};
  const std::string texte_p = "e4 e5 Nf3 ";
  const std::string texte_q = "Nf6 Nc3 ";

  // Start from a line already shown, so that only this test's lines appear.
  r.fixe_affichage(p.empilage, p.liste_coups, p.trait);
  construit_chaines(r, ligne_p);
  r.publie_variante();
  char vide[CEchiquier::TAILLE_PVAR];
  p.Pvar(vide);
  r.coup_courant.store(0);
  r.profondeur_courante.store(3);

  std::atomic<bool> pret{false};
  std::atomic<bool> fini{false};
  std::thread recherche([&] {
    while (!pret.load()) std::this_thread::yield();
    for (int i = 0; i < 3000; ++i) {
      const bool pair = i % 2 == 0;
      CEchiquier& b = pair ? p : q;
      const std::vector<Coup>& ligne = pair ? ligne_p : ligne_q;
      r.fixe_affichage(b.empilage, b.liste_coups, b.trait);
      for (Coup* e = b.liste_coups; *e != 0; ++e) *e = (*e & 0xFFFF) | (Coup(i & 0x7FFF) << 16);
      r.profondeur_courante.store(3 + i % 5);
      r.coup_courant.store(ligne[0]);
      r.meilleur_score.store(i % 800 - 400);
      r.compte_noeud();
      construit_chaines(r, ligne);
      r.publie_variante();
      if (i % 5 == 0) r.efface_variante();
    }
    fini.store(true);
  });

  int lectures = 0;
  int pvar_ecrits = 0;
  pret.store(true);
  bool dernier_tour = false;
  while (!dernier_tour) {
    dernier_tour = fini.load();
    char out[CEchiquier::TAILLE_PVAR] = "";
    EXPECT_EQ(p.Pvar(out), 1);
    const std::string pv = out;
    if (!pv.empty()) {
      ++pvar_ecrits;
      const bool entiere = pv.ends_with(" " + texte_p) || pv.ends_with(" " + texte_q);
      EXPECT_TRUE(entiere) << pv;
    }
    char analyse[16];
    p.CoupAnalyse(analyse);
    const std::string a = analyse;
    EXPECT_TRUE(a.empty() || a == "e4 " || a == "Nf6 ") << a;
    char note[TAILLE_NOTE];
    p.NoteAnalyse(note);
    char coup[8];
    const Coup c = Coup(p.GetCurrentMove(coup));
    EXPECT_TRUE(c == 0 || c == ligne_p[0] || c == ligne_q[0]);
    const int d = p.GetDepth();
    EXPECT_TRUE(d >= -2 && d <= 5) << d;
    (void)p.GetNodeCount();
    ++lectures;
  }
  recherche.join();
  EXPECT_GT(lectures, 0);
  EXPECT_GT(pvar_ecrits, 0);
  r.efface_variante();
  r.fixe_affichage(p.empilage, p.liste_coups, p.trait);
}

}  // namespace
