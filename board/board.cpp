// The board object: construction, new game, playing and taking back moves.
#include <atomic>
#include <cassert>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "board/echiquier.h"
#include "board/move_generator.h"
#include "board/move_tables.h"
#include "board/position_keys.h"
#include "board/pseudo_random.h"
#include "board/repetitions.h"
#include "tablebase/tablebase.h"

std::atomic<int> essais_livre{10};

namespace {

// The tablebases are shared by every board object: the last one to go
// closes them.
std::atomic<int> echiquiers_vivants{0};

inline Coup genere_pour(int trait, Coup* list, Coup move, EMPILAGE* record) {
  // White to move: the White move is applied and Black's replies listed.
  return trait == BLANC ? GenereNoirs(list, move, record) : GenereBlancs(list, move, record);
}

inline Coup liste_du_trait(int trait, Coup* list, EMPILAGE* record) {
  return trait == BLANC ? GenereBlancs(list, 0, record) : GenereNoirs(list, 0, record);
}

// Does the list hold an en passant capture, legal or not? The generator
// lists one only right after the enemy pawn's double step.
bool prise_en_passant_listee(const Coup* list) {
  for (const Coup* p = list; *p != 0; ++p)
    if (genre(*p) == EN_PASSANT) return true;
  return false;
}

}  // namespace

#ifdef NDEBUG
#define VERIFIE_ECHIQUIER() ((void)0)
#else
#define VERIFIE_ECHIQUIER() assert(Coherent())
#endif

CEchiquier::CEchiquier() : partie_jouee(80) {
  ++echiquiers_vivants;
  liste_coups = new Coup[TAILLE_LISTE_COUPS];
  liste_secondaire = new Coup[TAILLE_LISTE_COUPS];
  empilage = new EMPILAGE;
  positions_partie = new S_ENTREE_REPET[TAILLE_REPETITIONS];
  std::memset(liste_coups, 0, sizeof(Coup) * TAILLE_LISTE_COUPS);
  std::memset(liste_secondaire, 0, sizeof(Coup) * TAILLE_LISTE_COUPS);
  std::memset(empilage, 0, sizeof(EMPILAGE));
  InitTdep();
  init_cles();
  conserve_table = 0;
  remise_tables = 0;
  fen_depart = nullptr;
  reponse_prevue = 0;
  profondeur_anticipation = 0;
  score_anticipation = 0;
  Raz();
  temps_limite[0] = 60;
  temps_limite[1] = 60;
}

CEchiquier::~CEchiquier() {
  delete[] liste_coups;
  delete[] liste_secondaire;
  delete empilage;
  delete[] positions_partie;
  delete[] fen_depart;
  if (--echiquiers_vivants == 0 && tavorix::tablebases_ouvertes) {
    tavorix::tb_fin();
    tavorix::tablebases_ouvertes = 0;
  }
}

CEchiquier::CEchiquier(const CEchiquier& autre) : partie_jouee(autre.partie_jouee) {
  ++echiquiers_vivants;
  liste_coups = new Coup[TAILLE_LISTE_COUPS];
  liste_secondaire = new Coup[TAILLE_LISTE_COUPS];
  empilage = new EMPILAGE;
  positions_partie = new S_ENTREE_REPET[TAILLE_REPETITIONS];
  fen_depart = nullptr;
  remise_tables = 0;
  copie_depuis(autre);
}

CEchiquier& CEchiquier::operator=(const CEchiquier& autre) {
  if (this != &autre) {
    partie_jouee = autre.partie_jouee;
    copie_depuis(autre);
  }
  return *this;
}

void CEchiquier::copie_depuis(const CEchiquier& a) {
  indice_courant = a.indice_courant;
  profondeur_limite = a.profondeur_limite;
  depart_standard = a.depart_standard;
  if (a.fen_depart != nullptr) {
    if (fen_depart == nullptr) fen_depart = new char[TAILLE_FEN];
    std::memcpy(fen_depart, a.fen_depart, TAILLE_FEN);
  } else {
    delete[] fen_depart;
    fen_depart = nullptr;
  }
  dernier_coup = a.dernier_coup;
  coup_attendu = a.coup_attendu;
  reponse_prevue = a.reponse_prevue;
  temps_anticipation = a.temps_anticipation;
  profondeur_anticipation = a.profondeur_anticipation;
  score_anticipation = a.score_anticipation;
  std::memcpy(case_piece, a.case_piece, sizeof case_piece);
  std::memcpy(plateau, a.plateau, sizeof plateau);
  std::memcpy(type_piece, a.type_piece, sizeof type_piece);
  std::memcpy(valeur_piece, a.valeur_piece, sizeof valeur_piece);
  trait = a.trait;
  petit_roque_blanc = a.petit_roque_blanc;
  petit_roque_noir = a.petit_roque_noir;
  grand_roque_blanc = a.grand_roque_blanc;
  grand_roque_noir = a.grand_roque_noir;
  std::memcpy(liste_coups, a.liste_coups, sizeof(Coup) * TAILLE_LISTE_COUPS);
  std::memcpy(liste_secondaire, a.liste_secondaire, sizeof(Coup) * TAILLE_LISTE_COUPS);
  *empilage = *a.empilage;
  partie_finie = a.partie_finie;
  temps_limite[0] = a.temps_limite[0];
  temps_limite[1] = a.temps_limite[1];
  coups_desesperes = a.coups_desesperes;
  conserve_table = a.conserve_table;
  std::memcpy(positions_partie, a.positions_partie, sizeof(S_ENTREE_REPET) * TAILLE_REPETITIONS);
}

void CEchiquier::Raz() {
  for (int i = 0; i < 64; ++i) plateau[i] = VIDE;
  for (int j = 0; j < 32; ++j) {
    case_piece[j] = cases_initiales[j];
    plateau[cases_initiales[j]] = j;
    type_piece[j] = types_initiaux[j];
    valeur_piece[j] = valeurs_initiales[j];
  }
  type_piece[32] = -1;
  trait = BLANC;
  partie_finie = 0;
  petit_roque_blanc = petit_roque_noir = grand_roque_blanc = grand_roque_noir = 0;
  empilage->materiel = 0;
  empilage->phase_jeu = 0;
  empilage->nb_pions_noirs = 0;
  empilage->nb_pions_blancs = 0;
  empilage->nb_pieces_noires = 0;
  empilage->nb_pieces_blanches = 0;
  empilage->demi_coups = 0;
  indice_courant = -1;
  essais_livre = 10;
  profondeur_limite = 999;
  dernier_coup = 0;
  coup_attendu = 0;
  temps_anticipation = 0;
  partie_jouee.Raz();
  depart_standard = 1;
  if (conserve_table == 0) remise_tables |= REMISE_VIDE_TABLE;
  compte_position_depart();
  coups_desesperes = 0;
  graine_horloge();
}

void CEchiquier::Coup1() {
  CopieEmp(empilage);
  GenereBlancs(liste_coups, 0, empilage);
}

void CEchiquier::Langage() { lettres_pieces = lettres_anglaises; }

void CEchiquier::CopieEmp(EMPILAGE* record) const {
  std::memcpy(record->case_piece, case_piece, sizeof case_piece);
  std::memcpy(record->plateau, plateau, sizeof plateau);
  std::memcpy(record->type_piece, type_piece, sizeof type_piece);
  record->petit_roque_blanc = petit_roque_blanc;
  record->petit_roque_noir = petit_roque_noir;
  record->grand_roque_blanc = grand_roque_blanc;
  record->grand_roque_noir = grand_roque_noir;
  std::memcpy(record->valeur_piece, valeur_piece, sizeof valeur_piece);
}

void CEchiquier::RecupEmp(const EMPILAGE* record) {
  std::memcpy(case_piece, record->case_piece, sizeof case_piece);
  std::memcpy(plateau, record->plateau, sizeof plateau);
  std::memcpy(type_piece, record->type_piece, sizeof type_piece);
  petit_roque_blanc = record->petit_roque_blanc;
  petit_roque_noir = record->petit_roque_noir;
  grand_roque_blanc = record->grand_roque_blanc;
  grand_roque_noir = record->grand_roque_noir;
  std::memcpy(valeur_piece, record->valeur_piece, sizeof valeur_piece);
}

int CEchiquier::piece_prise(Coup move) const {
  const int d = destination(move);
  if (genre(move) == EN_PASSANT) return plateau[trait == NOIR ? d + 8 : d - 8];
  return plateau[d];
}

int CEchiquier::flag_roque() const {
  return (petit_roque_blanc + 1) | ((grand_roque_blanc + 1) << 2) | ((petit_roque_noir + 1) << 4) |
         ((grand_roque_noir + 1) << 6);
}

void CEchiquier::restaure_roque(int packed) {
  petit_roque_blanc = (packed & 3) - 1;
  grand_roque_blanc = ((packed >> 2) & 3) - 1;
  petit_roque_noir = ((packed >> 4) & 3) - 1;
  grand_roque_noir = ((packed >> 6) & 3) - 1;
}

int CEchiquier::Joue(Coup move) {
  // 1-4: find the move among the unmarked entries; the entry, not the
  // argument, is played, so squares alone name castling and en passant.
  Coup* trouve = nullptr;
  for (Coup* p = liste_coups; *p != 0; ++p)
    if (!(*p & COUP_ILLEGAL) && ((*p ^ move) & MASQUE_CASES) == 0) {
      trouve = p;
      break;
    }
  if (trouve == nullptr) return JOUE_ABSENT;
  if ((*trouve & PROMOTION) && !(move & PROMOTION)) return JOUE_PROMOTION;
  if (*trouve & PROMOTION) {
    trouve = nullptr;
    for (Coup* p = liste_coups; *p != 0; ++p)
      if (!(*p & COUP_ILLEGAL) && ((*p ^ move) & 0xFFFF) == 0) {
        trouve = p;
        break;
      }
    if (trouve == nullptr) return JOUE_ABSENT;
  }
  const Coup entree = *trouve & 0xFFFF;
  // A list that does not belong to the position (a host wrote it) must not
  // move the other side's pieces or take our own.
  {
    const int s = plateau[origine(entree)];
    const int x = plateau[destination(entree)];
    const int nous = trait == BLANC ? 0x00 : 0x10;
    if (s == VIDE || (s & 0x30) != nous || (x != VIDE && (x & 0x30) == nous)) return JOUE_REFUSE;
  }

  // Everything the record needs is read before the move is made; the move is
  // recorded only once the generator has accepted it.
  const int prise = piece_prise(entree);
  const int roque = flag_roque();
  CopieEmp(empilage);
  *trouve = entree;
  const int irreversible = coup_irreversible(entree, empilage);
  const Coup r = genere_pour(trait, liste_coups, entree, empilage);
  if (r & COUP_ILLEGAL) return JOUE_REFUSE;

  partie_jouee.MetIndex(indice_courant);
  if (partie_jouee.Ajout(entree, prise, roque) < 0) {
    // No room to record it: take the position back as it was.
    CopieEmp(empilage);
    liste_du_trait(trait, liste_coups, empilage);
    return JOUE_REFUSE;
  }
  ++indice_courant;
  dernier_coup = entree;
  RecupEmp(empilage);
  trait ^= 1;
  VERIFIE_ECHIQUIER();
  if (r & RESULTAT_MAT) {
    partie_finie = 1;
    return JOUE_MAT;
  }
  if (r & RESULTAT_PAT) {
    partie_finie = 1;
    return JOUE_PAT;
  }
  int n = enregistre_position(positions_partie, trait, irreversible, empilage);
  // After a double step that an enemy pawn may take en passant (even where a
  // pin forbids it: an interface may still tell the positions apart), the
  // position is unlike any later one with the same men: counting it made a
  // false claim of the third occurrence two returns later.
  if (prise_en_passant_listee(liste_coups)) {
    oublie_position(positions_partie, trait, empilage);
    n = 1;
  }
  return (n == 3 || n == 100) ? JOUE_NULLE : JOUE_FAIT;
}

void CEchiquier::MajArriere(S_LISTE_COUPS e) {
  const int o = origine(e.coup);
  const int d = destination(e.coup);
  const int s = plateau[d];
  plateau[d] = VIDE;
  plateau[o] = s;
  case_piece[s] = o;
  const int p = e.prise;
  if (p != VIDE) {
    case_piece[p] = d;
    plateau[d] = p;
  }
  trait ^= 1;
  const int base = trait == BLANC ? 0 : 56;
  switch (genre(e.coup)) {
    case 0:
      break;
    case PETIT_ROQUE: {
      const int t = trait == BLANC ? 3 : 19;
      plateau[base + 5] = VIDE;
      plateau[base + 7] = t;
      case_piece[t] = base + 7;
      break;
    }
    case GRAND_ROQUE: {
      const int t = trait == BLANC ? 2 : 18;
      plateau[base + 3] = VIDE;
      plateau[base] = t;
      case_piece[t] = base;
      break;
    }
    case EN_PASSANT: {
      plateau[d] = VIDE;
      const int q = trait == BLANC ? d - 8 : d + 8;
      plateau[q] = p;
      case_piece[p] = q;
      break;
    }
    default:
      type_piece[s] = trait == BLANC ? PION_BLANC : PION_NOIR;
      break;
  }
}

// A recorded move is replayed only where it is legal: entries past a
// take-back may belong to another line of the game, or a host wrote them.
bool CEchiquier::rejouable(Coup move, Coup precedent) const {
  const int s = plateau[origine(move)];
  const int x = plateau[destination(move)];
  const int nous = trait == BLANC ? 0x00 : 0x10;
  if (s == VIDE || (s & 0x30) != nous || (x != VIDE && (x & 0x30) == nous)) return false;
  if (genre(move) == EN_PASSANT) {
    // A list built without the previous move holds no en passant capture:
    // the previous move must be the double step of the pawn taken.
    const int victime = trait == BLANC ? destination(move) - 8 : destination(move) + 8;
    const int v = plateau[victime];
    const int saut = destination(precedent) - origine(precedent);
    return precedent != 0 && destination(precedent) == victime && (saut == 16 || saut == -16) &&
           x == VIDE && v != VIDE && (v & 0x30) != nous &&
           type_piece[s] == (trait == BLANC ? PION_BLANC : PION_NOIR) &&
           type_piece[v] == (trait == BLANC ? PION_NOIR : PION_BLANC) &&
           rangee(origine(move)) == rangee(victime) &&
           (colonne(origine(move)) - colonne(victime) == 1 || colonne(victime) - colonne(origine(move)) == 1);
  }
  for (const Coup* p = liste_coups; *p != 0; ++p)
    if (!(*p & COUP_ILLEGAL) && ((*p ^ move) & 0xFFFF) == 0) return true;
  return false;
}

bool CEchiquier::MajAvant(int n) {
  S_LISTE_COUPS e = partie_jouee.LitA(n);
  if (!rejouable(e.coup, n > 0 ? Coup(partie_jouee.LitA(n - 1).coup) : 0)) return false;
  const int prise = piece_prise(e.coup);
  const int roque = flag_roque();
  CopieEmp(empilage);
  const Coup r = genere_pour(trait, liste_coups, e.coup, empilage);
  if (r & COUP_ILLEGAL) return false;
  // The take-back reads what this line captured, not what another line did.
  if (e.prise != prise || e.roque != roque) {
    e.prise = std::int16_t(prise);
    e.roque = std::int16_t(roque);
    partie_jouee.MetA(n, e);
  }
  RecupEmp(empilage);
  trait ^= 1;
  return true;
}

int CEchiquier::Retour(int target) {
  if (target == RETOUR_TOUT)
    target = partie_jouee.LitIndex() + 1;
  else if (target == RETOUR_SUIVANT)
    target = indice_courant + 2;
  else if (target == RETOUR_PRECEDENT)
    target = indice_courant;

  const bool arriere = target >= 0 && target <= indice_courant;
  if (arriere) {
    for (int i = indice_courant; i >= target; --i) MajArriere(partie_jouee.LitA(i));
    indice_courant = target - 1;
  } else {
    if (target <= indice_courant + 1 || target > partie_jouee.LitIndex() + 1) return 1;
    // The replay stops at the first entry that is no legal move, as Joue
    // would refuse it.
    int j = indice_courant + 1;
    while (j <= target - 1 && MajAvant(j)) ++j;
    if (j == indice_courant + 1) return 1;
    indice_courant = j - 1;
  }
  if (arriere) {
    restaure_roque(partie_jouee.LitA(target).roque);
    compte_position_depart();
    empilage->demi_coups = 0;
    partie_finie = 0;
    if (indice_courant <= 19) essais_livre = 10;
  }
  CopieEmp(empilage);
  liste_du_trait(trait, liste_coups, empilage);
  dernier_coup = 0;
  coup_attendu = 0;
  remise_tables |= REMISE_GENERATION;
  VERIFIE_ECHIQUIER();
  return 0;
}

Coup CEchiquier::LitCoupA(int n) const { return partie_jouee.LitA(n).coup; }

int CEchiquier::LitIndexCourant() const { return indice_courant; }

int CEchiquier::AnalyseAttaques() { return 0; }

void CEchiquier::AfficheDroitsRoque() {}

// The game's first position is its first occurrence (after a take-back, the
// position the game goes on from): a threefold repetition of the initial
// position comes with its second return to it.
void CEchiquier::compte_position_depart() {
  EMPILAGE e{};
  CopieEmp(&e);
  enregistre_position(positions_partie, trait, 1, &e);
}

