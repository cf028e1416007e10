// The strong profile's table: what an entry keeps, which entry a store
// replaces, ageing, sizes in megabytes, a memory shortage, clearing on
// several threads, and entries written and read by several threads at once.
#include "search/strong_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

using forte::SondeForte;
using forte::TableForte;

namespace {

// Records the blocks it hands out, poisoned so that clearing is visible, and
// refuses requests above a cap.
struct Bloc {
  unsigned char* p;
  std::size_t octets;
};
std::vector<Bloc> blocs;
std::size_t plafond = SIZE_MAX;

void* allocation_test(std::size_t octets) {
  if (octets > plafond) return nullptr;
  void* p = std::malloc(octets);
  if (p != nullptr) std::memset(p, 0xAB, octets);
  blocs.push_back({static_cast<unsigned char*>(p), octets});
  return p;
}

class TableForteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    blocs.clear();
    plafond = SIZE_MAX;
    ancienne_ = allocation_tables;
    allocation_tables = allocation_test;
  }
  void TearDown() override { allocation_tables = ancienne_; }

  // Where the buckets start in the block: on a huge page for a table of
  // at least one, else on a cache line.
  static std::size_t alignement(std::size_t megaoctets) { return megaoctets >= 2 ? std::size_t(2) << 20 : 64; }
  // Whether the table's megabytes in the last block, past its alignment,
  // are all zero.
  static bool table_vide(std::size_t megaoctets) {
    const Bloc& b = blocs.back();
    const std::size_t a = alignement(megaoctets);
    const std::size_t debut = (a - reinterpret_cast<std::uintptr_t>(b.p) % a) % a;
    const std::size_t n = megaoctets << 20;
    for (std::size_t i = 0; i < n; ++i)
      if (b.p[debut + i] != 0) return false;
    return true;
  }

  AllocationTables ancienne_ = nullptr;
  TableForte table;
};

// In a 1 MB table (16384 buckets) the bucket is the key's top 14 bits: these
// keys all share bucket b.
constexpr std::uint64_t cle_du_seau(std::uint64_t b, std::uint64_t i) { return (b << 50) | (i + 1); }

SondeForte sonde_de(const TableForte& t, std::uint64_t cle) {
  SondeForte s{0, 0, 0, 0, -1};
  EXPECT_TRUE(t.sonde(cle, s)) << std::hex << cle;
  return s;
}

bool present(const TableForte& t, std::uint64_t cle) {
  SondeForte s;
  return t.sonde(cle, s);
}

}  // namespace

TEST_F(TableForteTest, EveryFieldComesBackAtItsExtremes) {
  const struct {
    Coup coup;
    int score, eval, profondeur, borne;
    Coup coup_lu;
    int score_lu, eval_lu, profondeur_lue;
  } cas[] = {
      {0xFFFF, 32767, -32768, 239, BORNE_EXACTE, 0xFFFF, 32767, -32768, 239},
      {0x0001, -32768, 32767, -16, BORNE_VIDE, 0x0001, -32768, 32767, -16},
      {0x4FBC, -32699, 0, 0, BORNE_INFERIEURE, 0x4FBC, -32699, 0, 0},
      {0x1184, 32699, -1, -1, BORNE_SUPERIEURE, 0x1184, 32699, -1, -1},
      // The move's high half (its root score) is not kept; the rest is held
      // to its bounds.
      {0x12345678, 40000, -40000, 300, BORNE_EXACTE, 0x5678, 32767, -32768, 239},
      {0, -40000, 40000, -50, BORNE_SUPERIEURE, 0, -32768, 32767, -16},
  };
  ASSERT_TRUE(table.dimensionne(1, 1));
  std::uint64_t cle = 0x0123456789ABCDEFULL;
  for (const auto& c : cas) {
    cle = cle * 6364136223846793005ULL + 1442695040888963407ULL;
    table.stocke(cle, c.coup, c.score, c.eval, c.profondeur, c.borne);
    const SondeForte s = sonde_de(table, cle);
    EXPECT_EQ(s.coup, c.coup_lu) << c.coup;
    EXPECT_EQ(s.score, c.score_lu) << c.coup;
    EXPECT_EQ(s.eval, c.eval_lu) << c.coup;
    EXPECT_EQ(s.profondeur, c.profondeur_lue) << c.coup;
    EXPECT_EQ(s.borne, c.borne) << c.coup;
    // A key that differs in one bit finds nothing.
    EXPECT_FALSE(present(table, cle ^ 1)) << c.coup;
    EXPECT_FALSE(present(table, cle ^ (1ULL << 63))) << c.coup;
  }
  // The same position with the other side to move is another entry.
  const std::uint32_t mots[2] = {0x89ABCDEFu, 0x01234567u};
  table.stocke(forte::cle_forte(mots, BLANC), 0x0123, 10, 20, 5, BORNE_EXACTE);
  EXPECT_FALSE(present(table, forte::cle_forte(mots, NOIR)));
  EXPECT_EQ(sonde_de(table, forte::cle_forte(mots, BLANC)).coup, 0x0123u);
}

TEST_F(TableForteTest, AStoreReplacesTheSamePositionElseTheShallowestEntry) {
  ASSERT_TRUE(table.dimensionne(1, 1));
  const int profondeurs[4] = {5, 2, 9, 7};
  for (int i = 0; i < 4; ++i) table.stocke(cle_du_seau(7, i), Coup(100 + i), i, 0, profondeurs[i], BORNE_EXACTE);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sonde_de(table, cle_du_seau(7, i)).coup, Coup(100 + i)) << i;

  // A fifth position takes the depth-2 entry's place.
  table.stocke(cle_du_seau(7, 4), 104, 0, 0, 3, BORNE_INFERIEURE);
  EXPECT_FALSE(present(table, cle_du_seau(7, 1)));
  for (int i : {0, 2, 3, 4}) EXPECT_TRUE(present(table, cle_du_seau(7, i))) << i;

  // The same position again replaces its own entry, whatever its depth, and
  // keeps its move when the new result has none.
  table.stocke(cle_du_seau(7, 0), 0, -55, 12, 4, BORNE_SUPERIEURE);
  SondeForte s = sonde_de(table, cle_du_seau(7, 0));
  EXPECT_EQ(s.coup, 100u);
  EXPECT_EQ(s.score, -55);
  EXPECT_EQ(s.profondeur, 4);
  EXPECT_EQ(s.borne, BORNE_SUPERIEURE);
  for (int i : {2, 3, 4}) EXPECT_TRUE(present(table, cle_du_seau(7, i))) << i;

  // A much shallower bound of the same search leaves a deeper entry; an
  // exact score or a depth within the margin replaces it.
  const struct {
    int profondeur, borne;
    bool remplace;
  } cas[] = {
      {5, BORNE_INFERIEURE, false}, {-3, BORNE_SUPERIEURE, false}, {5, BORNE_EXACTE, true}, {6, BORNE_INFERIEURE, true},
  };
  for (const auto& c : cas) {
    table.stocke(cle_du_seau(7, 2), 102, 1, 0, 9, BORNE_EXACTE);
    table.stocke(cle_du_seau(7, 2), 555, 2, 0, c.profondeur, c.borne);
    s = sonde_de(table, cle_du_seau(7, 2));
    EXPECT_EQ(s.profondeur, c.remplace ? c.profondeur : 9) << c.profondeur << " " << c.borne;
    EXPECT_EQ(s.coup, c.remplace ? 555u : 102u) << c.profondeur << " " << c.borne;
  }
}

// An entry from g searches ago counts 8 g plies shallower (the generation
// counts modulo 64), so an old deep entry gives way to shallow new ones.
TEST_F(TableForteTest, OldEntriesGiveWayByAge) {
  const struct {
    int generations;
    bool ancienne_reste;
  } cas[] = {{0, true}, {1, true}, {2, false}, {5, false}, {63, false}, {64, true}, {65, true}, {66, false}};
  for (const auto& c : cas) {
    ASSERT_TRUE(table.dimensionne(1, 1));
    table.stocke(cle_du_seau(3, 0), 1, 0, 0, 20, BORNE_EXACTE);
    for (int g = 0; g < c.generations; ++g) table.nouvelle_recherche();
    for (int i = 1; i < 4; ++i) table.stocke(cle_du_seau(3, i), 1, 0, 0, 10 + i, BORNE_EXACTE);
    table.stocke(cle_du_seau(3, 4), 1, 0, 0, 1, BORNE_EXACTE);
    EXPECT_EQ(present(table, cle_du_seau(3, 0)), c.ancienne_reste) << c.generations;
    // Either the old entry or the shallowest of this search went.
    EXPECT_EQ(present(table, cle_du_seau(3, 1)), !c.ancienne_reste) << c.generations;
    EXPECT_TRUE(present(table, cle_du_seau(3, 4))) << c.generations;
  }
}

TEST_F(TableForteTest, FillCountsThisSearchsEntriesPerMille) {
  ASSERT_TRUE(table.dimensionne(1, 1));
  EXPECT_EQ(table.remplissage(), 0);
  // One entry in each of the first 100 buckets: 100 of the 1000 sampled.
  for (std::uint64_t b = 0; b < 100; ++b) table.stocke(cle_du_seau(b, 0), 1, 0, 0, 3, BORNE_EXACTE);
  // Beyond the sample: not counted.
  for (std::uint64_t b = 1000; b < 1100; ++b) table.stocke(cle_du_seau(b, 0), 1, 0, 0, 3, BORNE_EXACTE);
  EXPECT_EQ(table.remplissage(), 100);
  table.nouvelle_recherche();
  EXPECT_EQ(table.remplissage(), 0);
  for (std::uint64_t b = 0; b < 50; ++b) table.stocke(cle_du_seau(b, 1), 1, 0, 0, 3, BORNE_EXACTE);
  EXPECT_EQ(table.remplissage(), 50);
}

TEST_F(TableForteTest, AnySizeInMegabytes) {
  for (std::size_t mo : {1u, 3u, 16u, 100u, 300u}) {
    blocs.clear();
    ASSERT_TRUE(table.dimensionne(mo, 2)) << mo;
    EXPECT_EQ(table.megaoctets(), mo);
    // One block of the size and room to align it.
    ASSERT_EQ(blocs.size(), 1u) << mo;
    EXPECT_EQ(blocs[0].octets, (mo << 20) + alignement(mo) - 1) << mo;
    // Keys at both ends of the range and between land inside the table.
    for (std::uint64_t cle : {0x1ULL, ~0ULL, 0x8000000000000000ULL, 0x7FFFFFFFFFFFFFFFULL, 0xDEADBEEFCAFEF00DULL}) {
      table.precharge(cle);
      table.stocke(cle, 0x0ABC, 7, -7, 6, BORNE_EXACTE);
      EXPECT_EQ(sonde_de(table, cle).coup, 0x0ABCu) << mo << " " << cle;
    }
  }
  blocs.clear();
  EXPECT_FALSE(table.dimensionne(0, 1));
  EXPECT_TRUE(blocs.empty());
  EXPECT_EQ(table.megaoctets(), 300u);
}

TEST_F(TableForteTest, BeforeItsFirstAllocationTheTableWorksAndCostsNothing) {
  TableForte t;
  EXPECT_EQ(t.megaoctets(), 0u);
  t.stocke(42, 0x0101, 3, 4, 5, BORNE_EXACTE);
  EXPECT_EQ(sonde_de(t, 42).score, 3);
  EXPECT_TRUE(blocs.empty());
  // The planned size comes once.
  ASSERT_TRUE(t.alloue_si_vide(1));
  ASSERT_TRUE(t.alloue_si_vide(1));
  EXPECT_EQ(t.megaoctets(), forte::MEGAOCTETS_DEFAUT_FORTE);
  ASSERT_EQ(blocs.size(), 1u);
  EXPECT_FALSE(present(t, 42));
}

// A planned size the memory refuses gives the default, if that can be had.
TEST_F(TableForteTest, ThePlannedSizeOrTheDefault) {
  const struct {
    std::size_t prevus, plafond_mo;
    bool obtenu;
    std::size_t megaoctets;
  } cas[] = {{0, 1000, true, 16}, {8, 1000, true, 8}, {64, 32, false, 16}, {64, 1, false, 0}};
  for (const auto& c : cas) {
    TableForte t;
    plafond = c.plafond_mo << 20;
    t.fixe_taille_prevue(c.prevus);
    EXPECT_EQ(t.alloue_si_vide(2), c.obtenu) << c.prevus << " " << c.plafond_mo;
    EXPECT_EQ(t.megaoctets(), c.megaoctets) << c.prevus << " " << c.plafond_mo;
  }
}

TEST_F(TableForteTest, AShortageKeepsTheOldTable) {
  ASSERT_TRUE(table.dimensionne(4, 1));
  table.stocke(0x1234, 0x0777, 50, 60, 8, BORNE_INFERIEURE);
  plafond = std::size_t(10) << 20;
  EXPECT_FALSE(table.dimensionne(64, 1));
  EXPECT_EQ(table.megaoctets(), 4u);
  const SondeForte s = sonde_de(table, 0x1234);
  EXPECT_EQ(s.coup, 0x0777u);
  EXPECT_EQ(s.eval, 60);
  // Within the cap it goes through.
  EXPECT_TRUE(table.dimensionne(7, 1));
  EXPECT_EQ(table.megaoctets(), 7u);
  EXPECT_FALSE(present(table, 0x1234));
}

TEST_F(TableForteTest, ClearingOnSeveralThreadsEmptiesEveryByte) {
  constexpr std::size_t MO = 64;
  // Fresh memory comes poisoned; the allocation clears all of it.
  ASSERT_TRUE(table.dimensionne(MO, 4));
  ASSERT_TRUE(table_vide(MO));
  std::uint64_t cle = 99;
  std::vector<std::uint64_t> cles;
  for (int i = 0; i < 20000; ++i) {
    cle = cle * 6364136223846793005ULL + 1442695040888963407ULL;
    cles.push_back(cle);
    table.stocke(cle, 1, i, i, 4, BORNE_EXACTE);
  }
  table.nouvelle_recherche();
  ASSERT_FALSE(table_vide(MO));
  table.efface(4);
  EXPECT_TRUE(table_vide(MO));
  EXPECT_EQ(table.generation(), 0);
  for (std::uint64_t c : cles) ASSERT_FALSE(present(table, c));
}

// An entry is a check word then a data word. Two stores' words mixed in one
// slot, as a read or a write racing another may leave them, are refused.
TEST_F(TableForteTest, AnEntryMixedFromTwoStoresIsRefused) {
  ASSERT_TRUE(table.dimensionne(1, 1));
  const Bloc& b = blocs.back();
  unsigned char* const seau = b.p + (64 - reinterpret_cast<std::uintptr_t>(b.p) % 64) % 64 + 5 * 64;
  // The two words an empty bucket's first entry gets from a store.
  auto mots_de = [&](std::uint64_t cle, Coup coup, int score) {
    table.efface(1);
    table.stocke(cle, coup, score, 0, 6, BORNE_EXACTE);
    std::uint64_t m[2];
    std::memcpy(m, seau, sizeof m);
    return std::vector<std::uint64_t>{m[0], m[1]};
  };
  const std::uint64_t k1 = cle_du_seau(5, 0), k2 = cle_du_seau(5, 1);
  const struct {
    const char* nom;
    std::vector<std::uint64_t> premier, second;
    std::uint64_t cle_premier, cle_second;
  } cas[] = {
      {"the same key, two results", mots_de(k1, 0x0101, 10), mots_de(k1, 0x0202, -10), k1, k1},
      {"two keys", mots_de(k1, 0x0101, 10), mots_de(k2, 0x0202, -10), k1, k2},
  };
  for (const auto& c : cas) {
    table.efface(1);
    // Whole, each is found: the slot is the one the store used.
    for (const auto* m : {&c.premier, &c.second}) {
      std::memcpy(seau, m->data(), 16);
      EXPECT_TRUE(present(table, m == &c.premier ? c.cle_premier : c.cle_second)) << c.nom;
    }
    // The first's check word with the second's data, and the reverse.
    for (const auto& [verif, donnees] : {std::pair{c.premier[0], c.second[1]}, std::pair{c.second[0], c.premier[1]}}) {
      std::memcpy(seau, &verif, 8);
      std::memcpy(seau + 8, &donnees, 8);
      EXPECT_FALSE(present(table, c.cle_premier)) << c.nom;
      EXPECT_FALSE(present(table, c.cle_second)) << c.nom;
    }
  }
}

// Writers store conflicting data under the same few keys while readers probe
// them: every entry a probe accepts is one that some writer stored whole for
// that key.
TEST_F(TableForteTest, NoTornEntryIsEverAccepted) {
  ASSERT_TRUE(table.dimensionne(1, 1));
  // Eight positions in two buckets: stores keep evicting each other.
  std::vector<std::uint64_t> cles;
  for (int i = 0; i < 8; ++i) cles.push_back(cle_du_seau(i % 2 == 0 ? 11 : 12, i));
  // Every field follows from the key and the writer's variant v (the move).
  auto score_pour = [](std::uint64_t cle, int v) { return int((cle * 31 + std::uint64_t(v) * 7) % 20001) - 10000; };
  auto eval_pour = [](std::uint64_t cle, int v) { return int((cle * 17 + std::uint64_t(v) * 3) % 4001) - 2000; };
  auto profondeur_pour = [](std::uint64_t cle, int v) { return int((cle + std::uint64_t(v)) % 60) - 10; };
  auto borne_pour = [](std::uint64_t cle, int v) { return int((cle ^ std::uint64_t(v)) & 3); };
  constexpr int ECRIVAINS = 3, LECTEURS = 3, TOURS = 200000;
  std::atomic<long> acceptees{0}, fausses{0};
  // All start together; the readers go on while a writer writes.
  std::atomic<int> prets{0}, ecrivains_actifs{ECRIVAINS};
  auto depart = [&prets] {
    ++prets;
    while (prets.load() < ECRIVAINS + LECTEURS) std::this_thread::yield();
  };
  std::vector<std::thread> fils;
  for (int w = 0; w < ECRIVAINS; ++w)
    fils.emplace_back([&, w] {
      depart();
      std::uint32_t x = 12345u + std::uint32_t(w);
      for (int n = 0; n < TOURS; ++n) {
        x = x * 1664525u + 1013904223u;
        const std::uint64_t cle = cles[(x >> 8) % cles.size()];
        const int v = int(1 + (x >> 16) % 0xFFFE);
        table.stocke(cle, Coup(v), score_pour(cle, v), eval_pour(cle, v), profondeur_pour(cle, v), borne_pour(cle, v));
      }
      --ecrivains_actifs;
    });
  for (int r = 0; r < LECTEURS; ++r)
    fils.emplace_back([&, r] {
      depart();
      long bonnes = 0, mauvaises = 0;
      for (int n = 0; n < TOURS || ecrivains_actifs.load(std::memory_order_relaxed) > 0; ++n) {
        const std::uint64_t cle = cles[std::size_t(n + r) % cles.size()];
        SondeForte s;
        if (!table.sonde(cle, s)) continue;
        const int v = int(s.coup);
        const bool juste = v != 0 && s.score == score_pour(cle, v) && s.eval == eval_pour(cle, v) &&
                           s.profondeur == profondeur_pour(cle, v) && s.borne == borne_pour(cle, v);
        ++(juste ? bonnes : mauvaises);
      }
      acceptees += bonnes;
      fausses += mauvaises;
    });
  for (std::thread& f : fils) f.join();
  EXPECT_EQ(fausses.load(), 0) << acceptees.load();
  EXPECT_GT(acceptees.load(), 0);
}
