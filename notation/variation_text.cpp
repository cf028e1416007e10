// Moves in algebraic notation, scores and principal variations as text, and
// the board's text methods for host programs that need no search.
#include "notation/variation_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/echiquier.h"
#include "board/move_generator.h"
#include "notation/move_text.h"

namespace {

// Longest move-list string: coordinate text, "?" and the terminator.
constexpr std::size_t TAILLE_TEXTE_LISTE = 9;

bool dans_liste(Coup m, const Coup* list) {
  for (int i = 0; i < TAILLE_LISTE_COUPS && list[i] != 0; ++i)
    if (!(list[i] & COUP_ILLEGAL) && ((list[i] ^ m) & 0xFFFF) == 0) return true;
  return false;
}

// Disambiguation of a piece move from the other entries of the list that
// bring a piece of the same type to the same square. A rival on the same
// file needs the rank whatever the order of the list; the file is enough
// otherwise.
char indice_san(Coup m, int type, const Coup* list, const EMPILAGE& e) {
  if (type < ROI || type >= PION_BLANC) return 0;
  const int o = origine(m);
  char indice = 0;
  for (int i = 0; i < TAILLE_LISTE_COUPS && list[i] != 0; ++i) {
    const Coup x = list[i];
    if (((x ^ m) & MASQUE_CASES) == 0 || destination(x) != destination(m)) continue;
    if (e.type_piece[e.plateau[origine(x)]] != type) continue;
    if (colonne(origine(x)) == colonne(o))
      indice = char('1' + rangee(o));
    else if (indice == 0)
      indice = char('a' + colonne(o));
  }
  return indice;
}

int liste_texte(const Coup* list, char** out) {
  int n = 0;
  for (; n < TAILLE_LISTE_COUPS - 1 && list[n] != 0; ++n) {
    char* s = static_cast<char*>(std::malloc(TAILLE_TEXTE_LISTE));
    if (s == nullptr) break;  // a shorter list, still ended by the null pointer
    coup_ascii(list[n], s);
    if (list[n] & COUP_ILLEGAL) std::strcat(s, "?");
    out[n] = s;
  }
  out[n] = nullptr;
  return 0;
}

}  // namespace

void ecrit_san(char* out, Coup move, int type, int capture, char hint) {
  char t[16];
  int n = 0;
  const Coup g = genre(move);
  if (g == PETIT_ROQUE) {
    n = std::sprintf(t, "O-O");
  } else if (g == GRAND_ROQUE) {
    n = std::sprintf(t, "O-O-O");
  } else {
    if (g == EN_PASSANT) capture = 1;
    if (type >= ROI && type < PION_BLANC)
      t[n++] = lettres_pieces[type];
    else if (capture)
      t[n++] = char('a' + colonne(origine(move)));
    if (hint != 0) t[n++] = hint;
    if (capture) t[n++] = 'x';
    t[n++] = char('a' + colonne(destination(move)));
    t[n++] = char('1' + rangee(destination(move)));
    if (move & PROMOTION) {
      t[n++] = '=';
      t[n++] = lettres_pieces[g / 0x1000 - 3];
    }
  }
  t[n++] = ' ';
  t[n] = '\0';
  std::strcat(out, t);
}

void coup_san(char* out, Coup move, const Coup* list, const EMPILAGE* position) {
  const int o = origine(move);
  const int slot = position->plateau[o];
  if (slot == VIDE) return;
  const int type = position->type_piece[slot];
  bool trouve = false;
  Coup choisi = 0;
  for (int i = 0; i < TAILLE_LISTE_COUPS && list[i] != 0; ++i) {
    if (((list[i] ^ move) & MASQUE_CASES) == 0) {
      trouve = true;
      choisi = list[i];
    }
  }
  if (!trouve) return;
  if ((choisi & PROMOTION) && !(move & PROMOTION)) return;
  if (move & PROMOTION) {
    trouve = false;
    for (int i = 0; i < TAILLE_LISTE_COUPS && list[i] != 0; ++i) {
      if (!(list[i] & COUP_ILLEGAL) && ((list[i] ^ move) & 0xFFFF) == 0) {
        trouve = true;
        choisi = list[i];
        break;
      }
    }
    if (!trouve) return;
  }
  const int capture = position->plateau[destination(move)] != VIDE;
  ecrit_san(out, choisi, type, capture, indice_san(move, type, list, *position));
}

void variante_san(char* out, const Coup* ligne, int ply, int side, const Coup* list, const EMPILAGE* position) {
  EMPILAGE e = *position;
  Coup listes[2][TAILLE_LISTE_COUPS];
  const Coup* courante = list;
  int suivante = 0;
  side = side != BLANC ? NOIR : BLANC;
  for (; ply < COUPS_VARIANTE_MAX; ++ply) {
    const Coup m = ligne[ply] & 0xFFFF;
    if (m == 0) break;
    // A line that does not belong to this position (the board moved on
    // since it was published) stops here rather than being misread.
    if (!dans_liste(m, courante)) break;
    const int type = e.type_piece[e.plateau[origine(m)]];
    const int capture = e.plateau[destination(m)] != VIDE;
    ecrit_san(out, m, type, capture, indice_san(m, type, courante, e));
    Coup* repliques = listes[suivante];
    const Coup r = side == BLANC ? GenereNoirs(repliques, m, &e) : GenereBlancs(repliques, m, &e);
    if (r & COUP_ILLEGAL) break;
    courante = repliques;
    suivante ^= 1;
    side ^= 1;
  }
}

void variante_ascii(char* out, const Coup* ligne) {
  out[0] = '\0';
  char texte[TAILLE_TEXTE_COUP];
  for (int i = 0; i < COUPS_VARIANTE_MAX && ligne[i] != 0; ++i) {
    coup_ascii(ligne[i], texte);
    std::strcat(out, texte);
    std::strcat(out, " ");
  }
}

void note_texte(char* out, int score) {
  const char signe = score > 0 ? '+' : '-';
  const int a = score < 0 ? -score : score;
  if (score == 32761) {
    std::strcpy(out, " ");  // a book move has no score
  } else if (a == 32767) {
    std::snprintf(out, TAILLE_NOTE, "%cINF ", signe);
  } else if (a > 32000) {
    const int n = 32700 - a;  // plies to mate
    std::snprintf(out, TAILLE_NOTE, "%cMAT%d ", signe, n / 2 + n % 2);
  } else {
    // The factor is a float on purpose: 10 reads +0.02, not +0.03.
    constexpr float centieme = 0.0025f;
    std::snprintf(out, TAILLE_NOTE, "%+4.2f ", double(score) * double(centieme));
  }
}

void CEchiquier::CoupAscii(char* out, unsigned long move) const {
  out[0] = '\0';
  coup_ascii(Coup(move), out);
}

void CEchiquier::CoupExt(char* out, unsigned long move) const {
  out[0] = '\0';
  coup_san(out, Coup(move), liste_coups, empilage);
}

int CEchiquier::ListeCoups(char** out) const { return liste_texte(liste_coups, out); }

int CEchiquier::ListeCoupsPrise(char** out, int) const { return liste_texte(liste_secondaire, out); }
