// The game record: one entry per half-move, enough to take it back.
#ifndef TAVORIX_LISTE_PARTIE_H
#define TAVORIX_LISTE_PARTIE_H

#include "types.h"

class TAVORIX_API CListePartie {
 public:
  S_LISTE_COUPS* coups;
  int capacite;
  int dernier;  // last entry in use, -1 when empty
  int ecrits;   // entries written since the last Raz; those past it hold nothing

  explicit CListePartie(int capacity = 80);
  CListePartie(const CListePartie& autre);
  ~CListePartie();
  // A copy owns its own array, so the two records can be used independently.
  CListePartie& operator=(const CListePartie& autre);

  // Appends and returns the new index; -1 when the array could not grow
  // (the record is then unchanged).
  int Ajout(unsigned long move, int captured, int castling);
  S_LISTE_COUPS Retrait();
  // Entries 0 to ecrits - 1 only: outside them LitA gives an empty entry
  // (no move, no capture) and MetA and MetIndex do nothing.
  S_LISTE_COUPS LitA(int n) const;
  void MetA(int n, S_LISTE_COUPS entry);
  void MetIndex(int n);
  int LitIndex() const;
  void Raz();
  int Taille() const;
};

#endif
