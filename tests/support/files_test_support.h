// Helpers of the file tests: scratch files (in a TempDir), games played
// from coordinate text, and the comparison of two boards.
#ifndef TAVORIX_FILES_TEST_SUPPORT_H
#define TAVORIX_FILES_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/echiquier.h"
#include "support/temp_dir.h"

namespace fichiers_test {

inline std::string ecrit(const std::filesystem::path& chemin, const std::string& texte) {
  std::ofstream f(chemin, std::ios::binary);
  f << texte;
  return chemin.string();
}

inline std::string lit(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline std::string donnees(const char* nom) {
  return std::string(TAVORIX_SOURCE_DIR) + "/tests/data/" + nom;
}

// Move word of a coordinate text such as e2e4 or e7e8q (no castling forms:
// castling is the king's two-square move).
inline Coup coup_texte(const std::string& t) {
  const int o = (t[0] - 'a') + 8 * (t[1] - '1');
  const int d = (t[2] - 'a') + 8 * (t[3] - '1');
  Coup g = 0;
  if (t.size() > 4) {
    switch (t[4]) {
      case 'q': g = PROMOTION_DAME; break;
      case 'r': g = PROMOTION_TOUR; break;
      case 'b': g = PROMOTION_FOU; break;
      case 'n': g = PROMOTION_CAVALIER; break;
      default: break;
    }
  }
  return fait_coup(o, d, g);
}

inline std::vector<std::string> decoupe(const std::string& coups) {
  std::vector<std::string> v;
  std::istringstream s(coups);
  for (std::string t; s >> t;) v.push_back(t);
  return v;
}

// Plays a game; the code of the last move is returned, every earlier move
// must give 0.
inline int joue(CEchiquier& e, const std::string& coups) {
  const auto v = decoupe(coups);
  int r = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    r = e.Joue(coup_texte(v[i]));
    if (i + 1 < v.size()) {
      EXPECT_EQ(r, 0) << "move " << v[i];
    }
  }
  return r;
}

// A game of n half-moves without promotion, mate or a position seen twice,
// the same on every run, in coordinate text (castling as the king's
// two-square move).
inline std::vector<std::string> partie_deterministe(int n) {
  std::vector<std::string> coups;
  std::set<std::string> vues;
  CEchiquier e;
  e.Coup1();
  char depart[CEchiquier::TAILLE_FEN];
  e.CreeForsythe(depart);
  vues.insert(depart);
  unsigned graine = 12345;
  while (int(coups.size()) < n) {
    std::vector<Coup> legaux;
    for (const Coup* p = e.liste_coups; *p != 0; ++p)
      if (!(*p & COUP_ILLEGAL) && !(*p & PROMOTION)) legaux.push_back(*p & 0xFFFF);
    if (legaux.empty()) break;
    graine = graine * 1103515245u + 12345u;
    bool joue_ok = false;
    for (std::size_t k = 0; k < legaux.size() && !joue_ok; ++k) {
      const Coup m = legaux[((graine >> 8) + k) % legaux.size()];
      const int r = e.Joue(m);
      char fen[CEchiquier::TAILLE_FEN];
      e.CreeForsythe(fen);
      if (r == 0 && vues.insert(fen).second) {
        std::string t;
        t += char('a' + (origine(m) & 7));
        t += char('1' + (origine(m) >> 3));
        t += char('a' + (destination(m) & 7));
        t += char('1' + (destination(m) >> 3));
        coups.push_back(t);
        joue_ok = true;
      } else if (r >= 0 && r != 1) {
        e.Retour(-1);  // played, but it ends the game or repeats: another one
      }
    }
    if (!joue_ok) break;
  }
  return coups;
}

inline std::vector<unsigned> partie(const CEchiquier& e) {
  std::vector<unsigned> v;
  for (int i = 0; i <= e.partie_jouee.LitIndex(); ++i) v.push_back(e.partie_jouee.LitA(i).coup);
  return v;
}

// Same game record, same position, same side to move and castling states.
inline void meme_partie(const CEchiquier& a, const CEchiquier& b) {
  EXPECT_EQ(partie(a), partie(b));
  EXPECT_EQ(a.indice_courant, b.indice_courant);
  EXPECT_EQ(0, std::memcmp(a.plateau, b.plateau, sizeof a.plateau));
  EXPECT_EQ(0, std::memcmp(a.case_piece, b.case_piece, sizeof a.case_piece));
  EXPECT_EQ(a.trait, b.trait);
  EXPECT_EQ(a.petit_roque_blanc, b.petit_roque_blanc);
  EXPECT_EQ(a.grand_roque_blanc, b.grand_roque_blanc);
  EXPECT_EQ(a.petit_roque_noir, b.petit_roque_noir);
  EXPECT_EQ(a.grand_roque_noir, b.grand_roque_noir);
  EXPECT_EQ(a.depart_standard, b.depart_standard);
  EXPECT_EQ(a.partie_finie, b.partie_finie);
}

// Everything a refused command must leave alone, the move list and the
// position record included.
struct Releve {
  std::vector<unsigned> coups;
  int indice_courant, trait, depart_standard, partie_finie;
  int roques[4];
  std::vector<int> case_piece, plateau, type_piece, valeur_piece;
  std::vector<Coup> liste;
  EMPILAGE empilage;
  std::string fen;
};

inline Releve releve(const CEchiquier& e) {
  Releve r;
  r.coups = partie(e);
  r.indice_courant = e.indice_courant;
  r.trait = e.trait;
  r.depart_standard = e.depart_standard;
  r.partie_finie = e.partie_finie;
  r.roques[0] = e.petit_roque_blanc;
  r.roques[1] = e.grand_roque_blanc;
  r.roques[2] = e.petit_roque_noir;
  r.roques[3] = e.grand_roque_noir;
  r.case_piece.assign(e.case_piece, e.case_piece + 32);
  r.plateau.assign(e.plateau, e.plateau + 64);
  r.type_piece.assign(e.type_piece, e.type_piece + 33);
  r.valeur_piece.assign(e.valeur_piece, e.valeur_piece + 32);
  r.liste.assign(e.liste_coups, e.liste_coups + TAILLE_LISTE_COUPS);
  r.empilage = *e.empilage;
  if (e.depart_standard == 0 && e.fen_depart != nullptr) r.fen = e.fen_depart;
  return r;
}

inline void rien_change(const Releve& a, const CEchiquier& e) {
  const Releve b = releve(e);
  EXPECT_EQ(a.coups, b.coups);
  EXPECT_EQ(a.indice_courant, b.indice_courant);
  EXPECT_EQ(a.trait, b.trait);
  EXPECT_EQ(a.depart_standard, b.depart_standard);
  EXPECT_EQ(a.partie_finie, b.partie_finie);
  EXPECT_EQ(0, std::memcmp(a.roques, b.roques, sizeof a.roques));
  EXPECT_EQ(a.case_piece, b.case_piece);
  EXPECT_EQ(a.plateau, b.plateau);
  EXPECT_EQ(a.type_piece, b.type_piece);
  EXPECT_EQ(a.valeur_piece, b.valeur_piece);
  EXPECT_EQ(a.liste, b.liste);
  EXPECT_EQ(0, std::memcmp(&a.empilage, &b.empilage, sizeof(EMPILAGE)));
  EXPECT_EQ(a.fen, b.fen);
}

// A position the search may start from: consistent, both kings, a move list.
inline void cherchable(const CEchiquier& e) {
  const char* why = "";
  EXPECT_TRUE(e.Coherent(&why)) << why;
  EXPECT_GE(e.case_piece[0], 0);
  EXPECT_GE(e.case_piece[16], 0);
}

}  // namespace fichiers_test

#endif
