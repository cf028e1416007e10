// Where the program looks for "tavorix.cfg" and "Ombrel.bo1" after its
// working folder: the user's configuration folder, then the package's files
// beside the installed program.
#ifndef TAVORIX_DATA_FOLDERS_H
#define TAVORIX_DATA_FOLDERS_H

#include <string>

// $XDG_CONFIG_HOME/tavorix when that is an absolute path, otherwise
// $HOME/.config/tavorix (%APPDATA%\tavorix on Windows); empty when the
// environment gives neither.
std::string dossier_utilisateur();

// The package's folder: relative to the running program's own folder when
// the system tells where that is (a package unpacked anywhere finds its
// files), else the folder the build was configured to install into.
std::string dossier_paquet();

// Both, in that order, for the book reader and the configuration.
void installe_dossiers_donnees();

#endif
