// The book builder: reading games and weighted lines, choosing the moves,
// placing the records, writing the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <filesystem>
#include <random>

#include "board/move_generator.h"
#include "book/book_builder.h"
#include "book/book_sources.h"
#include "book/book_support.h"
#include "book/opening_book.h"
#include "notation/move_text.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

// What one reading leaves behind. The pointers that retenue returns point into positions, so they
// hold only as long as the Lecture does.
struct Lecture {
  CollecteLivre collecte;
  ComptesSource comptes;
  std::vector<std::string> messages;
  std::vector<PositionRetenue> positions;
};

// Games (or lines) from a text, read as the builder reads a file.
std::unique_ptr<Lecture> lit(const std::string& texte, bool lignes = false, int plies = 24) {
  auto l = std::make_unique<Lecture>();
  // The text goes through a real stream because the readers take a FILE*. The rewind puts the
  // position back at the start and is also what C requires between writing and reading the same
  // stream.
  std::FILE* f = flux_temporaire();
  std::fwrite(texte.data(), 1, texte.size(), f);
  std::rewind(f);
  JournalLivre j;
  // The lambda refers to the local l. That holds because the journal is used only while the reader
  // runs and ends with this function.
  j.message = [&l](const std::string& m) { l->messages.push_back(m); };
  l->comptes = lignes ? lit_lignes(f, "entree", plies, l->collecte, j) : lit_pgn(f, "entree", plies, l->collecte, j);
  std::fclose(f);
  // Selection comes after the whole text is read: a move's rank depends on the weight gathered
  // over all the games.
  l->positions = l->collecte.selectionne();
  return l;
}

// Same steps as lit, for games only. Binary mode lets the carriage returns of a CR LF file reach
// the reader on every platform.
std::unique_ptr<Lecture> lit_fichier(const std::string& nom, int plies = 24) {
  auto l = std::make_unique<Lecture>();
  std::FILE* f = std::fopen(nom.c_str(), "rb");
  EXPECT_NE(f, nullptr) << nom;
  JournalLivre j;
  j.message = [&l](const std::string& m) { l->messages.push_back(m); };
  l->comptes = lit_pgn(f, nom, plies, l->collecte, j);
  std::fclose(f);
  l->positions = l->collecte.selectionne();
  return l;
}

// Key of the position after coordinate moves from the initial array.
std::array<std::uint32_t, 2> cle_apres(const std::vector<std::string>& coups) {
  // Replays the moves on a full board, so castling rights enter the key just as they do for the
  // builder. A castling move is given by its king squares: read as a plain king step, e1g1 would
  // leave the rook on h1 and give another key.
  CEchiquier e;
  e.Coup1();
  for (const std::string& c : coups) {
    char t[8];
    std::snprintf(t, sizeof t, "%s", c.c_str());
    // Joue returns 4 when the move is played and draws the game; the position is reached all the
    // same, so its key is still wanted.
    const int r = e.Joue(lit_coup(t, e.trait));
    EXPECT_TRUE(r == 0 || r == 4) << c;
  }
  EMPILAGE r;
  e.CopieEmp(&r);
  calcule_cles(&r);
  return {r.cle_position[0], r.cle_position[1]};
}

// Six bits for each square, origin first, the file in the low three bits of each. 0x070C is 12 +
// 64 * 28: 12 gives file 4 and rank index 1, so e2, and 28 gives e4. Bits above the two squares
// are not shown, which is why castling is compared with its constant instead.
std::string texte_coup(std::uint16_t m) {
  char t[8];
  std::snprintf(t, sizeof t, "%c%c%c%c", 'a' + (m & 7), '1' + ((m >> 3) & 7), 'a' + ((m >> 6) & 7),
                '1' + ((m >> 9) & 7));
  return t;
}

// Both key words must agree, as one word alone can be shared by different positions. Null means
// that no move was kept for the position.
const PositionRetenue* retenue(const Lecture& l, const std::vector<std::string>& coups) {
  const auto k = cle_apres(coups);
  for (const PositionRetenue& p : l.positions)
    if (p.cle[0] == k[0] && p.cle[1] == k[1]) return &p;
  return nullptr;
}

// The book moves of the position after `coups`, in record order ("none" when
// it holds none).
std::vector<std::string> coups_livre(const Lecture& l, const std::vector<std::string>& coups) {
  const PositionRetenue* p = retenue(l, coups);
  if (p == nullptr) return {"none"};
  std::vector<std::string> v;
  // A record has a fixed number of move places and 0 marks an unused one.
  for (std::uint16_t m : p->coups)
    if (m != 0) v.push_back(texte_coup(m));
  return v;
}

using V = std::vector<std::string>;

TEST(LecturePgn, CommentsVariationsNagsABadMoveAndCrLfGiveTheExpectedBook) {
  const auto l = lit_fichier(TAVORIX_SOURCE_DIR "/tests/data/book/fixture.pgn");
  EXPECT_EQ(l->comptes.lus, 3);
  EXPECT_EQ(l->comptes.arretes, 1);
  ASSERT_EQ(l->messages.size(), 1u);
  EXPECT_NE(l->messages[0].find("game 2"), std::string::npos) << l->messages[0];
  EXPECT_NE(l->messages[0].find("3... Qxz9"), std::string::npos) << l->messages[0];
  // The bad move is Black's third, the sixth half-move, so the five before it stay in the book.
  EXPECT_NE(l->messages[0].find("5 half-moves kept"), std::string::npos) << l->messages[0];

  struct Cas {
    V avant;
    V attendu;
  };
  const Cas cas[] = {
      {{}, {"e2e4", "d2d4"}},  // two games to one
      {{"e2e4"}, {"e7e5", "c7c5"}},
      {{"e2e4", "e7e5"}, {"g1f3"}},  // the variation 2. f4 is not the game
      {{"e2e4", "e7e5", "f2f4"}, {"none"}},
      {{"e2e4", "e7e5", "g1f3"}, {"b8c6"}},
      {{"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "b5a4"}, {"g8f6"}},
      {{"d2d4", "d7d5", "c2c4"}, {"e7e6"}},
      {{"d2d4", "d7d5", "c2c4", "e7e6", "b1c3"}, {"none"}},  // the bad move stops the game
      {{"e2e4", "c7c5", "g1f3"}, {"d7d6"}},
  };
  for (const Cas& c : cas) EXPECT_EQ(coups_livre(*l, c.avant), c.attendu) << ::testing::PrintToString(c.avant);
  // Only positions from which a move was kept count, not the last one of a game: 8 on the 1. e4 e5
  // line with the initial position, 4 more after 1. d4 and 2 more after 1. e4 c5.
  EXPECT_EQ(l->positions.size(), 14u);
  EXPECT_EQ(l->positions.front().importance, 3u);  // the initial position
}

TEST(LecturePgn, EveryGameCountsAndMovesFarBelowTheBestAreDropped) {
  auto repete = [](const std::string& partie, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += partie + "\n";
    return s;
  };
  struct Cas {
    std::string jeux;
    V attendu;
  };
  // The order follows the counts, not the text, as 1. d4 comes first in the first case. One game
  // against ten is exactly a tenth and stays, even as a loss against wins; against eleven it goes.
  // In the last case 1 against 5 passes that limit, and g3 is dropped only because four places are
  // taken.
  const Cas cas[] = {
      {"1. d4 *\n" + repete("1. e4 *", 2), {"e2e4", "d2d4"}},  // the same game twice counts twice
      {repete("1. e4 1-0", 10) + "1. d4 0-1", {"e2e4", "d2d4"}},
      {repete("1. e4 1-0", 11) + "1. d4 0-1", {"e2e4"}},  // under a tenth of the best
      {repete("1. e4 *", 5) + repete("1. d4 *", 4) + repete("1. c4 *", 3) + repete("1. Nf3 *", 2) + "1. g3 *",
       {"e2e4", "d2d4", "c2c4", "g1f3"}},  // four at most
  };
  for (const Cas& c : cas) EXPECT_EQ(coups_livre(*lit(c.jeux), {}), c.attendu) << c.jeux;
}

TEST(LecturePgn, AOneLineGameWithDigitCastlingKeepsAllItsMoves) {
  std::string jeu =
      "[Event \"long\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. 0-0 Nf6 5. d3 d6 6. Bg5 h6 7. Bh4 Be6 "
      "{a comment long enough to push this single line of movetext well past two hundred and fifty-five "
      "characters} 8. Nc3 Qd7 9. a3 0-0-0 10. b4 Bb6 11. Nd5 g5 12. Bg3 Bxd5 13. exd5 Nd4 14. Nxd4 Bxd4 "
      "15. c3 Bb6 16. a4 a6 17. a5 Ba7 18. Qb3 Nh5 19. Rfe1 Nxg3 20. hxg3 h5 *\n";
  // The search starts at 20 to step over the line ends at 14 and 15 after the tag; the movetext
  // begins at 16. It thus measures the single long line and fails if an edit shortens it.
  ASSERT_GT(jeu.find('\n', 20) - 20, 300u);
  // The limit of 100 half-moves replaces the default 24, which would cut the game of 40 half-moves
  // short.
  const auto l = lit(jeu, false, 100);
  EXPECT_TRUE(l->messages.empty()) << l->messages[0];
  // Twenty full moves make 40 half-moves, each played from a different position.
  EXPECT_EQ(l->collecte.nb_positions(), 40u);
  const V debut = {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "f8c5"};
  const PositionRetenue* p = retenue(*l, debut);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->coups[0], ROQUE_BLANC_PETIT);
  V avant_grand = debut;
  for (const char* c : {"e1g1", "g8f6", "d2d3", "d7d6", "c1g5", "h7h6", "g5h4", "c8e6", "b1c3", "d8d7", "a2a3"})
    avant_grand.push_back(c);
  p = retenue(*l, avant_grand);
  ASSERT_NE(p, nullptr);
  // The moves up to 9. a3 lead here, so the first book move is Black's 9... 0-0-0.
  EXPECT_EQ(p->coups[0], ROQUE_NOIR_GRAND);
}

TEST(LecturePgn, OnlyTheFirstPliesCount) {
  const auto l = lit("1. e4 e5 2. Nf3 Nc6 *", false, 2);
  EXPECT_EQ(coups_livre(*l, {}), V{"e2e4"});
  EXPECT_EQ(coups_livre(*l, {"e2e4"}), V{"e7e5"});
  EXPECT_EQ(coups_livre(*l, {"e2e4", "e7e5"}), V{"none"});
  // The initial position and the one after 1. e4. The position after 1... e5 is reached but the
  // third half-move lies past the limit, so nothing is kept for it.
  EXPECT_EQ(l->positions.size(), 2u);
}

TEST(LectureLignes, TheWeightedSidesMovesAreStoredHeaviestFirst) {
  const std::string blancs =
      "Dump of \"book.bin\" for white.\n"
      "1: 1. e4{39%} a6 2. d4{100%} b5 3. Nf3{100%} \n"
      "2: 1. e4{39%} b6 2. d4{94%} e6 3. Bd3{79%} {cycle: ply=5}\n"
      "3: 1. d4{35%} d5 2. c4{60%}\r\n"
      "4: 1. c4{3%} e5\n"
      "5: 1. e4{39%} b6 2. Nc3{6%} \n"
      "6: 1. e4{39%} b6 2. Bc4{0%} \n";
  const auto l = lit(blancs, true);
  // Seven lines of text but six read: the heading is not counted and raises no message.
  EXPECT_EQ(l->comptes.lus, 6);
  EXPECT_TRUE(l->messages.empty());
  EXPECT_EQ(coups_livre(*l, {}), (V{"e2e4", "d2d4"}));  // 3% is under a tenth of 39%
  EXPECT_EQ(coups_livre(*l, {"e2e4"}), V{"none"});      // Black's moves carry no weight here
  // The weights here are 94, 6 and 0. A tenth of the best is 9.4, so only d4 stays.
  EXPECT_EQ(coups_livre(*l, {"e2e4", "b7b6"}), V{"d2d4"});
  EXPECT_EQ(coups_livre(*l, {"e2e4", "b7b6", "d2d4", "e7e6"}), V{"f1d3"});
  EXPECT_EQ(coups_livre(*l, {"d2d4", "d7d5"}), V{"c2c4"});

  const auto n = lit("1: 1. Nc3 c5{47%} 2. Nf3 Nc6{100%}\n2: 1. Nc3 e5{20%}\n", true);
  // In a dump for Black the unweighted White moves only lead to the next position.
  EXPECT_EQ(coups_livre(*n, {}), V{"none"});
  EXPECT_EQ(coups_livre(*n, {"b1c3"}), (V{"c7c5", "e7e5"}));
  EXPECT_EQ(coups_livre(*n, {"b1c3", "c7c5", "g1f3"}), V{"b8c6"});

  // A weight repeated by every line through a position is not added up.
  const auto m = lit("1: 1. e4{39%} e5\n2: 1. e4{39%} c5\n3: 1. d4{60%} d5\n", true);
  // Added up, e4 would have 78 and come before d4 with 60. Kept at 39 it comes second.
  EXPECT_EQ(coups_livre(*m, {}), (V{"d2d4", "e2e4"}));

  const auto c = lit("1: 1. e4{39%} e5 2. Nf3{50%} Nc6 3. Bb5{50%}\n", true, 3);
  EXPECT_EQ(coups_livre(*c, {"e2e4", "e7e5"}), V{"g1f3"});
  // The limit counts the half-moves of both sides: Nf3 is the third and is kept, Bb5 is the fifth
  // and is not.
  EXPECT_EQ(coups_livre(*c, {"e2e4", "e7e5", "g1f3", "b8c6"}), V{"none"});

  const auto bad = lit("1: 1. e4{39%} e5 2. Qxf7{50%}\n", true);
  ASSERT_EQ(bad->messages.size(), 1u);
  EXPECT_NE(bad->messages[0].find("line 1: stopped at 2. Qxf7"), std::string::npos) << bad->messages[0];
  // What was read before the bad move stays, just as with games.
  EXPECT_EQ(coups_livre(*bad, {}), V{"e2e4"});
}

// Writes a book from a reading into dir; the table it wrote.
TableLivre construit(const Lecture& l, const std::string& nom, bool* ok = nullptr, std::string* erreur = nullptr) {
  TableLivre t = place_livre(l.positions);
  std::string e;
  const bool r = ecrit_livre(nom, t, l.positions, e);
  if (ok != nullptr) *ok = r;
  if (erreur != nullptr) *erreur = e;
  // A caller that passes ok judges the outcome itself, so a failed write may be what it expects.
  // Without ok, a failure fails the test.
  EXPECT_TRUE(ok != nullptr || r) << e;
  return t;
}

TEST(Livre, BothSidesToMoveShareOneRecordReadBackWithTheirMoves) {
  // The rooks' placement after 3...Rh8 comes back after 6.Rh1 with Black to move.
  const auto l = lit("1. h4 h5 2. Rh2 Rh7 3. Rh1 Rh8 4. Rh2 Rh7 5. Rh3 Rh8 6. Rh1 Nf6 *");
  // White takes three rook moves to come back, Rh2, Rh3 and Rh1, and Black only two, so the same
  // placement returns with the other side to move. The key holds no side to move, hence one
  // record. The position after 1... h5 looks alike but still has its king-side castling rights, so
  // its key differs.
  const V y = {"h2h4", "h7h5", "h1h2", "h8h7", "h2h1", "h7h8"};
  const PositionRetenue* p = retenue(*l, y);
  ASSERT_NE(p, nullptr);
  EXPECT_NE(p->cotes[0], nullptr);
  EXPECT_NE(p->cotes[1], nullptr);
  // One move for each side: White's 4. Rh2 and Black's 6... Nf6.
  EXPECT_EQ(coups_livre(*l, y), (V{"h1h2", "g8f6"}));
  TempDir dir;
  construit(*l, dir.file(NOM_LIVRE));
  TrouvailleLivre t;
  ASSERT_EQ(lit_livre(dir.file(NOM_LIVRE).c_str(), 0, p->cle, &t), 1);
  EXPECT_EQ(t.enregistrement.coups[0], fait_coup(7, 15));
  EXPECT_EQ(t.enregistrement.coups[1], fait_coup(62, 45));
}

TEST(Livre, ARecordWrittenByTheBuilderHasTheFileLayout) {
  const auto l = lit("1. e4 *");
  TempDir dir;
  const TableLivre t = construit(*l, dir.file(NOM_LIVRE));
  const std::string octets = dir.read(NOM_LIVRE);
  // 98304 records of 10 bytes: 65536 in the first region, 32768 in the second.
  ASSERT_EQ(octets.size(), 983040u);
  const auto k = cle_apres({});
  const std::uint32_t numero = k[0] % 65536;  // first region, probe 0: the table was empty
  ASSERT_EQ(t.place[0], std::int32_t(numero));
  // The check word is the low half of the second key word, low byte first, followed by four moves
  // of two bytes in the same order.
  const unsigned char attendu[10] = {static_cast<unsigned char>(k[1] & 0xFF), static_cast<unsigned char>((k[1] >> 8) & 0xFF),
                                     0x0C, 0x07, 0, 0, 0, 0, 0, 0};  // e2e4 = 12 + 64 * 28 = 0x070C
  EXPECT_EQ(std::memcmp(octets.data() + 10 * numero, attendu, 10), 0);
  // Every other byte must be zero. The nonzero bytes expected are counted rather than assumed to
  // be four, as either byte of the check word could itself be zero.
  EXPECT_EQ(std::count(octets.begin(), octets.end(), '\0'), 983040 - std::count_if(attendu, attendu + 10, [](unsigned char c) { return c != 0; }));
}

// The reader on an in-memory table: the record number it would take.
std::int64_t lecteur_memoire(const TableLivre& t, const std::uint32_t cle[2]) {
  // The first probe whose check word agrees wins, whatever the record holds. A record is therefore
  // found only if no earlier probe of its key meets the same check word, and this is what the
  // placement has to ensure.
  for (int k = 0; k < NB_SONDES_LIVRE; ++k) {
    const std::uint32_t s = enregistrement_livre(cle, ORDRE_SONDES[k].region, ORDRE_SONDES[k].sonde);
    if (t.enregistrements[s].controle == controle_livre(cle, ORDRE_SONDES[k].region)) return s;
  }
  return -1;
}

TEST(Placement, ThousandsOfKeysCrowdedIntoFewSlotsAreAllFoundWithTheirOwnRecord) {
  // Every key's four slots fall in two windows of 602 records: 1000 keys for
  // 1204 records, among them 40 that share their first word whole, and 20
  // whose first-region check word is 0 (an empty record matches them).
  std::mt19937 g(12345);
  std::vector<PositionRetenue> pos;
  auto ajoute = [&](std::uint32_t k0, std::uint32_t k1) {
    PositionRetenue p;
    p.cle[0] = k0;
    p.cle[1] = k1;
    // Never 0, which marks an unused record, and different for every key here, as there are fewer
    // than 4000. The move thus tells whose record was found.
    p.coups[0] = std::uint16_t(1 + pos.size() % 4000);
    pos.push_back(p);
  };
  const std::uint32_t partage = (g() & 0xFFFF0000u) | 20000u;
  // They share their second-region check word too: apart from the two
  // first-region slots, each needs a second-region pair of its own.
  for (int i = 0; i < 40; ++i) ajoute(partage, (g() & 0xFFFF8000u) | std::uint32_t(5000 + 3 * i));
  // The low half of the second word is the first region's check word, here 0. The reader would
  // stop at an empty record, so such a key cannot be put behind a probe that lands on one.
  for (int i = 0; i < 20; ++i) ajoute((g() & 0xFFFF0000u) | std::uint32_t(20001 + 7 * i), g() & 0xFFFF0000u);
  while (pos.size() < 1000) ajoute((g() & 0xFFFF0000u) | (20000 + g() % 600), (g() & 0xFFFF8000u) | (5000 + g() % 600));
  // Two keys no reader can tell apart (same low halves of both words): one goes.
  ajoute((g() & 0xFFFF0000u) | 40000u, (g() & 0xFFFF0000u) | 9000u);
  // Flipping bit 16 changes both words but leaves their low halves alone. Both arguments are
  // evaluated before the push, so they come from the same key.
  ajoute((pos.back().cle[0] ^ 0x10000u), (pos.back().cle[1] ^ 0x10000u));

  const TableLivre t = place_livre(pos);
  EXPECT_EQ(t.ranges + t.rejetes, pos.size());
  EXPECT_EQ(t.rejetes, 1u);
  std::size_t deplaces = 0;
  for (std::size_t i = 0; i < pos.size(); ++i) {
    if (t.place[i] < 0) continue;
    EXPECT_EQ(lecteur_memoire(t, pos[i].cle), t.place[i]) << i;
    EXPECT_EQ(t.enregistrements[std::size_t(t.place[i])].coups[0], pos[i].coups[0]);
    // Counts the keys that did not get their first probe, those in the second region included.
    deplaces += t.place[i] != std::int32_t(pos[i].cle[0] % 65536);
  }
  // Keeps the test meaningful: without many moved keys the lookups above would prove little about
  // collisions.
  EXPECT_GT(deplaces, 400u);

  // The same through the file and the engine's reader.
  TempDir dir;
  std::map<std::uint32_t, EnregistrementLivre> recs;
  for (std::uint32_t s = 0; s < ENREGISTREMENTS_LIVRE; ++s)
    if (t.enregistrements[s].coups[0] != 0) recs[s] = t.enregistrements[s];
  // Written with the helper rather than ecrit_livre, which refuses moves that are not legal; these
  // moves are only numbers.
  test_livre::ecrit_fichier(dir.file(NOM_LIVRE), recs);
  for (std::size_t i = 0; i < pos.size(); ++i) {
    if (t.place[i] < 0) continue;
    TrouvailleLivre tr;
    // The second call runs only when the first finds nothing. The record number checked below then
    // shows that no other key's record was taken on the way.
    const bool trouve = lit_livre(dir.file(NOM_LIVRE).c_str(), 0, pos[i].cle, &tr) ||
                        lit_livre(dir.file(NOM_LIVRE).c_str(), 2, pos[i].cle, &tr);
    ASSERT_TRUE(trouve) << i;
    EXPECT_EQ(tr.numero, std::uint32_t(t.place[i])) << i;
  }
}

TEST(Placement, RealPositionsWithCollidingSlotsAreWrittenCheckedAndReadBack) {
  // Positions of a random walk whose first-region or second-region slot falls
  // in a window of 512 records.
  CollecteLivre collecte;
  // A fixed seed, and mt19937 gives the same numbers everywhere, so a failure can be repeated.
  std::mt19937 g(2024);
  Coup list[TAILLE_LISTE_COUPS];
  EMPILAGE r;
  CEchiquier e;
  e.Coup1();
  int gardees = 0;
  for (int partie = 0; gardees < 2000 && partie < 20000; ++partie) {
    // The board e never leaves the initial position; each game restarts from copies of its record
    // and move list.
    e.CopieEmp(&r);
    std::memcpy(list, e.liste_coups, sizeof list);
    int trait = BLANC;
    Coup precedent = 0;
    for (int ply = 0; ply < 60; ++ply) {
      std::vector<Coup> legaux;
      for (int i = 0; list[i] != 0; ++i)
        if (!(list[i] & COUP_ILLEGAL)) legaux.push_back(list[i]);
      if (legaux.empty()) break;
      // Drops the flags above the 16 bits of the move, which is the form the book stores.
      const Coup m = legaux[g() % legaux.size()] & 0xFFFF;
      calcule_cles(&r);
      // With evenly spread keys, 1 position in 128 passes the first test and 1 in 64 the second,
      // about 1 in 43 overall, hence the many games. The keys must be computed before the
      // generator moves the record on.
      if (r.cle_position[0] % 65536 < 512 || r.cle_position[1] % 32768 < 512) {
        collecte.ajoute(r, trait, precedent, m, 1, true, ply);
        ++gardees;
      }
      // After White's move Black's replies are generated, and the other way round. The call also
      // brings the record to the new position, which the next turn of the loop reads.
      const Coup res = trait == BLANC ? GenereNoirs(list, m, &r) : GenereBlancs(list, m, &r);
      if (res & (RESULTAT_MAT | RESULTAT_PAT)) break;
      trait ^= 1;
      precedent = m;
    }
  }
  const std::vector<PositionRetenue> pos = collecte.selectionne();
  // Fewer than the 2000 gathered, since positions met again are merged.
  ASSERT_GT(pos.size(), 1500u);
  TempDir dir;
  const TableLivre t = place_livre(pos);
  EXPECT_EQ(t.rejetes, 0u);
  std::string erreur;
  ASSERT_TRUE(ecrit_livre(dir.file(NOM_LIVRE), t, pos, erreur)) << erreur;
  std::size_t deplaces = 0;
  for (std::size_t i = 0; i < pos.size(); ++i) {
    TrouvailleLivre tr;
    const bool trouve = lit_livre(dir.file(NOM_LIVRE).c_str(), 0, pos[i].cle, &tr) ||
                        lit_livre(dir.file(NOM_LIVRE).c_str(), 2, pos[i].cle, &tr);
    ASSERT_TRUE(trouve) << i;
    // These moves are legal, so ecrit_livre itself wrote the file; the record read must be the
    // very one the placement chose.
    EXPECT_EQ(tr.numero, std::uint32_t(t.place[i]));
    deplaces += tr.numero != pos[i].cle[0] % 65536;
  }
  EXPECT_GT(deplaces, 200u);
}

TEST(Ecriture, AFailedWriteOrCheckLeavesNoFileAndTheOldBookAsItWas) {
  const auto l = lit("1. e4 e5 2. Nf3 *");
  TempDir dir;
  bool ok = true;
  std::string erreur;
  construit(*l, dir.file("missing/Ombrel.bo1"), &ok, &erreur);
  EXPECT_FALSE(ok);
  EXPECT_NE(erreur.find("missing/Ombrel.bo1"), std::string::npos) << erreur;
  // The missing directory is not created on the way.
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));

  construit(*l, dir.file(NOM_LIVRE));
  const std::string ancien = dir.read(NOM_LIVRE);
  TableLivre t = place_livre(l->positions);
  // The move is altered after placement, so the refusal comes from the check made while writing.
  // The king's pawn cannot go from e2 to e5.
  t.enregistrements[std::size_t(t.place[0])].coups[1] = fait_coup(12, 36);  // e2e5
  ASSERT_FALSE(ecrit_livre(dir.file(NOM_LIVRE), t, l->positions, erreur));
  EXPECT_NE(erreur.find("not legal"), std::string::npos) << erreur;
  EXPECT_EQ(dir.read(NOM_LIVRE), ancien);
  std::size_t fichiers = 0;
  for (const auto& f : std::filesystem::directory_iterator(dir.path())) fichiers += f.is_regular_file();
  // Just the old book: no partly written file stays beside it.
  EXPECT_EQ(fichiers, 1u);
}

TEST(Outils, MakeBookSummarisesAndBookProbeShowsTheRecord) {
  TempDir dir;
  const std::string fixture = TAVORIX_SOURCE_DIR "/tests/data/book/fixture.pgn";
  // The tool runs in the temporary directory, so the relative book name lands there while the
  // games are given by their full path.
  Execution s = execute_outil("make_book", {"-o", "missing/Ombrel.bo1", fixture}, dir.path());
  EXPECT_EQ(s.code, 1);
  EXPECT_NE(s.erreurs.find("cannot write missing/Ombrel.bo1"), std::string::npos) << s.erreurs;

  // Twice: the second book replaces the first.
  for (int fois = 0; fois < 2; ++fois) {
    s = execute_outil("make_book", {"-o", "Ombrel.bo1", fixture}, dir.path());
    ASSERT_EQ(s.code, 0) << s.erreurs;
  }
  EXPECT_NE(s.sortie.find("games: 3"), std::string::npos) << s.sortie;
  // 14 records of 98304 are about 0.014%, which prints as 0.0%.
  EXPECT_NE(s.sortie.find("positions: 14, stored: 14, dropped: 0, fill rate: 0.0%"), std::string::npos) << s.sortie;
  EXPECT_NE(s.erreurs.find("game 2"), std::string::npos) << s.erreurs;

  // No book is named, so the tool uses the one just made in its working directory; the next call
  // names it.
  s = execute_outil("book_probe", {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"}, dir.path());
  EXPECT_EQ(s.code, 0);
  EXPECT_NE(s.sortie.find("first region, probe 0"), std::string::npos) << s.sortie;
  EXPECT_NE(s.sortie.find("  e4\n  d4\n"), std::string::npos) << s.sortie;
  s = execute_outil("book_probe", {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "Ombrel.bo1"}, dir.path());
  EXPECT_EQ(s.sortie, "not in book\n");
}

// Progress comes every 10,000 lines; a pseudo-terminal from script(1) stands
// for a person watching.
TEST(Outils, MakeBookShowsProgressOnATerminalAndStaysQuietInAPipe) {
  TempDir dir;
  std::string lignes;
  // Exactly enough lines for one progress message. They are all alike, so they give a single
  // position.
  for (int i = 0; i < 10000; ++i) lignes += "1: 1. e4{50%}\n";
  dir.write("lignes.txt", lignes);
  Execution s = execute_outil("make_book", {"-o", "Ombrel.bo1", "--lines", "lignes.txt"}, dir.path());
  ASSERT_EQ(s.code, 0) << s.erreurs;
  // Through a pipe no progress at all may reach the error stream.
  EXPECT_EQ(s.erreurs, "");
  EXPECT_NE(s.sortie.find("lines: 10000"), std::string::npos) << s.sortie;

#ifdef _WIN32
  GTEST_SKIP() << "Linux only: the terminal is a pseudo-terminal of script(1)";
#else
  if (std::system("command -v script > /dev/null 2>&1") != 0) GTEST_SKIP() << "script(1) missing";
  const std::string make_book = "'" TAVORIX_BINARY_DIR "/make_book' -o Ombrel.bo1 --lines lignes.txt";
  // With -e script returns the tool's own exit code, and its transcript goes to /dev/null. The
  // pseudo-terminal joins both output streams, so the progress is looked for in sortie.
  s = execute("/bin/sh", {"-c", "script -qec \"" + make_book + "\" /dev/null"}, dir.path());
  ASSERT_EQ(s.code, 0) << s.sortie;
  EXPECT_NE(s.sortie.find("\rmake_book: 10000 lines read, 1 positions"), std::string::npos) << s.sortie;
  EXPECT_NE(s.sortie.find("make_book: placing 1 positions"), std::string::npos) << s.sortie;
  // The summary starts a line of its own.
  EXPECT_NE(s.sortie.find("\ngames: 0, lines: 10000"), std::string::npos) << s.sortie;
#endif
}

}  // namespace
