// The files the program reads by their bare names, the opening book and the
// configuration: the working folder first, then the folders the program
// adds (the user's configuration folder, the package's files), in order. A
// library host that adds none reads the working folder alone.
#ifndef TAVORIX_DATA_FILES_H
#define TAVORIX_DATA_FILES_H

#include <cstddef>
#include <cstdio>

constexpr int DOSSIERS_DONNEES_MAX = 2;
constexpr std::size_t TAILLE_CHEMIN_DONNEES = 4096;

// Adds a folder after those already there; false when there is no room or
// the name is too long (the folder is then not used). Set up before any
// search starts: the search thread reads the list.
bool ajoute_dossier_donnees(const char* dossier);
void efface_dossiers_donnees();
int nb_dossiers_donnees();
const char* dossier_donnees(int i);

// Writes to chemin (TAILLE_CHEMIN_DONNEES bytes) where the file `nom` is
// found, and returns true; false when it is nowhere. A name holding a folder
// is only taken as it is.
bool cherche_donnees(const char* nom, char* chemin);

// The file `nom` opened from the first place that has it, or nullptr.
std::FILE* ouvre_donnees(const char* nom, const char* mode);

#endif
