// Algebraic notation, score text, variation text and the text methods of
// the board for host programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/echiquier.h"
#include "notation/move_text.h"
#include "notation/variation_text.h"
#include "search/search.h"
#include "support/board_fixtures.h"

namespace {

// Letters and the program's search are process-wide: every test starts from
// English letters and a display that has shown nothing.
class Texte : public ::testing::Test {
 protected:
  // Put back by TearDown, so a test that switches to French letters does not change the ones run
  // after it.
  const char* lettres_avant = nullptr;
  Coup ligne_[TAILLE_VARIANTE] = {};  // the line the writers are given
  static Recherche& r() { return recherche_principale(); }
  void SetUp() override {
    lettres_avant = lettres_pieces;
    lettres_pieces = lettres_anglaises;
    // section_variante guards the line shared with the display; the lock is held until SetUp
    // returns.
    std::lock_guard<std::mutex> verrou(r().section_variante);
    // With a zeroed shown line, the first line a test publishes counts as new and Pvar writes it.
    std::fill(r().variante_affichee, r().variante_affichee + TAILLE_VARIANTE, Coup(0));
  }
  void TearDown() override {
    // Drops the published line, which lives in the process-wide search and would otherwise reach
    // the next test.
    r().efface_variante();
    lettres_pieces = lettres_avant;
  }

  // A board at a FEN position, after the given coordinate moves.
  static void place(CEchiquier& b, const char* fen, const std::vector<const char*>& coups = {}) {
    if (fen == nullptr) {
      b.Raz();
      b.Coup1();
    } else {
      ASSERT_EQ(b.LitForsythe(fen), 0) << fen;
    }
    for (const char* c : coups) {
      // lit_coup upper-cases its text in place, so the literal is copied first. The buffer takes
      // at most seven characters and the terminator.
      char t[8];
      std::strcpy(t, c);
      // A fatal assertion leaves place only, not the test that called it, which then goes on with
      // the board as it stands.
      ASSERT_EQ(b.Joue(lit_coup(t, b.trait)), 0) << c;
    }
  }
  // Publishes a line as the search does, from the board's position.
  static void publie(CEchiquier& b, const std::vector<Coup>& ligne) {
    // The position must be set before publie_variante, because the published line is later read
    // from the position that was current at that moment.
    r().fixe_affichage(b.empilage, b.liste_coups, b.trait);
    // Clears the whole row first, so a short line does not keep the tail of a longer one: d2d4
    // published after e4 e5 Nf3 Nc6 would otherwise drag e7e5 behind it.
    std::fill(r().chaines_pv[1], r().chaines_pv[1] + NIVEAUX_CHAINES + 1, Coup(0));
    std::copy(ligne.begin(), ligne.end(), r().chaines_pv[1]);
    r().publie_variante();
  }
  // Zeroes the line before copying, since a zero entry ends it. The copy is not bounded: the line
  // must have at most TAILLE_VARIANTE moves.
  void pose_ligne(const std::vector<Coup>& ligne) {
    std::fill(ligne_, ligne_ + TAILLE_VARIANTE, Coup(0));
    std::copy(ligne.begin(), ligne.end(), ligne_);
  }
  // CoupExt ends a written move with a space and gives an empty string for a move that is not in
  // the board's list.
  static std::string san(const CEchiquier& b, Coup m) {
    char out[32];
    b.CoupExt(out, m);
    return out;
  }
};

// ------------------------------------------------------------- one move

struct CasSan {
  // Becomes the end of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* nom;
  const char* fen;  // null: the initial position
  // Moves played after the FEN is set up. The en passant cases need them, because the right to
  // capture comes from the d7d5 just played.
  std::vector<const char*> avant;
  const char* de;
  const char* vers;
  // May be 0 for castling and en passant, which the writer recognises from the squares. A
  // promotion without its kind matches no listed move and gives an empty text.
  Coup genre;
  const char* attendu;
};

// Texte already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class CoupSan : public Texte, public ::testing::WithParamInterface<CasSan> {};

TEST_P(CoupSan, WritesTheMove) {
  const CasSan& c = GetParam();
  CEchiquier b;
  place(b, c.fen, c.avant);
  EXPECT_EQ(san(b, mv(c.de, c.vers, c.genre)), c.attendu);
}

// Both knights reach d2 from different files, so the file letter is enough to tell them apart.
const char* const DEUX_CAVALIERS = "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1";
// Both knights stand on the b-file, so the file letter settles nothing and the rank digit is used.
const char* const CAVALIERS_COLONNE = "4k3/8/8/8/8/1N6/8/1N2K3 w - - 0 1";
// All three knights reach d2. Those on b1 and b3 share a file and need the rank; the one on e4 has
// its file to itself and takes the letter.
const char* const TROIS_CAVALIERS = "4k3/8/8/8/4N3/1N6/8/1N2K3 w - - 0 1";
const char* const ROQUES_BLANCS = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
const char* const ROQUES_NOIRS = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1";

INSTANTIATE_TEST_SUITE_P(
    Cases, CoupSan,
    ::testing::Values(
        CasSan{"knight_initial", nullptr, {}, "g1", "f3", 0, "Nf3 "},
        CasSan{"pawn_initial", nullptr, {}, "e2", "e4", 0, "e4 "},
        CasSan{"not_in_list", nullptr, {}, "e2", "e5", 0, ""},
        CasSan{"empty_origin", nullptr, {}, "e4", "e5", 0, ""},
        CasSan{"file_hint", DEUX_CAVALIERS, {}, "b1", "d2", 0, "Nbd2 "},
        CasSan{"file_hint_other", DEUX_CAVALIERS, {}, "f3", "d2", 0, "Nfd2 "},
        CasSan{"rank_hint", CAVALIERS_COLONNE, {}, "b1", "d2", 0, "N1d2 "},
        CasSan{"rank_hint_other", CAVALIERS_COLONNE, {}, "b3", "d2", 0, "N3d2 "},
        // A rival on the file needs the rank, whichever rival the list gives last.
        CasSan{"three_knights_b1", TROIS_CAVALIERS, {}, "b1", "d2", 0, "N1d2 "},
        CasSan{"three_knights_b3", TROIS_CAVALIERS, {}, "b3", "d2", 0, "N3d2 "},
        CasSan{"three_knights_e4", TROIS_CAVALIERS, {}, "e4", "d2", 0, "Ned2 "},
        // A pinned rival still counts, as it does for the reader.
        CasSan{"pinned_rival", "4k3/8/8/3b4/8/5N2/8/1N5K w - - 0 1", {}, "b1", "d2", 0, "Nbd2 "},
        CasSan{"piece_capture", "4k3/8/8/8/8/2n5/8/1N2K3 w - - 0 1", {}, "b1", "c3", 0, "Nxc3 "},
        CasSan{"en_passant", "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", {"d7d5"}, "e5", "d6", 0, "exd6 "},
        CasSan{"en_passant_with_kind", "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", {"d7d5"}, "e5", "d6",
               EN_PASSANT, "exd6 "},
        CasSan{"promotion", "7k/4P3/8/8/8/8/8/4K3 w - - 0 1", {}, "e7", "e8", PROMOTION_CAVALIER,
               "e8=N "},
        CasSan{"promotion_capture", "4r2k/3P4/8/8/8/8/8/4K3 w - - 0 1", {}, "d7", "e8",
               PROMOTION_CAVALIER, "dxe8=N "},
        CasSan{"promotion_queen", "7k/4P3/8/8/8/8/8/4K3 w - - 0 1", {}, "e7", "e8", PROMOTION_DAME,
               "e8=Q "},
        CasSan{"promotion_without_piece", "7k/4P3/8/8/8/8/8/4K3 w - - 0 1", {}, "e7", "e8", 0, ""},
        CasSan{"white_king_side", ROQUES_BLANCS, {}, "e1", "g1", PETIT_ROQUE, "O-O "},
        CasSan{"white_queen_side", ROQUES_BLANCS, {}, "e1", "c1", GRAND_ROQUE, "O-O-O "},
        CasSan{"white_castling_by_squares", ROQUES_BLANCS, {}, "e1", "g1", 0, "O-O "},
        CasSan{"black_king_side", ROQUES_NOIRS, {}, "e8", "g8", PETIT_ROQUE, "O-O "},
        CasSan{"black_queen_side", ROQUES_NOIRS, {}, "e8", "c8", GRAND_ROQUE, "O-O-O "},
        CasSan{"black_rook", ROQUES_NOIRS, {}, "h8", "h1", 0, "Rxh1 "}),
    [](const ::testing::TestParamInfo<CasSan>& i) { return std::string(i.param.nom); });

// R is the king in French and the rook in English, so "Rd2 " here is the king's move from e1.
TEST_F(Texte, FrenchLettersBeforeLangage) {
  CEchiquier b;
  place(b, "7k/4P3/8/8/8/8/8/4K3 w - - 0 1");
  lettres_pieces = lettres_francaises;
  EXPECT_EQ(san(b, mv("e7", "e8", PROMOTION_CAVALIER)), "e8=C ");
  EXPECT_EQ(san(b, mv("e1", "d2")), "Rd2 ");
}

// The reader gives back every legal move from what the writer wrote.
TEST_F(Texte, ReaderTakesBackEveryWrittenMove) {
  // The cast gives every element of the braced list the same type; a bare nullptr among const
  // char* would stop the deduction.
  for (const char* fen : {static_cast<const char*>(nullptr), TROIS_CAVALIERS, ROQUES_BLANCS, ROQUES_NOIRS,
                          "4r2k/3P4/8/8/8/8/8/4K3 w - - 0 1",
                          "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"}) {
    CEchiquier b;
    place(b, fen);
    for (Coup m : legaux(b.liste_coups)) {
      std::string t = san(b, m);
      ASSERT_FALSE(t.empty()) << texte(m);
      ASSERT_EQ(t.back(), ' ');
      // The writer's closing space is taken off so that the reader gets the move word alone.
      t.pop_back();
      char lu[16];
      std::strcpy(lu, t.c_str());
      // The comparison keeps only the low sixteen bits of the list entry, where the squares and
      // the kind are; the reader returns nothing above them.
      EXPECT_EQ(lit_coup_san(lu, b.trait, b.liste_coups, b.empilage), m & 0xFFFF)
          << t << " in " << (fen ? fen : "the initial position");
    }
  }
}

TEST_F(Texte, EcritSanAppendsAfterWhatIsThere) {
  char out[32] = "1. ";
  // The buffer must already hold a string, as the text is added at its end. The last three
  // arguments are the piece, the capture flag and the hint character, 0 for none.
  ecrit_san(out, mv("g1", "f3"), CAVALIER, 0, 0);
  // A capturing pawn gets no piece letter but the file it leaves: e5 to d4 gives "exd4 ".
  ecrit_san(out, mv("e5", "d4"), PION_NOIR, 1, 0);
  ecrit_san(out, mv("a1", "d1", 0), TOUR, 0, 'a');
  EXPECT_STREQ(out, "1. Nf3 exd4 Rad1 ");
}

// --------------------------------------------------------------- scores

TEST_F(Texte, ScoreText) {
  struct Cas {
    int score;
    const char* texte;
  };
  // Ordinary scores are in 400ths of a pawn, cut to hundredths: 10 / 4 = 2 gives +0.02. The sign
  // comes from the score, so -2 prints -0.00. Mates count from 32700 in half-moves, rounded up to
  // full moves: 32700 - 3 gives (3 + 1) / 2 = 2, and -32001 is 699 half-moves away, (699 + 1) / 2
  // = 350. At 32000 the text is still a plain number.
  const Cas cas[] = {
      {32761, " "},          {32767, "+INF "},     {-32767, "-INF "},   {32700 - 1, "+MAT1 "},
      {32700 - 3, "+MAT2 "}, {32700 - 4, "+MAT2 "}, {4 - 32700, "-MAT2 "}, {1 - 32700, "-MAT1 "},
      {10, "+0.02 "},        {2, "+0.00 "},        {0, "+0.00 "},       {400, "+1.00 "},
      {-400, "-1.00 "},      {100, "+0.25 "},      {-2, "-0.00 "},      {32000, "+80.00 "},
      {-32001, "-MAT350 "}};
  for (const Cas& c : cas) {
    char out[TAILLE_NOTE];
    note_texte(out, c.score);
    EXPECT_STREQ(out, c.texte) << c.score;
  }
  CEchiquier b;
  // NoteAnalyse takes the score from the program's search, so the board needs no position here:
  // -400 / 400 = -1.00.
  recherche_principale().meilleur_score.store(-400);
  char out[TAILLE_NOTE];
  b.NoteAnalyse(out);
  EXPECT_STREQ(out, "-1.00 ");
}

// ------------------------------------------------------------ variations

TEST_F(Texte, VariationInCoordinates) {
  // The coordinate writer needs no position, so these moves need not form a playable game. The 5
  // in the high half of the last one must not reach the text.
  pose_ligne({mv("e2", "e4"), mv("e7", "e5"), ROQUE_BLANC_PETIT, mv("a2", "a1", PROMOTION_DAME) | (Coup(5) << 16)});
  char out[CEchiquier::TAILLE_PVAR] = "old";
  variante_ascii(out, ligne_);
  EXPECT_STREQ(out, "e2e4 e7e5 O-O a2a1Q ");

  // A full line has no zero entry to end it, so the writer must stop by itself, after 31 moves.
  std::vector<Coup> longue(TAILLE_VARIANTE, mv("g1", "f3"));
  pose_ligne(longue);
  variante_ascii(out, ligne_);
  std::string attendu;
  for (int i = 0; i < 31; ++i) attendu += "g1f3 ";
  EXPECT_EQ(out, attendu);

  // An empty line must also wipe the long text the previous call left in the buffer.
  pose_ligne({});
  variante_ascii(out, ligne_);
  EXPECT_STREQ(out, "");
}

TEST_F(Texte, VariationInAlgebraic) {
  CEchiquier b;
  place(b, nullptr);
  const Coup e4 = mv("e2", "e4"), e5 = mv("e7", "e5"), nf3 = mv("g1", "f3"), nc6 = mv("b8", "c6");
  struct Cas {
    std::vector<Coup> ligne;
    // How many moves at the head of the line are already played. The writer skips them, and the
    // side, list and stack it is given must be those of the position after them.
    int ply;
    std::vector<const char*> avant;
    const char* attendu;
  };
  const Cas cas[] = {
      {{e4, e5, nf3 | (Coup(0x1234) << 16), nc6}, 0, {}, "e4 e5 Nf3 Nc6 "},
      // From ply 2, the position is the one after the first two moves.
      {{e4, e5, nf3, nc6}, 2, {"e2e4", "e7e5"}, "Nf3 Nc6 "},
      // 1.e4 f6 2.Qh5+ Kf7?? is refused: the line stops before it.
      {{e4, mv("f7", "f6"), mv("d1", "h5"), mv("e8", "f7"), nf3}, 0, {}, "e4 f6 Qh5 "},
      // A line from another position prints nothing at all.
      {{e5, e4}, 0, {}, ""},
      {{mv("e2", "e5")}, 0, {}, ""},
  };
  for (const Cas& c : cas) {
    // This board hides the fixture's r() inside the loop.
    CEchiquier r;
    place(r, nullptr, c.avant);
    pose_ligne(c.ligne);
    char out[CEchiquier::TAILLE_PVAR] = "";
    variante_san(out, ligne_, c.ply, r.trait, r.liste_coups, r.empilage);
    EXPECT_STREQ(out, c.attendu);
  }

  // 32 knight moves: 31 are written.
  std::vector<Coup> va_et_vient;
  // Four knight moves bring back the starting position, so eight rounds give 32 legal moves in a
  // row.
  for (int i = 0; i < 8; ++i)
    for (Coup m : {mv("g1", "f3"), mv("g8", "f6"), mv("f3", "g1"), mv("f6", "g8")}) va_et_vient.push_back(m);
  pose_ligne(va_et_vient);
  char out[CEchiquier::TAILLE_PVAR] = "";
  variante_san(out, ligne_, 0, BLANC, b.liste_coups, b.empilage);
  std::string attendu;
  const char* textes[4] = {"Nf3 ", "Nf6 ", "Ng1 ", "Ng8 "};
  // The last one written is number 30, counted from 0: 30 % 4 = 2, so the text ends with "Ng1 ".
  for (int i = 0; i < 31; ++i) attendu += textes[i % 4];
  EXPECT_EQ(out, attendu);
  // plateau holds piece numbers, and 7 is the knight that starts on g1.
  EXPECT_EQ(b.empilage->plateau[sq("g1")], 7) << "the position is not changed";
}

TEST_F(Texte, PvarWritesOnceForEachNewLine) {
  CEchiquier b;
  place(b, nullptr);
  r().meilleur_score.store(100);
  // The printed depth is two less than the stored one: 7 gives 5 here, and 3 gives 1 further down.
  r().profondeur_courante.store(7);
  publie(b, {mv("e2", "e4"), mv("e7", "e5"), mv("g1", "f3"), mv("b8", "c6")});
  char out[CEchiquier::TAILLE_PVAR];
  EXPECT_EQ(b.Pvar(out), 1);
  EXPECT_STREQ(out, "+0.25 5 e4 e5 Nf3 Nc6 ");

  std::strcpy(out, "left alone");
  // The line has already been shown, so the buffer is not touched. The result is 1 all the same
  // and does not tell whether a text was written.
  EXPECT_EQ(b.Pvar(out), 1);
  EXPECT_STREQ(out, "left alone");

  // This score prints as a single space, so the text starts with that space and goes straight on
  // to the depth.
  r().meilleur_score.store(32761);
  r().profondeur_courante.store(3);
  publie(b, {mv("d2", "d4")});
  EXPECT_EQ(b.Pvar(out), 1);
  EXPECT_STREQ(out, " 1 d4 ");
}

// The text follows the position the line was published from, not where the
// board or the display pointers stand when the front end asks.
TEST_F(Texte, PvarReadsTheLineFromWhereItWasPublished) {
  CEchiquier b;
  place(b, nullptr);
  r().meilleur_score.store(-400);
  r().profondeur_courante.store(4);
  // Pondering: the display follows a copy of the position after 1.e4.
  CEchiquier copie;
  place(copie, nullptr, {"e2e4"});
  // A copy of the stack and of the move list, separate from both boards, so that it can be wiped
  // later while copie stays whole.
  EMPILAGE local = *copie.empilage;
  Coup liste[TAILLE_LISTE_COUPS];
  std::copy(copie.liste_coups, copie.liste_coups + TAILLE_LISTE_COUPS, liste);
  r().fixe_affichage(&local, liste, NOIR);
  std::fill(r().chaines_pv[1], r().chaines_pv[1] + NIVEAUX_CHAINES + 1, Coup(0));
  // A Black move: it can be read after 1.e4 but not from b, where White is to move.
  r().chaines_pv[1][0] = mv("c7", "c5");
  r().chaines_pv[1][1] = mv("g1", "f3");
  r().publie_variante();
  // The pondering search ends: the display points back at the board, whose
  // copy goes away.
  r().fixe_affichage(b.empilage, b.liste_coups, b.trait);
  // Wipes the copy so that a late read through the old pointer would spoil the text instead of
  // passing by luck.
  std::fill(reinterpret_cast<char*>(&local), reinterpret_cast<char*>(&local + 1), 0);
  char out[CEchiquier::TAILLE_PVAR];
  b.Pvar(out);
  // The score is -400 / 400 and the depth 4 - 2.
  EXPECT_STREQ(out, "-1.00 2 c5 Nf3 ");
}

TEST_F(Texte, CoupAnalyseWritesTheSearchsBestMove) {
  CEchiquier b;
  place(b, nullptr);
  char out[16] = "x";
  r().efface_variante();
  b.CoupAnalyse(out);
  // With no line published, the old content of the buffer is replaced by an empty string.
  EXPECT_STREQ(out, "");

  publie(b, {mv("g1", "f3"), mv("d7", "d5")});
  b.CoupAnalyse(out);
  // Only the first move of the line is written; the reply d5 is left out.
  EXPECT_STREQ(out, "Nf3 ");

  // After the engine's move and the predicted reply the line is shifted and
  // starts from the board once both are played.
  place(b, nullptr, {"g1f3", "d7d5"});
  {
    // The inner block releases the mutex before CoupAnalyse is called, as a std::mutex cannot be
    // locked twice by the same thread.
    std::lock_guard<std::mutex> verrou(r().section_variante);
    std::fill(r().variante, r().variante + TAILLE_VARIANTE, Coup(0));
    // Written straight into variante without publishing, so the move is read from the board as it
    // now stands, after Nf3 d5.
    r().variante[0] = mv("d2", "d4");
  }
  b.CoupAnalyse(out);
  EXPECT_STREQ(out, "d4 ");
}

TEST_F(Texte, CoupAsciiAndCoupExt) {
  CEchiquier b;
  place(b, ROQUES_BLANCS);
  char out[32] = "old";
  b.CoupAscii(out, mv("a1", "a8"));
  EXPECT_STREQ(out, "a1a8");
  b.CoupAscii(out, ROQUE_BLANC_GRAND);
  EXPECT_STREQ(out, "O-O-O");
  // A score in the high half must not stop the move from being found in the list. The x comes from
  // the black rook on a8.
  b.CoupExt(out, mv("a1", "a8") | (Coup(0xFF00) << 16));
  EXPECT_STREQ(out, "Rxa8 ");
  // A rook cannot go from a1 to b2, so the move is not in the list and the previous text is
  // cleared.
  b.CoupExt(out, mv("a1", "b2"));
  EXPECT_STREQ(out, "");
}

// ------------------------------------------------------------ move lists

std::vector<std::string> lit_et_libere(char** out, std::size_t place) {
  // The strings belong to the caller, who releases each with std::free. Reading stops at the first
  // null pointer, and the entries after it are never looked at.
  std::vector<std::string> v;
  std::size_t i = 0;
  for (; i < place && out[i] != nullptr; ++i) {
    v.emplace_back(out[i]);
    std::free(out[i]);
  }
  EXPECT_LT(i, place) << "no null pointer";
  return v;
}

TEST_F(Texte, ListeCoupsGivesOneStringPerEntry) {
  CEchiquier b;
  place(b, nullptr);
  char* out[TAILLE_LISTE_COUPS];
  // Fills the array with a non-null pointer, so that only a null written by ListeCoups can end the
  // reading.
  std::fill(out, out + TAILLE_LISTE_COUPS, reinterpret_cast<char*>(1));
  EXPECT_EQ(b.ListeCoups(out), 0);
  const std::vector<std::string> v = lit_et_libere(out, TAILLE_LISTE_COUPS);
  // Sixteen pawn moves and four knight moves. The checks below also fix the order, knights first
  // and the h-pawn last.
  ASSERT_EQ(v.size(), 20u);
  EXPECT_EQ(v[0], "b1c3");
  EXPECT_EQ(v[3], "g1f3");
  EXPECT_EQ(v[19], "h2h4");
  for (const std::string& s : v) {
    EXPECT_EQ(s.size(), 4u) << s;
    EXPECT_EQ(s.find('?'), std::string::npos) << s;
  }

  // A pinned knight's moves stay in the list, marked.
  place(b, "4k3/8/8/3b4/8/5N2/8/7K w - - 0 1");
  EXPECT_EQ(b.ListeCoups(out), 0);
  int marques = 0;
  for (const std::string& s : lit_et_libere(out, TAILLE_LISTE_COUPS)) {
    // rfind with position 0 tests only the start of the text, so a move to f3 would not count.
    if (s.rfind("f3", 0) == 0) {
      EXPECT_EQ(s.back(), '?') << s;
      ++marques;
    } else {
      EXPECT_EQ(s.find('?'), std::string::npos) << s;
    }
  }
  // The knight on f3 shields the king on h1 from the bishop on d5. All its eight target squares
  // are on the board and off that diagonal, so each of the moves is marked.
  EXPECT_EQ(marques, 8);

  char* prises[TAILLE_LISTE_COUPS];
  // White can take nothing in this position, so the call must replace this non-null value with the
  // closing null pointer.
  prises[0] = reinterpret_cast<char*>(1);
  EXPECT_EQ(b.ListeCoupsPrise(prises, 0), 0);
  EXPECT_EQ(prises[0], nullptr);
}

}  // namespace
