// Making a book file: the positions and moves gathered from games or lines,
// the choice of each position's moves, the placement of the records in their
// slots, and the file written and read back.
#ifndef TAVORIX_BOOK_BUILDER_H
#define TAVORIX_BOOK_BUILDER_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/types.h"
#include "book/book_format.h"

// Enough of a position to list its moves again when the file is checked:
// slots and types as the game had them, the castling states, and the files
// on which the side not to move has just made a double step (en passant).
struct InstantanePosition {
  std::int8_t case_piece[32];
  std::int8_t type_piece[32];
  std::int8_t roques[4];  // petit blanc, petit noir, grand blanc, grand noir
  std::uint8_t doubles_pas;
};

// A position as it was met in the games, one side to move.
struct PositionVue {
  struct CoupVu {
    std::uint16_t coup;
    std::uint32_t poids;
    std::uint32_t ordre;  // first sight, to keep ties stable
  };
  std::uint32_t cle[2];
  std::uint32_t passages = 0;  // games or lines through it
  int premier_ply = 0;         // earliest half-move it was met at
  InstantanePosition instantane;
  std::vector<CoupVu> coups;
};

// A position kept for the book: both sides to move merged under one key.
struct PositionRetenue {
  std::uint32_t cle[2];
  std::uint64_t importance = 0;
  int premier_ply = 0;
  std::uint32_t poids_max = 0;
  std::uint16_t coups[COUPS_PAR_ENREGISTREMENT] = {0, 0, 0, 0};
  const PositionVue* cotes[2] = {nullptr, nullptr};  // by side to move
};

class CollecteLivre {
 public:
  // One occurrence of `avant` (keys computed), `trait` to move, reached by
  // `precedent` (0 at the start), whose move `coup` (a legal-list entry, 0
  // for none) weighs `poids`. Games add weights up (cumule); weighted lines
  // keep the heaviest weight given to a move.
  void ajoute(const EMPILAGE& avant, int trait, Coup precedent, Coup coup, std::uint32_t poids,
              bool cumule, int ply);
  // Distinct positions met (a position with either side to move counts once).
  std::size_t nb_positions() const { return nb_cles_; }
  // Each position with at most four moves, the heaviest first, none under a
  // tenth of its side's best; most important first.
  std::vector<PositionRetenue> selectionne() const;

 private:
  std::vector<PositionVue> vues_;
  std::unordered_map<std::uint64_t, std::uint32_t> index_[2];
  std::uint32_t ordre_ = 0;
  std::size_t nb_cles_ = 0;
};

// The file's records and which record holds each retained position.
struct TableLivre {
  std::vector<EnregistrementLivre> enregistrements =
      std::vector<EnregistrementLivre>(ENREGISTREMENTS_LIVRE);
  std::vector<std::int32_t> place;  // record number by position, -1 dropped
  std::size_t ranges = 0;
  std::size_t rejetes = 0;
};

// Places the positions, most important first, each in one of its four slots
// such that no earlier slot of its probe order holds a record whose check
// word matches it (an empty record's check word is 0). Earlier entries are
// moved to their other slots (cuckoo style) when that makes room.
TableLivre place_livre(const std::vector<PositionRetenue>& positions);

// Writes the complete file under a temporary name beside `nom`, reads every
// stored position back through the reader and checks its moves, then renames
// it to `nom`. On failure nothing is left and `erreur` says why.
bool ecrit_livre(const std::string& nom, const TableLivre& table,
                 const std::vector<PositionRetenue>& positions, std::string& erreur);

// The check alone, on a written file.
bool verifie_livre(const std::string& fichier, const TableLivre& table,
                   const std::vector<PositionRetenue>& positions, std::string& erreur);

// A position set up again from its snapshot, `trait` to move, with its legal
// list (en passant included after a double step on file `colonne_ep`, -1 for
// none). Returns the generator's result.
Coup reconstruit_position(const InstantanePosition& p, int trait, int colonne_ep, EMPILAGE* record,
                          Coup* list);

#endif
