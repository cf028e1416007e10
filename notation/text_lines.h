// Text lines read within bounds: no input, however long or endless, keeps a
// reader busy past them.
#ifndef TAVORIX_TEXT_LINES_H
#define TAVORIX_TEXT_LINES_H

#include <cstddef>
#include <cstdio>
#include <string>

// Longest line a reader takes whole: a FEN text, a PGN movetext exported as
// one line or a UCI move list fit many times over.
constexpr std::size_t LONGUEUR_LIGNE_MAX = 64 * 1024;
// Largest game or position file: no real one comes near.
constexpr std::size_t TAILLE_FICHIER_MAX = std::size_t(64) << 20;

enum LectureLigne { LIGNE_FIN = 0, LIGNE_LUE = 1, LIGNE_TROP_LONGUE = 2 };

// Reads the next line of f into ligne, without its newline. LIGNE_FIN at the
// end of f. A line longer than LONGUEUR_LIGNE_MAX gives LIGNE_TROP_LONGUE and
// its first LONGUEUR_LIGNE_MAX characters; with jette_reste the rest of it is
// read and thrown away (a stream goes on after it), otherwise the reading
// stops there (a file with such a line is refused whole).
LectureLigne lit_ligne_bornee(std::FILE* f, std::string& ligne, bool jette_reste);

// The lines of a game or position file, within both bounds.
class LecteurLignes {
 public:
  explicit LecteurLignes(std::FILE* f) : f_(f) {}
  // The next line; false at the end of the file and once it is refused.
  bool suivante(std::string& ligne);
  // A line or the file passed its bound, or a read failed: the file cannot
  // be read whole, and no reader reports success for it.
  bool refuse() const { return refuse_; }

 private:
  std::FILE* f_;
  std::size_t lus_ = 0;
  bool refuse_ = false;
};

#endif
