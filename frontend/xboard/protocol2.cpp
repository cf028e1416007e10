// Protocol 2 of the chess interfaces: the words that "protover 2" opens.
#include "frontend/xboard/protocol2.h"

#include <chrono>
#include <climits>
#include <cstring>
#include <mutex>
#include <string>

#include <strings.h>

#include "search/search_flags.h"
#include "frontend/shared/configuration.h"
#include "frontend/shared/engine.h"
#include "frontend/shared/messages.h"
#include "frontend/shared/numbers.h"
#include "frontend/shared/platform.h"
#include "frontend/shared/search_runner.h"
#include "frontend/shared/time_control.h"
#include "frontend/xboard/search_thread.h"
#include "frontend/xboard/session.h"
#include "notation/move_text.h"
#include "search/hash_tables.h"
#include "search/search.h"
#include "search/strong_table.h"
#include "search/strong_threads.h"
#include "search/timer.h"
#include "tablebase/tablebase.h"

const char* const ligne_features =
    "feature ping=1 setboard=1 playother=0 san=0 usermove=0 time=1 draw=0 sigint=0 sigterm=0 reuse=1 "
    "analyze=1 colors=0 variants=\"normal\" myname=\"Tavorix " TAVORIX_VERSION "\" memory=1 egt=\"gaviota\" "
    "option=\"Search -combo Classic /// Strong\" done=1\n";

namespace {

// "st" leaves this much of its seconds to the move's announcement.
constexpr int MARGE_ST_MS = 50;
// Reported depths are the driver's iterations less 2; 999 is no limit.
constexpr int PROFONDEUR_SANS_LIMITE = 999;

// What "." reports about the running analysis.
std::atomic<long long> debut_analyse_ms{0};
std::atomic<int> coups_analyse{0};

long long maintenant_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The line is the word alone or the word, a blank and its arguments; *args
// then points past the blanks.
bool est_mot(const char* line, const char* mot, const char** args = nullptr) {
  const std::size_t n = std::strlen(mot);
  if (std::strncmp(line, mot, n) != 0 || (line[n] != '\0' && line[n] != ' ')) return false;
  if (args != nullptr) {
    const char* p = line + n;
    while (*p == ' ') ++p;
    *args = p;
  }
  return true;
}

// The one number of a word's arguments, nothing after it.
bool nombre_seul(const char* args, int* value) {
  const char* p = args;
  if (!lit_nombre(p, *value)) return false;
  while (*p == ' ' || *p == '\t') ++p;
  return *p == '\0';
}

void argument_refuse(const char* line) { repond("Error (bad argument): %s\n", line); }

int profondeur_de_recherche() {
  const int sd = session_xboard.profondeur_sd;
  if (sd <= 0) return PROFONDEUR_SANS_LIMITE;
  return sd >= PROFONDEUR_SANS_LIMITE - 2 ? PROFONDEUR_SANS_LIMITE : sd + 2;
}

// The FEN text as the standard writes it: placement, side, castling, en
// passant square, the two counters (the fields after the side may be left
// out, from the right). The placement may end in "/", as this engine writes
// it. What the set-up itself refuses (kings, pieces past their slots, the
// side not to move in check) it says itself.
bool fen_bien_formee(const char* fen) {
  const char* p = fen;
  while (*p == ' ') ++p;
  for (int rang = 0; rang < 8; ++rang) {
    int cases = 0;
    for (; *p != '\0' && *p != '/' && *p != ' '; ++p) {
      if (*p >= '1' && *p <= '8')
        cases += *p - '0';
      else if (std::strchr("pnbrqkPNBRQK", *p) != nullptr)
        ++cases;
      else
        return false;
      if (cases > 8) return false;
    }
    if (cases != 8) return false;
    if (rang < 7) {
      if (*p != '/') return false;
      ++p;
    } else if (*p == '/') {
      ++p;
    }
  }
  auto champ = [&p](std::string& out) {
    while (*p == ' ') ++p;
    out.clear();
    for (; *p != '\0' && *p != ' '; ++p) out.push_back(*p);
    return !out.empty();
  };
  auto entier = [](const std::string& s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
      if (c < '0' || c > '9') return false;
    return true;
  };
  std::string f;
  if (!champ(f) || (f != "w" && f != "b")) return false;
  const bool blancs = f == "w";
  if (!champ(f)) return true;
  if (f != "-") {
    // A subsequence of KQkq: the reader takes the letters in that order.
    const char* ordre = "KQkq";
    for (char c : f) {
      const char* q = std::strchr(ordre, c);
      if (q == nullptr) return false;
      ordre = q + 1;
    }
  }
  if (!champ(f)) return true;
  if (f != "-" && (f.size() != 2 || f[0] < 'a' || f[0] > 'h' || f[1] != (blancs ? '6' : '3'))) return false;
  if (!champ(f)) return true;
  if (!entier(f)) return false;
  if (!champ(f)) return true;
  if (!entier(f)) return false;
  return !champ(f);
}

bool sur_protover(const char* args) {
  int n = 0;
  if (!nombre_seul(args, &n) || n < 2) return false;
  session_xboard.version_protocole.store(2);
  repond("%s", ligne_features);
  return true;
}

bool coup_dit() { return recherche_active.load() == 0 || coup_annonce.load() != 0; }

// Every earlier command is done once the search for the engine's own move has
// said its move; a pondering or analysing search does not hold the answer.
void sur_ping(const char* line, const char* args) {
  int n = 0;
  if (!nombre_seul(args, &n)) {
    argument_refuse(line);
    return;
  }
  while (!coup_dit()) attend_ms_ou(10, coup_dit);
  repond("pong %d\n", n);
}

void sur_setboard(const char* brute) {
  const char* fen = brute + std::strlen("setboard");
  arrete_recherche();
  // The reader keeps the game when it refuses a text.
  if (!fen_bien_formee(fen) || echiquier.LitForsythe(fen) != 0) {
    repond("tellusererror Illegal position\n");
    return;
  }
  // A set-up mate or stalemate is a finished game: no search for a move.
  bool coup_legal = false;
  for (const Coup* c = echiquier.liste_coups; *c != 0 && !coup_legal; ++c) coup_legal = !(*c & COUP_ILLEGAL);
  if (!coup_legal) echiquier.partie_finie = 1;
}

void sur_st(const char* line, const char* args) {
  int n = 0;
  if (!nombre_seul(args, &n) || n < 1 || n > INT_MAX / 1000) {
    argument_refuse(line);
    return;
  }
  session_xboard.secondes_st = n;
}

void sur_sd(const char* line, const char* args) {
  int n = 0;
  if (!nombre_seul(args, &n) || n < 1) {
    argument_refuse(line);
    return;
  }
  session_xboard.profondeur_sd = n;
}

void sur_memory(const char* line, const char* args) {
  int n = 0;
  if (!nombre_seul(args, &n) || n < 1) {
    argument_refuse(line);
    return;
  }
  arrete_recherche();
  // The classic tables up to their largest size, the strong table all of it.
  const bool classique = echiquier.AlloueHashTable(exposant_megaoctets(n)) >= 0;
  const bool fort = forte::table_forte().dimensionne(std::size_t(n), threads_forte.load());
  if (!classique || !fort) repond("Error (out of memory): %s\n", line);
}

// "cores N": the strong profile's threads, 1 to the machine's cores.
void sur_cores(const char* line, const char* args) {
  int n = 0;
  if (!nombre_seul(args, &n) || !fixe_threads(n)) argument_refuse(line);
}

// "option Search=Classic" or "option Search=Strong".
void sur_option(const char* line, const char* args) {
  const char* egal = std::strchr(args, '=');
  if (egal == nullptr || egal - args != 6 || std::strncmp(args, "SEARCH", 6) != 0) {
    argument_refuse(line);
    return;
  }
  arrete_recherche();
  if (!fixe_profil(egal + 1, std::strlen(egal + 1))) argument_refuse(line);
}

// "egtpath gaviota <folder>": the folder as written, case kept.
void sur_egtpath(const char* line, const char* brute) {
  const char* p = brute + std::strlen("egtpath");
  while (*p == ' ') ++p;
  const char* type = p;
  while (*p != '\0' && *p != ' ') ++p;
  const std::size_t longueur_type = std::size_t(p - type);
  while (*p == ' ') ++p;
  std::size_t n = std::strlen(p);
  while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\t')) --n;
  if (longueur_type != 7 || strncasecmp(type, "gaviota", 7) != 0) {
    repond("Error (unsupported tablebase format): %s\n", line);
    return;
  }
  char repertoire[TAILLE_REPERTOIRE];
  if (n == 0 || !fixe_repertoire(repertoire, p, n)) {
    argument_refuse(line);
    return;
  }
  arrete_recherche();
  std::memcpy(repertoire_tablebases, repertoire, sizeof repertoire);
  tavorix::tb_init(repertoire_tablebases);
  tavorix::tablebases_ouvertes = 1;
}

void sur_analyze() {
  arrete_recherche();
  session_xboard.mode_analyse.store(1);
  // The interface shows what the analysis finds.
  affiche_reflexion.store(1);
  lance_analyse();
}

// stat01: centiseconds, nodes, depth, root moves left at this depth, root
// moves, the move being searched.
void sur_point() {
  const long long cs = (maintenant_ms() - debut_analyse_ms.load()) / 10;
  const int total = coups_analyse.load();
  // Without a legal move nothing is searched: the counters are another
  // search's.
  const Recherche& r = recherche_principale();
  const unsigned n = total == 0 ? 0 : r.noeuds.load(std::memory_order_relaxed);
  const int d = total == 0 ? 0 : r.profondeur_courante.load(std::memory_order_relaxed) - 2;
  const Coup courant = total == 0 ? 0 : r.coup_courant.load(std::memory_order_relaxed) & 0xFFFF;
  int restants = total;
  {
    // The root list the search works on is its own; the copy published with
    // the line keeps the order of the iteration.
    std::lock_guard<std::mutex> verrou(r.section_variante);
    if (r.racine_publiee.valide && courant != 0) {
      int apres = -1, legaux = 0;
      for (const Coup* c = r.racine_publiee.liste; *c != 0; ++c) {
        if (*c & COUP_ILLEGAL) continue;
        ++legaux;
        if (apres >= 0) ++apres;
        if ((*c & 0xFFFF) == courant) apres = 0;
      }
      // A list of another position (before the analysis published a line)
      // says nothing about this one.
      if (apres >= 0 && legaux == total) restants = apres;
    }
  }
  char texte[TAILLE_TEXTE_COUP] = "";
  if (courant != 0) coup_pur(courant, texte);
  repond("stat01: %lld %u %d %d %d%s%s\n", cs < 0 ? 0 : cs, n, d < 0 ? 0 : d, restants, total,
         courant != 0 ? " " : "", texte);
}

// Analysis mode answers these itself; everything else goes on as usual, and a
// line that stopped the analysis starts it again (the loop sees to that).
bool commande_analyse(const char* line) {
  if (std::strcmp(line, ".") == 0) {
    sur_point();
    return true;
  }
  if (std::strcmp(line, "EXIT") == 0) {
    arrete_recherche();
    session_xboard.mode_analyse.store(0);
    return true;
  }
  // Nothing to move now: the analysis plays no move.
  if (std::strcmp(line, "?") == 0 || std::strcmp(line, "GO") == 0) return true;
  // Analysis plays no move anyway; force mode holds afterwards.
  if (std::strcmp(line, "FORCE") == 0) {
    session_xboard.mode_force = 1;
    return true;
  }
  return false;
}

// Accepted and ignored, with or without arguments.
constexpr const char* mots_ignores[] = {"ACCEPTED", "REJECTED", "COMPUTER", "NAME", "RATING",
                                        "ICS",      "RANDOM",   "HINT",     "BK",   "DRAW"};

}  // namespace

bool commande_protocole_2(char* line, const char* brute) {
  const char* args = nullptr;
  if (est_mot(line, "PROTOVER", &args)) return sur_protover(args);
  if (!protocole_2()) return false;
  if (session_xboard.mode_analyse.load() != 0 && commande_analyse(line)) return true;
  if (est_mot(line, "PING", &args)) {
    sur_ping(line, args);
  } else if (est_mot(line, "SETBOARD")) {
    sur_setboard(brute);
  } else if (est_mot(line, "ST", &args)) {
    sur_st(line, args);
  } else if (est_mot(line, "SD", &args)) {
    sur_sd(line, args);
  } else if (est_mot(line, "MEMORY", &args)) {
    sur_memory(line, args);
  } else if (est_mot(line, "CORES", &args)) {
    sur_cores(line, args);
  } else if (est_mot(line, "EGTPATH")) {
    sur_egtpath(line, brute);
  } else if (est_mot(line, "OPTION", &args)) {
    sur_option(line, args);
  } else if (std::strcmp(line, "ANALYZE") == 0) {
    sur_analyze();
  } else {
    for (const char* mot : mots_ignores)
      if (est_mot(line, mot)) return true;
    // Seen on their way to protocol 1: a new game has no depth limit, a new
    // control replaces "st".
    if (std::strcmp(line, "NEW") == 0) session_xboard.profondeur_sd = 0;
    if (std::strncmp(line, "LEVEL", 5) == 0) session_xboard.secondes_st = 0;
    return false;
  }
  return true;
}

void limites_protocole_2() {
  const int st = session_xboard.secondes_st;
  const int sd = session_xboard.profondeur_sd;
  if (st <= 0 && sd <= 0) return;
  LimitesCoup l = limites_du_controle();
  if (st > 0) {
    l.prevu_s = l.max_s = st;
    l.prevu_ms = l.max_ms = st * 1000 - MARGE_ST_MS;
    l.horloge_ms = 0;  // a fixed time, not a clock to plan from
  }
  if (sd > 0) l.profondeur = profondeur_de_recherche();
  prevoit_coup(echiquier, l);
}

void lance_analyse() {
  if (recherche_active.load() != 0) return;
  stop_recherche.store(0);
  // Analysis has no clock: only a stop ends it.
  LimitesCoup sans_horloge;
  sans_horloge.profondeur = profondeur_de_recherche();
  prevoit_coup(echiquier, sans_horloge);
  // No prediction holds for a position that is analysed, not played.
  echiquier.coup_attendu = 0;
  int legaux = 0;
  for (const Coup* c = echiquier.liste_coups; *c != 0; ++c)
    if (!(*c & COUP_ILLEGAL)) ++legaux;
  coups_analyse.store(legaux);
  debut_analyse_ms.store(maintenant_ms());
  installe_analyse();
  coup_annonce.store(1);
  lance_fil_recherche();
}

void remet_protocole_1() {
  session_xboard.version_protocole.store(1);
  session_xboard.mode_analyse.store(0);
  session_xboard.profondeur_sd = 0;
  session_xboard.secondes_st = 0;
}
