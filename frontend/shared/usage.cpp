// The usage and version texts.
#include "frontend/shared/usage.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "board/data_files.h"
#include "book/book_format.h"
#include "frontend/shared/data_folders.h"
#include "frontend/shared/program_names.h"

namespace {

// Answers a request for help or the version on the command line. repond_information scans the
// arguments, writes its answer to the stream it is given, and its result tells the caller whether
// there was one. The help is more than fixed text: it also works out the folders and looks up the
// data files at that moment, so it shows what a run from this working folder would find.
const char* const USAGE =
    "usage: tavorix [-h<n>] [-d<folder>] [-s<search>] [-T<threads>] [-t<seconds>]\n"
    "               [-f<game file> | -p<position file>]\n"
    "       tavorix --help | -? | --version\n"
    "\n"
    "A chess engine for xboard/WinBoard (protocol 1 and 2) and UCI interfaces: it\n"
    "reads their commands on standard input (UCI when the first line is \"uci\").\n"
    "\n"
    "  -h<n>              transposition table of 2^n entries (13 to 23, 0 for 16)\n"
    "  -d<folder>         Gaviota endgame tablebase folder\n"
    "  -s<search>         the search that plays: classic (the default) or strong\n"
    "  -T<threads>        threads of the strong search (1 to the machine's cores)\n"
    "  -t<seconds>        time of the analysis of -f or -p (60 by default)\n"
    "  -f<game file>      analyse the game's last position, print the thinking\n"
    "                     lines and exit\n"
    "  -p<position file>  the same for a position file\n"
    "  --help, -?         this text\n"
    "  --version          the version\n";

// The error_code form does not throw for a folder that cannot be read, so the help still prints in
// full, with "." in its place.
std::string courant() {
  std::error_code e;
  const std::filesystem::path p = std::filesystem::current_path(e);
  return e ? std::string(".") : p.string();
}

void fichier(std::FILE* out, const char* nom) {
  char chemin[TAILLE_CHEMIN_DONNEES];
  if (!cherche_donnees(nom, chemin)) {
    std::fprintf(out, "  %-16s not found\n", nom);
    return;
  }
  // The working folder's file by its full name too.
  std::string montre = chemin;
  // A path equal to the bare name is relative: from /home/u, a file x is shown as /home/u/x.
  if (std::strcmp(chemin, nom) == 0) montre = (std::filesystem::path(courant()) / nom).string();
  std::fprintf(out, "  %-16s %s\n", nom, montre.c_str());
}

}  // namespace

bool repond_information(int argc, char** argv, std::FILE* out) {
  bool aide = false, version = false;
  for (int i = 1; i < argc; ++i) {
    // strcmp must not be given a null pointer.
    if (argv[i] == nullptr) continue;
    // The scan goes on after a match, so "--version --help" in either order gives the help.
    aide = aide || std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-?") == 0;
    version = version || std::strcmp(argv[i], "--version") == 0;
  }
  // Nothing has been written to out at this point, so the caller can start normally.
  if (!aide && !version) return false;
  if (!aide) {
    // TAVORIX_VERSION has to be a string literal: it is joined to its neighbours at compile time.
    std::fprintf(out, "Tavorix " TAVORIX_VERSION "\n");
    std::fflush(out);
    return true;
  }
  std::fprintf(out, "Tavorix " TAVORIX_VERSION "\n\n%s\n", USAGE);
  const std::string utilisateur = dossier_utilisateur();
  std::fprintf(out, "Files, looked for in the working folder, the user's folder, then the package's:\n");
  std::fprintf(out, "  working folder   %s\n", courant().c_str());
  std::fprintf(out, "  user's folder    %s\n", utilisateur.empty() ? "(none)" : utilisateur.c_str());
  std::fprintf(out, "  package's files  %s\n", dossier_paquet().c_str());
  fichier(out, NOM_CONFIGURATION);
  fichier(out, NOM_LIVRE);
#ifdef TAVORIX_HAVE_GAVIOTA
  std::fprintf(out, "\nEndgame tablebases: Gaviota.\n");
#else
  std::fprintf(out, "\nEndgame tablebases: none (built without the Gaviota library).\n");
#endif
  std::fflush(out);
  return true;
}
