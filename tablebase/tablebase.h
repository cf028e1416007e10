// Endgame tablebase probes, over the Gaviota probing library when present.
#ifndef TAVORIX_TABLEBASE_H
#define TAVORIX_TABLEBASE_H

namespace tavorix {

// 1 once tb_init has run; the board object's destructor then calls tb_fin.
extern int tablebases_ouvertes;

// Registers the table files of the directory (again: the old ones are released).
// 0 ok, -1 no tables; every probe then answers 32767.
int tb_init(const char* directory);
// Releases tables and cache; harmless when nothing is open.
void tb_fin();
// squares/types: case_piece[32] and type_piece[33]. Notes the material beside
// the kings and returns the number of those men (-1 for missing arrays).
int tb_materiel(const int* squares, const int* types);
// Notes the men and their squares; a position no table can hold is refused.
void tb_position(const int* squares, const int* types);
// 32767 unknown, 0 draw, 32767 - m mate in m, m - 32766 mated in m.
int tb_sonde(int side, int en_passant);

}  // namespace tavorix

#endif
