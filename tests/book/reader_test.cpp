// The book reader: miss budget, probe order, the record's moves, the match
// against the legal list, short files, and the budget's resets.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>

#include "board/pseudo_random.h"
#include "book/book_support.h"
#include "book/opening_book.h"
#include "notation/move_text.h"
#include "support/temp_dir.h"

using test_livre::Position;
using test_livre::record;

namespace {

// Checks the opening-book reader against small book files written on the spot. A fixture makes a
// temporary directory, refills the try budget and seeds the draw, then a test writes records keyed
// by the position's own slots and check words and asks coup_livre for a move. The budget
// essais_livre is a global shared with the engine, so a test must set it before relying on its
// value. The last tests leave the files aside and exercise the budget's resets through CEchiquier
// and the random generator itself. Squares count from a1 = 0 by rows of eight, so 12 to 28 is
// e2e4.
const std::uint16_t E2E4 = fait_coup(12, 28);
const std::uint16_t D2D4 = fait_coup(11, 27);
const std::uint16_t G1F3 = fait_coup(6, 21);
const std::uint16_t C2C4 = fait_coup(10, 26);

class Lecteur : public ::testing::Test {
 protected:
  // Must stay declared before ici, which is built from its path; members are also destroyed in
  // reverse order, so ici goes first.
  TempDir dir;
  InDirectory ici{dir.path()};
  void SetUp() override {
    essais_livre = 10;
    graine_aleatoire(7);
  }
  void TearDown() override { essais_livre = 10; }
  // A taille below the default gives a truncated book, which the short-file test relies on.
  void livre(const std::map<std::uint32_t, EnregistrementLivre>& recs, long taille = TAILLE_FICHIER_LIVRE) {
    test_livre::ecrit_fichier(dir.file(NOM_LIVRE), recs, taille);
  }
  // coup_livre on a copy of the position's list; the move at its head.
  static int demande(const Position& p, Coup* tete = nullptr, Coup* list_out = nullptr) {
    // The look-up reorders the list it is given, so it works on a copy and tests can compare the
    // result with the position's untouched list.
    Coup list[TAILLE_LISTE_COUPS];
    std::memcpy(list, p.e.liste_coups, sizeof list);
    EMPILAGE r = p.r;
    const int n = coup_livre(list, &r);
    if (tete != nullptr) *tete = list[0];
    if (list_out != nullptr) std::memcpy(list_out, list, sizeof list);
    return n;
  }
};

TEST_F(Lecteur, WithoutAFileTenSearchesSpendTheBudgetAndThenTheBookIsLeftAlone) {
  Position p;
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(demande(p), 0);
    EXPECT_EQ(essais_livre.load(), 9 - i);
  }
  // A book that would answer is no longer read.
  livre({{p.slot(0), record(p.mot(0), {E2E4})}});
  // The budget stops at 0 and does not go negative, even with a matching record now on disk.
  EXPECT_EQ(demande(p), 0);
  EXPECT_EQ(essais_livre.load(), 0);
  // A new game gives the budget back.
  p.e.Raz();
  p.e.Coup1();
  EXPECT_EQ(essais_livre.load(), 10);
  Coup tete = 0;
  EXPECT_EQ(demande(p, &tete), 1);
  EXPECT_EQ(tete & 0xFFFF, E2E4);
  // A hit costs no try: the budget is still 10 after the answer.
  EXPECT_EQ(essais_livre.load(), 10);
}

TEST_F(Lecteur, TheFirstZeroEndsTheRecordsMoves) {
  Position p;
  livre({{p.slot(0), record(p.mot(0), {E2E4, D2D4, 0, G1F3})}});
  std::set<Coup> tires;
  // With two moves to draw from, 200 draws make missing one practically impossible, and the seed
  // set in SetUp keeps the run repeatable. G1F3 sits after the zero and must not appear.
  for (int i = 0; i < 200; ++i) tires.insert(cherche_livre(0, &p.r));
  EXPECT_EQ(tires, (std::set<Coup>{E2E4, D2D4}));

  const std::uint16_t quatre[4] = {E2E4, D2D4, G1F3, C2C4};
  const std::uint16_t aucun[4] = {0, E2E4, D2D4, G1F3};
  std::set<Coup> tous;
  for (int i = 0; i < 400; ++i) tous.insert(choisit_coup_livre(quatre));
  EXPECT_EQ(tous.size(), 4u);
  // A zero in first place means no move at all, whatever follows it.
  EXPECT_EQ(choisit_coup_livre(aucun), 0u);
}

// Records at some of the position's four places (probe order 0..3): which
// move the book gives. "other" holds another position's check word.
struct CasSondes {
  const char* nom;
  struct Place {
    // Index in probe order: 0 and 2 are the first region's places, 1 and 3 the second region's.
    int k;
    bool sien;
    // When set, the record has its check word but no moves, and coup is ignored.
    bool vide;
    std::uint16_t coup;
  };
  std::vector<Place> places;
  // Zero stands for a miss, which must also cost one try.
  std::uint16_t attendu;
};

class OrdreDesSondes : public Lecteur, public ::testing::WithParamInterface<CasSondes> {};

TEST_P(OrdreDesSondes, TheFirstMatchingCheckWordInProbeOrderAnswers) {
  const CasSondes& c = GetParam();
  Position p;
  std::map<std::uint32_t, EnregistrementLivre> recs;
  for (const auto& pl : c.places) {
    // XOR with a non-zero constant changes the word whatever its value, so this record cannot
    // match at that place.
    const std::uint16_t mot = pl.sien ? p.mot(pl.k) : std::uint16_t(p.mot(pl.k) ^ 0x5A5A);
    recs[p.slot(pl.k)] = pl.vide ? record(mot, {}) : record(mot, {pl.coup});
  }
  livre(recs);
  Coup tete = 0;
  const int n = demande(p, &tete);
  if (c.attendu == 0) {
    EXPECT_EQ(n, 0);
    EXPECT_EQ(essais_livre.load(), 9);
  } else {
    ASSERT_EQ(n, 1);
    EXPECT_EQ(tete & 0xFFFF, c.attendu);
    EXPECT_EQ(essais_livre.load(), 10);
  }
}

// In MatchingEmptyRecordHidesProbe0, k = 0 matches but is empty, so k = 1, the same probe in the
// second region, is passed over although it holds D2D4. The search resumes at k = 2 and gives
// G1F3.
INSTANTIATE_TEST_SUITE_P(
    Places, OrdreDesSondes,
    ::testing::Values(
        CasSondes{"FirstRegionProbe0", {{0, true, false, E2E4}, {1, true, false, D2D4}}, E2E4},
        CasSondes{"SecondRegionProbe0BeforeFirstRegionProbe2",
                  {{0, false, false, C2C4}, {1, true, false, D2D4}, {2, true, false, G1F3}}, D2D4},
        CasSondes{"SecondRegionProbe2Last", {{0, false, false, C2C4}, {3, true, false, G1F3}}, G1F3},
        // A matching record without moves ends probe 0; probe 2 still reads.
        CasSondes{"MatchingEmptyRecordHidesProbe0",
                  {{0, true, true, 0}, {1, true, false, D2D4}, {2, true, false, G1F3}}, G1F3},
        CasSondes{"OtherPositionsOnly", {{0, false, false, E2E4}, {1, false, false, D2D4}}, 0}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Lecteur, APromotionTakesTheQueenEntryWhateverKindTheBookGives) {
  Position p("4k3/P7/8/8/8/8/8/4K3 w - - 0 1");
  // The match goes by the squares, a7 (48) to a8 (56), and not by the promotion kind: none, knight
  // and rook all end as the queen entry.
  for (Coup genre_livre : {Coup(0), PROMOTION_CAVALIER, PROMOTION_TOUR}) {
    livre({{p.slot(0), record(p.mot(0), {std::uint16_t(fait_coup(48, 56, genre_livre))})}});
    Coup tete = 0;
    ASSERT_EQ(demande(p, &tete), 1);
    EXPECT_EQ(tete & 0xFFFF, fait_coup(48, 56, PROMOTION_DAME)) << std::hex << genre_livre;
  }
}

TEST_F(Lecteur, ABookMoveOutsideTheLegalListChangesNothing) {
  struct Cas {
    const char* fen;
    std::uint16_t coup;
  };
  // A move no entry has; a pinned knight's move, in the list but marked
  // illegal (played, it would be announced as the engine's move).
  const Cas cas[] = {{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", std::uint16_t(fait_coup(12, 36))},
                     {"4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", std::uint16_t(fait_coup(12, 18))}};
  for (const Cas& c : cas) {
    Position p(c.fen);
    livre({{p.slot(0), record(p.mot(0), {c.coup})}});
    Coup apres[TAILLE_LISTE_COUPS];
    EXPECT_EQ(demande(p, nullptr, apres), 0) << c.fen;
    EXPECT_EQ(std::memcmp(apres, p.e.liste_coups, sizeof apres), 0) << c.fen;
    // The record was found, so no try is spent even though its move was refused.
    EXPECT_EQ(essais_livre.load(), 10) << c.fen;
  }
  // Confirms what the second case above depends on: the move is refused for its illegal mark and
  // not for being absent from the list.
  Position cloue("4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1");
  bool marque = false;
  for (int i = 0; cloue.e.liste_coups[i] != 0; ++i)
    marque |= (cloue.e.liste_coups[i] & 0xFFFF) == (fait_coup(12, 18) | COUP_ILLEGAL);
  EXPECT_TRUE(marque) << "the pinned knight's move should be listed, marked illegal";
}

TEST_F(Lecteur, TheBookMoveTakesTheHeadWithTheListsWord) {
  Position p;
  livre({{p.slot(0), record(p.mot(0), {G1F3})}});
  Coup avant[TAILLE_LISTE_COUPS];
  std::memcpy(avant, p.e.liste_coups, sizeof avant);
  Coup apres[TAILLE_LISTE_COUPS];
  ASSERT_EQ(demande(p, nullptr, apres), 1);
  EXPECT_EQ(apres[0] & 0xFFFF, G1F3);
  // The old head went where the book move was; nothing else moved.
  std::multiset<Coup> a(avant, avant + 20), b(apres, apres + 20);
  EXPECT_EQ(a, b);
  EXPECT_EQ(apres[20], 0u);
}

TEST_F(Lecteur, AShortFileIsAMiss) {
  Position p;
  const long debut = long(p.slot(0)) * TAILLE_ENREGISTREMENT_LIVRE;
  struct Cas {
    long taille;
    int trouve;
  };
  // The file must reach ten bytes into the record to answer; stopping before it or five bytes in
  // is a miss and leaves 9 tries.
  for (const Cas& c : {Cas{0, 0}, Cas{debut, 0}, Cas{debut + 5, 0}, Cas{debut + 10, 1}}) {
    essais_livre = 10;
    livre({{p.slot(0), record(p.mot(0), {E2E4})}}, c.taille);
    EXPECT_EQ(demande(p), c.trouve) << c.taille;
    EXPECT_EQ(essais_livre.load(), 10 - (1 - c.trouve)) << c.taille;
  }
}

TEST(BudgetDuLivre, ATakeBackToAnEarlyPositionAndASetUpRestoreIt) {
  CEchiquier e;
  e.Coup1();
  const char* partie[] = {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "b5a4", "g8f6", "e1g1", "f8e7", "f1e1",
                          "b7b5", "a4b3", "d7d6", "c2c3", "e8g8", "h2h3", "c6b8", "d2d4", "b8d7", "b1d2", "c8b7"};
  for (const char* c : partie) {
    char t[8];
    std::snprintf(t, sizeof t, "%s", c);
    ASSERT_EQ(e.Joue(lit_coup(t, e.trait)), 0) << c;
  }
  // The index is one less than the moves played: 22 half-moves give 21.
  ASSERT_EQ(e.LitIndexCourant(), 21);
  essais_livre = 0;
  e.Retour(21);  // back to 21 moves played
  EXPECT_EQ(e.LitIndexCourant(), 20);
  EXPECT_EQ(essais_livre.load(), 0);
  // This is the boundary: index 20 left the budget at 0 just above, index 19 refills it.
  e.Retour(20);  // 20 moves played
  EXPECT_EQ(e.LitIndexCourant(), 19);
  EXPECT_EQ(essais_livre.load(), 10);
  essais_livre = 0;
  e.Retour(-3);  // forward again: no reset
  EXPECT_EQ(essais_livre.load(), 0);
  EXPECT_EQ(e.LitForsythe("4k3/8/8/8/8/8/8/4K3 w - - 0 1"), 0);
  EXPECT_EQ(essais_livre.load(), 10);
  essais_livre = 0;
  e.Raz();
  EXPECT_EQ(essais_livre.load(), 10);
}

TEST(GenerateurAleatoire, ASeedFixesTheSequenceOfNonNegativeDraws) {
  auto suite = [](unsigned g) {
    graine_aleatoire(g);
    std::vector<int> v;
    for (int i = 0; i < 64; ++i) v.push_back(tirage_aleatoire());
    return v;
  };
  const auto a = suite(1), b = suite(1), c = suite(2);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  for (int x : a) EXPECT_GE(x, 0);
  // Small ranges are all reached (the draw picks among four moves).
  std::set<int> restes;
  // Relies on the sign check above, since a negative draw would give a negative remainder and
  // spoil the count of four.
  for (int x : a) restes.insert(x % 4);
  EXPECT_EQ(restes.size(), 4u);
}

// Both threads reseed every 100 draws, so the values depend on how they interleave and just the
// sign can be checked.
TEST(GenerateurAleatoire, SeedingAndDrawingFromTwoThreadsIsSafe) {
  std::thread t([] {
    for (int i = 0; i < 20000; ++i) {
      if (i % 100 == 0) graine_horloge();
      EXPECT_GE(tirage_aleatoire(), 0);
    }
  });
  for (int i = 0; i < 20000; ++i) {
    if (i % 100 == 0) graine_aleatoire(unsigned(i));
    EXPECT_GE(tirage_aleatoire(), 0);
  }
  // Needed before t goes out of scope: destroying a joinable thread ends the program.
  t.join();
}

}  // namespace
