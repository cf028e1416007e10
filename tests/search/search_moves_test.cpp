// The search's move application and generation, held against the board's
// generator and against records computed from scratch.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <vector>

#include "board/consistency.h"
#include "board/move_generator.h"
#include "search/search_moves.h"
#include "search_support.h"

using namespace test_recherche;

namespace {

const char* const positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/1P6/8/8/8/8/6p1/R3K2R w KQkq - 0 1",
    "r3k2r/1P6/8/8/8/8/6p1/R3K2R b KQkq - 0 1",
    "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",
    "r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1",
    "rnbqkb1r/pp1p1pPp/8/2p1pP2/1P1P4/3P4/P1P1P3/RNBQKBNR w KQkq e6 0 1",
    "2kr3r/p1ppqpb1/bn2Qnp1/3PN3/1p2P3/2N5/PPPBBPPP/R3K2R b KQ - 3 2",
};

// Applies m for the side to move and checks the record the search built
// against the board generator's and against fresh keys, counts and sums.
void verifie_coup(const Recherche& rec, const EMPILAGE& avant, int side, Coup m) {
  EMPILAGE r = avant;
  const recherche::CoupJoue j = recherche::joue_coup_recherche(&r, side, m, rec.evaluation);
  const char* why = nullptr;
  ASSERT_TRUE(empilage_coherent(r, VERIFIE_COMPTEURS | VERIFIE_CLES, &why))
      << coup_texte(m) << ": " << (why ? why : "");
  EXPECT_EQ(r.score_positionnel, somme_cases(rec, r)) << coup_texte(m);
  EXPECT_EQ(j.origine, origine(m));
  EXPECT_EQ(j.destination, destination(m));
  EXPECT_EQ(j.piece, avant.plateau[origine(m)]);
  if (genre(m) != EN_PASSANT) {
    EXPECT_EQ(j.prise, avant.plateau[destination(m)]) << coup_texte(m);
  }

  // The board generator applies legal moves too; the two must agree.
  EMPILAGE g = avant;
  Coup replies[TAILLE_LISTE_COUPS];
  const Coup res = side == BLANC ? GenereNoirs(replies, m, &g) : GenereBlancs(replies, m, &g);
  if (res & COUP_ILLEGAL) return;
  EXPECT_EQ(0, std::memcmp(r.case_piece, g.case_piece, sizeof r.case_piece)) << coup_texte(m);
  EXPECT_EQ(0, std::memcmp(r.plateau, g.plateau, sizeof r.plateau)) << coup_texte(m);
  EXPECT_EQ(0, std::memcmp(r.type_piece, g.type_piece, sizeof r.type_piece)) << coup_texte(m);
  EXPECT_EQ(0, std::memcmp(r.valeur_piece, g.valeur_piece, sizeof r.valeur_piece)) << coup_texte(m);
  EXPECT_EQ(r.petit_roque_blanc, g.petit_roque_blanc) << coup_texte(m);
  EXPECT_EQ(r.grand_roque_blanc, g.grand_roque_blanc) << coup_texte(m);
  EXPECT_EQ(r.petit_roque_noir, g.petit_roque_noir) << coup_texte(m);
  EXPECT_EQ(r.grand_roque_noir, g.grand_roque_noir) << coup_texte(m);
}

// The search's pseudo-legal moves whose legality test passes, as the node
// search makes it (castling: also the square passed over and the origin).
std::set<Coup> legaux_recherche(const Recherche& rec, const EMPILAGE& e, int side, Coup dernier) {
  Coup list[TAILLE_LISTE_COUPS];
  recherche::genere_coups_recherche(&e, side, dernier, list);
  std::set<Coup> out;
  for (const Coup* p = list; *p != 0; ++p) {
    EMPILAGE r = e;
    const auto j = recherche::joue_coup_recherche(&r, side, *p, rec.evaluation);
    const int adverse = side ^ 1;
    bool illegal = recherche::roi_attaque(&r, r.case_piece[16 * side], adverse, 1) != 0;
    if (genre(*p) == PETIT_ROQUE || genre(*p) == GRAND_ROQUE) {
      const int passage = genre(*p) == PETIT_ROQUE ? j.destination - 1 : j.destination + 1;
      illegal = illegal || recherche::roi_attaque(&r, passage, adverse, 1) || recherche::roi_attaque(&r, j.origine, adverse, 1);
    }
    if (!illegal) out.insert(*p);
  }
  return out;
}

std::set<Coup> legaux_plateau(const CEchiquier& b) {
  std::set<Coup> out;
  for (const Coup* p = b.liste_coups; *p != 0; ++p)
    if (!(*p & COUP_ILLEGAL)) out.insert(*p & 0xFFFF);
  return out;
}

}  // namespace

// Every pseudo-legal move of each position and of each position one move on:
// 13 roots and every reply.
TEST(SearchMoves, EveryRecordMatchesAFreshComputation) {
  const auto rec = nouvelle_recherche();
  int coups = 0;
  for (const char* fen : positions) {
    CEchiquier& b = position(fen);
    const EMPILAGE e = racine(*rec, b);
    ASSERT_EQ(e.score_positionnel, somme_cases(*rec, e)) << fen;
    Coup list[TAILLE_LISTE_COUPS];
    recherche::genere_coups_recherche(&e, b.trait, 0, list);
    for (const Coup* p = list; *p != 0; ++p) {
      verifie_coup(*rec, e, b.trait, *p);
      ++coups;
      EMPILAGE apres = e;
      recherche::joue_coup_recherche(&apres, b.trait, *p, rec->evaluation);
      // Replies only where our king is safe: else they could take it.
      if (recherche::roi_attaque(&apres, apres.case_piece[16 * b.trait], b.trait ^ 1, 1)) continue;
      Coup replies[TAILLE_LISTE_COUPS];
      recherche::genere_coups_recherche(&apres, b.trait ^ 1, *p, replies);
      for (const Coup* q = replies; *q != 0; ++q) {
        verifie_coup(*rec, apres, b.trait ^ 1, *q);
        ++coups;
      }
    }
  }
  EXPECT_GT(coups, 10000);
}

// The pseudo-legal list with the legality test gives the board's legal list,
// en passant included when the last move was the double step.
TEST(SearchMoves, PseudoLegalListAndLegalityTestGiveTheLegalMoves) {
  const auto rec = nouvelle_recherche();
  for (const char* fen : positions) {
    CEchiquier& b = position(fen);
    const EMPILAGE e = racine(*rec, b);
    // A FEN's en passant square: the board replays the double step.
    const auto a = legaux_recherche(*rec, e, b.trait, Coup(e.dernier_coup_joue) & 0xFFFF), p = legaux_plateau(b);
    std::string diff;
    for (Coup m : a)
      if (!p.count(m)) diff += " +" + coup_texte(m);
    for (Coup m : p)
      if (!a.count(m)) diff += " -" + coup_texte(m);
    EXPECT_EQ(diff, "") << fen;
  }
  // A line of play with double steps, so the board's list has en passant.
  CEchiquier& b = position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  const char* partie[][2] = {{"e2", "e4"}, {"a7", "a6"}, {"e4", "e5"}, {"f7", "f5"}, {"d2", "d4"},
                             {"a6", "a5"}, {"d4", "d5"}, {"c7", "c5"}};
  Coup dernier = 0;
  for (auto& c : partie) {
    dernier = mv(c[0], c[1]);
    ASSERT_EQ(b.Joue(dernier), 0);
    const EMPILAGE e = racine(*rec, b);
    EXPECT_EQ(legaux_recherche(*rec, e, b.trait, dernier), legaux_plateau(b)) << c[0] << c[1];
  }
  EXPECT_TRUE(legaux_plateau(b).count(mv("d5", "c6", EN_PASSANT)));
}

TEST(SearchMoves, CapturesListHoldsCapturesAndQueenPromotionsScored) {
  const auto rec = nouvelle_recherche();
  for (const char* fen : positions) {
    CEchiquier& b = position(fen);
    const EMPILAGE e = racine(*rec, b);
    Coup tous_coups[TAILLE_LISTE_COUPS], captures[TAILLE_LISTE_COUPS];
    recherche::genere_coups_recherche(&e, b.trait, 0, tous_coups);
    recherche::genere_captures(&e, b.trait, captures);
    std::multiset<Coup> attendu, obtenu;
    for (const Coup* p = tous_coups; *p != 0; ++p) {
      const Coup m = *p;
      const int victime = e.plateau[destination(m)];
      if (genre(m) == PETIT_ROQUE || genre(m) == GRAND_ROQUE) continue;
      if (m & PROMOTION) {
        if (genre(m) == PROMOTION_DAME) attendu.insert(m | (Coup(103) << 16));
      } else if (victime != VIDE) {
        const int s = (e.valeur_piece[victime] - e.valeur_piece[e.plateau[origine(m)]]) / 400 + 10;
        attendu.insert((m & 0xFFFF) | (Coup(std::uint16_t(s)) << 16));
      }
    }
    for (const Coup* p = captures; *p != 0; ++p) obtenu.insert(*p);
    EXPECT_EQ(obtenu, attendu) << fen;
  }
}

// Table of single moves and what they must do to the record.
TEST(SearchMoves, CastlingRightsKeysAndPromotions) {
  const auto rec = nouvelle_recherche();
  {  // The rook on h8 taken: Black's king-side right goes, and the key with it.
    CEchiquier& b = position("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    EMPILAGE e = racine(*rec, b);
    recherche::joue_coup_recherche(&e, BLANC, mv("h1", "h8"), rec->evaluation);
    EXPECT_EQ(e.petit_roque_noir, -1);
    EXPECT_EQ(e.grand_roque_noir, 0);
    EXPECT_EQ(e.petit_roque_blanc, -1);  // the h1 rook moved
    EXPECT_TRUE(empilage_coherent(e, VERIFIE_CLES));
  }
  {  // A piece other than slot 19 taken on h8 changes no right.
    CEchiquier& b = position("r3k2n/8/8/8/8/8/8/R3K2R w Qq - 0 1");
    EMPILAGE e = racine(*rec, b);
    recherche::joue_coup_recherche(&e, BLANC, mv("h1", "h8"), rec->evaluation);
    EXPECT_EQ(e.grand_roque_noir, 0);
    EXPECT_TRUE(empilage_coherent(e, VERIFIE_CLES));
  }
  {  // Black castles king side.
    CEchiquier& b = position("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1");
    EMPILAGE e = racine(*rec, b);
    recherche::joue_coup_recherche(&e, NOIR, ROQUE_NOIR_PETIT, rec->evaluation);
    EXPECT_EQ(e.plateau[sq("f8")], 19);
    EXPECT_EQ(e.case_piece[16], sq("g8"));
    EXPECT_EQ(e.petit_roque_noir, 1);
    EXPECT_EQ(e.grand_roque_noir, -1);
    EXPECT_TRUE(empilage_coherent(e, VERIFIE_CLES));
  }
  {  // Promotion to a knight: the value of White's slot 6, counts and pawn key.
    CEchiquier& b = position("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    EMPILAGE e = racine(*rec, b);
    const int pions = e.nb_pions_blancs, pieces = e.nb_pieces_blanches;
    const int slot = e.plateau[sq("b7")];
    recherche::joue_coup_recherche(&e, BLANC, mv("b7", "b8", PROMOTION_CAVALIER), rec->evaluation);
    EXPECT_EQ(e.type_piece[slot], CAVALIER);
    EXPECT_EQ(e.valeur_piece[slot], e.valeur_piece[6]);
    EXPECT_EQ(e.nb_pions_blancs, pions - 1);
    EXPECT_EQ(e.nb_pieces_blanches, pieces + 1);
    EXPECT_EQ(e.cle_pions[0], 0u);
    EXPECT_EQ(e.cle_pions[1], 0u);
  }
  {  // Black takes en passant from d4 to e3: the pawn on e4 goes.
    CEchiquier& b = position("4k3/8/8/8/3pP3/8/8/4K3 b - - 0 1");
    EMPILAGE e = racine(*rec, b);
    const auto j = recherche::joue_coup_recherche(&e, NOIR, mv("d4", "e3", EN_PASSANT), rec->evaluation);
    EXPECT_EQ(e.plateau[sq("e4")], VIDE);
    EXPECT_NE(j.prise, VIDE);
    EXPECT_EQ(e.case_piece[j.prise], HORS_JEU);
    EXPECT_EQ(e.nb_pions_blancs, 0);
    EXPECT_TRUE(empilage_coherent(e, VERIFIE_COMPTEURS | VERIFIE_CLES));
  }
}

// The squares where a man other than the king can meet a check: the
// checker's, those between it and a line piece's target, none in double check.
TEST(SearchMoves, CheckIsMetOnTheCheckersSquareOrBetween) {
  const auto rec = nouvelle_recherche();
  const auto cases = [](std::initializer_list<const char*> noms) {
    std::uint64_t m = 0;
    for (const char* n : noms) m |= std::uint64_t(1) << sq(n);
    return m;
  };
  const struct {
    const char* fen;
    std::uint64_t attendu;
  } cas[] = {
      {"4k3/8/8/8/8/3n4/8/4K3 w - - 0 1", cases({"d3"})},                                // a knight
      {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", cases({"d2"})},                                // a pawn
      {"4k3/4r3/8/8/8/8/8/4K3 w - - 0 1", cases({"e7", "e6", "e5", "e4", "e3", "e2"})},  // a rook on the file
      {"4k3/8/8/8/B7/8/8/4K3 b - - 0 1", cases({"a4", "b5", "c6", "d7"})},               // Black, on the diagonal
      {"4k3/8/8/8/8/8/8/b3K3 b - - 0 1", ~std::uint64_t(0)},                             // no check: every square
      {"4k3/8/8/8/8/5n2/8/4K2r w - - 0 1", 0},                                           // double check: none
  };
  for (const auto& c : cas) {
    CEchiquier& b = position(c.fen);
    const EMPILAGE e = racine(*rec, b);
    const std::uint64_t vu = b.trait == BLANC ? recherche::cases_parade<BLANC>(e) : recherche::cases_parade<NOIR>(e);
    EXPECT_EQ(vu, c.attendu) << c.fen;
  }
}

TEST(SearchMoves, AttackTestPawnDirectionAndKingAdjacency) {
  const auto rec = nouvelle_recherche();
  CEchiquier& b = position("8/8/8/3k4/8/3K4/4P3/8 w - - 0 1");
  const EMPILAGE e = racine(*rec, b);
  // The pawn on e2 attacks d3 and f3 only, never backwards.
  EXPECT_EQ(recherche::roi_attaque(&e, sq("f3"), BLANC, 0), 1);
  EXPECT_EQ(recherche::roi_attaque(&e, sq("d1"), BLANC, 0), 0);
  // d4 touches both kings: seen only when the king counts.
  EXPECT_EQ(recherche::roi_attaque(&e, sq("d4"), BLANC, 0), 0);
  EXPECT_EQ(recherche::roi_attaque(&e, sq("d4"), BLANC, 1), 1);
  EXPECT_EQ(recherche::roi_attaque(&e, sq("d4"), NOIR, 1), 1);
}

namespace {

// Three plies of every position: each pseudo-legal move's shortcut tests
// against the full attack tests, which scan every enemy man.
template <int Us>
void compare_raccourcis(const Recherche& rec, const EMPILAGE& r, Coup dernier, bool en_echec, int plies,
                        long& coups) {
  constexpr int Them = Us ^ 1;
  Coup list[TAILLE_LISTE_COUPS];
  recherche::genere_coups_recherche<Us>(r, dernier, list);
  const std::uint64_t parade = en_echec ? recherche::cases_parade<Us>(r) : ~std::uint64_t(0);
  // The quiescence's quiet checks: the quiet moves of a man other than the
  // king (which never checks), promotions aside, whose man attacks the enemy
  // king from its destination, in the list's order.
  std::vector<Coup> attendus;
  for (const Coup* p = list; *p != 0; ++p) {
    if (r.plateau[destination(*p)] != VIDE || genre(*p) == EN_PASSANT || (*p & PROMOTION)) continue;
    if (r.type_piece[r.plateau[origine(*p)]] == ROI) continue;
    EMPILAGE e = r;
    recherche::joue_coup_recherche<Us>(e, *p, rec.evaluation);
    const int d = destination(*p);
    if (::attaque_depuis<Us>(e.plateau, e.type_piece[e.plateau[d]], d, e.case_piece[Camp<Them>::roi]))
      attendus.push_back(*p);
  }
  Coup echecs[TAILLE_LISTE_COUPS];
  Coup* const fin = recherche::echecs_calmes<Us>(r, echecs, echecs + TAILLE_LISTE_COUPS);
  ASSERT_EQ(std::vector<Coup>(echecs, fin), attendus);
  for (const Coup* p = list; *p != 0; ++p) {
    EMPILAGE e = r;
    const recherche::CoupJoue j = recherche::joue_coup_recherche<Us>(e, *p, rec.evaluation);
    const bool attaque = recherche::roi_attaque<Them>(e, e.case_piece[Camp<Us>::roi], true);
    ASSERT_EQ(recherche::laisse_roi_attaque<Us>(e, j, *p, en_echec), attaque) << coup_texte(*p);
    // A move the check's squares leave out is never legal.
    if (j.piece != Camp<Us>::roi && genre(*p) != EN_PASSANT && ((parade >> destination(*p)) & 1) == 0) {
      ASSERT_TRUE(attaque) << "left out though legal: " << coup_texte(*p);
    }
    ++coups;
    if (attaque) continue;
    const bool echec = recherche::roi_attaque<Us>(e, e.case_piece[Camp<Them>::roi], false);
    ASSERT_EQ(recherche::donne_echec<Us>(e, j, *p), echec) << coup_texte(*p);
    if (plies > 1) compare_raccourcis<Them>(rec, e, *p, echec, plies - 1, coups);
  }
}

}  // namespace

// The legality and check shortcuts of the node search (pins, discovered
// checks, promotions, en passant, castling) agree with the full tests.
TEST(SearchMoves, LegalityAndCheckShortcutsAgreeWithTheFullTests) {
  const auto rec = nouvelle_recherche();
  long coups = 0;
  const char* const pieges[] = {
      "4k3/8/8/8/1q6/8/3N4/4K3 w - - 0 1",       // a knight pinned on a diagonal
      "4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1",       // a bishop pinned on the file
      "8/8/8/K2Pp2r/8/8/8/7k w - e6 0 1",        // en passant that opens the rank
      "7b/8/8/3Pp3/8/8/1K6/7k w - e6 0 1",       // ...and the diagonal of the pawn taken
      "4k3/8/8/8/4N3/8/4R3/3K4 w - - 0 1",       // a knight that uncovers the rook
      "7k/1P6/8/8/8/8/8/K7 w - - 0 1",           // promotions that check
      "3k4/8/8/8/8/8/8/R3K2R w KQ - 0 1",        // castling that checks with the rook
      "4k3/8/8/3pP3/4K3/8/8/8 w - d6 0 1",       // en passant takes the pawn that checks
      "1r2k3/P7/8/8/8/8/8/1K6 w - - 0 1",        // a promotion takes the rook that checks
      "4k3/8/8/8/8/5n2/3B4/4K2r w - - 0 1",      // double check: the king alone moves
      "4k3/4r3/8/8/1B6/8/2N5/4K3 w - - 0 1",     // a rook's check met by a block or the king
  };
  std::vector<const char*> toutes(std::begin(positions), std::end(positions));
  toutes.insert(toutes.end(), std::begin(pieges), std::end(pieges));
  for (const char* fen : toutes) {
    CEchiquier& b = position(fen);
    const EMPILAGE e = racine(*rec, b);
    const Coup dernier = Coup(e.dernier_coup_joue) & 0xFFFF;
    const bool en_echec = b.trait == BLANC ? recherche::roi_attaque<NOIR>(e, e.case_piece[Camp<BLANC>::roi], false)
                                           : recherche::roi_attaque<BLANC>(e, e.case_piece[Camp<NOIR>::roi], false);
    if (b.trait == BLANC)
      compare_raccourcis<BLANC>(*rec, e, dernier, en_echec, 3, coups);
    else
      compare_raccourcis<NOIR>(*rec, e, dernier, en_echec, 3, coups);
  }
  EXPECT_GT(coups, 100000);
}
