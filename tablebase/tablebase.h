// Endgame tablebase probes, over the Gaviota probing library when present.
#ifndef TAVORIX_TABLEBASE_H
#define TAVORIX_TABLEBASE_H

namespace tavorix {

// 1 once tb_init has run; the board object's destructor then calls tb_fin.
extern int tablebases_ouvertes;

int tb_init(const char* directory);
void tb_fin();
int tb_materiel(const int* squares, const int* types);
void tb_position(const int* squares, const int* types);
// 32767 unknown, 0 draw, 32767 - m mate in m, m - 32766 mated in m.
int tb_sonde(int side, int en_passant);

}  // namespace tavorix

#endif
