// What the search shares with the front end: the principal variation and
// its publication, and the board's getters of the program's search.
#include <algorithm>
#include <cstring>

#include "board/echiquier.h"
#include "board/move_generator.h"
#include "notation/move_text.h"
#include "search/hash_tables.h"
#include "search/search.h"

void Recherche::publie_variante() {
  std::lock_guard<std::mutex> verrou(section_variante);
  std::fill(variante, variante + TAILLE_VARIANTE, Coup(0));
  const Coup* chaine = chaines_pv[1];
  for (int i = 0; i < TAILLE_VARIANTE - 1 && chaine[i] != 0; ++i) variante[i] = chaine[i];
  std::copy(variante, variante + TAILLE_VARIANTE, variante_publiee);

  // The root goes with the line: the front end then never reads the board
  // and the list the search is working on, and a line published while
  // pondering is still read from the pondering position afterwards.
  racine_publiee.valide = 0;
  if (racine_affichee_ == nullptr || liste_affichee_ == nullptr) return;
  racine_publiee.position = *racine_affichee_;
  int n = 0;
  for (; n < TAILLE_LISTE_COUPS - 1 && liste_affichee_[n] != 0; ++n) racine_publiee.liste[n] = liste_affichee_[n];
  racine_publiee.liste[n] = 0;
  racine_publiee.trait = trait_affiche_;
  racine_publiee.valide = 1;
}

void Recherche::efface_variante() {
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

void Recherche::variante_vers_table(int side, const EMPILAGE* record) {
  prend_tables();
  if (table_ == nullptr || record == nullptr) return;
  side = side != BLANC ? NOIR : BLANC;
  EMPILAGE e = *record;
  Coup brouillon[TAILLE_LISTE_COUPS];
  for (int i = 0; i < TAILLE_VARIANTE && variante[i] != 0; ++i) {
    const Coup m = variante[i] & 0xFFFF;
    calcule_cles(&e);
    S_ENTREE_HASH& t = table_[indice_table(e.cle_position[0], side, masque_)];
    // Bound 4 (move only): the entry orders moves but never cuts a search.
    t.drapeaux = std::uint16_t((t.drapeaux & ~3u) | BORNE_COUP);
    t.verif = e.cle_position[1];
    t.coup = std::uint16_t(m);
    t.generation = *generation_;
    if (!coup_jouable(m, side, e)) return;
    const Coup r = side == BLANC ? GenereNoirs(brouillon, m, &e) : GenereBlancs(brouillon, m, &e);
    if (r & COUP_ILLEGAL) return;
    side ^= 1;
  }
}

void Recherche::fixe_affichage(const EMPILAGE* record, const Coup* list, int side) {
  std::lock_guard<std::mutex> verrou(section_variante);
  racine_affichee_ = record;
  liste_affichee_ = list;
  trait_affiche_ = side;
}

unsigned long CEchiquier::GetNodeCount() const {
  return recherche_principale().noeuds.load(std::memory_order_relaxed);
}

int CEchiquier::GetDepth() const {
  return recherche_principale().profondeur_courante.load(std::memory_order_relaxed) - 2;
}

unsigned long CEchiquier::GetCurrentMove(char* text) const {
  const Coup m = recherche_principale().coup_courant.load(std::memory_order_relaxed);
  // No move yet: an empty text rather than the "a1a1" of a 0 word.
  if ((m & 0xFFFF) == 0)
    text[0] = '\0';
  else
    coup_ascii(m, text);
  return m;
}

int CEchiquier::ListeCoups(unsigned long*) const { return 0; }
