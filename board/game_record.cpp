// The game record: a growable array of 6-byte entries.
#include <cstdlib>
#include <cstring>

#include "board/liste_partie.h"

namespace {
constexpr int CAPACITE_INITIALE = 80;
constexpr int CROISSANCE = 40;
// 32 is the slot number for no capture, so a refused read looks like an entry with neither move
// nor capture.
constexpr S_LISTE_COUPS ENTREE_VIDE = {0, 32, 0};
}  // namespace

// If the allocation fails, capacite stays 0 and the record is empty but usable: the first Ajout
// then tries to allocate again.
CListePartie::CListePartie(int capacity) : coups(nullptr), capacite(0), dernier(-1), ecrits(0) {
  if (capacity < 1) capacity = CAPACITE_INITIALE;
  coups = static_cast<S_LISTE_COUPS*>(std::malloc(sizeof(S_LISTE_COUPS) * std::size_t(capacity)));
  if (coups != nullptr) capacite = capacity;
}

// The members must be set before the assignment, which frees coups and returns early when its
// allocation fails.
CListePartie::CListePartie(const CListePartie& autre)
    : coups(nullptr), capacite(0), dernier(-1), ecrits(0) {
  *this = autre;
}

CListePartie::~CListePartie() { std::free(coups); }

CListePartie& CListePartie::operator=(const CListePartie& autre) {
  if (this == &autre) return *this;
  S_LISTE_COUPS* copie = nullptr;
  if (autre.capacite > 0) {
    copie = static_cast<S_LISTE_COUPS*>(std::malloc(sizeof(S_LISTE_COUPS) * std::size_t(autre.capacite)));
    if (copie == nullptr) return *this;  // keep what we had rather than lose it
    std::memcpy(copie, autre.coups, sizeof(S_LISTE_COUPS) * std::size_t(autre.capacite));
  }
  std::free(coups);
  coups = copie;
  capacite = copie ? autre.capacite : 0;
  dernier = copie ? autre.dernier : -1;
  ecrits = copie ? autre.ecrits : 0;
  return *this;
}

int CListePartie::Ajout(unsigned long move, int captured, int castling) {
  // With capacity 80 and dernier 79 the array grows to 120. With no array, -1 >= -1 also holds,
  // and realloc on null allocates the first 40.
  if (dernier >= capacite - 1) {
    const int nouvelle = capacite + CROISSANCE;
    auto* p = static_cast<S_LISTE_COUPS*>(std::realloc(coups, sizeof(S_LISTE_COUPS) * std::size_t(nouvelle)));
    if (p == nullptr) return -1;  // every entry kept, the caller is told
    coups = p;
    capacite = nouvelle;
  }
  ++dernier;
  coups[dernier].coup = std::uint16_t(move & 0xFFFF);
  coups[dernier].prise = std::int16_t(captured & 0xFFFF);
  coups[dernier].roque = std::int16_t(castling & 0xFFFF);
  // ecrits never drops here: with 10 entries written, MetIndex(4) then Ajout fills entry 5 and
  // ecrits stays 10.
  if (ecrits <= dernier) ecrits = dernier + 1;
  return dernier;
}

// Only the index steps back. The entry stays in the array below ecrits, so LitA can still read it
// and MetIndex can move forward onto it again.
S_LISTE_COUPS CListePartie::Retrait() {
  if (dernier < 0 || dernier >= capacite) return ENTREE_VIDE;
  return coups[dernier--];
}

// What lies past the written entries is whatever the allocator left: the
// board would replay it as moves.
S_LISTE_COUPS CListePartie::LitA(int n) const {
  if (n < 0 || n >= ecrits) return ENTREE_VIDE;
  return coups[n];
}

void CListePartie::MetA(int n, S_LISTE_COUPS entry) {
  if (n < 0 || n >= ecrits) return;
  coups[n] = entry;
}

void CListePartie::MetIndex(int n) {
  // -1 is accepted and puts the index before the first entry, while the written entries stay
  // readable.
  if (n < -1 || n >= ecrits) return;
  dernier = n;
}

int CListePartie::LitIndex() const { return dernier; }

void CListePartie::Raz() {
  dernier = -1;
  ecrits = 0;
  if (capacite > CAPACITE_INITIALE) {
    auto* p = static_cast<S_LISTE_COUPS*>(
        std::realloc(coups, sizeof(S_LISTE_COUPS) * std::size_t(CAPACITE_INITIALE)));
    if (p != nullptr) {  // a failed shrink keeps the larger array
      coups = p;
      capacite = CAPACITE_INITIALE;
    }
  }
}

// This is the allocated capacity, not the number of entries.
int CListePartie::Taille() const { return capacite; }
