// make_book: builds an opening book file from PGN games and weighted lines.
//   make_book -o <book file> [--plies <n>] [--lines <file>]... [<file.pgn>]...
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "book/book_builder.h"
#include "book/book_sources.h"

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {

// Progress is for a person watching: one line rewritten in place on a
// terminal, nothing in a pipe or a log.
struct Progres {
  bool terminal = isatty(fileno(stderr)) != 0;
  bool ligne_ouverte = false;

  void montre(const char* texte) {
    if (!terminal) return;
    std::fprintf(stderr, "\rmake_book: %s", texte);
    std::fflush(stderr);
    ligne_ouverte = true;
  }
  // Before any other text on stderr, and at the end.
  void ferme() {
    // Ends the rewritten line only if one is open, so repeated calls add no blank lines.
    if (ligne_ouverte) std::fputc('\n', stderr);
    ligne_ouverte = false;
  }
};

int usage() {
  std::fprintf(stderr,
               "usage: make_book -o <book file> [--plies <n>] [--lines <file>]... [<file.pgn>]...\n");
  return 2;
}

}  // namespace

// Reads the options, then feeds every source into one collection, selects positions from it,
// places them in a table and writes that to disk. Bad usage returns 2; a source that can't be read
// or a failed write returns 1, and a source failure stops the run before anything is written.
int main(int argc, char** argv) {
  std::string sortie;
  int plies = 24;
  std::vector<std::string> pgn;
  std::vector<std::string> lignes;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Advances i past the value, so the loop doesn't take it for another argument; null when the
    // option comes last.
    auto suivant = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "-o") {
      const char* v = suivant();
      if (v == nullptr) return usage();
      sortie = v;
    } else if (a == "--plies") {
      const char* v = suivant();
      char* fin = nullptr;
      const long n = v != nullptr ? std::strtol(v, &fin, 10) : 0;
      // The null test must come first, since fin is only set when strtol ran. "24x" leaves fin on
      // the x and is refused; an empty value yields 0 and fails the range test.
      if (v == nullptr || *fin != '\0' || n < 1 || n > 1000) {
        std::fprintf(stderr, "make_book: --plies wants a number from 1 to 1000\n");
        return 2;
      }
      plies = int(n);
    } else if (a == "--lines") {
      const char* v = suivant();
      if (v == nullptr) return usage();
      lignes.push_back(v);
    } else if (a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "make_book: unknown option %s\n", a.c_str());
      return usage();
    } else {
      pgn.push_back(a);
    }
  }
  if (sortie.empty() || (pgn.empty() && lignes.empty())) return usage();

  const auto debut = std::chrono::steady_clock::now();
  CollecteLivre collecte;
  JournalLivre journal;
  Progres progres;
  // The open progress line is closed first, or the message would be appended to it.
  journal.message = [&progres](const std::string& m) {
    progres.ferme();
    std::fprintf(stderr, "make_book: %s\n", m.c_str());
  };
  long parties = 0, variantes = 0, arretes = 0;
  const char* unite = "games";
  // unite is captured by reference: source changes it before reading each file, and the progress
  // text follows without a new callback.
  journal.progres = [&unite, &progres](long lus, std::size_t positions) {
    char texte[96];
    std::snprintf(texte, sizeof texte, "%ld %s read, %zu positions", lus, unite, positions);
    progres.montre(texte);
  };
  // Reads one file into the shared collection and adds its counts to the totals. After a false
  // return the message has already been printed, so the callers just exit.
  auto source = [&](const std::string& nom, bool est_lignes) {
    std::FILE* f = std::fopen(nom.c_str(), "rb");
    if (f == nullptr) {
      progres.ferme();
      std::fprintf(stderr, "make_book: cannot read %s: %s\n", nom.c_str(), std::strerror(errno));
      return false;
    }
    unite = est_lignes ? "lines" : "games";
    const ComptesSource c = est_lignes ? lit_lignes(f, nom, plies, collecte, journal)
                                       : lit_pgn(f, nom, plies, collecte, journal);
    // The error flag has to be read before fclose, after which f is no longer valid. The test
    // tells a read that failed midway from a normal end of file.
    const bool erreur = std::ferror(f) != 0;
    std::fclose(f);
    if (erreur) {
      progres.ferme();
      std::fprintf(stderr, "make_book: error reading %s\n", nom.c_str());
      return false;
    }
    (est_lignes ? variantes : parties) += c.lus;
    arretes += c.arretes;
    return true;
  };
  // Line files are read before PGN files, whatever their order on the command line.
  for (const std::string& nom : lignes)
    if (!source(nom, true)) return 1;
  for (const std::string& nom : pgn)
    if (!source(nom, false)) return 1;

  // Selection waits until all sources are in, because it works on the collection as a whole.
  const std::vector<PositionRetenue> positions = collecte.selectionne();
  {
    char texte[64];
    std::snprintf(texte, sizeof texte, "placing %zu positions", positions.size());
    // Closing the line first leaves the last reading count visible above the "placing" text.
    progres.ferme();
    progres.montre(texte);
  }
  const TableLivre table = place_livre(positions);
  std::string erreur;
  const bool ecrit = ecrit_livre(sortie, table, positions, erreur);
  // Done before the result is tested, so both the error and the final report start on a fresh
  // line.
  progres.ferme();
  if (!ecrit) {
    std::fprintf(stderr, "make_book: %s\n", erreur.c_str());
    return 1;
  }
  const double secondes =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  std::printf("games: %ld, lines: %ld, cut short: %ld\n", parties, variantes, arretes);
  // The fill rate is the stored count as a percentage of ENREGISTREMENTS_LIVRE; the conversion to
  // double avoids an integer division.
  std::printf("positions: %zu, stored: %zu, dropped: %zu, fill rate: %.1f%%\n", positions.size(),
              table.ranges, table.rejetes, 100.0 * double(table.ranges) / ENREGISTREMENTS_LIVRE);
  std::printf("written: %s (%ld bytes) in %.1f s\n", sortie.c_str(), TAILLE_FICHIER_LIVRE, secondes);
  return 0;
}
