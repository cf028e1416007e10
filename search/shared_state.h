// What the search shares with the front end while it runs: node count, depth,
// root move and best score, and the principal variation.
#ifndef TAVORIX_SHARED_STATE_H
#define TAVORIX_SHARED_STATE_H

#include <atomic>
#include <cstdint>
#include <mutex>

#include "board/types.h"

// Written by the search thread only; any thread may read them.
extern std::atomic<std::uint32_t> noeuds;
extern std::atomic<int> profondeur_courante;
extern std::atomic<Coup> coup_courant;
extern std::atomic<int> meilleur_score;
// 1 when the driver's last answer came from the opening book, 0 when a
// search (or nothing) gave it: a search may score exactly what a book move
// is reported with, so the score cannot tell the two apart.
extern std::atomic<int> reponse_du_livre;

// Counts one node: the search thread is the only writer, so a relaxed load
// and store is enough (no locked instruction on the hot path).
inline void compte_noeud() {
  noeuds.store(noeuds.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// The one lock of the engine: it guards the two variation buffers, the
// display pointers (empilage_variation, liste_variation, trait_variation)
// and the display copy of Pvar.
extern std::mutex section_variante;

constexpr int TAILLE_VARIANTE = 32;  // 31 moves and a 0
extern Coup variante[TAILLE_VARIANTE];          // line of the running search
extern Coup variante_publiee[TAILLE_VARIANTE];  // the copy the front end prints
// The published line Pvar last turned into text.
extern Coup variante_affichee[TAILLE_VARIANTE];

// The position variante_publiee starts from, copied from the display
// pointers by publie_variante, so that the front end reads neither the
// board nor the root list while the search works on them. Guarded by
// section_variante.
struct RACINE_VARIANTE {
  EMPILAGE position;
  Coup liste[TAILLE_LISTE_COUPS];
  int trait;
  int valide;  // 0 until a line is published with the display pointers set
};
extern RACINE_VARIANTE racine_publiee;

// Principal-variation chains, one per ply 1..32, kept as arrays: chain n has
// room for 33 - n moves and a 0. Used by the search thread only.
constexpr int NIVEAUX_CHAINES = 33;
extern Coup chaines_pv[NIVEAUX_CHAINES + 1][NIVEAUX_CHAINES + 1];

// A node at ply n starts its chain with its own move.
inline void debut_chaine(int n, Coup move) {
  chaines_pv[n][0] = move;
  chaines_pv[n][1] = 0;
}

// Chain n continues with chain n + 1 (the child's move and its line).
inline void lie_chaine(int n) {
  Coup* dst = chaines_pv[n];
  const Coup* src = chaines_pv[n + 1];
  const int place = NIVEAUX_CHAINES - n;  // moves chain n can hold
  int i = 1;
  for (; i < place && src[i - 1] != 0; ++i) dst[i] = src[i - 1];
  dst[i] = 0;
}

// Collects the line of chain 1 into variante and variante_publiee.
void publie_variante();
// Empties variante and every chain.
void efface_variante();
// Seeds the transposition table with the moves of variante (move-only
// entries), side being the side to move in record.
void variante_vers_table(int side, const EMPILAGE* record);
// Points the variation display at a record, a move list and a side word.
void fixe_affichage(EMPILAGE* record, Coup* list, int* side);

#endif
