// The "position" command of the UCI front end: the start (the initial
// position or a FEN text, checked field by field), then the moves, all on
// the board or none.
#include "frontend/uci/uci_position.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "frontend/uci/uci_words.h"
#include "notation/board_snapshot.h"
#include "notation/move_text.h"

namespace {

// The game the interface set last: its start and its moves, as texts.
struct PartieUci {
  bool valide = false;
  std::string depart;
  std::vector<std::string> coups;
  int decalage = 0;  // game index at the start less the board's
};
PartieUci partie;

// What a search left on the board about the reply it expects.
struct Prevision {
  Coup coup_attendu, reponse_prevue;
  int temps, profondeur, score;
};

Prevision prevision(const CEchiquier& e) {
  return {e.coup_attendu, e.reponse_prevue, e.temps_anticipation, e.profondeur_anticipation,
          e.score_anticipation};
}

void remet_prevision(CEchiquier& e, const Prevision& p) {
  e.coup_attendu = p.coup_attendu;
  e.reponse_prevue = p.reponse_prevue;
  e.temps_anticipation = p.temps;
  e.profondeur_anticipation = p.profondeur;
  e.score_anticipation = p.score;
}

// Squares by index (a1 = 0), a FEN letter or '.' for an empty square.
using Cases = char[64];

bool lettre_piece(char c) { return c != '\0' && std::strchr("KQRBNPkqrbnp", c) != nullptr; }

std::string lit_placement(const std::string& texte, Cases cases) {
  std::memset(cases, '.', 64);
  int rangee = 7, colonne = 0;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    const char c = texte[i];
    if (c == '/') {
      if (colonne != 8) return "rank " + std::to_string(rangee + 1) + " does not hold 8 squares";
      // Our own FEN ends its placement with a slash.
      if (rangee == 0 && i + 1 == texte.size()) return "";
      if (rangee == 0) return "more than 8 ranks";
      --rangee;
      colonne = 0;
    } else if (c >= '1' && c <= '8') {
      colonne += c - '0';
      if (colonne > 8) return "rank " + std::to_string(rangee + 1) + " holds more than 8 squares";
    } else if (lettre_piece(c)) {
      if (colonne > 7) return "rank " + std::to_string(rangee + 1) + " holds more than 8 squares";
      if ((c == 'P' || c == 'p') && (rangee == 0 || rangee == 7)) return "a pawn on the first or last rank";
      cases[rangee * 8 + colonne++] = c;
    } else {
      return std::string("unexpected character '") + c + "' in the placement";
    }
  }
  if (rangee != 0 || colonne != 8) return "the placement does not hold 8 ranks of 8 squares";
  return "";
}

std::string ecrit_placement(const Cases cases) {
  std::string t;
  for (int r = 7; r >= 0; --r) {
    int vides = 0;
    for (int f = 0; f < 8; ++f) {
      const char c = cases[r * 8 + f];
      if (c == '.') {
        ++vides;
        continue;
      }
      if (vides) t += char('0' + vides);
      vides = 0;
      t += c;
    }
    if (vides) t += char('0' + vides);
    if (r > 0) t += '/';
  }
  return t;
}

int compte(const Cases cases, char piece) {
  int n = 0;
  for (int i = 0; i < 64; ++i) n += cases[i] == piece;
  return n;
}

// Castling letters in the order the set-up reads them.
std::string lit_roques(const std::string& champ, std::string* erreur) {
  if (champ == "-") return "";
  std::string ordre;
  for (const char l : std::string("KQkq")) {
    const auto n = std::count(champ.begin(), champ.end(), l);
    if (n > 1) *erreur = "castling field \"" + champ + "\" repeats a letter";
    if (n == 1) ordre += l;
  }
  if (ordre.size() != champ.size() && erreur->empty()) *erreur = "castling field \"" + champ + "\" is not KQkq or -";
  return ordre;
}

// The board set from a FEN text; the board may be left half set when this
// fails (the caller puts it back).
std::string installe_fen(CEchiquier& e, const std::vector<std::string>& champs, int* decalage) {
  if (champs.size() < 2) return "a FEN needs at least the placement and the side to move";
  if (champs.size() > 6) return "a FEN has at most 6 fields";
  Cases cases;
  std::string erreur = lit_placement(champs[0], cases);
  if (!erreur.empty()) return erreur;
  for (const char roi : {'K', 'k'}) {
    const int n = compte(cases, roi);
    const char* camp = roi == 'K' ? "white" : "black";
    if (n == 0) return std::string("the ") + camp + " king is missing";
    if (n > 1) return std::string("more than one ") + camp + " king";
  }
  if (champs[1] != "w" && champs[1] != "b") return "side to move \"" + champs[1] + "\" is not w or b";
  const bool noirs = champs[1] == "b";
  const std::string roques = lit_roques(champs.size() > 2 ? champs[2] : "-", &erreur);
  if (!erreur.empty()) return erreur;
  const std::string ep = champs.size() > 3 ? champs[3] : "-";
  long long demi_coups = 0, numero = 1;
  if (champs.size() > 4 && (!nombre_uci(champs[4], &demi_coups) || demi_coups < 0))
    return "half-move clock \"" + champs[4] + "\" is not a number of 0 or more";
  if (champs.size() > 5 && (!nombre_uci(champs[5], &numero) || numero < 0))
    return "move number \"" + champs[5] + "\" is not a number of 0 or more";
  if (numero == 0) numero = 1;  // some interfaces write 0
  if (numero > 100000) numero = 100000;

  if (ep != "-") {
    const int rangee_ep = noirs ? 2 : 5;
    if (ep.size() != 2 || ep[0] < 'a' || ep[0] > 'h' || ep[1] != '1' + rangee_ep)
      return "en passant square \"" + ep + "\" is not on the " + (noirs ? "third" : "sixth") + " rank";
  }
  // The set-up reads the en passant square (one that no double step
  // explains is passed over) and the half-move clock.
  const std::string texte = ecrit_placement(cases) + " " + champs[1] + " " + (roques.empty() ? "-" : roques) + " " +
                            ep + " " + std::to_string(demi_coups);
  const int r = e.LitForsythe(texte.c_str());
  if (r == int(COUP_ILLEGAL)) return "the side not to move is in check";
  if (r != 0) return "the set-up refuses this material (too many pieces of one kind)";
  *decalage = int(2 * (numero - 1) + (noirs ? 1 : 0) - 1) - e.LitIndexCourant();
  return "";
}

std::string minuscules(std::string t) {
  for (char& c : t)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return t;
}

}  // namespace

bool coup_uci_forme(const std::string& t) {
  if (t.size() != 4 && t.size() != 5) return false;
  for (int i : {0, 2})
    if (t[i] < 'a' || t[i] > 'h' || t[i + 1] < '1' || t[i + 1] > '8') return false;
  return t.size() == 4 || std::strchr("qrbn", t[4]) != nullptr;
}

Coup entree_uci(const CEchiquier& e, const std::string& texte) {
  const std::string t = minuscules(texte);
  if (!coup_uci_forme(t)) return 0;
  char lu[8];
  std::strncpy(lu, t.c_str(), sizeof lu - 1);
  lu[sizeof lu - 1] = '\0';
  const Coup move = lit_coup(lu, e.trait);
  if (move == 0) return 0;
  for (const Coup* p = e.liste_coups; *p != 0; ++p) {
    if ((*p & COUP_ILLEGAL) || ((*p ^ move) & MASQUE_CASES) != 0) continue;
    // The letter and the kind agree: both promotions to one piece, or neither.
    if ((*p & PROMOTION) ? ((*p ^ move) & 0xFFFF) == 0 : t.size() == 4) return *p & 0xFFFF;
  }
  return 0;
}

int joue_coup_uci(CEchiquier& e, const std::string& texte) {
  const Coup entree = entree_uci(e, texte);
  return entree == 0 ? JOUE_ABSENT : e.Joue(entree);
}

std::string position_uci(CEchiquier& e, const std::string& args, Coup annonce) {
  const std::vector<MotUci> mots = mots_uci(args);
  if (mots.empty()) return "position needs startpos or fen";
  std::size_t i = 1;
  std::string depart;
  std::vector<std::string> champs;
  if (mots[0].texte == "startpos") {
    depart = "startpos";
  } else if (mots[0].texte == "fen") {
    for (; i < mots.size() && mots[i].texte != "moves"; ++i) {
      champs.push_back(mots[i].texte);
      depart += (depart.empty() ? "" : " ") + mots[i].texte;
    }
    if (champs.empty()) return "fen without a FEN text";
  } else {
    return "position needs startpos or fen, not \"" + mots[0].texte + "\"";
  }
  if (i < mots.size() && mots[i].texte != "moves") return "unexpected \"" + mots[i].texte + "\" after startpos";
  // As sent for the messages, in lower case to compare.
  std::vector<std::string> textes, coups;
  for (++i; i < mots.size(); ++i) {
    textes.push_back(mots[i].texte);
    coups.push_back(minuscules(mots[i].texte));
  }

  const EtatEchiquier avant(e);
  const Prevision predite = prevision(e);
  const int essais = essais_livre.load();
  int decalage = 0;
  std::string erreur;
  if (depart == "startpos") {
    e.Raz();
    e.Coup1();
  } else {
    erreur = installe_fen(e, champs, &decalage);
    if (!erreur.empty()) erreur = "Illegal FEN: " + erreur;
  }
  for (std::size_t k = 0; erreur.empty() && k < coups.size(); ++k) {
    const int code = joue_coup_uci(e, coups[k]);
    // Mate and stalemate end the list; a draw by repetition does not.
    if (code != JOUE_FAIT && code != JOUE_MAT && code != JOUE_PAT && code != JOUE_NULLE) erreur = "Illegal move: " + textes[k];
  }
  if (!erreur.empty()) {
    avant.restaure(e);
    return erreur;
  }

  // The same game going on: the book's budget stays, and a reply the last
  // search predicted after the move it announced stays predicted.
  const bool suite = partie.valide && partie.depart == depart && coups.size() >= partie.coups.size() &&
                     std::equal(partie.coups.begin(), partie.coups.end(), coups.begin());
  if (suite) essais_livre.store(essais);
  // A set-up by FEN keeps the old fields: nothing else may stay predicted.
  remet_prevision(e, Prevision{0, 0, 0, 0, -32767});
  if (suite && annonce != 0 && coups.size() == partie.coups.size() + 2) {
    char texte[TAILLE_TEXTE_COUP];
    coup_pur(annonce, texte);
    if (coups[partie.coups.size()] == texte) remet_prevision(e, predite);
  }
  partie.valide = true;
  partie.depart = depart;
  partie.coups = std::move(coups);
  partie.decalage = decalage;
  return "";
}

int indice_partie_uci(const CEchiquier& e) { return e.LitIndexCourant() + partie.decalage; }

void oublie_partie_uci() { partie = PartieUci{}; }
