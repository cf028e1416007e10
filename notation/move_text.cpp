// Move text: coordinate and algebraic readers, the coordinate writer.
#include "notation/move_text.h"

#include <cstdio>
#include <cstring>

namespace {

// These tests know capitals and digits only, so the readers call majuscules before using them.
bool est_lettre(char c) { return c >= 'A' && c <= 'Z'; }
bool est_chiffre(char c) { return c >= '0' && c <= '9'; }
bool est_colonne(char c) { return c >= 'A' && c <= 'H'; }
bool est_rangee(char c) { return c >= '1' && c <= '8'; }

// Promotion kind of an upper-case letter, English or French; 0 for none.
Coup genre_promotion(char letter) {
  switch (letter) {
    case 'Q': case 'D': return PROMOTION_DAME;
    case 'R': case 'T': return PROMOTION_TOUR;
    case 'B': case 'F': return PROMOTION_FOU;
    case 'N': case 'C': return PROMOTION_CAVALIER;
    default: return 0;
  }
}

// The four characters of a move's squares, files in lower case.
void cases_texte(Coup move, char* out) {
  const int o = origine(move);
  const int d = destination(move);
  out[0] = char('a' + colonne(o));
  out[1] = char('1' + rangee(o));
  out[2] = char('a' + colonne(d));
  out[3] = char('1' + rangee(d));
  out[4] = '\0';
}

}  // namespace

void majuscules(char* text) {
  for (; *text; ++text) {
    if (*text >= 'a' && *text <= 'z') *text = char(*text - 'a' + 'A');
  }
}

// English capitals only, unlike genre_promotion; lit_coup_san turns the -1 into "no move".
int type_lettre(char letter) {
  switch (letter) {
    case 'K': return ROI;
    case 'Q': return DAME;
    case 'R': return TOUR;
    case 'B': return FOU;
    case 'N': return CAVALIER;
    default: return -1;
  }
}

// Works in place, so text must be writable. It checks the form alone, not whether a piece stands
// there or the move is legal; 0 means unreadable.
Coup lit_coup(char* text, int side) {
  majuscules(text);

  if (text[0] == 'O' || text[0] == '0') {
    if (side != BLANC && side != NOIR) return 0;
    // Digits and letters are not mixed: O-0 is no castling.
    const bool court = std::strncmp(text, "O-O", 3) == 0 || std::strncmp(text, "0-0", 3) == 0;
    // "O-O-O" also begins with "O-O", so a dash in fourth place rules out the short side. Other
    // endings pass: "O-O+" still reads.
    if (court && text[3] != '-') return side == BLANC ? ROQUE_BLANC_PETIT : ROQUE_NOIR_PETIT;
    const bool long_ = std::strncmp(text, "O-O-O", 5) == 0 || std::strncmp(text, "0-0-0", 5) == 0;
    if (long_) return side == BLANC ? ROQUE_BLANC_GRAND : ROQUE_NOIR_GRAND;
    return 0;
  }

  // Stops at the first NUL, so a short text is not read past its end.
  for (int i = 0; i < 4; ++i) {
    if (text[i] == '\0') return 0;
  }
  if (!est_colonne(text[0]) || !est_rangee(text[1]) || !est_colonne(text[2]) ||
      !est_rangee(text[3])) {
    return 0;
  }
  // "E2E4" gives (2-1)*8+4 = 12 and (4-1)*8+4 = 28.
  Coup move = fait_coup((text[1] - '1') * 8 + (text[0] - 'A'), (text[3] - '1') * 8 + (text[2] - 'A'));

  const char* reste = text + 4;
  if (reste[0] == 'E' && reste[1] == 'P') return move | EN_PASSANT;
  char letter = '\0';
  if (reste[0] == '=') {
    // A missing or unknown letter yields kind 0, so "e7e8=" comes back as the plain move e7e8.
    letter = reste[1];
  } else if (est_lettre(reste[0])) {
    letter = reste[0];
  }
  return move | genre_promotion(letter);
}

// Finds the one entry of moves that fits the text, then rebuilds it through lit_coup. The list and
// position must belong together, since each origin square is looked up on that board.
Coup lit_coup_san(char* text, int side, const Coup* moves, const EMPILAGE* position) {
  if (text[0] == 'O' || text[0] == 'o' || text[0] == '0') return lit_coup(text, side);
  if (text[0] == '\0' || (side != BLANC && side != NOIR) || moves == nullptr || position == nullptr) {
    return 0;
  }

  // A capital (or anything up to 'Z') names a piece, and so do k, q, r and n;
  // any other small letter is a file: "B" is a bishop, "b" the b-file.
  const unsigned char premier = static_cast<unsigned char>(text[0]);
  // Must be settled before majuscules, which makes "bxc3" and "Bxc3" alike.
  const bool piece_nommee =
      premier <= 'Z' || premier == 'k' || premier == 'q' || premier == 'r' || premier == 'n';
  majuscules(text);

  char piece = '\0';
  char indice = '\0';  // origin hint: a file, or a rank for pieces
  char fichier = '\0';
  char rangee_d = '\0';
  char promotion = '\0';

  int i = 0;
  if (piece_nommee) {
    piece = text[0];
    i = 1;
    if (text[i] == 'X') ++i;
    if (text[i] == '\0') return 0;
  }
  // Provisional until the next character is seen. In "Nbd2" a letter follows, so B stays the
  // origin hint and D is the target file; in "Nf3" a digit follows, so F becomes the target file
  // and the hint is cleared.
  indice = text[i];

  ++i;
  if (text[i] == 'X') ++i;
  if (text[i] == '\0') return 0;
  if (est_lettre(text[i])) {
    fichier = text[i];
  } else {
    fichier = indice;
    rangee_d = text[i];
    indice = '\0';
  }

  ++i;
  if (text[i] == '=') {
    promotion = text[i + 1];
  } else if (text[i] != '\0' && rangee_d == '\0' && est_chiffre(text[i])) {
    rangee_d = text[i];
    if (text[i + 1] == '=') promotion = text[i + 2];
  }

  if (!est_lettre(fichier)) return 0;
  // Only a pawn move may leave out the rank, as in "exd".
  if (piece_nommee && rangee_d == '\0') return 0;
  if (indice != '\0' && !est_lettre(indice) && !est_chiffre(indice)) return 0;
  // Squares off the board match nothing; reading them as numbers would wrap
  // "z4" onto b7.
  if (!est_colonne(fichier)) return 0;
  if (rangee_d != '\0' && !est_rangee(rangee_d)) return 0;

  const int voulu = piece_nommee ? type_lettre(piece) : (side == BLANC ? PION_BLANC : PION_NOIR);
  if (voulu < 0) return 0;
  const int colonne_d = fichier - 'A';
  // -1 stands for no rank given; the loop then compares the target file alone.
  const int case_d = rangee_d != '\0' ? (rangee_d - '1') * 8 + colonne_d : -1;

  int trouves = 0;
  Coup choisi = 0;
  for (int k = 0; k < TAILLE_LISTE_COUPS && moves[k] != 0; ++k) {
    const Coup m = moves[k];
    const int slot = position->plateau[origine(m)];
    // The slot's range is tested before it serves as an index into type_piece.
    if (slot < 0 || slot > VIDE || position->type_piece[slot] != voulu) continue;
    if (case_d >= 0 ? destination(m) != case_d : colonne(destination(m)) != colonne_d) continue;
    if (est_chiffre(indice) && indice - '1' != rangee(origine(m))) continue;
    if (est_lettre(indice) && indice - 'A' != colonne(origine(m))) continue;
    ++trouves;
    choisi = m;
  }
  if (trouves == 0) return 0;
  // With knights on b1 and f3 both reaching d2, "Nd2" is ambiguous and refused. When a promotion
  // letter is given, the last match supplies the squares and the letter the kind.
  if (trouves > 1 && promotion == '\0') return 0;

  // Only squares and promotion pass through this text, so an en-passant mark on the list entry is
  // not carried over. The longest form, "e7e8=Q", takes seven bytes with its NUL.
  char texte[8];
  cases_texte(choisi, texte);
  if (promotion != '\0') {
    texte[4] = '=';
    texte[5] = promotion;
    texte[6] = '\0';
  }
  return lit_coup(texte, side);
}

// out needs six bytes: "O-O-O" or a promotion such as "e7e8" plus one letter, and the NUL.
void coup_ascii(Coup move, char* out) {
  switch (genre(move)) {
    case PETIT_ROQUE:
      std::strcpy(out, "O-O");
      return;
    case GRAND_ROQUE:
      std::strcpy(out, "O-O-O");
      return;
    default:
      break;
  }
  cases_texte(move, out);
  if (move & PROMOTION) {
    out[4] = lettres_pieces[genre(move) / 0x1000 - 3];
    out[5] = '\0';
  }
}

// Castling gets no special text here: its squares are written like those of other moves.
void coup_pur(Coup move, char* out) {
  cases_texte(move, out);
  if (move & PROMOTION) {
    // A quotient of 4 picks q and 5 picks r; coup_ascii subtracts 3 because its table is entered
    // one place later.
    out[4] = "qrbn"[genre(move) / 0x1000 - 4];
    out[5] = '\0';
  }
}
