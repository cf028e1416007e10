// Tablebase probes against the real 3-man Gaviota tables.
#include "tablebase/tablebase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace tavorix;

namespace {

constexpr int INCONNU = 32767;
const fs::path RACINE = "/usr/share/gaviotatb";
const char* const DOSSIERS[] = {"gtb1", "gtb2", "gtb3", "gtb4"};

// case_piece and type_piece of a position: all slots off the board but the men given.
struct Pos {
  std::array<int, 32> cases;
  std::array<int, 33> types;
};

int case_de(const std::string& s) { return (s[0] - 'a') + 8 * (s[1] - '1'); }

// "Kf6 Qa7" for White, "Kh8" for Black; the king takes slot 0/16, the others follow.
Pos pose(const std::string& blancs, const std::string& noirs) {
  Pos p;
  p.cases.fill(-1);
  p.types.fill(-1);
  const std::string camps[2] = {blancs, noirs};
  for (int c = 0; c < 2; ++c) {
    std::istringstream in(camps[c]);
    std::string h;
    int suivant = c * 16 + 1;
    while (in >> h) {
      int type = std::string("KQRBNP").find(h[0]);
      if (type == 5 && c == 1) type = 6;
      int slot = type == 0 ? c * 16 : suivant++;
      p.cases[slot] = case_de(h.substr(1));
      p.types[slot] = type;
    }
  }
  return p;
}

int sonde(const Pos& p, int side, int en_passant = -1) {
  tb_materiel(p.cases.data(), p.types.data());
  tb_position(p.cases.data(), p.types.data());
  return tb_sonde(side, en_passant);
}

bool bibliotheque() {
#ifdef TAVORIX_HAVE_GAVIOTA
  return true;
#else
  return false;
#endif
}

fs::path premier_dossier() {
  for (const char* d : DOSSIERS)
    if (fs::is_directory(RACINE / d)) return RACINE / d;
  return {};
}

#define EXIGE_TABLES()                                                          \
  do {                                                                          \
    if (!bibliotheque()) GTEST_SKIP() << "built without the probing library";  \
    if (!fs::is_directory(RACINE)) GTEST_SKIP() << RACINE << " absent";          \
  } while (0)

class TablebaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EXIGE_TABLES();
    dossier = premier_dossier();
    if (dossier.empty()) GTEST_SKIP() << "no table folder";
    ASSERT_EQ(tb_init(dossier.string().c_str()), 0);
  }
  void TearDown() override { tb_fin(); }
  fs::path dossier;
};

// Each position with its value for the side to move, the same from every compression scheme.
struct Cas {
  const char* nom;
  const char* blancs;
  const char* noirs;
  int side;
  int attendu;
};

const Cas CAS[] = {
    // Qg7 mate; Kg8 was the only other square near h8.
    {"queen mate in one", "Kf6 Qa7", "Kh8", 0, 32766},
    {"checkmated: mated in 0", "Kf6 Qg7", "Kh8", 1, -32766},
    // 1... Kg8 (forced) 2. Qg7 mate.
    {"queen: mated in one", "Kf6 Qa7", "Kh8", 1, -32765},
    // 1. Kg6 Kg8 (forced) 2. Ra8 mate; Ra8+ at once lets the king out to h7.
    {"rook mate in two", "Kf6 Ra7", "Kh8", 0, 32765},
    {"rook: mated in one", "Kg6 Ra7", "Kh8", 1, -32765},
    // 13 plies; the children test below shows the table's distances hold together.
    {"queen mate in seven", "Ka1 Qe3", "Ka6", 0, 32760},
    {"black queen mate in one", "Kh1", "Kf3 Qa2", 1, 32766},
    {"white: mated in one", "Kh1", "Kf3 Qa2", 0, -32765},
    // c8=Q (or R) mate: promotion inside the table.
    {"pawn promotes with mate", "Kb6 Pc7", "Ka8", 0, 32766},
    {"black pawn promotes with mate", "Ka1", "Kb3 Pc2", 1, 32766},
    // Black to move has no move and is not in check.
    {"pawn stalemate", "Kb6 Pc7", "Ka8", 1, 0},
    {"queen stalemate", "Kf7 Qg6", "Kh8", 1, 0},
    {"rook pawn, king in the corner", "Kb4 Pa4", "Ka8", 0, 0},
    {"lone knight", "Ke1 Nb1", "Ke8", 0, 0},
    {"lone bishop", "Ke1", "Ke8 Bc8", 1, 0},
    // Black is in check with White to move: no legal position.
    {"side not to move in check", "Kf6 Qg7", "Kh8", 0, INCONNU},
    {"kings side by side", "Kg7 Qa1", "Kh8", 0, INCONNU},
};

class TablebaseSchemes : public ::testing::TestWithParam<const char*> {
 protected:
  void TearDown() override { tb_fin(); }
};

TEST_P(TablebaseSchemes, EveryCaseHasItsValue) {
  EXIGE_TABLES();
  fs::path d = RACINE / GetParam();
  if (!fs::is_directory(d)) GTEST_SKIP() << d << " absent";
  ASSERT_EQ(tb_init(d.string().c_str()), 0);
  for (const Cas& c : CAS) EXPECT_EQ(sonde(pose(c.blancs, c.noirs), c.side), c.attendu) << c.nom;
}

INSTANTIATE_TEST_SUITE_P(Tablebase, TablebaseSchemes, ::testing::ValuesIn(DOSSIERS),
                         [](const auto& info) { return std::string(info.param); });

// Moves of the men of one side (kings, queens, rooks, bishops, knights), enough
// to walk one ply through the 3-man tables; legality is left to the table,
// which refuses a position where the side not to move is in check.
std::vector<Pos> enfants(const Pos& p, int side) {
  static const int roi[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  static const int cavalier[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
  std::vector<Pos> r;
  auto occupant = [&](int sq) {
    for (int s = 0; s < 32; ++s)
      if (p.cases[s] == sq) return s;
    return -1;
  };
  for (int slot = side * 16; slot < side * 16 + 16; ++slot) {
    int sq = p.cases[slot];
    if (sq < 0) continue;
    int t = p.types[slot];
    bool glisse = t == 1 || t == 2 || t == 3;
    std::vector<std::array<int, 2>> dirs;
    const int(*pas)[2] = t == 4 ? cavalier : roi;
    for (int i = 0; i < 8; ++i) {
      const int* d = pas[i];
      bool diagonale = d[0] != 0 && d[1] != 0;
      if ((t == 2 && diagonale) || (t == 3 && !diagonale)) continue;
      dirs.push_back({d[0], d[1]});
    }
    for (auto d : dirs) {
      int c = sq % 8, l = sq / 8;
      while (true) {
        c += d[0];
        l += d[1];
        if (c < 0 || c > 7 || l < 0 || l > 7) break;
        int dest = c + 8 * l;
        int o = occupant(dest);
        if (o >= 0 && (o / 16 == side || p.types[o] == 0)) break;
        Pos e = p;
        if (o >= 0) e.cases[o] = -1;
        e.cases[slot] = dest;
        r.push_back(e);
        if (o >= 0 || !glisse) break;
      }
    }
  }
  return r;
}

// As the search reads a probe: bare kings are a draw without asking the table
// (unless the capture left them side by side).
int valeur(const Pos& p, int side) {
  if (tb_materiel(p.cases.data(), p.types.data()) <= 0) {
    int a = p.cases[0], b = p.cases[16];
    bool contact = std::abs(a % 8 - b % 8) <= 1 && std::abs(a / 8 - b / 8) <= 1;
    return contact ? INCONNU : 0;
  }
  tb_position(p.cases.data(), p.types.data());
  return tb_sonde(side, -1);
}

// A position's value follows from its children's: mating the side that is
// mated in m moves is a mate in m + 1; being mated by a side that mates in m
// moves is being mated in m.
TEST_F(TablebaseTest, ValuesAgreeWithTheBestMove) {
  const char* pieces[] = {"Q", "R"};
  const char* rois[][2] = {{"Kc3", "Ka1"}, {"Ke4", "Kh8"}, {"Kb6", "Kd8"}, {"Kg1", "Ke5"}};
  int verifiees = 0, gains_impairs = 0, pertes_longues = 0;
  for (const char* pc : pieces)
    for (auto& kk : rois)
      for (int couleur = 0; couleur < 2; ++couleur)
        for (int sq = 0; sq < 64; sq += 3) {
          std::string homme = std::string(pc) + char('a' + sq % 8) + char('1' + sq / 8);
          std::string fort = std::string(kk[0]) + " " + homme;
          Pos p = couleur == 0 ? pose(fort, kk[1]) : pose(kk[1], fort);
          if (p.cases[1] == p.cases[0] || p.cases[1] == p.cases[16] || p.cases[17] == p.cases[16] ||
              p.cases[17] == p.cases[0])
            continue;
          for (int side = 0; side < 2; ++side) {
            int v = valeur(p, side);
            if (v == INCONNU) continue;  // not a legal position
            int meilleur = -INCONNU;
            for (const Pos& e : enfants(p, side)) {
              int c = valeur(e, 1 - side);
              if (c == INCONNU) continue;  // the move leaves its own king in check
              int x = c < 0 ? -c : c > 0 ? -c + 1 : 0;
              meilleur = std::max(meilleur, x);
            }
            if (meilleur == -INCONNU) continue;  // mate or stalemate: in the table of cases
            ASSERT_EQ(v, meilleur) << pc << " " << kk[0] << " " << kk[1] << " colour " << couleur
                                   << " square " << sq << " side " << side;
            ++verifiees;
            if (v > 0 && (INCONNU - v) % 2 == 1 && INCONNU - v > 1) ++gains_impairs;
            if (v < 0 && v + 32766 >= 5) ++pertes_longues;
          }
        }
  EXPECT_GT(verifiees, 500);
  EXPECT_GT(gains_impairs, 20);
  EXPECT_GT(pertes_longues, 20);
}

// Turning the board upside down and swapping the colours keeps the value.
TEST_F(TablebaseTest, ColourMirrorKeepsTheValue) {
  auto miroir = [](const std::string& camp) {
    std::istringstream in(camp);
    std::string h, r;
    while (in >> h) r += h.substr(0, 2) + char('8' - (h[2] - '1')) + " ";
    return r;
  };
  struct Cote {
    const char* nom;
    const char* blancs;
    const char* noirs;
    int side;
  };
  const Cote positions[] = {
      {"pawn race", "Ke2 Pe4", "Ke7", 0}, {"pawn, defender to move", "Kd6 Pe5", "Ke8", 1},
      {"far king", "Kh1 Pb5", "Kh8", 0},  {"rook", "Kd4 Rb2", "Ke6", 1},
      {"queen", "Kb2 Qh7", "Ke5", 0},
  };
  int gains = 0;
  for (const Cote& c : positions) {
    int v = sonde(pose(c.blancs, c.noirs), c.side);
    EXPECT_NE(v, INCONNU) << c.nom;
    EXPECT_EQ(sonde(pose(miroir(c.noirs), miroir(c.blancs)), 1 - c.side), v) << c.nom;
    gains += v > 0 || v < 0;
  }
  EXPECT_GE(gains, 3);
}

TEST_F(TablebaseTest, SignatureWithoutAFileIsUnknown) {
  Pos p = pose("Ke1 Qd1", "Ke8 Rh8");  // 4 men: no such table here
  EXPECT_EQ(tb_materiel(p.cases.data(), p.types.data()), 2);
  tb_position(p.cases.data(), p.types.data());
  EXPECT_EQ(tb_sonde(0, -1), INCONNU);
  EXPECT_EQ(tb_sonde(1, -1), INCONNU);
}

// A refused call leaves nothing a probe could answer from, not even the last good position.
TEST_F(TablebaseTest, RefusedInputsAnswerUnknown) {
  const Pos bon = pose("Kf6 Qa7", "Kh8");
  ASSERT_EQ(sonde(bon, 0), 32766);
  auto avec = [&](int slot, int sq, int type) {
    Pos p = bon;
    p.cases[slot] = sq;
    p.types[slot] = type;
    return p;
  };
  struct Refus {
    const char* nom;
    Pos p;
  } refus[] = {
      {"square 64", avec(1, 64, 1)},
      {"square -2", avec(1, -2, 1)},
      {"type 7", avec(1, 48, 7)},
      {"second white king", avec(1, 48, 0)},
      {"black pawn among White", avec(1, 48, 6)},
      {"pawn on the last rank", avec(1, 58, 5)},
      {"pawn on the first rank", avec(1, 2, 5)},
      {"two men on one square", avec(17, 48, 2)},
      {"no black king", avec(16, -1, 0)},
      {"king slot holding a queen", avec(0, 45, 1)},
      {"six men", pose("Kf6 Qa7 Rb1 Bc1 Nd1", "Kh8")},
  };
  for (const Refus& r : refus) {
    tb_materiel(r.p.cases.data(), r.p.types.data());
    tb_position(r.p.cases.data(), r.p.types.data());
    EXPECT_EQ(tb_sonde(0, -1), INCONNU) << r.nom;
    ASSERT_EQ(sonde(bon, 0), 32766) << "after " << r.nom;
    tb_position(r.p.cases.data(), r.p.types.data());  // position refused after a good signature
    EXPECT_EQ(tb_sonde(0, -1), INCONNU) << r.nom;
  }

  // A man with a bad square still counts, so that it is never taken for bare kings.
  Pos mauvais = avec(1, 99, 1);
  EXPECT_EQ(tb_materiel(mauvais.cases.data(), mauvais.types.data()), 1);

  // Material noted for one position, squares handed over for another.
  Pos krk = pose("Kf6 Ra7", "Kh8");
  tb_materiel(krk.cases.data(), krk.types.data());
  tb_position(bon.cases.data(), bon.types.data());
  EXPECT_EQ(tb_sonde(0, -1), INCONNU);

  tb_materiel(bon.cases.data(), bon.types.data());
  tb_position(bon.cases.data(), bon.types.data());
  EXPECT_EQ(tb_sonde(2, -1), INCONNU);
  EXPECT_EQ(tb_sonde(-1, -1), INCONNU);
  EXPECT_EQ(tb_sonde(0, 64), INCONNU);
  EXPECT_EQ(tb_sonde(0, 20), INCONNU);  // e3 with White to move cannot be an en passant square
  EXPECT_EQ(tb_sonde(0, -1), 32766);

  EXPECT_EQ(tb_materiel(nullptr, bon.types.data()), -1);
  EXPECT_EQ(tb_sonde(0, -1), INCONNU);
  tb_materiel(bon.cases.data(), bon.types.data());
  tb_position(bon.cases.data(), nullptr);
  EXPECT_EQ(tb_sonde(0, -1), INCONNU);
}

TEST_F(TablebaseTest, InitAgainAndCloseRestartCleanly) {
  const Pos p = pose("Kf6 Qa7", "Kh8");
  EXPECT_EQ(sonde(p, 0), 32766);
  EXPECT_EQ(tb_init("/nonexistent/tavorix-tables"), -1);
  EXPECT_EQ(sonde(p, 0), INCONNU);
  for (const char* d : DOSSIERS) {
    if (!fs::is_directory(RACINE / d)) continue;
    EXPECT_EQ(tb_init((RACINE / d).string().c_str()), 0) << d;
    EXPECT_EQ(sonde(p, 0), 32766) << d;
  }
  tb_fin();
  EXPECT_EQ(sonde(p, 0), INCONNU);
  tb_fin();
  EXPECT_EQ(tb_init(dossier.string().c_str()), 0);
  EXPECT_EQ(sonde(p, 1), -32765);
}

TEST_F(TablebaseTest, TooShortFileLeavesOnlyItsTableOut) {
  fs::path krk;
  for (const char* d : DOSSIERS)
    if (fs::exists(RACINE / d / "krk.gtb.cp1")) krk = RACINE / d / "krk.gtb.cp1";
  if (krk.empty()) GTEST_SKIP() << "no krk.gtb.cp1";
  const TempDir tmp;
  fs::copy_file(krk, tmp / "krk.gtb.cp1");
  std::ofstream(tmp / "kqk.gtb.cp1").put('\0');  // a broken download
  ASSERT_EQ(tb_init(tmp.path().c_str()), 0);
  EXPECT_EQ(sonde(pose("Kf6 Qa7", "Kh8"), 0), INCONNU);
  EXPECT_EQ(sonde(pose("Kh1", "Kf3 Qa2"), 1), INCONNU);
  EXPECT_EQ(sonde(pose("Kf6 Ra7", "Kh8"), 0), 32765);
}

TEST(TablebaseOpen, NoTablesMeansEveryProbeIsUnknown) {
  const Pos p = pose("Kf6 Qa7", "Kh8");
  tb_fin();  // never opened
  EXPECT_EQ(sonde(p, 0), INCONNU);
  EXPECT_EQ(tb_init(nullptr), -1);
  EXPECT_EQ(sonde(p, 0), INCONNU);
  EXPECT_EQ(tb_init(""), -1);
  EXPECT_EQ(tb_init("/nonexistent/tavorix-tables"), -1);
  EXPECT_EQ(sonde(p, 0), INCONNU);
  const TempDir vide;
  std::ofstream(vide / "notes.txt") << "kqk\n";
  EXPECT_EQ(tb_init(vide.path().c_str()), -1);
  EXPECT_EQ(sonde(p, 0), INCONNU);
  EXPECT_EQ(tb_init(std::string(2000, 'a').c_str()), -1);
  tb_fin();
  tb_fin();
}

TEST(TablebaseMaterial, CountsTheMenBesideTheKings) {
  Pos p = pose("Ke1", "Ke8");
  EXPECT_EQ(tb_materiel(p.cases.data(), p.types.data()), 0);
  // Last slots of each colour, and a pawn.
  p.cases[15] = case_de("d1");
  p.types[15] = 1;
  p.cases[31] = case_de("h8");
  p.types[31] = 2;
  p.cases[20] = case_de("c5");
  p.types[20] = 6;
  EXPECT_EQ(tb_materiel(p.cases.data(), p.types.data()), 3);
}

}  // namespace
