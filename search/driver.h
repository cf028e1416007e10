// The search driver: book, preparation, timer, then iterative deepening
// with aspiration windows and a principal-variation search of the root.
#ifndef TAVORIX_DRIVER_H
#define TAVORIX_DRIVER_H

#include "board/types.h"

// Root-list operations.
void efface_scores(Coup* list);
void trie_racine(Coup* list);
int coup_unique(Coup* list);
int score_de_mat(int v);
void met_en_tete(Coup move, Coup* list);
int est_dans_liste(Coup move, const Coup* list);

// One thinking line: what an interface is told about a new best root move.
struct LigneReflexion {
  int profondeur;       // reported depth (iteration - 2)
  int score;            // search units, side to move's view
  unsigned noeuds;      // nodes since the start of the search
  long millisecondes;   // since the start of the search
  int secondes;         // the same in whole seconds
  const Coup* variante; // published variation, ended by 0
  int profondeur_selective;  // deepest ply reached
  unsigned sondages_tables;  // tablebase answers
};
// Where thinking lines go; by default the protocol's line on standard
// output ("%d %3d %5u %7u " and the variation in coordinates).
using SortieReflexion = void (*)(const LigneReflexion& ligne);
extern SortieReflexion sortie_reflexion;
// Called at the end of every iteration whose first move was searched, with
// the iteration's depth, best score and line (for interfaces that report
// every iteration); null for none.
extern SortieReflexion sortie_iteration;
// The protocol's text of a line (no newline); out holds TAILLE_LIGNE_REFLEXION.
constexpr int TAILLE_LIGNE_REFLEXION = 64 + 8 * 32;
void texte_ligne_reflexion(const LigneReflexion& ligne, char* out);
void ecrit_ligne_reflexion(const LigneReflexion& ligne);

#endif
