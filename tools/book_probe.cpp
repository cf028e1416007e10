// book_probe: the book record the engine finds for a position.
//   book_probe "<FEN>" [<book file>]
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "board/echiquier.h"
#include "book/opening_book.h"
#include "notation/variation_text.h"
#include "search/hash_tables.h"

// Looks a FEN up in an opening book and prints the record found with its moves in readable
// notation. The position's key is computed on a copied record and drives the lookup. Moves are
// then matched against the legal moves of the position or, failing that, of the same position with
// the other side to move. A position not in the book still exits with 0.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: book_probe \"<FEN>\" [<book file>]\n");
    return 2;
  }
  const char* fichier = argc == 3 ? argv[2] : NOM_LIVRE;
  CEchiquier e;
  e.Langage();
  if (e.LitForsythe(argv[1]) != 0) {
    std::fprintf(stderr, "book_probe: not a legal position: %s\n", argv[1]);
    return 2;
  }
  // Opened only as a test, so that a file that can't be read gets its own error, distinct from
  // "not in book".
  if (std::FILE* f = std::fopen(fichier, "rb")) {
    std::fclose(f);
  } else {
    std::fprintf(stderr, "book_probe: cannot read %s\n", fichier);
    return 2;
  }
  EMPILAGE r;
  e.CopieEmp(&r);
  calcule_cles(&r);
  TrouvailleLivre t;
  int sonde = -1;
  // Probe 0 goes first and the first hit wins; sonde stays -1 when both fail.
  for (int s : {0, 2})
    if (lit_livre(fichier, s, r.cle_position, &t)) {
      sonde = s;
      break;
    }
  if (sonde < 0) {
    std::printf("not in book\n");
    return 0;
  }
  std::printf("record %u (%s region, probe %d), check word %04x\n", unsigned(t.numero),
              t.region == PREMIERE_REGION ? "first" : "second", sonde, unsigned(t.enregistrement.controle));
  // The record is shared by both sides to move: a move of the other side is
  // written from that side's position.
  std::string autre_fen = argv[1];
  {
    // b is the blank after the piece placement and c the side letter: "... w KQkq" becomes "... b
    // KQkq". Without a side field the text stays unchanged.
    const std::size_t b = autre_fen.find_first_of(" \t");
    const std::size_t c = b == std::string::npos ? b : autre_fen.find_first_not_of(" \t", b);
    if (c != std::string::npos) autre_fen[c] = (autre_fen[c] == 'w' || autre_fen[c] == 'W') ? 'b' : 'w';
  }
  CEchiquier autre;
  autre.Langage();
  const bool autre_ok = autre.LitForsythe(autre_fen.c_str()) == 0;
  // The move list ends at a zero entry. Its entries carry flags above the low 16 bits, so these
  // are masked off before comparing with a book move.
  auto legal = [](const CEchiquier& b, std::uint16_t m) {
    for (int i = 0; i < TAILLE_LISTE_COUPS && b.liste_coups[i] != 0; ++i)
      if (!(b.liste_coups[i] & COUP_ILLEGAL) && (b.liste_coups[i] & 0xFFFF) == m) return true;
    return false;
  };
  int n = 0;
  for (std::uint16_t m : t.enregistrement.coups) {
    if (m == 0) break;
    ++n;
    char texte[64] = "";
    const char* note = "";
    if (legal(e, m)) {
      coup_san(texte, m, e.liste_coups, e.empilage);
    } else if (autre_ok && legal(autre, m)) {
      coup_san(texte, m, autre.liste_coups, autre.empilage);
      note = " (other side to move)";
    } else {
      // Start square in bits 0-5, target in bits 6-11, file in the low three bits of each: 0x070C
      // gives 12 and 28, printed as e2e4.
      std::snprintf(texte, sizeof texte, "%c%c%c%c", 'a' + (m & 7), '1' + ((m >> 3) & 7), 'a' + ((m >> 6) & 7),
                    '1' + ((m >> 9) & 7));
      note = " (not a legal move here)";
    }
    const std::size_t l = std::strlen(texte);
    if (l > 0 && texte[l - 1] == ' ') texte[l - 1] = '\0';
    std::printf("  %s%s\n", texte, note);
  }
  if (n == 0) std::printf("  (no moves: the reader finds no book move)\n");
  return 0;
}
