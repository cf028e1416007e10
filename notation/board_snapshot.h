// A copy of everything a refused set-up or file may disturb, so that the board
// can be put back as it was.
#ifndef TAVORIX_BOARD_SNAPSHOT_H
#define TAVORIX_BOARD_SNAPSHOT_H

#include <vector>

#include "board/echiquier.h"
#include "search/hash_tables.h"

class EtatEchiquier {
 public:
  explicit EtatEchiquier(const CEchiquier& echiquier);
  void restaure(CEchiquier& echiquier) const;

 private:
  CListePartie partie_;
  int indice_courant_;
  int profondeur_limite_;
  int depart_standard_;
  bool fen_presente_;
  char fen_[CEchiquier::TAILLE_FEN];
  Coup dernier_coup_;
  Coup coup_attendu_;
  Coup reponse_prevue_;
  int temps_anticipation_;
  int profondeur_anticipation_;
  int score_anticipation_;
  int case_piece_[32];
  int plateau_[64];
  int type_piece_[33];
  int valeur_piece_[32];
  int trait_;
  int roques_[4];
  Coup liste_[TAILLE_LISTE_COUPS];
  EMPILAGE empilage_;
  int partie_finie_;
  int coups_desesperes_;
  int trait_racine_;
  int essais_livre_;
  std::vector<S_ENTREE_REPET> repetitions_;
};

#endif
