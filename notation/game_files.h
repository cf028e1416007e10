// Engine game files and PGN: the readers, the writer's helpers and the
// character scanners they share.
#ifndef TAVORIX_GAME_FILES_H
#define TAVORIX_GAME_FILES_H

#include <cstdio>
#include <string>

#include "board/echiquier.h"
#include "notation/text_lines.h"

// Longest move token read as algebraic text, and its buffer.
constexpr int LONGUEUR_JETON = 15;

// Opens a file for reading; null when it cannot be opened or read (a folder).
std::FILE* ouvre_lecture(const char* name);

// A file name as a command gave it, without a line end left behind.
std::string nom_fichier(const char* texte);

const char* saute_blancs(const char* p);
const char* saute_mot(const char* p);
inline char* saute_blancs(char* p) { return const_cast<char*>(saute_blancs(static_cast<const char*>(p))); }
inline char* saute_mot(char* p) { return const_cast<char*>(saute_mot(static_cast<const char*>(p))); }
int fin_de_ligne(char c);
int lettre_colonne(char c);

// Comment and separator skipping of the PGN reader. curseur points into
// ligne: a comment that runs over lines reads the following lines into it.
// -1 when the file ends inside a comment, or is refused there
// (lecteur.refuse()). Castling written with zeros (0-0, 0-0-0) is a move,
// not a separator.
int saute_commentaire(LecteurLignes& lecteur, std::string& ligne, char*& curseur);
int saute_separateurs(LecteurLignes& lecteur, std::string& ligne, char*& curseur);

// Reads the move at curseur for the side to move of echiquier and moves the
// cursor past its token; 0 when there is no readable move there.
Coup LitCoupFichier(const CEchiquier& echiquier, char*& curseur);

// The readers on an open file (the members open and close it). A file that
// cannot be read whole (a line or the file past its bound, a read error)
// gives -10 and leaves the board as it was.
int charge_partie(CEchiquier& echiquier, std::FILE* f);
int charge_pgn(CEchiquier& echiquier, std::FILE* f, int game);
// Writes the game; -10 when a write fails.
int ecrit_partie(const CEchiquier& echiquier, std::FILE* f, bool append);

// Command "PARTIE ": name is the text after the word as the interface wrote it
// (case kept); a trailing carriage return is dropped. Returns Load's code,
// which the loop does not report.
int commande_partie(CEchiquier& echiquier, const char* name);

#endif
