// The transposition table, the allocation of the search's tables and the
// repetition tables.
#include "search/hash_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/record_fixtures.h"

using namespace fixtures_record;

namespace {

// ---------------------------------------------------------------- allocation

// Hands out poisoned memory so that clearing is visible, records every request,
// and refuses requests above a cap or the n-th request.
std::vector<std::size_t> demandes;
// SIZE_MAX lets every request through; the cap itself is still granted, since only sizes strictly
// above it are refused.
std::size_t plafond = SIZE_MAX;
// Counted from 0 over the entries of demandes, so clearing that list restarts the numbering; -1
// matches no request.
int appel_refuse = -1;

// The request is recorded before it is judged, so refused sizes appear in demandes too and a test
// can read the whole series of attempts.
void* allocation_test(std::size_t octets) {
  const int n = int(demandes.size());
  demandes.push_back(octets);
  if (octets > plafond || n == appel_refuse) return nullptr;
  void* p = std::malloc(octets);
  if (p != nullptr) std::memset(p, 0xAB, octets);
  return p;
}

constexpr std::size_t OCTETS_REPET = 16384 * 6;
// Eleven bytes an entry: n = 16 gives 65536 * 11 = 720896.
constexpr std::size_t octets_hash(int n) { return (std::size_t(1) << n) * 11; }
// One nine-byte entry for every eight of the main table: n = 16 gives 8192 * 9 = 73728.
constexpr std::size_t octets_pions(int n) { return (std::size_t(1) << n) / 8 * 9; }

bool tout_a(const void* p, std::size_t n, unsigned char v) {
  const unsigned char* b = static_cast<const unsigned char*>(p);
  for (std::size_t i = 0; i < n; ++i)
    if (b[i] != v) return false;
  return true;
}

// Installs allocation_test behind the global allocation_tables hook for the length of one test.
// Tables are freed on the way in and out because they are globals: a repetition table left by an
// earlier test would not be requested again, and the expected request lists would be one short.
class HashAlloc : public ::testing::Test {
 protected:
  void SetUp() override {
    libere_tables();
    demandes.clear();
    plafond = SIZE_MAX;
    appel_refuse = -1;
    ancienne = allocation_tables;
    allocation_tables = allocation_test;
  }
  void TearDown() override {
    libere_tables();
    allocation_tables = ancienne;
  }
  AllocationTables ancienne = nullptr;
};

// Zero asks for the default of 16; other values are held between 13 and 23. With 13 there are 8192
// entries, a mask of 8191 and a pawn mask of 8192 / 8 - 1 = 1023.
TEST_F(HashAlloc, ExponentIsClamped) {
  struct Cas { int demande, obtenu; };
  // The row with -5 has to stay first: it meets empty tables and is the one whose expected list
  // includes the repetition table.
  const Cas cas[] = {{-5, 13}, {1, 13}, {2, 13}, {12, 13}, {13, 13},
                     {16, 16}, {0, 16}, {24, 23}, {30, 23}};
  for (const Cas& c : cas) {
    demandes.clear();
    ASSERT_EQ(alloue_tables(c.demande), c.obtenu) << c.demande;
    EXPECT_EQ(nb_entrees_hash, 1u << c.obtenu);
    EXPECT_EQ(masque_hash, (1u << c.obtenu) - 1);
    EXPECT_EQ(masque_pions, (1u << c.obtenu) / 8 - 1);
    // The game's repetition table comes once, then the table and its pawn
    // cache.
    const std::vector<std::size_t> attendu =
        c.demande == -5 ? std::vector<std::size_t>{OCTETS_REPET, octets_hash(c.obtenu), octets_pions(c.obtenu)}
                        : std::vector<std::size_t>{octets_hash(c.obtenu), octets_pions(c.obtenu)};
    EXPECT_EQ(demandes, attendu) << c.demande;
  }
}

TEST_F(HashAlloc, DefaultSizes) {
  ASSERT_EQ(alloue_tables(0), 16);
  EXPECT_EQ(nb_entrees_hash, 65536u);
  EXPECT_EQ(demandes[1], 720896u);
  EXPECT_EQ(demandes[2], 73728u);
  EXPECT_NE(table_hash, nullptr);
  EXPECT_NE(cache_pions, nullptr);
  EXPECT_NE(repetitions_partie, nullptr);
}

// The request for 30 is first held to 23; sizes 23, 22 and 21 exceed the cap and 20 equals it. The
// pawn cache follows the size obtained, not the one asked for: 2^20 / 8 = 2^17 entries.
TEST_F(HashAlloc, StepsDownWhenMemoryIsShort) {
  plafond = octets_hash(20);
  ASSERT_EQ(alloue_tables(30), 20);
  const std::vector<std::size_t> attendu = {OCTETS_REPET,    octets_hash(23), octets_hash(22),
                                            octets_hash(21), octets_hash(20), octets_pions(20)};
  EXPECT_EQ(demandes, attendu);
  EXPECT_EQ(nb_entrees_hash, 1u << 20);
  EXPECT_EQ(masque_pions, (1u << 17) - 1);
}

TEST_F(HashAlloc, FailsBelowThirteenAndRecovers) {
  // This first call must precede the lowered cap: it obtains the repetition table, whose 98304
  // bytes would exceed the 90111 allowed below.
  ASSERT_EQ(alloue_tables(13), 13);
  demandes.clear();
  plafond = octets_hash(13) - 1;
  // The old table of 2^13 entries does not survive the failed call: the pointer is null and the
  // entry count 0 afterwards.
  EXPECT_EQ(alloue_tables(16), -1);
  const std::vector<std::size_t> attendu = {octets_hash(16), octets_hash(15), octets_hash(14),
                                            octets_hash(13)};
  EXPECT_EQ(demandes, attendu);
  EXPECT_EQ(table_hash, nullptr);
  EXPECT_EQ(nb_entrees_hash, 0u);
  EXPECT_NE(repetitions_partie, nullptr);  // allocated before the failure

  plafond = SIZE_MAX;
  EXPECT_EQ(alloue_tables(14), 14);
  EXPECT_EQ(nb_entrees_hash, 1u << 14);
}

TEST_F(HashAlloc, FailureKeepsWhatCameBefore) {
  // By request number: 0 the repetition table, 1 the table, 2 the cache.
  struct Cas { int refuse; bool partie, hash, pions; };
  // Refusing request 1 alone would not make the call fail, because alloue_tables would go on to
  // the next smaller table.
  const Cas cas[] = {{0, false, false, false},
                     {2, true, true, false}};
  for (const Cas& c : cas) {
    // Both steps are needed in each round: freeing makes the repetition table request 0 again, and
    // clearing the list restarts the count that appel_refuse is compared with.
    libere_tables();
    demandes.clear();
    appel_refuse = c.refuse;
    EXPECT_EQ(alloue_tables(16), -1) << c.refuse;
    EXPECT_EQ(repetitions_partie != nullptr, c.partie) << c.refuse;
    EXPECT_EQ(table_hash != nullptr, c.hash) << c.refuse;
    EXPECT_EQ(cache_pions != nullptr, c.pions) << c.refuse;
    if (c.hash) {
      EXPECT_EQ(nb_entrees_hash, 65536u);
    }
    if (!c.pions) {
      EXPECT_EQ(masque_pions, 0u);
    }
  }
}

TEST_F(HashAlloc, ReallocationClearsEverything) {
  ASSERT_EQ(alloue_tables(13), 13);
  S_ENTREE_REPET* partie = repetitions_partie;
  // Any value but 0 would do; it shows that the reallocation resets the generation.
  generation_courante = 7;
  demandes.clear();
  ASSERT_EQ(alloue_tables(14), 14);
  // The repetition table is allocated once; the others come new and cleared.
  EXPECT_EQ(repetitions_partie, partie);
  EXPECT_EQ(demandes.size(), 2u);
  EXPECT_EQ(generation_courante, 0);
  EXPECT_TRUE(tout_a(table_hash, octets_hash(14), 0));
  EXPECT_TRUE(tout_a(cache_pions, octets_pions(14), 0));
  // A free repetition slot is not all zero bytes, its niveau being 255, so the fields are checked
  // one by one rather than with tout_a.
  for (int i = 0; i < TAILLE_REPETITIONS; ++i) {
    ASSERT_EQ(std::uint32_t(repetitions_partie[i].verif), 0u);
    ASSERT_EQ(repetitions_partie[i].compte, 0);
    ASSERT_EQ(repetitions_partie[i].niveau, 255);
  }
}

TEST_F(HashAlloc, FreeingTwiceAndClearingNothing) {
  ASSERT_EQ(alloue_tables(13), 13);
  libere_tables();
  libere_tables();
  EXPECT_EQ(table_hash, nullptr);
  EXPECT_EQ(cache_pions, nullptr);
  EXPECT_EQ(repetitions_partie, nullptr);
  EXPECT_EQ(nb_entrees_hash, 0u);
  // These three calls carry no expectation: the test passes if they return with no table to clear.
  efface_table_hash();
  efface_cache_pions();
  efface_repetitions(nullptr);
}

// ---------------------------------------------------------------- table entries

TEST_F(HashAlloc, ClearingAndGenerations) {
  ASSERT_EQ(alloue_tables(13), 13);
  std::memset(table_hash, 0x5A, octets_hash(13));
  generation_courante = 9;
  efface_table_hash();
  EXPECT_EQ(generation_courante, 0);
  EXPECT_TRUE(tout_a(table_hash, octets_hash(13), 0));

  struct Cas { int avant, apres; };
  // The generation goes from 255 to 1 and skips 0, the value that clearing the table sets.
  const Cas cas[] = {{0, 1}, {1, 2}, {254, 255}, {255, 1}};
  for (const Cas& c : cas) {
    generation_courante = std::uint8_t(c.avant);
    nouvelle_generation();
    EXPECT_EQ(generation_courante, c.apres) << c.avant;
  }
}

// The bound takes bits 0 to 2, the depth bits 3 to 8, the ply bits 9 to 14, and bit 15 is carried
// over from the old word. For bound 3, depth 5 and ply 2: 3 + (5 << 3) + (2 << 9) = 0x042B.
TEST(HashEntry, FlagsWord) {
  struct Cas { int borne, profondeur, niveau; std::uint16_t ancien; int p, n; std::uint16_t mot; };
  const Cas cas[] = {
      {BORNE_EXACTE, 5, 2, 0, 5, 2, 0x042B},
      {BORNE_COUP, 63, 63, 0x8000, 63, 63, 0xFFFC},
      {BORNE_INFERIEURE, 0, 0, 0x7FFF, 0, 0, 0x0001},  // only bit 15 survives
      {BORNE_SUPERIEURE, 64, 70, 0, 63, 63, 0x7FFA},   // held to 63
      {BORNE_SUPERIEURE, -3, -1, 0, 0, 0, 0x0002},
  };
  for (const Cas& c : cas) {
    const std::uint16_t d = fait_drapeaux(c.borne, c.profondeur, c.niveau, c.ancien);
    EXPECT_EQ(d, c.mot) << c.profondeur;
    EXPECT_EQ(borne_entree(d), c.borne);
    EXPECT_EQ(profondeur_entree(d), c.p);
    EXPECT_EQ(niveau_entree(d), c.n);
  }
}

// A mate score shrinks in magnitude by the reader's ply minus the storing ply: stored as 32694 at
// ply 4 and read at ply 6, it gives 32692. Read nearer the root it grows instead: 32690 from ply 6
// to ply 2 gives 32694. Plus or minus 32000 and ordinary scores come back unchanged.
TEST(HashEntry, MateScoresFollowThePly) {
  struct Cas { int stocke, niveau_stocke, niveau_lecteur, lu; };
  const Cas cas[] = {
      {-32694, 4, 6, -32692}, {32694, 4, 6, 32692}, {-32690, 6, 2, -32694},
      {32690, 6, 2, 32694},   {-32000, 4, 9, -32000}, {32000, 4, 9, 32000},
      {1234, 3, 10, 1234},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(score_lu(c.stocke, c.niveau_stocke, c.niveau_lecteur), c.lu) << c.stocke;
}

// ---------------------------------------------------------------- repetitions

class Repetition : public HashAlloc {
 protected:
  void SetUp() override {
    // The base set-up comes first because it frees all tables; run after the allocation, it would
    // take away the one these tests use.
    HashAlloc::SetUp();
    ASSERT_EQ(alloue_tables(13), 13);
    init_cles();
    r = position_initiale();
  }
  // Counts the slots that differ in at least one field from the cleared state of 0, 0 and 255.
  int occupees(const S_ENTREE_REPET* t) const {
    int n = 0;
    for (int i = 0; i < TAILLE_REPETITIONS; ++i) n += t[i].niveau != 255 || t[i].compte != 0 || t[i].verif != 0;
    return n;
  }
  // Finds the slot from the record's current first key, so the keys must be up to date: call it
  // after calcule_cles or enregistre_position.
  S_ENTREE_REPET& entree(const EMPILAGE& e, int side) {
    return repetitions_partie[indice_table(e.cle_position[0], side, MASQUE_REPETITIONS)];
  }
  EMPILAGE r;
};

TEST_F(Repetition, ClearedTableIsFreeEverywhere) {
  std::vector<S_ENTREE_REPET> table(TAILLE_REPETITIONS);
  std::memset(table.data(), 0x33, OCTETS_REPET);
  efface_repetitions(table.data());
  for (int i = 0; i < TAILLE_REPETITIONS; ++i) {
    ASSERT_EQ(std::uint32_t(table[i].verif), 0u) << i;
    ASSERT_EQ(table[i].compte, 0) << i;
    ASSERT_EQ(table[i].niveau, 255) << i;
  }
}

TEST_F(Repetition, ThirdOccurrenceIsThree) {
  EXPECT_EQ(enregistre_position(repetitions_partie, BLANC, 1, &r), 1);
  // Knights out and back twice: the start position comes round again twice.
  const int va_et_vient[4][2] = {{G1, F3}, {G8, F6}, {F3, G1}, {F6, G8}};
  // The result is the number of times the position has occurred with that side to move. The start
  // position is already recorded, so it reaches 2 at the end of the first round, while the other
  // three positions reach 2 in the second.
  const int attendu[2][4] = {{1, 1, 1, 2}, {2, 2, 2, 3}};
  for (int tour = 0; tour < 2; ++tour)
    for (int i = 0; i < 4; ++i) {
      deplace(r, va_et_vient[i][0], va_et_vient[i][1]);
      // The side passed is the one to move after the move just made: 1 after White's moves, 0
      // after Black's.
      const int side = (i + 1) % 2;
      EXPECT_EQ(enregistre_position(repetitions_partie, side, 0, &r), attendu[tour][i])
          << tour << " " << i;
    }
  EXPECT_EQ(r.demi_coups, 8);
  EXPECT_EQ(entree(r, BLANC).compte, 3);
  EXPECT_EQ(entree(r, BLANC).niveau, 0);
  EXPECT_EQ(std::uint32_t(entree(r, BLANC).verif), r.cle_position[1]);
}

TEST_F(Repetition, FiftyMoveCount) {
  struct Cas { int avant, irreversible, demi_apres, resultat; };
  // The answer 100 comes only when the count reaches exactly 100: 99 gives 100, but 100 goes on to
  // 101 and gives 1. An irreversible move sets the count to 0 first.
  const Cas cas[] = {{98, 0, 99, 1}, {99, 0, 100, 100}, {100, 0, 101, 1}, {99, 1, 0, 1}};
  for (const Cas& c : cas) {
    // The cases share one position and side, so without clearing the second would already count as
    // a repetition.
    efface_repetitions(repetitions_partie);
    EMPILAGE e = position_initiale();  // never seen: the count alone says 100
    e.demi_coups = c.avant;
    EXPECT_EQ(enregistre_position(repetitions_partie, NOIR, c.irreversible, &e), c.resultat) << c.avant;
    EXPECT_EQ(e.demi_coups, c.demi_apres);
  }
}

TEST_F(Repetition, IrreversibleMoveKeepsOnlyTheNewPosition) {
  enregistre_position(repetitions_partie, BLANC, 1, &r);
  deplace(r, G1, F3);
  enregistre_position(repetitions_partie, NOIR, 0, &r);
  deplace(r, B8, C6);
  enregistre_position(repetitions_partie, BLANC, 0, &r);
  deplace(r, B1, C3);
  enregistre_position(repetitions_partie, NOIR, 0, &r);
  ASSERT_EQ(occupees(repetitions_partie), 4);

  deplace(r, 12, 28);  // e2-e4
  // A count well above 0 makes the reset by the irreversible move visible.
  r.demi_coups = 40;
  EXPECT_EQ(enregistre_position(repetitions_partie, NOIR, 1, &r), 1);
  EXPECT_EQ(r.demi_coups, 0);
  EXPECT_EQ(occupees(repetitions_partie), 1);
  const S_ENTREE_REPET& e = entree(r, NOIR);
  EXPECT_EQ(std::uint32_t(e.verif), r.cle_position[1]);
  EXPECT_EQ(e.compte, 1);
  EXPECT_EQ(e.niveau, 0);
}

TEST_F(Repetition, SidesUseNeighbourSlots) {
  // Two copies, because recording a position changes the half-move count of the record it is
  // given.
  EMPILAGE blanc = r, noir = r;
  EXPECT_EQ(enregistre_position(repetitions_partie, BLANC, 0, &blanc), 1);
  EXPECT_EQ(enregistre_position(repetitions_partie, NOIR, 0, &noir), 1);
  EXPECT_EQ(blanc.cle_position[0], noir.cle_position[0]);
  const std::uint32_t i = indice_table(blanc.cle_position[0], BLANC, MASQUE_REPETITIONS);
  // The side is the lowest bit of the index, so White has the even slot and Black the odd one
  // after it, under the same first key.
  EXPECT_EQ(i % 2, 0u);
  EXPECT_EQ(repetitions_partie[i].compte, 1);
  EXPECT_EQ(repetitions_partie[i + 1].compte, 1);
  EXPECT_EQ(std::uint32_t(repetitions_partie[i + 1].verif), noir.cle_position[1]);
  EXPECT_EQ(occupees(repetitions_partie), 2);
}

TEST_F(Repetition, OtherPositionInTheSlotIsForgotten) {
  calcule_cles(&r);
  S_ENTREE_REPET& e = entree(r, BLANC);
  // The slot is chosen by the first key and verified by the second; changing one bit of the second
  // puts a stranger in the same slot. Its count of 2 must not carry over: the answer is 1, not 3.
  e.verif = r.cle_position[1] ^ 0x10u;
  e.compte = 2;
  e.niveau = 0;
  EXPECT_EQ(enregistre_position(repetitions_partie, BLANC, 0, &r), 1);
  EXPECT_EQ(std::uint32_t(e.verif), r.cle_position[1]);
  EXPECT_EQ(e.niveau, 0);
}

TEST_F(Repetition, CountIsHeldAt255) {
  calcule_cles(&r);
  S_ENTREE_REPET& e = entree(r, BLANC);
  e.verif = r.cle_position[1];
  // The first call brings the count from 254 to 255, and the second leaves it there.
  e.compte = 254;
  e.niveau = 0;
  EXPECT_EQ(enregistre_position(repetitions_partie, BLANC, 0, &r), 255);
  EXPECT_EQ(enregistre_position(repetitions_partie, BLANC, 0, &r), 255);
}

// With a null table no repetition can be found, but the half-move count still advances and can
// still answer 100. A null record gives -1 and leaves the table untouched.
TEST_F(Repetition, WithoutTable) {
  r.demi_coups = 5;
  EXPECT_EQ(enregistre_position(nullptr, BLANC, 0, &r), 1);
  EXPECT_EQ(r.demi_coups, 6);
  EXPECT_NE(r.cle_position[1], 0u);  // the keys are still computed
  r.demi_coups = 99;
  EXPECT_EQ(enregistre_position(nullptr, BLANC, 0, &r), 100);
  EXPECT_EQ(enregistre_position(nullptr, BLANC, 1, &r), 1);
  EXPECT_EQ(enregistre_position(repetitions_partie, BLANC, 0, nullptr), -1);
  EXPECT_EQ(occupees(repetitions_partie), 0);
}

}  // namespace
