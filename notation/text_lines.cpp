/*
 * Reads a stdio stream character by character; the per-file reader built on it turns an overlong
 * line, an oversized total or a read error into a lasting refusal.
 */
#include "notation/text_lines.h"

LectureLigne lit_ligne_bornee(std::FILE* f, std::string& ligne, bool jette_reste) {
  ligne.clear();
  int c = std::getc(f);
  // Only end of input before any character ends the reading; a lone newline gives LIGNE_LUE with
  // empty text.
  if (c == EOF) return LIGNE_FIN;
  for (; c != EOF && c != '\n'; c = std::getc(f)) {
    if (ligne.size() < LONGUEUR_LIGNE_MAX) {
      ligne.push_back(char(c));
    } else if (!jette_reste) {
      // /dev/zero never ends a line: stop here.
      return LIGNE_TROP_LONGUE;
    } else {
      while (c != EOF && c != '\n') c = std::getc(f);
      return LIGNE_TROP_LONGUE;
    }
  }
  return LIGNE_LUE;
}

bool LecteurLignes::suivante(std::string& ligne) {
  if (refuse_) return false;
  const LectureLigne l = lit_ligne_bornee(f_, ligne, false);
  if (l == LIGNE_FIN) {
    if (std::ferror(f_)) refuse_ = true;
    return false;
  }
  // The 1 counts the newline, so empty lines also use up the file's bound.
  lus_ += ligne.size() + 1;
  if (l == LIGNE_TROP_LONGUE || lus_ > TAILLE_FICHIER_MAX) {
    refuse_ = true;
    return false;
  }
  return true;
}
