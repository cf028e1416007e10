// Engine game files and PGN: the readers, the writer's helpers and the
// character scanners they share.
#ifndef TAVORIX_GAME_FILES_H
#define TAVORIX_GAME_FILES_H

#include <cstdio>
#include <string>

#include "board/echiquier.h"

// Line buffer of the game-file readers: 255 characters and the terminator.
constexpr int TAILLE_LIGNE_PARTIE = 256;
// Longest move token read as algebraic text, and its buffer.
constexpr int LONGUEUR_JETON = 15;

// Reads the next line of f into ligne (taille bytes), without its newline.
// What does not fit is read and thrown away, so the rest of a long line never
// comes back as a line of its own. Returns 0 at the end of the file.
int lit_ligne(std::FILE* f, char* ligne, int taille);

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

// Comment and separator skipping of the PGN reader. ligne is the reader's
// buffer of TAILLE_LIGNE_PARTIE bytes: a comment that runs over lines reads
// the following lines of f into it. -1 when f ends inside a comment.
int saute_commentaire(std::FILE* f, char* ligne, char*& curseur);
int saute_separateurs(std::FILE* f, char* ligne, char*& curseur);

// Reads the move at curseur for the side to move of echiquier and moves the
// cursor past its token; 0 when there is no readable move there.
Coup LitCoupFichier(const CEchiquier& echiquier, char*& curseur);

// The readers on an open file (the members open and close it).
int charge_partie(CEchiquier& echiquier, std::FILE* f);
int charge_pgn(CEchiquier& echiquier, std::FILE* f, int game);
// Writes the game; -10 when a write fails.
int ecrit_partie(const CEchiquier& echiquier, std::FILE* f, bool append);

// Command "PARTIE ": name is the text after the word as the interface wrote it
// (case kept); a trailing carriage return is dropped. Returns Load's code,
// which the loop does not report.
int commande_partie(CEchiquier& echiquier, const char* name);

#endif
