// The search object: its tables, the root state it prepares, and the
// program's search.
#include "search/strong_threads.h"
#include "search/strong_table.h"
#include "search/search_profile.h"
#include "search/search.h"

#include <cstdlib>
#include <cstring>

#include "board/echiquier.h"
#include "search/search_flags.h"
#include "search/strong_search.h"

Recherche::Recherche() : forte_(new RechercheForte(*this)) {
  efface_repetitions(repetitions);
  ordre.efface_ordre();
}

// Only the tables this object allocated are freed; table_ may point at the shared ones, which it
// does not own.
Recherche::~Recherche() {
  std::free(propre_hash_);
  std::free(propre_pions_);
}

// Allocates 2^exposant hash entries and an eighth as many pawn entries: 16 gives 65536 and 8192,
// with masks 65535 and 8191. exposant must be at least 3, or n / 8 is 0. Both blocks are obtained
// before the old ones go, so a failure leaves the former tables in place. After success,
// prend_tables must run before the next probe, since table_ and the evaluation still hold the old
// addresses.
bool Recherche::tables_propres(int exposant) {
  const std::size_t n = std::size_t(1) << exposant;
  auto* hash = static_cast<S_ENTREE_HASH*>(std::calloc(n, sizeof(S_ENTREE_HASH)));
  auto* pions = static_cast<S_ENTREE_PIONS*>(std::calloc(n / 8, sizeof(S_ENTREE_PIONS)));
  if (hash == nullptr || pions == nullptr) {
    std::free(hash);
    std::free(pions);
    return false;
  }
  std::free(propre_hash_);
  std::free(propre_pions_);
  propre_hash_ = hash;
  propre_pions_ = pions;
  propre_masque_ = std::uint32_t(n - 1);
  propre_masque_pions_ = std::uint32_t(n / 8 - 1);
  propre_generation_ = 0;
  return true;
}

// Here exposant counts pawn entries directly, not eight times as many. The hash table is
// untouched: prend_tables picks the two separately.
bool Recherche::cache_pions_propre(int exposant) {
  const std::size_t n = std::size_t(1) << exposant;
  auto* pions = static_cast<S_ENTREE_PIONS*>(std::calloc(n, sizeof(S_ENTREE_PIONS)));
  if (pions == nullptr) return false;
  std::free(propre_pions_);
  propre_pions_ = pions;
  propre_masque_pions_ = std::uint32_t(n - 1);
  return true;
}

void Recherche::efface_tables() {
  if (propre_hash_ == nullptr) {
    efface_table_hash();
  } else {
    // The mask is the entry count less one; widening before the + 1 keeps a full 32-bit mask from
    // wrapping to 0.
    std::memset(propre_hash_, 0, (std::size_t(propre_masque_) + 1) * sizeof(S_ENTREE_HASH));
    propre_generation_ = 0;
  }
  if (propre_pions_ == nullptr)
    efface_cache_pions();
  else
    std::memset(propre_pions_, 0, (std::size_t(propre_masque_pions_) + 1) * sizeof(S_ENTREE_PIONS));
}

void Recherche::prend_tables() {
  if (propre_hash_ != nullptr) {
    table_ = propre_hash_;
    masque_ = propre_masque_;
    generation_ = &propre_generation_;
  } else {
    table_ = table_hash;
    masque_ = masque_hash;
    generation_ = &generation_courante;
  }
  if (propre_pions_ != nullptr) {
    evaluation.cache_pions = propre_pions_;
    evaluation.masque_pions = propre_masque_pions_;
  } else {
    evaluation.cache_pions = cache_pions;
    evaluation.masque_pions = masque_pions;
  }
}

// Moving the number on ages the table: sonde_table accepts scores from the current and previous
// generations, and stocke replaces older entries whatever their depth.
void Recherche::nouvelle_generation_table() {
  // 0 is kept for the generation of a cleared table.
  if (++*generation_ == 0) *generation_ = 1;
}

void Recherche::prend_remises(CEchiquier& b) {
  const int r = b.remise_tables;
  // Clearing the requests here makes each one served once.
  b.remise_tables = 0;
  prend_tables();
  if ((r & CEchiquier::REMISE_VIDE_TABLE) && table_ != nullptr) {
    std::memset(table_, 0, (std::size_t(masque_) + 1) * sizeof(S_ENTREE_HASH));
    *generation_ = 0;
  }
  // Without the clearing request, the entries stay and only the numbering restarts.
  if (r & CEchiquier::REMISE_GENERATION) *generation_ = 0;
  // The strong profile's table is the program's search's alone.
  if ((r & CEchiquier::REMISE_VIDE_TABLE) &&
      profil_recherche.load(std::memory_order_relaxed) == PROFIL_FORT &&
      this == &recherche_principale())
    forte::table_forte().efface(threads_forte.load());
}

// The draw score is held from each side's view: with score_nulle at -20 and White at the root,
// White gets -20 and Black 20. The evaluation takes White's.
void Recherche::fixe_trait_racine(int side) {
  trait_racine = side;
  nulle_[side] = score_nulle;
  nulle_[side ^ 1] = -score_nulle;
  evaluation.nulle = nulle_[BLANC];
}

void Recherche::prepare_racine(int side, EMPILAGE* root) {
  prend_tables();
  prepare_evaluation(evaluation, root);
  fixe_trait_racine(side);
}

// The search marks its path in this copy, so the board's table stays intact, and copying again
// wipes marks left by an abandoned search.
void Recherche::copie_repetitions(const CEchiquier& b) {
  std::memcpy(repetitions, b.positions_partie, sizeof repetitions);
}

void Recherche::prevoit(const LimitesCoup& l) { limites_prevues_ = l; }

// Taking the limits resets them, so they serve one move only.
LimitesCoup Recherche::prend_limites_prevues() {
  const LimitesCoup l = limites_prevues_;
  limites_prevues_ = LimitesCoup{};
  return l;
}

void Recherche::limites_du_coup(const CEchiquier& b, const LimitesCoup& prevues) {
  limites_ = prevues;
  limites_.prevu_s = b.temps_limite[0];
  limites_.max_s = b.temps_limite[1];
  limites_.profondeur = b.profondeur_limite;
  // A pondering search's thirty days are longer: no millisecond limit.
  if (limites_.prevu_s > prevues.prevu_s || limites_.max_s > prevues.max_s) {
    limites_.prevu_ms = 0;
    limites_.max_ms = 0;
  }
}

// Built on the first call, once even if threads race; prend_remises compares addresses with it.
Recherche& recherche_principale() {
  static Recherche* const r = new Recherche;  // lives to the end, past every board
  return *r;
}
