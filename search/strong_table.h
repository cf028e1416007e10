// The strong profile's transposition table: buckets of four 16-byte entries
// in one cache line, ageing by search generation, the static evaluation kept
// beside the score, any size in megabytes, and safe to share between search
// threads without a lock.
#ifndef TAVORIX_STRONG_TABLE_H
#define TAVORIX_STRONG_TABLE_H

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "board/types.h"
#include "search/hash_tables.h"

namespace forte {

// What a probe found. borne is one of BORNE_VIDE (move and evaluation only),
// BORNE_INFERIEURE, BORNE_SUPERIEURE, BORNE_EXACTE.
struct SondeForte {
  Coup coup;
  int score;
  int eval;
  int profondeur;
  int borne;
  bool courante = false;  // stored by a search of the current generation
};

// Depths are kept in 8 bits from this one up (quiescence stores negative
// depths); scores and evaluations in 16 bits. Values outside are clamped.
constexpr int PROFONDEUR_MIN_FORTE = -16;
constexpr int PROFONDEUR_MAX_FORTE = PROFONDEUR_MIN_FORTE + 255;
constexpr int SCORE_MIN_FORTE = -32768;
constexpr int SCORE_MAX_FORTE = 32767;

constexpr std::size_t MEGAOCTETS_DEFAUT_FORTE = 16;
// What the options accept; the machine's memory may refuse less.
constexpr std::size_t MEGAOCTETS_MAX_FORTE = 65536;

// The table's 64-bit key of a position: the record's two key words, and the
// side to move, which they leave out.
constexpr std::uint64_t cle_forte(const std::uint32_t cle_position[2], int side) {
  const std::uint64_t cle = (std::uint64_t(cle_position[1]) << 32) | cle_position[0];
  return side != BLANC ? cle ^ 0x9E3779B97F4A7C15ULL : cle;
}

class TableForte {
 public:
  constexpr TableForte() : seaux_(&secours_), nb_seaux_(1) {}
  ~TableForte();
  TableForte(const TableForte&) = delete;
  TableForte& operator=(const TableForte&) = delete;

  // A cleared table of `megaoctets` MB (1 or more), cleared on `threads`
  // threads. False, and the old table kept as it was, when the memory
  // cannot be had. Never while a search runs.
  bool dimensionne(std::size_t megaoctets, int threads);
  // The planned size (the default, or what fixe_taille_prevue set) when
  // nothing is allocated yet: called when the strong profile is chosen and
  // before its first search, so that the classic profile never pays for
  // this table. False when the planned size could not be had: the table then
  // takes the default size if it can.
  bool alloue_si_vide(int threads);
  // The size the first allocation takes (a configuration read before the
  // profile is known); 0 is refused.
  void fixe_taille_prevue(std::size_t megaoctets);
  std::size_t megaoctets_prevus() const { return prevus_; }
  // Empty, on `threads` threads when the table is large.
  void efface(int threads);
  // A new search: older entries give way first.
  void nouvelle_recherche();

  bool sonde(std::uint64_t cle, SondeForte& s) const;
  void stocke(std::uint64_t cle, Coup coup, int score, int eval, int profondeur, int borne);
  void precharge(std::uint64_t cle) const;

  // Per mille of the first entries that hold a position of this search.
  int remplissage() const;
  // Size in MB, 0 before the first allocation.
  std::size_t megaoctets() const { return megaoctets_; }
  int generation() const { return int(generation_.load(std::memory_order_relaxed)); }

 private:
  // The first word is the key XOR the data word: a probe that reads the two
  // words of different stores sees a key that matches nothing.
  struct Entree {
    std::atomic<std::uint64_t> verif{0};
    std::atomic<std::uint64_t> donnees{0};
  };
  static constexpr int ENTREES_SEAU = 4;
  struct alignas(64) Seau {
    Entree e[ENTREES_SEAU];
  };
  static_assert(sizeof(Seau) == 64);

  const Seau& seau(std::uint64_t cle) const {
    return seaux_[std::size_t((static_cast<unsigned __int128>(cle) * nb_seaux_) >> 64)];
  }
  Seau& seau(std::uint64_t cle) {
    return seaux_[std::size_t((static_cast<unsigned __int128>(cle) * nb_seaux_) >> 64)];
  }
  void libere();

  // Until the first allocation the table is this one bucket: probes and
  // stores need no test for a missing table.
  Seau secours_;
  Seau* seaux_;
  std::uint64_t nb_seaux_;
  void* bloc_ = nullptr;  // what allocation_tables gave, released with std::free
  std::size_t megaoctets_ = 0;
  std::size_t prevus_ = MEGAOCTETS_DEFAUT_FORTE;
  std::atomic<unsigned> generation_{0};
};

// The program's table: built at compile time, so that no call pays for a
// first-use test.
extern TableForte table_programme;
inline TableForte& table_forte() { return table_programme; }

}  // namespace forte

#endif
