// Engine game files (Load, Save) and PGN games (LoadPgn).
#include "notation/game_files.h"

#include <cstring>
#include <string>

#include "notation/board_snapshot.h"
#include "notation/move_text.h"

namespace {

bool est_chiffre(char c) { return c >= '0' && c <= '9'; }
bool est_lettre(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Copies the token that starts at p (up to fin) into jeton, cut to
// LONGUEUR_JETON characters: the move readers upper-case their text in place,
// and must not upper-case the rest of the line (a later "bxc3" would turn
// into a bishop move).
void copie_jeton(const char* p, const char* fin, char* jeton) {
  std::size_t n = std::size_t(fin - p);
  if (n > std::size_t(LONGUEUR_JETON)) n = LONGUEUR_JETON;
  std::memcpy(jeton, p, n);
  jeton[n] = '\0';
}

}  // namespace

std::FILE* ouvre_lecture(const char* name) {
  if (name == nullptr) return nullptr;
  std::FILE* f = std::fopen(name, "r");
  if (f == nullptr) return nullptr;
  int c = std::getc(f);
  if (c == EOF) {
    if (std::ferror(f)) {
      std::fclose(f);
      return nullptr;
    }
    std::clearerr(f);
  } else {
    std::ungetc(c, f);
  }
  return f;
}

const char* saute_blancs(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

const char* saute_mot(const char* p) {
  while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
  return p;
}

int fin_de_ligne(char c) { return c == '\0' || c == '\n' || c == '\r' || c == '#'; }

int lettre_colonne(char c) { return (c >= 'a' && c <= 'h') || (c >= 'A' && c <= 'H'); }

int saute_commentaire(LecteurLignes& lecteur, std::string& ligne, char*& curseur) {
  ++curseur;
  for (;;) {
    while (*curseur != '\0' && *curseur != '}') ++curseur;
    if (*curseur == '}') return 0;
    if (!lecteur.suivante(ligne)) return -1;
    curseur = ligne.data();
  }
}

int saute_separateurs(LecteurLignes& lecteur, std::string& ligne, char*& curseur) {
  for (;;) {
    char c = *curseur;
    if (!(est_chiffre(c) || c == '.' || c == '-' || c == '/' || c == '*' || c == '{' || c == ' ' ||
          c == '\t'))
      return 0;
    // 0-0 is castling, not a result: passed over, the next move would be
    // read for the wrong side.
    if (std::strncmp(curseur, "0-0", 3) == 0) return 0;
    if (c == '{' && saute_commentaire(lecteur, ligne, curseur) != 0) return -1;
    ++curseur;
  }
}

Coup LitCoupFichier(const CEchiquier& e, char*& curseur) {
  char* p = saute_blancs(curseur);
  curseur = p;
  if (fin_de_ligne(*p)) return 0;
  char* fin = saute_mot(p);
  char jeton[LONGUEUR_JETON + 1];
  copie_jeton(p, fin, jeton);
  // The whole token is passed over, even one too long to be read: its tail
  // is never taken for a move of its own.
  curseur = fin;
  if (fin - p >= 4 && lettre_colonne(p[0]) && est_chiffre(p[1]) && lettre_colonne(p[2]) &&
      est_chiffre(p[3]))
    return lit_coup(jeton, e.trait);
  return lit_coup_san(jeton, e.trait, e.liste_coups, e.empilage);
}

int charge_partie(CEchiquier& e, std::FILE* f) {
  const EtatEchiquier avant(e);
  e.Raz();
  e.Coup1();
  LecteurLignes lecteur(f);
  std::string ligne;
  while (lecteur.suivante(ligne)) {
    char* p = saute_blancs(ligne.data());
    if (std::strncmp(p, "[FEN", 4) == 0) {
      p += 4;
      if (*p == ':') ++p;
      if (e.LitForsythe(p) != 0) {
        // A refused set-up leaves no position to search: take the old game back.
        avant.restaure(e);
        return -10;
      }
    } else if (est_chiffre(*p) || est_lettre(*p)) {
      for (;;) {
        // Move numbers are passed over wherever they stand, so that the
        // appending form, several pairs to a line, reads back; castling
        // written with zeros is a move.
        p = saute_blancs(p);
        if (*p == '\0' || *p == '.') break;
        char* fin = saute_mot(p);
        char jeton[LONGUEUR_JETON + 1];
        copie_jeton(p, fin, jeton);
        Coup m = lit_coup(jeton, e.trait);
        if (m == 0 && est_chiffre(*p)) {
          p = fin;
          continue;
        }
        if (m == 0) break;
        int r = e.Joue(m);
        if (r != JOUE_FAIT) return r;
        p = fin;
      }
    }
  }
  if (lecteur.refuse()) {
    avant.restaure(e);
    return -10;
  }
  return 0;
}

int charge_pgn(CEchiquier& e, std::FILE* f, int game) {
  const EtatEchiquier avant(e);
  e.Raz();
  e.Coup1();
  int vus = 0;
  bool en_tags = false;
  bool choisi = false;
  bool lus = false;
  int resultat = 0;
  LecteurLignes lecteur(f);
  // A file cut short by a bound: the moves after it would be lost unseen.
  auto fin = [&]() {
    if (!lecteur.refuse()) return resultat;
    avant.restaure(e);
    return -10;
  };
  std::string ligne;
  while (lecteur.suivante(ligne)) {
    char* p = saute_blancs(ligne.data());
    if (fin_de_ligne(*p)) continue;
    if (*p == '[') {
      if (lus) break;
      if (!en_tags) {
        ++vus;
        en_tags = true;
        choisi = vus == game;
      }
      continue;
    }
    en_tags = false;
    if (!choisi) continue;
    lus = true;
    if (saute_separateurs(lecteur, ligne, p) != 0) return fin();
    while (!fin_de_ligne(*p)) {
      Coup m = LitCoupFichier(e, p);
      if (m == 0) return resultat;
      resultat = e.Joue(m);
      if (resultat != JOUE_FAIT) return resultat;
      if (saute_separateurs(lecteur, ligne, p) != 0) return fin();
    }
  }
  return fin();
}

int ecrit_partie(const CEchiquier& e, std::FILE* f, bool append) {
  bool ok = true;
  if (e.depart_standard == 0 && e.fen_depart != nullptr)
    ok = std::fprintf(f, "[FEN %s]\n", e.fen_depart) >= 0;
  const int dernier = e.partie_jouee.LitIndex();
  int compte = 0;
  char paire[64] = "";
  for (int i = 0; i <= dernier && ok; ++i) {
    char t[8];
    coup_ascii(Coup(e.partie_jouee.LitA(i).coup), t);
    if (i % 2 == 0) {
      std::snprintf(paire, sizeof paire, " %d. %s ", i / 2 + 1, t);
    } else {
      std::strncat(paire, t, sizeof paire - std::strlen(paire) - 1);
    }
    if (i % 2 == 1 || i == dernier) {
      if (append && i == dernier) std::strncat(paire, " *\n", sizeof paire - std::strlen(paire) - 1);
      ok = std::fputs(paire, f) >= 0;
      compte += int(std::strlen(paire));
      if (ok && (!append || compte > 60)) {
        ok = std::fputc('\n', f) != EOF;
        compte = 0;
      }
    }
  }
  if (ok && std::fflush(f) != 0) ok = false;
  return ok && !std::ferror(f) ? 0 : -10;
}

std::string nom_fichier(const char* texte) {
  std::string nom(texte != nullptr ? texte : "");
  while (!nom.empty() && (nom.back() == '\r' || nom.back() == '\n')) nom.pop_back();
  return nom;
}

int commande_partie(CEchiquier& e, const char* name) { return e.Load(nom_fichier(name).c_str()); }

int CEchiquier::Load(const char* name, char**) {
  std::FILE* f = ouvre_lecture(name);
  if (f == nullptr) return -10;
  int r = charge_partie(*this, f);
  std::fclose(f);
  return r;
}

int CEchiquier::Save(const char* name, const char*, char** append) {
  if (name == nullptr) return -10;
  std::FILE* f = std::fopen(name, append != nullptr ? "ab+" : "wb");  // LF on every platform
  if (f == nullptr) return -10;
  int r = ecrit_partie(*this, f, append != nullptr);
  if (std::fclose(f) != 0) r = -10;
  return r;
}

int CEchiquier::LoadPgn(const char* name, int game, char**, char**) {
  std::FILE* f = ouvre_lecture(name);
  if (f == nullptr) return -10;
  int r = charge_pgn(*this, f, game);
  std::fclose(f);
  return r;
}
