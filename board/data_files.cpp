// Where the files read by name are found.
#include "board/data_files.h"

#include <cstring>

namespace {

char dossiers[DOSSIERS_DONNEES_MAX][TAILLE_CHEMIN_DONNEES];
int nb_dossiers = 0;

bool a_un_dossier(const char* nom) {
  return std::strchr(nom, '/') != nullptr
#ifdef _WIN32
         || std::strchr(nom, '\\') != nullptr || std::strchr(nom, ':') != nullptr
#endif
      ;
}

// dossier must not be empty, as its last character is read; ajoute_dossier_donnees refuses an
// empty name.
bool compose(const char* dossier, const char* nom, char* chemin) {
  const std::size_t n = std::strlen(dossier);
  const bool barre = dossier[n - 1] == '/' || dossier[n - 1] == '\\';
  const int ecrits = std::snprintf(chemin, TAILLE_CHEMIN_DONNEES, "%s%s%s", dossier, barre ? "" : "/", nom);
  // snprintf returns the length it wanted to write, so 4096 or more means the path was cut and the
  // folder is passed over.
  return ecrits > 0 && std::size_t(ecrits) < TAILLE_CHEMIN_DONNEES;
}

// The first place that opens, its path left in chemin.
std::FILE* premier(const char* nom, const char* mode, char* chemin) {
  if (std::strlen(nom) >= TAILLE_CHEMIN_DONNEES) return nullptr;
  std::strcpy(chemin, nom);
  std::FILE* f = std::fopen(nom, mode);
  // A name with a folder in it ends here even when the open failed, f then being null; the added
  // folders serve bare names alone.
  if (f != nullptr || a_un_dossier(nom)) return f;
  for (int i = 0; i < nb_dossiers; ++i) {
    if (!compose(dossiers[i], nom, chemin)) continue;
    f = std::fopen(chemin, mode);
    if (f != nullptr) return f;
  }
  return nullptr;
}

}  // namespace

bool ajoute_dossier_donnees(const char* dossier) {
  if (nb_dossiers == DOSSIERS_DONNEES_MAX || dossier[0] == '\0') return false;
  if (std::strlen(dossier) >= TAILLE_CHEMIN_DONNEES) return false;
  std::strcpy(dossiers[nb_dossiers++], dossier);
  return true;
}

// Resetting the count is enough: the old texts stay until ajoute_dossier_donnees writes over them.
void efface_dossiers_donnees() { nb_dossiers = 0; }

int nb_dossiers_donnees() { return nb_dossiers; }

const char* dossier_donnees(int i) { return dossiers[i]; }

bool cherche_donnees(const char* nom, char* chemin) {
  // Opening for reading and closing again shows that the file can be read, not merely that it
  // exists.
  std::FILE* f = premier(nom, "rb", chemin);
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

std::FILE* ouvre_donnees(const char* nom, const char* mode) {
  char chemin[TAILLE_CHEMIN_DONNEES];
  return premier(nom, mode, chemin);
}
