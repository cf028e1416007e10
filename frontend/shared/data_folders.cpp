// The user's and the package's folders.
#include "frontend/shared/data_folders.h"

#include <cstdlib>
#include <filesystem>

#include "board/data_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

// Set by the build: the package's folder as installed, and the same folder
// seen from the installed program's folder.
#ifndef TAVORIX_DATA_DIR
#define TAVORIX_DATA_DIR "/usr/local/share/games/tavorix"
#endif
#ifndef TAVORIX_DATA_DIR_FROM_BIN
#define TAVORIX_DATA_DIR_FROM_BIN "../share/games/tavorix"
#endif

namespace {

// An unset variable and one set to nothing both come back as an empty string, so callers need only
// an empty() test.
std::string variable(const char* nom) {
  const char* v = std::getenv(nom);
  return v == nullptr ? std::string() : std::string(v);
}

bool absolu(const std::string& chemin) {
#ifdef _WIN32
  // The size test covers both index reads and turns down a bare "C:"; the second form accepts
  // network paths that begin with two backslashes.
  return chemin.size() > 2 && (chemin[1] == ':' || (chemin[0] == '\\' && chemin[1] == '\\'));
#else
  return !chemin.empty() && chemin[0] == '/';
#endif
}

// The running program's folder, or empty.
std::string dossier_programme() {
  char chemin[TAILLE_CHEMIN_DONNEES];
#ifdef _WIN32
  const DWORD n = GetModuleFileNameA(nullptr, chemin, DWORD(sizeof chemin));
  // A result equal to the buffer size means the path was cut short, so it counts as a failure,
  // like 0.
  if (n == 0 || n >= sizeof chemin) return std::string();
  std::string s(chemin, n);
  const std::size_t p = s.find_last_of("\\/");
#else
  const ssize_t n = readlink("/proc/self/exe", chemin, sizeof chemin);
  // readlink adds no terminator and truncates silently: the string is built from the count n, and
  // a completely filled buffer is refused because its path may be incomplete.
  if (n <= 0 || std::size_t(n) >= sizeof chemin) return std::string();
  std::string s(chemin, std::size_t(n));
  const std::size_t p = s.rfind('/');
#endif
  return p == std::string::npos ? std::string() : s.substr(0, p);
}

}  // namespace

std::string dossier_utilisateur() {
#ifdef _WIN32
  const std::string appdata = variable("APPDATA");
  return appdata.empty() ? std::string() : appdata + "\\tavorix";
#else
  // A relative XDG_CONFIG_HOME is to be passed over.
  const std::string xdg = variable("XDG_CONFIG_HOME");
  // An empty string fails absolu too, so an unset and a relative value both fall through to HOME.
  if (absolu(xdg)) return xdg + "/tavorix";
  const std::string home = variable("HOME");
  return home.empty() ? std::string() : home + "/.config/tavorix";
#endif
}

std::string dossier_paquet() {
  const std::string programme = dossier_programme();
  // An absolute setting cannot be joined to the program's folder, so it selects the installed
  // folder, as an unknown program folder does.
  if (programme.empty() || absolu(TAVORIX_DATA_DIR_FROM_BIN)) return TAVORIX_DATA_DIR;
  if (std::string(TAVORIX_DATA_DIR_FROM_BIN) == ".") return programme;
  // The ".." is resolved on the text alone: "/opt/t/bin" with "../share/games/tavorix" gives
  // "/opt/t/share/games/tavorix".
  return (std::filesystem::path(programme) / TAVORIX_DATA_DIR_FROM_BIN).lexically_normal().string();
}

void installe_dossiers_donnees() {
  efface_dossiers_donnees();
  const std::string utilisateur = dossier_utilisateur();
  if (!utilisateur.empty()) ajoute_dossier_donnees(utilisateur.c_str());
  ajoute_dossier_donnees(dossier_paquet().c_str());
}
