// What the search shares with the front end: the four progress words, the
// principal variation and its publication, and the getters of the board.
#include "search/shared_state.h"

#include <algorithm>
#include <cstring>

#include "board/echiquier.h"
#include "board/move_generator.h"
#include "notation/move_text.h"
#include "search/hash_tables.h"

std::atomic<std::uint32_t> noeuds{0};
std::atomic<int> profondeur_courante{0};
std::atomic<Coup> coup_courant{0};
std::atomic<int> meilleur_score{0};
std::atomic<int> reponse_du_livre{0};

std::mutex section_variante;

Coup variante[TAILLE_VARIANTE];
Coup variante_publiee[TAILLE_VARIANTE];
Coup chaines_pv[NIVEAUX_CHAINES + 1][NIVEAUX_CHAINES + 1];
RACINE_VARIANTE racine_publiee;

void publie_variante() {
  std::lock_guard<std::mutex> verrou(section_variante);
  std::fill(variante, variante + TAILLE_VARIANTE, Coup(0));
  const Coup* chaine = chaines_pv[1];
  for (int i = 0; i < TAILLE_VARIANTE - 1 && chaine[i] != 0; ++i) variante[i] = chaine[i];
  std::copy(variante, variante + TAILLE_VARIANTE, variante_publiee);

  // The root goes with the line: the front end then never reads the board
  // and the list the search is working on, and a line published while
  // pondering is still read from the pondering position afterwards.
  racine_publiee.valide = 0;
  if (empilage_variation == nullptr || liste_variation == nullptr || trait_variation == nullptr) return;
  racine_publiee.position = *empilage_variation;
  int n = 0;
  for (; n < TAILLE_LISTE_COUPS - 1 && liste_variation[n] != 0; ++n) racine_publiee.liste[n] = liste_variation[n];
  racine_publiee.liste[n] = 0;
  racine_publiee.trait = *trait_variation;
  racine_publiee.valide = 1;
}

void efface_variante() {
  {
    std::lock_guard<std::mutex> verrou(section_variante);
    std::fill(variante, variante + TAILLE_VARIANTE, Coup(0));
  }
  for (auto& chaine : chaines_pv) chaine[0] = 0;
}

namespace {

// The generator trusts its move: its origin must hold a piece of the side
// (an empty origin would write past the piece list) and an en passant
// victim must stand on the board. Anything else is its legality test's job.
bool coup_jouable(Coup m, int side, const EMPILAGE& e) {
  const int s = e.plateau[origine(m)];
  const int x = e.plateau[destination(m)];
  const int nous = side == BLANC ? 0x00 : 0x10;
  if (s == VIDE || (s & 0x30) != nous) return false;
  if (x != VIDE && (x & 0x30) == nous) return false;
  if (genre(m) == EN_PASSANT && rangee(destination(m)) != (side == BLANC ? 5 : 2)) return false;
  return true;
}

}  // namespace

void variante_vers_table(int side, const EMPILAGE* record) {
  if (table_hash == nullptr || record == nullptr) return;
  side = side != BLANC ? NOIR : BLANC;
  EMPILAGE e = *record;
  Coup brouillon[TAILLE_LISTE_COUPS];
  for (int i = 0; i < TAILLE_VARIANTE && variante[i] != 0; ++i) {
    const Coup m = variante[i] & 0xFFFF;
    calcule_cles(&e);
    S_ENTREE_HASH& t = table_hash[indice_table(e.cle_position[0], side, masque_hash)];
    // Bound 4 (move only): the entry orders moves but never cuts a search.
    t.drapeaux = std::uint16_t((t.drapeaux & ~3u) | BORNE_COUP);
    t.verif = e.cle_position[1];
    t.coup = std::uint16_t(m);
    t.generation = generation_courante;
    if (!coup_jouable(m, side, e)) return;
    const Coup r = side == BLANC ? GenereNoirs(brouillon, m, &e) : GenereBlancs(brouillon, m, &e);
    if (r & COUP_ILLEGAL) return;
    side ^= 1;
  }
}

void fixe_affichage(EMPILAGE* record, Coup* list, int* side) {
  std::lock_guard<std::mutex> verrou(section_variante);
  empilage_variation = record;
  liste_variation = list;
  trait_variation = side;
}

unsigned long CEchiquier::GetNodeCount() const { return noeuds.load(std::memory_order_relaxed); }

int CEchiquier::GetDepth() const { return profondeur_courante.load(std::memory_order_relaxed) - 2; }

unsigned long CEchiquier::GetCurrentMove(char* text) const {
  const Coup m = coup_courant.load(std::memory_order_relaxed);
  // No move yet: an empty text rather than the "a1a1" of a 0 word.
  if ((m & 0xFFFF) == 0)
    text[0] = '\0';
  else
    coup_ascii(m, text);
  return m;
}

int CEchiquier::ListeCoups(unsigned long*) const { return 0; }
