// The strong profile's transposition table.
#include "search/strong_table.h"

#include <climits>
#include <cstdlib>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace forte {

namespace {

// The data word, low bits first: move 16, score 16, evaluation 16, depth 8
// (from PROFONDEUR_MIN_FORTE), bound 2, generation 6.
constexpr int DECALAGE_SCORE = 16;
constexpr int DECALAGE_EVAL = 32;
constexpr int DECALAGE_PROFONDEUR = 48;
constexpr int DECALAGE_BORNE = 56;
constexpr int DECALAGE_GENERATION = 58;
constexpr unsigned MASQUE_GENERATION = 63;

// An entry this many generations old counts as many plies shallower.
constexpr int PLIS_PAR_GENERATION = 8;
// A store for the same position keeps a deeper entry of this search unless
// it is exact or at most this much shallower.
constexpr int MARGE_PROFONDEUR_MEME_CLE = 3;
// Each clearing thread takes at least this much of the table.
constexpr std::size_t OCTETS_PAR_FIL = std::size_t(16) << 20;
// A table of at least a huge page starts on one and asks the kernel for
// them: a probe then rarely misses the address cache.
constexpr std::size_t OCTETS_PAGE_ENORME = std::size_t(2) << 20;
// remplissage() looks at the first thousand entries.
constexpr std::uint64_t SEAUX_ECHANTILLON = 250;

constexpr int borne_entre(int v, int bas, int haut) { return v < bas ? bas : (v > haut ? haut : v); }

constexpr std::uint64_t fait_donnees(Coup coup, int score, int eval, int profondeur, int borne, unsigned gen) {
  score = borne_entre(score, SCORE_MIN_FORTE, SCORE_MAX_FORTE);
  eval = borne_entre(eval, SCORE_MIN_FORTE, SCORE_MAX_FORTE);
  profondeur = borne_entre(profondeur, PROFONDEUR_MIN_FORTE, PROFONDEUR_MAX_FORTE) - PROFONDEUR_MIN_FORTE;
  return std::uint64_t(coup & 0xFFFF) | (std::uint64_t(std::uint16_t(score)) << DECALAGE_SCORE) |
         (std::uint64_t(std::uint16_t(eval)) << DECALAGE_EVAL) |
         (std::uint64_t(profondeur) << DECALAGE_PROFONDEUR) | (std::uint64_t(borne & 3) << DECALAGE_BORNE) |
         (std::uint64_t(gen & MASQUE_GENERATION) << DECALAGE_GENERATION);
}

constexpr Coup coup_de(std::uint64_t d) { return Coup(d & 0xFFFF); }
constexpr int score_de(std::uint64_t d) { return std::int16_t(std::uint16_t(d >> DECALAGE_SCORE)); }
constexpr int eval_de(std::uint64_t d) { return std::int16_t(std::uint16_t(d >> DECALAGE_EVAL)); }
constexpr int profondeur_de(std::uint64_t d) { return int((d >> DECALAGE_PROFONDEUR) & 0xFF) + PROFONDEUR_MIN_FORTE; }
constexpr int borne_de(std::uint64_t d) { return int((d >> DECALAGE_BORNE) & 3); }
constexpr unsigned generation_de(std::uint64_t d) { return unsigned(d >> DECALAGE_GENERATION); }

// How many searches ago the entry was written, modulo the generation's bits.
constexpr int age_de(std::uint64_t d, unsigned gen) { return int((gen - generation_de(d)) & MASQUE_GENERATION); }

}  // namespace

TableForte::~TableForte() { libere(); }

void TableForte::libere() {
  std::free(bloc_);
  bloc_ = nullptr;
  seaux_ = &secours_;
  nb_seaux_ = 1;
  megaoctets_ = 0;
}

bool TableForte::dimensionne(std::size_t megaoctets, int threads) {
  if (megaoctets == 0 || megaoctets > (SIZE_MAX >> 21)) return false;
  const std::size_t octets = megaoctets << 20;
  // The new block before the old one goes: a refusal leaves the table whole.
  const std::size_t alignement = octets >= OCTETS_PAGE_ENORME ? OCTETS_PAGE_ENORME : alignof(Seau);
  void* bloc = allocation_tables(octets + alignement - 1);
  if (bloc == nullptr) return false;
  libere();
  bloc_ = bloc;
  const std::uintptr_t adresse = reinterpret_cast<std::uintptr_t>(bloc);
  const std::uintptr_t aligne = (adresse + alignement - 1) & ~std::uintptr_t(alignement - 1);
  seaux_ = reinterpret_cast<Seau*>(aligne);
#ifdef MADV_HUGEPAGE
  // Advice only: a kernel that refuses it leaves the table as it was.
  if (alignement == OCTETS_PAGE_ENORME) madvise(seaux_, octets, MADV_HUGEPAGE);
#endif
  nb_seaux_ = octets / sizeof(Seau);
  megaoctets_ = prevus_ = megaoctets;
  efface(threads);
  return true;
}

bool TableForte::alloue_si_vide(int threads) {
  if (megaoctets_ != 0 || dimensionne(prevus_, threads)) return true;
  dimensionne(MEGAOCTETS_DEFAUT_FORTE, threads);
  return false;
}

void TableForte::fixe_taille_prevue(std::size_t megaoctets) {
  if (megaoctets != 0) prevus_ = megaoctets;
}

void TableForte::efface(int threads) {
  generation_.store(0, std::memory_order_relaxed);
  const std::uint64_t n = nb_seaux_;
  Seau* const seaux = seaux_;
  // Constructing the buckets anew is what first makes them live objects.
  auto efface_part = [seaux, n](std::uint64_t k, std::uint64_t parts) {
    const std::uint64_t debut = n * k / parts, fin = n * (k + 1) / parts;
    for (std::uint64_t i = debut; i < fin; ++i) new (&seaux[i]) Seau();
  };
  std::uint64_t parts = n * sizeof(Seau) / OCTETS_PAR_FIL;
  if (threads < 1) threads = 1;
  if (parts > std::uint64_t(threads)) parts = std::uint64_t(threads);
  if (parts < 1) parts = 1;
  std::vector<std::thread> fils;
  for (std::uint64_t k = 1; k < parts; ++k) {
    try {
      fils.emplace_back(efface_part, k, parts);
    } catch (const std::system_error&) {
      efface_part(k, parts);  // no thread to be had: this one does it
    }
  }
  efface_part(0, parts);
  for (std::thread& f : fils) f.join();
}

void TableForte::nouvelle_recherche() {
  generation_.store((generation_.load(std::memory_order_relaxed) + 1) & MASQUE_GENERATION,
                    std::memory_order_relaxed);
}

bool TableForte::sonde(std::uint64_t cle, SondeForte& s) const {
  for (const Entree& e : seau(cle).e) {
    const std::uint64_t d = e.donnees.load(std::memory_order_relaxed);
    const std::uint64_t v = e.verif.load(std::memory_order_relaxed);
    if (d == 0 || (v ^ d) != cle) continue;
    s.coup = coup_de(d);
    s.score = score_de(d);
    s.eval = eval_de(d);
    s.profondeur = profondeur_de(d);
    s.borne = borne_de(d);
    s.courante = generation_de(d) == generation_.load(std::memory_order_relaxed);
    return true;
  }
  return false;
}

void TableForte::stocke(std::uint64_t cle, Coup coup, int score, int eval, int profondeur, int borne) {
  const unsigned gen = generation_.load(std::memory_order_relaxed);
  Seau& s = seau(cle);
  Entree* cible = &s.e[0];
  int moindre = INT_MAX;
  for (Entree& e : s.e) {
    const std::uint64_t d = e.donnees.load(std::memory_order_relaxed);
    const std::uint64_t v = e.verif.load(std::memory_order_relaxed);
    if (d != 0 && (v ^ d) == cle) {
      // The same position: a result without a move keeps the move known,
      // and a much deeper result of this search stays.
      if (borne != BORNE_EXACTE && age_de(d, gen) == 0 &&
          profondeur + MARGE_PROFONDEUR_MEME_CLE < profondeur_de(d))
        return;
      if ((coup & 0xFFFF) == 0) coup = coup_de(d);
      cible = &e;
      break;
    }
    // An empty entry first, then the shallowest once age is counted.
    const int valeur = d == 0 ? INT_MIN : profondeur_de(d) - PLIS_PAR_GENERATION * age_de(d, gen);
    if (valeur < moindre) {
      moindre = valeur;
      cible = &e;
    }
  }
  const std::uint64_t d = fait_donnees(coup, score, eval, profondeur, borne, gen);
  cible->donnees.store(d, std::memory_order_relaxed);
  cible->verif.store(cle ^ d, std::memory_order_relaxed);
}

void TableForte::precharge(std::uint64_t cle) const { __builtin_prefetch(&seau(cle)); }

int TableForte::remplissage() const {
  const unsigned gen = generation_.load(std::memory_order_relaxed);
  const std::uint64_t n = nb_seaux_ < SEAUX_ECHANTILLON ? nb_seaux_ : SEAUX_ECHANTILLON;
  std::uint64_t pleines = 0;
  for (std::uint64_t i = 0; i < n; ++i)
    for (const Entree& e : seaux_[i].e) {
      const std::uint64_t d = e.donnees.load(std::memory_order_relaxed);
      if (d != 0 && generation_de(d) == gen) ++pleines;
    }
  return int(pleines * 1000 / (n * ENTREES_SEAU));
}

constinit TableForte table_programme;

}  // namespace forte
