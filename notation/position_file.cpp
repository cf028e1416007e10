// ChargePosition and AfficheEchiquier.
#include "notation/position_file.h"

#include "notation/board_snapshot.h"
#include "notation/game_files.h"

namespace {

char minuscule(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

// Places one piece of a position-file line; false when it cannot stand there.
bool place(CEchiquier& e, int couleur, int type, int sq) {
  if (sq < 0 || sq > 63) return false;
  if (e.plateau[sq] != VIDE) return false;  // two pieces on one square
  // AjoutePion refuses the first and last ranks: no move table fits a pawn there.
  if (type >= PION_BLANC) return e.AjoutePion(couleur, sq) >= 0;
  return e.AjoutePiece(couleur, type, sq) >= 0;
}

}  // namespace

int case_nommee(char colonne, char rang) {
  colonne = minuscule(colonne);
  if (colonne < 'a' || colonne > 'h' || rang < '1' || rang > '8') return -1;
  return (rang - '1') * 8 + (colonne - 'a');
}

int charge_position(CEchiquier& e, std::FILE* f) {
  const EtatEchiquier avant(e);
  for (int i = 0; i < 32; ++i) {
    e.case_piece[i] = HORS_JEU;
    e.valeur_piece[i] = 0;
  }
  for (int sq = 0; sq < 64; ++sq) e.plateau[sq] = VIDE;

  int couleur = BLANC;
  bool refus = false;
  LecteurLignes lecteur(f);
  std::string ligne;
  while (!refus && lecteur.suivante(ligne)) {
    const char c = minuscule(ligne[0]);
    const int sq = ligne.size() >= 3 ? case_nommee(ligne[1], ligne[2]) : -1;
    switch (c) {
      case 'b': couleur = BLANC; break;
      case 'n': couleur = NOIR; break;
      case 'r': refus = !place(e, couleur, ROI, sq); break;
      case 'd': refus = !place(e, couleur, DAME, sq); break;
      case 't': refus = !place(e, couleur, TOUR, sq); break;
      case 'f': refus = !place(e, couleur, FOU, sq); break;
      case 'c': refus = !place(e, couleur, CAVALIER, sq); break;
      case 'p': refus = !place(e, couleur, couleur == BLANC ? PION_BLANC : PION_NOIR, sq); break;
      default: break;
    }
  }
  // A file cut short by a bound, or a position where the side not to move
  // stands in check, is refused as a missing king is.
  if (refus || lecteur.refuse() || e.case_piece[0] == HORS_JEU || e.case_piece[16] == HORS_JEU) {
    avant.restaure(e);
    return -2;
  }
  e.DroitsRoque();
  if (e.RecalculePosition(couleur == NOIR ? BLANC : NOIR) != 0) {
    avant.restaure(e);
    return -2;
  }
  return 0;
}

int CEchiquier::ChargePosition(const char* name) {
  std::FILE* f = ouvre_lecture(name);
  if (f == nullptr) return -1;
  int r = charge_position(*this, f);
  std::fclose(f);
  return r;
}

void texte_echiquier(const CEchiquier& e, char* out) {
  static const char lettres[] = "rdtfcpp";
  char* o = out;
  for (int rang = 7; rang >= 0; --rang) {
    for (int col = 0; col < 8; ++col) {
      const int slot = e.plateau[rang * 8 + col];
      if (slot < 0 || slot >= 32) {
        *o++ = '.';
        continue;
      }
      const int type = e.type_piece[slot];
      const char l = type >= 0 && type <= 6 ? lettres[type] : '?';
      *o++ = slot >= 16 && l != '?' ? char(l - 32) : l;
    }
    *o++ = '\n';
  }
  *o = '\0';
}

void CEchiquier::AfficheEchiquier() const {
  char texte[TAILLE_IMPRESSION];
  texte_echiquier(*this, texte);
  std::fputs(texte, stdout);
  std::fflush(stdout);
}

const char* commande_position(CEchiquier& e, const char* name) {
  switch (e.ChargePosition(nom_fichier(name).c_str())) {
    case -1: return "Quel Fichier?!\n";
    case -2: return "Erreur\n";
    default: return "";
  }
}
