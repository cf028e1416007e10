// Setting a position up piece by piece, and FEN text.
#include <cassert>
#include <cstring>

#include "board/echiquier.h"
#include "board/move_generator.h"

#ifdef NDEBUG
#define VERIFIE_ECHIQUIER() ((void)0)
#else
#define VERIFIE_ECHIQUIER() assert(Coherent())
#endif

void CEchiquier::PositionDebut() {
  for (int i = 0; i < 64; ++i) plateau[i] = VIDE;
  for (int j = 0; j < 32; ++j) {
    case_piece[j] = cases_initiales[j];
    plateau[cases_initiales[j]] = j;
    type_piece[j] = types_initiaux[j];
  }
}

void CEchiquier::PositionVide() {
  for (int i = 0; i < 64; ++i) plateau[i] = VIDE;
  for (int j = 0; j < 32; ++j) {
    case_piece[j] = HORS_JEU;
    type_piece[j] = ROI;
  }
  case_piece[0] = 4;
  case_piece[16] = 60;
  plateau[4] = 0;
  plateau[60] = 16;
  // No rook stands anywhere: no right survives.
  petit_roque_blanc = petit_roque_noir = grand_roque_blanc = grand_roque_noir = -1;
}

int CEchiquier::AjoutePiece(int colour, int type, int square) {
  if (square < 0 || square > 63) return -1;
  if (colour != BLANC && colour != NOIR) return -1;
  const int offset = colour == NOIR ? 16 : 0;
  const bool aile_dame = (square & 7) < 4;
  auto libre = [&](int s) { return case_piece[s] == HORS_JEU; };
  // A promoted piece stands in a pawn slot, as it does after a promotion in
  // play; h-file slot first, as for a second queen.
  auto slot_promu = [&](int off) {
    for (int s = off + 15; s >= off + 8; --s)
      if (libre(s)) return s;
    return -1;
  };
  int slot = -1;
  switch (type) {
    case ROI:
      if (libre(offset)) slot = offset;
      break;
    case DAME:
      slot = libre(offset + 1) ? offset + 1 : slot_promu(offset);
      break;
    case TOUR:
    case CAVALIER: {
      const int premier = type == TOUR ? 2 : 6;
      const int choix = offset + premier + (aile_dame ? 0 : 1);
      const int autre = offset + premier + (aile_dame ? 1 : 0);
      if (libre(choix))
        slot = choix;
      else if (libre(autre))
        slot = autre;
      else
        slot = slot_promu(offset);
      break;
    }
    case FOU: {
      const bool sombre = (((square & 7) + (square >> 3)) & 1) == 0;
      // Slot 4 (c1) and 21 (f8) start on dark squares.
      const int fonce = colour == BLANC ? 4 : 21;
      const int clair = colour == BLANC ? 5 : 20;
      const int choix = sombre ? fonce : clair;
      const int autre = sombre ? clair : fonce;
      if (libre(choix))
        slot = choix;
      else if (libre(autre))
        slot = autre;
      else
        slot = slot_promu(offset);
      break;
    }
    default:
      return -1;
  }
  if (slot < 0) return -1;
  case_piece[slot] = square;
  plateau[square] = slot;
  type_piece[slot] = type;
  return slot;
}

int CEchiquier::AjoutePion(int colour, int square) {
  if (square < 0 || square > 63) return -1;
  if (colour != BLANC && colour != NOIR) return -1;
  // The move tables have no targets for pawns on the first or last rank.
  if (square < 8 || square > 55) return -1;
  const int f = square & 7;
  const int premier = (colour == NOIR ? 24 : 8) + f;
  const int candidats[5] = {premier, f > 0 ? premier - 1 : -1, f < 7 ? premier + 1 : -1,
                            f > 1 ? premier - 2 : -1, f < 6 ? premier + 2 : -1};
  int slot = -1;
  for (int s : candidats)
    if (s >= 0 && case_piece[s] == HORS_JEU) {
      slot = s;
      break;
    }
  // Pawns that changed files can leave their neighbours' slots taken while
  // farther ones are free: any free pawn slot, nearest file first, will do.
  for (int ecart = 3; slot < 0 && ecart < 8; ++ecart) {
    if (f - ecart >= 0 && case_piece[premier - ecart] == HORS_JEU)
      slot = premier - ecart;
    else if (f + ecart < 8 && case_piece[premier + ecart] == HORS_JEU)
      slot = premier + ecart;
  }
  if (slot < 0) return -1;
  case_piece[slot] = square;
  plateau[square] = slot;
  type_piece[slot] = colour == NOIR ? PION_NOIR : PION_BLANC;
  return slot;
}

int CEchiquier::DroitsRoque() {
  petit_roque_blanc = grand_roque_blanc = petit_roque_noir = grand_roque_noir = -1;
  if (case_piece[0] == 4) {
    if (case_piece[3] == 7) petit_roque_blanc = 0;
    if (case_piece[2] == 0) grand_roque_blanc = 0;
  }
  if (petit_roque_blanc == -1 && grand_roque_blanc == -1) {
    if ((case_piece[0] & 7) >= 4)
      petit_roque_blanc = 1;
    else
      grand_roque_blanc = 1;
  }
  if (case_piece[16] == 60) {
    if (case_piece[19] == 63) petit_roque_noir = 0;
    if (case_piece[18] == 56) grand_roque_noir = 0;
  }
  if (petit_roque_noir == -1 && grand_roque_noir == -1) {
    if ((case_piece[16] & 7) >= 4)
      petit_roque_noir = 1;
    else
      grand_roque_noir = 1;
  }
  return 0;
}

int CEchiquier::RecalculePosition(int side) {
  if (side != BLANC && side != NOIR) side = BLANC;
  // A right whose king or rook is not at home would have the generator move
  // whatever the rook slot holds: a host may set pieces without DroitsRoque.
  auto garde = [this](int& etat, int roi, int case_roi, int tour, int coin) {
    if (etat == 0 && (case_piece[roi] != case_roi || case_piece[tour] != coin || type_piece[tour] != TOUR))
      etat = -1;
  };
  garde(petit_roque_blanc, 0, 4, 3, 7);
  garde(grand_roque_blanc, 0, 4, 2, 0);
  garde(petit_roque_noir, 16, 60, 19, 63);
  garde(grand_roque_noir, 16, 60, 18, 56);
  int somme = 0;
  for (int i = 0; i < 32; ++i) {
    const int sq = case_piece[i];
    if (sq < 0 || sq > 63) continue;
    plateau[sq] = i;
    somme += i > 15 ? -valeur_piece[i] : valeur_piece[i];
  }
  empilage->materiel = somme;
  empilage->phase_jeu = 0;
  empilage->demi_coups = 0;
  trait = side;
  partie_finie = 0;
  indice_courant = -1;
  essais_livre = 10;
  // A set-up is a new game: no prediction of the old one may be taken for a
  // pondering hit.
  dernier_coup = 0;
  coup_attendu = 0;
  reponse_prevue = 0;
  partie_jouee.Raz();
  depart_standard = 0;
  if (fen_depart == nullptr) fen_depart = new char[TAILLE_FEN];
  CreeForsythe(fen_depart);
  // A set-up is a new game: the old game's positions no longer repeat.
  compte_position_depart();
  CopieEmp(empilage);
  const Coup r = side == BLANC ? GenereBlancs(liste_coups, 0, empilage)
                               : GenereNoirs(liste_coups, 0, empilage);
  if (r & COUP_ILLEGAL) {
    partie_finie = 1;
    // The list still holds the previous position's moves: none may be played.
    liste_coups[0] = 0;
  }
  VERIFIE_ECHIQUIER();
  return int(r & COUP_ILLEGAL);
}

bool CEchiquier::adversaire_en_echec(int side) const {
  EMPILAGE e{};
  CopieEmp(&e);
  Coup liste[TAILLE_LISTE_COUPS];
  const Coup r = side == BLANC ? GenereBlancs(liste, 0, &e) : GenereNoirs(liste, 0, &e);
  return (r & COUP_ILLEGAL) != 0;
}

namespace {

// Makes the rook on the corner carry the castling slot: another rook may
// have taken that slot first (a rook read earlier, or a third rook).
bool tour_sur_coin(int* case_piece, int* plateau, int* type_piece, int coin, int slot) {
  const int occupant = plateau[coin];
  if (occupant == slot) return type_piece[slot] == TOUR;
  if (occupant == VIDE || (occupant & 0x30) != (slot & 0x30) || type_piece[occupant] != TOUR) return false;
  const int ailleurs = case_piece[slot];
  const int type_ailleurs = type_piece[slot];
  case_piece[slot] = coin;
  plateau[coin] = slot;
  type_piece[slot] = TOUR;
  case_piece[occupant] = ailleurs;
  type_piece[occupant] = type_ailleurs;
  if (ailleurs >= 0) plateau[ailleurs] = occupant;
  return true;
}

// An en passant square names the opponent's double step just played: the
// step is played again from the square behind, so that the legal list holds
// the captures it allows. A square that no such step can explain is passed
// over, as if the text said "-".
void rejoue_double_pas(CEchiquier& b, int passage) {
  const bool blancs = b.trait == BLANC;
  if (rangee(passage) != (blancs ? 5 : 2)) return;
  const int arrivee = blancs ? passage - 8 : passage + 8;
  const int depart = blancs ? passage + 8 : passage - 8;
  const int pion = b.plateau[arrivee];
  if (pion == VIDE || b.type_piece[pion] != (blancs ? PION_NOIR : PION_BLANC)) return;
  if (b.plateau[passage] != VIDE || b.plateau[depart] != VIDE) return;
  b.plateau[arrivee] = VIDE;
  b.plateau[depart] = pion;
  b.case_piece[pion] = depart;
  b.CopieEmp(b.empilage);
  const Coup pas = fait_coup(depart, arrivee);
  const Coup r =
      blancs ? GenereBlancs(b.liste_coups, pas, b.empilage) : GenereNoirs(b.liste_coups, pas, b.empilage);
  if (r & COUP_ILLEGAL) {
    // Cannot be, the side not to move standing out of check; still, the
    // board must not be left with the pawn behind.
    b.plateau[depart] = VIDE;
    b.plateau[arrivee] = pion;
    b.case_piece[pion] = arrivee;
    b.CopieEmp(b.empilage);
    if (blancs)
      GenereBlancs(b.liste_coups, 0, b.empilage);
    else
      GenereNoirs(b.liste_coups, 0, b.empilage);
    return;
  }
  b.RecupEmp(b.empilage);
}

}  // namespace

int CEchiquier::LitForsythe(const char* text) {
  if (text == nullptr) return -2;
  // A refused text leaves the position as it was.
  int sauve_case[32], sauve_plateau[64], sauve_type[33], sauve_valeur[32];
  const int sauve_roques[4] = {petit_roque_blanc, grand_roque_blanc, petit_roque_noir, grand_roque_noir};
  std::memcpy(sauve_case, case_piece, sizeof case_piece);
  std::memcpy(sauve_plateau, plateau, sizeof plateau);
  std::memcpy(sauve_type, type_piece, sizeof type_piece);
  std::memcpy(sauve_valeur, valeur_piece, sizeof valeur_piece);
  auto refuse = [&]() {
    std::memcpy(case_piece, sauve_case, sizeof case_piece);
    std::memcpy(plateau, sauve_plateau, sizeof plateau);
    std::memcpy(type_piece, sauve_type, sizeof type_piece);
    std::memcpy(valeur_piece, sauve_valeur, sizeof valeur_piece);
    petit_roque_blanc = sauve_roques[0];
    grand_roque_blanc = sauve_roques[1];
    petit_roque_noir = sauve_roques[2];
    grand_roque_noir = sauve_roques[3];
    return -2;
  };

  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  for (int j = 0; j < 32; ++j) {
    case_piece[j] = HORS_JEU;
    valeur_piece[j] = 0;
  }
  for (int i = 0; i < 64; ++i) plateau[i] = VIDE;

  int base = 56;
  int file = 0;
  while (base >= 0) {
    const char c = *p;
    if (c == '\0') return refuse();
    ++p;
    if (c >= '0' && c <= '9') {
      file += c - '0';
    } else {
      const int sq = base + file;
      const int colour = c >= 'a' ? NOIR : BLANC;
      const char u = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
      int type = -1;
      switch (u) {
        case 'K': type = ROI; break;
        case 'Q': type = DAME; break;
        case 'R': type = TOUR; break;
        case 'B': type = FOU; break;
        case 'N': type = CAVALIER; break;
        case 'P': type = PION_BLANC; break;
        default: break;
      }
      if (type >= 0) {
        if (plateau[sq] != VIDE) return refuse();
        const int r = type == PION_BLANC ? AjoutePion(colour, sq) : AjoutePiece(colour, type, sq);
        if (r < 0) return refuse();
      }
      ++file;
    }
    if (file > 7) {
      if (*p == '\0') {
        if (base > 0) return refuse();
      } else {
        ++p;
      }
      base -= 8;
      file = 0;
    }
  }
  if (case_piece[0] < 0 || case_piece[16] < 0) return refuse();

  while (*p == ' ' || *p == '\t') ++p;
  int side = BLANC;
  if (*p != '\0') {
    side = (*p == 'w' || *p == 'W') ? BLANC : NOIR;
    ++p;
  } else {
    side = NOIR;  // a text with nothing after the placement: "anything else"
  }
  while (*p == ' ' || *p == '\t') ++p;
  DroitsRoque();
  // A letter grants a right only with the king at home and a rook on the
  // corner, which is then made the castling rook.
  if (*p == 'K') {
    ++p;
    if (case_piece[0] == 4 && tour_sur_coin(case_piece, plateau, type_piece, 7, 3))
      petit_roque_blanc = 0;
  }
  if (*p == 'Q') {
    ++p;
    if (case_piece[0] == 4 && tour_sur_coin(case_piece, plateau, type_piece, 0, 2))
      grand_roque_blanc = 0;
  }
  if (*p == 'k') {
    ++p;
    if (case_piece[16] == 60 && tour_sur_coin(case_piece, plateau, type_piece, 63, 19))
      petit_roque_noir = 0;
  }
  if (*p == 'q') {
    ++p;
    if (case_piece[16] == 60 && tour_sur_coin(case_piece, plateau, type_piece, 56, 18))
      grand_roque_noir = 0;
  }
  // The side not to move in check: no game can go on from there, and the
  // game being played is kept.
  if (adversaire_en_echec(side)) {
    refuse();
    return int(COUP_ILLEGAL);
  }
  // The en passant square and the half-move clock, when the text has them
  // (what follows the clock, such as the move number, is not needed).
  auto passe_champ = [&p]() {
    while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
    while (*p == ' ' || *p == '\t') ++p;
  };
  passe_champ();  // what is left of the castling field
  int passage = -1;
  if (p[0] >= 'a' && p[0] <= 'h' && p[1] >= '1' && p[1] <= '8') passage = (p[0] - 'a') + 8 * (p[1] - '1');
  passe_champ();
  int demi_coups = 0;
  for (; *p >= '0' && *p <= '9'; ++p) demi_coups = demi_coups < 1000 ? demi_coups * 10 + (*p - '0') : demi_coups;
  const int r = RecalculePosition(side);
  if (r != 0) return r;
  if (passage >= 0) rejoue_double_pas(*this, passage);
  // At 99 the next quiet move draws; a clock already past the rule gives
  // the draw at the next quiet move rather than never.
  empilage->demi_coups = demi_coups < 100 ? demi_coups : 99;
  return 0;
}

void CEchiquier::CreeForsythe(char* out) const {
  char* p = out;
  for (int r = 7; r >= 0; --r) {
    int vides = 0;
    for (int f = 0; f < 8; ++f) {
      const int s = plateau[r * 8 + f];
      if (s == VIDE) {
        ++vides;
        continue;
      }
      if (vides) *p++ = char('0' + vides);
      vides = 0;
      const char l = lettres_anglaises[type_piece[s]];
      *p++ = s > 15 ? char(l + 32) : l;
    }
    if (vides) *p++ = char('0' + vides);
    *p++ = '/';
  }
  *p++ = ' ';
  *p++ = trait == BLANC ? 'w' : 'b';
  *p++ = ' ';
  if (petit_roque_blanc == 0) *p++ = 'K';
  if (grand_roque_blanc == 0) *p++ = 'Q';
  if (petit_roque_noir == 0) *p++ = 'k';
  if (grand_roque_noir == 0) *p++ = 'q';
  *p++ = ' ';
  *p++ = '-';
  *p = '\0';
}
