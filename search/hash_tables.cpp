// Position keys, the transposition table, the pawn cache and the repetition
// tables.
#include "search/hash_tables.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

std::uint32_t cles_index[1024];
std::uint32_t cles_controle[1024];

S_ENTREE_HASH* table_hash = nullptr;
std::uint32_t nb_entrees_hash = 0;
std::uint32_t masque_hash = 0;
std::uint8_t generation_courante = 0;

S_ENTREE_PIONS* cache_pions = nullptr;
std::uint32_t masque_pions = 0;

S_ENTREE_REPET* repetitions_partie = nullptr;
S_ENTREE_REPET* repetitions_recherche = nullptr;

namespace {

void* alloue_memoire(std::size_t octets) { return std::malloc(octets); }

// The seed belongs to the book file format: every key is drawn from it.
constexpr std::uint32_t graine[55] = {
    1410651636u, 3012776752u, 3497475623u, 2892145026u, 1571949714u,
    3253082284u, 3489895018u, 387949491u,  2597396737u, 1981903553u,
    3160251843u, 129444464u,  1851443344u, 4156445905u, 224604922u,
    1455067070u, 3953493484u, 1460937157u, 2528362617u, 317430674u,
    3229354360u, 117491133u,  832845075u,  1961600170u, 1321557429u,
    747750121u,  545747446u,  810476036u,  503334515u,  4088144633u,
    2824216555u, 3738252341u, 3493754131u, 3672533954u, 29494241u,
    1180928407u, 4213624418u, 33062851u,   3221315737u, 1145213552u,
    2957984897u, 4078668503u, 2262661702u, 65478801u,   2527208841u,
    1960622036u, 315685891u,  1196037864u, 804614524u,  1421733266u,
    2017105031u, 3882325900u, 810735053u,  384606609u,  2393861397u};

constexpr int EXPOSANT_DEFAUT = 16;
constexpr int EXPOSANT_MIN = 13;
constexpr int EXPOSANT_MAX = 23;

GenerateurCles generateur_global;
std::once_flag cles_pretes;

// Key of a colour's castling combination: only the still-available rights count.
int indice_roque_blanc(const EMPILAGE* r) {
  return 448 + 2 * (r->petit_roque_blanc == 0) + (r->grand_roque_blanc == 0);
}
int indice_roque_noir(const EMPILAGE* r) {
  return 960 + 2 * (r->petit_roque_noir == 0) + (r->grand_roque_noir == 0);
}

void libere(void* p) { std::free(p); }

}  // namespace

AllocationTables allocation_tables = alloue_memoire;

GenerateurCles::GenerateurCles() : j_(23), k_(54) {
  std::memcpy(etat_, graine, sizeof etat_);
}

std::uint32_t GenerateurCles::suivant() {
  etat_[k_] += etat_[j_];
  const std::uint32_t r = etat_[k_];
  j_ = j_ == 0 ? 54 : j_ - 1;
  k_ = k_ == 0 ? 54 : k_ - 1;
  return r;
}

std::uint32_t aleatoire() { return generateur_global.suivant(); }

void init_cles() {
  // A generator of its own: the keys are the sequence's first 2048 numbers
  // whoever else draws, and a second board object must not redraw them.
  std::call_once(cles_pretes, [] {
    GenerateurCles g;
    for (std::uint32_t& c : cles_index) c = g.suivant();
    for (std::uint32_t& c : cles_controle) c = g.suivant();
  });
}

void calcule_cles(EMPILAGE* record) {
  if (record == nullptr) return;
  std::uint32_t p0 = 0, p1 = 0, q0 = 0, q1 = 0;
  for (int s = 0; s < 32; ++s) {
    const int sq = record->case_piece[s];
    const int type = record->type_piece[s];
    // A slot that is off the board, or a damaged one, has no key.
    if (sq < 0 || sq > 63 || type < ROI || type > PION_NOIR) continue;
    const int i = index_cle(s, type, sq);
    p0 ^= cles_index[i];
    p1 ^= cles_controle[i];
    if (type >= PION_BLANC) {
      q0 ^= cles_index[i];
      q1 ^= cles_controle[i];
    }
  }
  const int rb = indice_roque_blanc(record);
  const int rn = indice_roque_noir(record);
  p0 ^= cles_index[rb];
  p1 ^= cles_controle[rb];
  p0 ^= cles_index[rn];
  p1 ^= cles_controle[rn];
  record->cle_position[0] = p0;
  record->cle_position[1] = p1;
  record->cle_pions[0] = q0;
  record->cle_pions[1] = q1;
}

int alloue_tables(int n) {
  constexpr std::size_t octets_repet = std::size_t(TAILLE_REPETITIONS) * sizeof(S_ENTREE_REPET);
  if (repetitions_partie == nullptr) {
    repetitions_partie = static_cast<S_ENTREE_REPET*>(allocation_tables(octets_repet));
    if (repetitions_partie == nullptr) return -1;
  }
  if (repetitions_recherche == nullptr) {
    repetitions_recherche = static_cast<S_ENTREE_REPET*>(allocation_tables(octets_repet));
    if (repetitions_recherche == nullptr) return -1;
  }

  libere(table_hash);
  table_hash = nullptr;
  nb_entrees_hash = 0;
  masque_hash = 0;

  if (n == 0) n = EXPOSANT_DEFAUT;
  if (n > EXPOSANT_MAX) n = EXPOSANT_MAX;
  // Below 13 the pawn cache would be tiny or empty (none at all for 1 and 2).
  if (n < EXPOSANT_MIN) n = EXPOSANT_MIN;

  for (; n >= EXPOSANT_MIN; --n) {
    table_hash = static_cast<S_ENTREE_HASH*>(
        allocation_tables((std::size_t(1) << n) * sizeof(S_ENTREE_HASH)));
    if (table_hash != nullptr) break;
  }
  if (table_hash == nullptr) return -1;

  nb_entrees_hash = std::uint32_t(1) << n;
  masque_hash = nb_entrees_hash - 1;
  efface_table_hash();
  efface_repetitions(repetitions_partie);

  libere(cache_pions);
  masque_pions = 0;
  const std::size_t nb_pions = (std::size_t(1) << n) / 8;
  cache_pions = static_cast<S_ENTREE_PIONS*>(allocation_tables(nb_pions * sizeof(S_ENTREE_PIONS)));
  if (cache_pions == nullptr) return -1;
  masque_pions = std::uint32_t(nb_pions - 1);
  efface_cache_pions();
  return n;
}

void libere_tables() {
  libere(repetitions_partie);
  repetitions_partie = nullptr;
  libere(repetitions_recherche);
  repetitions_recherche = nullptr;
  libere(table_hash);
  table_hash = nullptr;
  nb_entrees_hash = 0;
  masque_hash = 0;
  libere(cache_pions);
  cache_pions = nullptr;
  masque_pions = 0;
}

void efface_table_hash() {
  generation_courante = 0;
  if (table_hash != nullptr) std::memset(table_hash, 0, std::size_t(nb_entrees_hash) * sizeof(S_ENTREE_HASH));
}

void nouvelle_generation() {
  // 0 is kept for the generation of a cleared table.
  ++generation_courante;
  if (generation_courante == 0) generation_courante = 1;
}

void efface_cache_pions() {
  if (cache_pions != nullptr)
    std::memset(cache_pions, 0, (std::size_t(masque_pions) + 1) * sizeof(S_ENTREE_PIONS));
}

void efface_repetitions(S_ENTREE_REPET* table) {
  if (table == nullptr) return;
  std::memset(table, 0, std::size_t(TAILLE_REPETITIONS) * sizeof(S_ENTREE_REPET));
  for (int i = 0; i < TAILLE_REPETITIONS; ++i) table[i].niveau = 255;
}

void copie_repetitions() {
  if (repetitions_partie == nullptr || repetitions_recherche == nullptr) return;
  std::memcpy(repetitions_recherche, repetitions_partie,
              std::size_t(TAILLE_REPETITIONS) * sizeof(S_ENTREE_REPET));
}

int enregistre_position(S_ENTREE_REPET* table, int side, int irreversible, EMPILAGE* record) {
  if (record == nullptr) return -1;
  if (irreversible != 0) {
    efface_repetitions(table);
    record->demi_coups = 0;
  } else {
    ++record->demi_coups;
  }
  calcule_cles(record);

  int compte = 1;
  if (table != nullptr) {
    S_ENTREE_REPET& e = table[indice_table(record->cle_position[0], side, MASQUE_REPETITIONS)];
    if (e.verif == record->cle_position[1]) {
      // Held at 255 rather than wrapping to "no occurrence".
      if (e.compte < 255) ++e.compte;
    } else {
      e.niveau = 0;
      e.verif = record->cle_position[1];
      e.compte = 1;
    }
    compte = e.compte;
  }
  return record->demi_coups == 100 ? 100 : compte;
}
