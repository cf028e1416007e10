// "position startpos | fen <FEN> [moves <m1> <m2> ...]": the position the
// interface sets, with moves in UCI coordinates (e1g1, e7e8q).
#ifndef TAVORIX_UCI_POSITION_H
#define TAVORIX_UCI_POSITION_H

#include <string>

#include "board/echiquier.h"

// Sets the board to the position of `args` (the text after "position").
// Empty on success; otherwise the reason, and the board is as it was.
// `annonce` is the last move the engine announced: when the new position is
// the last one followed by that move and a reply, the board keeps what the
// search predicted for the reply (its next search may go on from there).
std::string position_uci(CEchiquier& board, const std::string& args, Coup annonce);

// The game index the time allotment counts moves by: the board's, shifted
// by the move number of the FEN the game started from.
int indice_partie_uci(const CEchiquier& board);

// "ucinewgame": the next position starts a new game.
void oublie_partie_uci();

// The move text of one UCI move (lower case, the promotion letter last) is
// well formed: four or five characters, squares a1 to h8, q r b n.
bool coup_uci_forme(const std::string& texte);

// The legal-list entry (low 16 bits) a UCI move names, or 0 when it names no
// legal move: a promotion needs its letter, and only a promotion takes one.
Coup entree_uci(const CEchiquier& board, const std::string& texte);

// Plays one UCI move on the board: Joue's code, or JOUE_ABSENT when the text
// names no legal move.
int joue_coup_uci(CEchiquier& board, const std::string& texte);

#endif
