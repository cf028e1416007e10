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

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: make_book -o <book file> [--plies <n>] [--lines <file>]... [<file.pgn>]...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string sortie;
  int plies = 24;
  std::vector<std::string> pgn;
  std::vector<std::string> lignes;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto suivant = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "-o") {
      const char* v = suivant();
      if (v == nullptr) return usage();
      sortie = v;
    } else if (a == "--plies") {
      const char* v = suivant();
      char* fin = nullptr;
      const long n = v != nullptr ? std::strtol(v, &fin, 10) : 0;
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
  journal.message = [](const std::string& m) { std::fprintf(stderr, "make_book: %s\n", m.c_str()); };
  long parties = 0, variantes = 0, arretes = 0;
  const char* unite = "games";
  journal.progres = [&unite](long lus, std::size_t positions) {
    std::fprintf(stderr, "make_book: %ld %s read, %zu positions\n", lus, unite, positions);
  };
  auto source = [&](const std::string& nom, bool est_lignes) {
    std::FILE* f = std::fopen(nom.c_str(), "rb");
    if (f == nullptr) {
      std::fprintf(stderr, "make_book: cannot read %s: %s\n", nom.c_str(), std::strerror(errno));
      return false;
    }
    unite = est_lignes ? "lines" : "games";
    const ComptesSource c = est_lignes ? lit_lignes(f, nom, plies, collecte, journal)
                                       : lit_pgn(f, nom, plies, collecte, journal);
    const bool erreur = std::ferror(f) != 0;
    std::fclose(f);
    if (erreur) {
      std::fprintf(stderr, "make_book: error reading %s\n", nom.c_str());
      return false;
    }
    (est_lignes ? variantes : parties) += c.lus;
    arretes += c.arretes;
    return true;
  };
  for (const std::string& nom : lignes)
    if (!source(nom, true)) return 1;
  for (const std::string& nom : pgn)
    if (!source(nom, false)) return 1;

  const std::vector<PositionRetenue> positions = collecte.selectionne();
  std::fprintf(stderr, "make_book: placing %zu positions\n", positions.size());
  const TableLivre table = place_livre(positions);
  std::string erreur;
  if (!ecrit_livre(sortie, table, positions, erreur)) {
    std::fprintf(stderr, "make_book: %s\n", erreur.c_str());
    return 1;
  }
  const double secondes =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  std::printf("games: %ld, lines: %ld, cut short: %ld\n", parties, variantes, arretes);
  std::printf("positions: %zu, stored: %zu, dropped: %zu, fill rate: %.1f%%\n", positions.size(),
              table.ranges, table.rejetes, 100.0 * double(table.ranges) / ENREGISTREMENTS_LIVRE);
  std::printf("written: %s (%ld bytes) in %.1f s\n", sortie.c_str(), TAILLE_FICHIER_LIVRE, secondes);
  return 0;
}
