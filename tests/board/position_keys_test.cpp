// The position keys: the generator, the key index, the record's keys and
// the side to move's slot.
#include "board/position_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/record_fixtures.h"

using namespace fixtures_record;

namespace {

// Word 0 of the pieces' key read square by square from the board's contents.
std::uint32_t cle_pieces_initiales(const std::uint32_t* table) {
  const int rangee_arriere[8] = {TOUR, CAVALIER, FOU, DAME, ROI, FOU, CAVALIER, TOUR};
  std::uint32_t k = 0;
  for (int f = 0; f < 8; ++f) {
    k ^= table[rangee_arriere[f] * 64 + f];             // rank 1
    k ^= table[PION_BLANC * 64 + 8 + f];                // rank 2
    k ^= table[512 + PION_NOIR * 64 + 48 + f];          // rank 7
    k ^= table[512 + rangee_arriere[f] * 64 + 56 + f];  // rank 8
  }
  return k;
}

std::uint32_t cle_pions_initiaux(const std::uint32_t* table) {
  std::uint32_t k = 0;
  for (int f = 0; f < 8; ++f) k ^= table[PION_BLANC * 64 + 8 + f] ^ table[512 + PION_NOIR * 64 + 48 + f];
  return k;
}

// ---------------------------------------------------------------- generator

TEST(KeyGenerator, FirstDrawsFollowTheSeed) {
  // Reference values from an independent run of the generator: the first four,
  // the draws around the first wrap of both lags, and the last key.
  GenerateurCles g;
  std::vector<std::uint32_t> tirages;
  for (int i = 0; i < 2048; ++i) tirages.push_back(g.suivant());
  EXPECT_EQ(tirages[0], 60494271u);
  EXPECT_EQ(tirages[1], 1217451684u);
  EXPECT_EQ(tirages[2], 928226186u);
  EXPECT_EQ(tirages[3], 2816712964u);
  EXPECT_EQ(tirages[54], 702793450u);
  EXPECT_EQ(tirages[55], 2876658493u);
  EXPECT_EQ(tirages[56], 3821049720u);
  EXPECT_EQ(tirages[57], 3230944277u);
  EXPECT_EQ(tirages[1024], 200133520u);
  EXPECT_EQ(tirages[2047], 1212294919u);
}

TEST(KeyGenerator, KeyTablesHoldTheFirst2048Draws) {
  init_cles();
  GenerateurCles g;
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(cles_index[i], g.suivant()) << i;
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(cles_controle[i], g.suivant()) << i;
  EXPECT_EQ(cles_index[0], 60494271u);
  EXPECT_EQ(cles_index[1], 1217451684u);
  EXPECT_EQ(cles_index[2], 928226186u);
  EXPECT_EQ(cles_index[3], 2816712964u);
}

TEST(KeyGenerator, SecondInitKeepsTheKeys) {
  init_cles();
  std::vector<std::uint32_t> avant(cles_index, cles_index + 1024);
  avant.insert(avant.end(), cles_controle, cles_controle + 1024);
  aleatoire();  // whoever draws from the shared generator in between
  init_cles();
  std::vector<std::uint32_t> apres(cles_index, cles_index + 1024);
  apres.insert(apres.end(), cles_controle, cles_controle + 1024);
  EXPECT_EQ(avant, apres);
}

// ---------------------------------------------------------------- key index

TEST(KeyIndex, TypeColourAndSquare) {
  struct Cas { int slot, type, square, attendu; };
  const Cas cas[] = {
      {0, ROI, 0, 0},           {0, ROI, 4, 4},
      {15, PION_BLANC, 15, 335}, {16, ROI, 60, 572},  // slot 15 White, 16 Black
      {8, DAME, 63, 127},        {31, PION_NOIR, 55, 951},
      {24, CAVALIER, 0, 768},    {17, PION_NOIR, 63, 959},
  };
  for (const Cas& c : cas) EXPECT_EQ(index_cle(c.slot, c.type, c.square), c.attendu) << c.slot;
}

// ---------------------------------------------------------------- record keys

class KeyRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    init_cles();
    r = position_initiale();
    calcule_cles(&r);
  }
  EMPILAGE r;
};

TEST_F(KeyRecord, InitialPosition) {
  EXPECT_EQ(r.cle_position[0], cle_pieces_initiales(cles_index) ^ cles_index[451] ^ cles_index[963]);
  EXPECT_EQ(r.cle_position[1],
            cle_pieces_initiales(cles_controle) ^ cles_controle[451] ^ cles_controle[963]);
  EXPECT_EQ(r.cle_pions[0], cle_pions_initiaux(cles_index));
  EXPECT_EQ(r.cle_pions[1], cle_pions_initiaux(cles_controle));
}

TEST_F(KeyRecord, CastlingCombinations) {
  // Only still-available rights count: lost (-1) and castled (1) read the same.
  struct Cas { int prb, grb, prn, grn, blanc, noir; };
  const Cas cas[] = {
      {0, 0, 0, 0, 451, 963},     {-1, 0, 0, 0, 449, 963},   {1, -1, 0, 0, 448, 963},
      {0, -1, 0, 0, 450, 963},    {-1, -1, -1, -1, 448, 960}, {0, 0, -1, 0, 451, 961},
      {0, 0, 0, 1, 451, 962},     {0, 0, 1, -1, 451, 960},
  };
  for (const Cas& c : cas) {
    EMPILAGE e = position_initiale();
    e.petit_roque_blanc = c.prb;
    e.grand_roque_blanc = c.grb;
    e.petit_roque_noir = c.prn;
    e.grand_roque_noir = c.grn;
    calcule_cles(&e);
    EXPECT_EQ(e.cle_position[0],
              cle_pieces_initiales(cles_index) ^ cles_index[c.blanc] ^ cles_index[c.noir])
        << c.prb << c.grb << c.prn << c.grn;
    EXPECT_EQ(e.cle_position[1],
              cle_pieces_initiales(cles_controle) ^ cles_controle[c.blanc] ^ cles_controle[c.noir]);
    EXPECT_EQ(e.cle_pions[0], r.cle_pions[0]);
    EXPECT_EQ(e.cle_pions[1], r.cle_pions[1]);
  }
}

TEST_F(KeyRecord, PiecesEnterByTypeAndColourNotBySlot) {
  // The two white knights swapped: the same position, the same key.
  EMPILAGE e = r;
  e.case_piece[6] = G1;
  e.case_piece[7] = B1;
  e.plateau[B1] = 7;
  e.plateau[G1] = 6;
  calcule_cles(&e);
  EXPECT_EQ(e.cle_position[0], r.cle_position[0]);
  EXPECT_EQ(e.cle_position[1], r.cle_position[1]);
}

TEST_F(KeyRecord, ChangesFollowTheBoard) {
  const int xi = index_cle(7, CAVALIER, G1), xf = index_cle(7, CAVALIER, F3);
  // A knight move changes the position key by exactly its two terms.
  EMPILAGE e = r;
  deplace(e, G1, F3);
  calcule_cles(&e);
  EXPECT_EQ(e.cle_position[0], r.cle_position[0] ^ cles_index[xi] ^ cles_index[xf]);
  EXPECT_EQ(e.cle_position[1], r.cle_position[1] ^ cles_controle[xi] ^ cles_controle[xf]);
  EXPECT_EQ(e.cle_pions[0], r.cle_pions[0]);

  // A slot off the board leaves both keys.
  const int p = index_cle(12, PION_BLANC, 12);
  e = r;
  e.case_piece[12] = HORS_JEU;
  e.plateau[12] = VIDE;
  calcule_cles(&e);
  EXPECT_EQ(e.cle_position[0], r.cle_position[0] ^ cles_index[p]);
  EXPECT_EQ(e.cle_pions[0], r.cle_pions[0] ^ cles_index[p]);
  EXPECT_EQ(e.cle_pions[1], r.cle_pions[1] ^ cles_controle[p]);

  // A pawn turned queen on its square leaves the pawn key, enters as a queen.
  e = r;
  e.type_piece[12] = DAME;
  calcule_cles(&e);
  const int q = index_cle(12, DAME, 12);
  EXPECT_EQ(e.cle_position[0], r.cle_position[0] ^ cles_index[p] ^ cles_index[q]);
  EXPECT_EQ(e.cle_pions[0], r.cle_pions[0] ^ cles_index[p]);
}

TEST_F(KeyRecord, DamagedSlotIsLeftOut) {
  EMPILAGE sans = r;
  sans.case_piece[12] = HORS_JEU;
  calcule_cles(&sans);
  const struct { int square, type; } cas[] = {{64, PION_BLANC}, {-7, PION_BLANC}, {12, 7}, {12, -1}, {12, 1000}};
  for (const auto& c : cas) {
    EMPILAGE e = r;
    e.case_piece[12] = c.square;
    e.type_piece[12] = c.type;
    calcule_cles(&e);
    EXPECT_EQ(e.cle_position[0], sans.cle_position[0]) << c.square << " " << c.type;
    EXPECT_EQ(e.cle_pions[0], sans.cle_pions[0]);
  }
  calcule_cles(nullptr);
}

TEST(KeySideToMove, NeighbourSlots) {
  struct Cas { std::uint32_t cle0, masque, blanc, noir; };
  const Cas cas[] = {
      {0x12345678u, 0x3FFFu, 0x1678u, 0x1679u},
      {0x12345679u, 0x3FFFu, 0x1678u, 0x1679u},  // bit 0 of the key is dropped
      {0xFFFFFFFFu, 0xFFFFu, 0xFFFEu, 0xFFFFu},
      {0x00000001u, 0x1FFFu, 0x0000u, 0x0001u},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(indice_table(c.cle0, BLANC, c.masque), c.blanc);
    EXPECT_EQ(indice_table(c.cle0, NOIR, c.masque), c.noir);
  }
}

}  // namespace
