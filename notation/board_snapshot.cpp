#include "notation/board_snapshot.h"

#include <cstring>

EtatEchiquier::EtatEchiquier(const CEchiquier& e)
    : partie_(e.partie_jouee),
      indice_courant_(e.indice_courant),
      profondeur_limite_(e.profondeur_limite),
      depart_standard_(e.depart_standard),
      fen_presente_(e.fen_depart != nullptr),
      fen_{},
      dernier_coup_(e.dernier_coup),
      coup_attendu_(e.coup_attendu),
      reponse_prevue_(e.reponse_prevue),
      temps_anticipation_(e.temps_anticipation),
      profondeur_anticipation_(e.profondeur_anticipation),
      score_anticipation_(e.score_anticipation),
      trait_(e.trait),
      roques_{e.petit_roque_blanc, e.petit_roque_noir, e.grand_roque_blanc, e.grand_roque_noir},
      empilage_(*e.empilage),
      partie_finie_(e.partie_finie),
      coups_desesperes_(e.coups_desesperes),
      trait_racine_(trait_racine),
      essais_livre_(essais_livre) {
  if (fen_presente_) std::strncpy(fen_, e.fen_depart, sizeof fen_ - 1);
  std::memcpy(case_piece_, e.case_piece, sizeof case_piece_);
  std::memcpy(plateau_, e.plateau, sizeof plateau_);
  std::memcpy(type_piece_, e.type_piece, sizeof type_piece_);
  std::memcpy(valeur_piece_, e.valeur_piece, sizeof valeur_piece_);
  std::memcpy(liste_, e.liste_coups, sizeof liste_);
  if (repetitions_partie != nullptr)
    repetitions_.assign(repetitions_partie, repetitions_partie + TAILLE_REPETITIONS);
}

void EtatEchiquier::restaure(CEchiquier& e) const {
  e.partie_jouee = partie_;
  e.indice_courant = indice_courant_;
  e.profondeur_limite = profondeur_limite_;
  e.depart_standard = depart_standard_;
  // A buffer allocated since stays allocated; with depart_standard restored
  // its text is only read when the old game had one.
  if (fen_presente_ && e.fen_depart != nullptr) std::strcpy(e.fen_depart, fen_);
  e.dernier_coup = dernier_coup_;
  e.coup_attendu = coup_attendu_;
  e.reponse_prevue = reponse_prevue_;
  e.temps_anticipation = temps_anticipation_;
  e.profondeur_anticipation = profondeur_anticipation_;
  e.score_anticipation = score_anticipation_;
  std::memcpy(e.case_piece, case_piece_, sizeof case_piece_);
  std::memcpy(e.plateau, plateau_, sizeof plateau_);
  std::memcpy(e.type_piece, type_piece_, sizeof type_piece_);
  std::memcpy(e.valeur_piece, valeur_piece_, sizeof valeur_piece_);
  e.trait = trait_;
  e.petit_roque_blanc = roques_[0];
  e.petit_roque_noir = roques_[1];
  e.grand_roque_blanc = roques_[2];
  e.grand_roque_noir = roques_[3];
  std::memcpy(e.liste_coups, liste_, sizeof liste_);
  *e.empilage = empilage_;
  e.partie_finie = partie_finie_;
  e.coups_desesperes = coups_desesperes_;
  trait_racine = trait_racine_;
  essais_livre = essais_livre_;
  if (repetitions_partie != nullptr && !repetitions_.empty())
    std::memcpy(repetitions_partie, repetitions_.data(),
                repetitions_.size() * sizeof(S_ENTREE_REPET));
}
