// The UCI options: their announcement and "setoption".
#include "frontend/uci/uci_options.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "frontend/shared/configuration.h"
#include "search/search_profile.h"
#include "frontend/shared/engine.h"
#include "frontend/shared/messages.h"
#include "frontend/uci/uci_search.h"
#include "frontend/uci/uci_words.h"
#include "search/hash_tables.h"
#include "search/strong_table.h"
#include "search/strong_threads.h"
#include "tablebase/tablebase.h"

namespace {

// Announces the engine's UCI options and carries out "setoption". commande_setoption cuts the text
// into a name and a value, matches the name without regard to case and passes the value on to the
// code for that option. Code that resizes tables or changes the tablebase folder checks the value
// first and calls arrete_uci before the change, so a refused value leaves a running search alone.
// The announcement reads the same live settings that these changes write, so a repeated "uci"
// shows the current values.
constexpr int MARGE_MAX_MS = 5000;
// How UCI writes an empty string option.
const char* const CHAINE_VIDE = "<empty>";

// Finds the largest n with 2^n <= nb_entrees_hash: 65536 and 100000 entries both give 16.
int exposant_courant() {
  // With no entries the loop would answer 0, so the exponent comes from exposant_table(0) instead.
  if (nb_entrees_hash == 0) return exposant_table(0);
  int n = 0;
  while ((std::uint32_t(1) << (n + 1)) <= nb_entrees_hash) ++n;
  return n;
}

// The classic tables stop at their largest exponent; the strong table takes
// the megabytes as given.
constexpr long long MEGAOCTETS_MAX = static_cast<long long>(forte::MEGAOCTETS_MAX_FORTE);

// The size "Hash" stands at: the table of the profile that plays.
long long megaoctets_courants() {
  // "Hash" sizes both kinds of table, but one figure can be announced. A strong table that reports
  // 0 MB is announced by megaoctets_prevus().
  if (profil_recherche.load() != PROFIL_FORT) return megaoctets_tables(exposant_courant());
  const forte::TableForte& t = forte::table_forte();
  return static_cast<long long>(t.megaoctets() != 0 ? t.megaoctets() : t.megaoctets_prevus());
}

// Writes *b only when it returns true; "1" or "yes" is refused.
bool lit_booleen(const std::string& valeur, bool* b) {
  if (egal_sans_casse(valeur, "true")) {
    *b = true;
    return true;
  }
  if (egal_sans_casse(valeur, "false")) {
    *b = false;
    return true;
  }
  return false;
}

void valeur_refusee(const std::string& nom, const std::string& valeur, const char* attendu) {
  repond("info string Bad value for option %s: \"%s\" (%s)\n", nom.c_str(), valeur.c_str(), attendu);
}

// Sizes the classic and the strong tables from the same number, whichever profile plays.
void fixe_hash(const std::string& nom, const std::string& valeur) {
  long long mo = 0;
  if (!nombre_uci(valeur, &mo) || mo < 1 || mo > MEGAOCTETS_MAX) {
    const std::string attendu = "a number of megabytes from 1 to " + std::to_string(MEGAOCTETS_MAX);
    valeur_refusee(nom, valeur, attendu.c_str());
    return;
  }
  arrete_uci();
  const int voulu = exposant_megaoctets(mo);
  // The result is the exponent obtained, negative on failure. A smaller one than asked is kept and
  // reported by its size in megabytes.
  const int obtenu = echiquier.AlloueHashTable(voulu);
  if (obtenu < 0) {
    repond("info string Hash: no memory for the tables\n");
  } else if (obtenu < voulu) {
    repond("info string Hash: only %d MB could be allocated\n", megaoctets_tables(obtenu));
  }
  // Tried even when the classic tables fell short: the two results are reported separately.
  forte::TableForte& t = forte::table_forte();
  if (!t.dimensionne(std::size_t(mo), threads_forte.load()))
    repond("info string Hash: no memory for a strong table of %lld MB, it keeps %llu MB\n", mo,
           static_cast<unsigned long long>(t.megaoctets()));
}

void fixe_threads_uci(const std::string& nom, const std::string& valeur) {
  long long n = 0;
  // The text is parsed first, so fixe_threads judges the range only of a number that was really
  // read.
  if (!nombre_uci(valeur, &n) || !fixe_threads(n)) {
    const std::string attendu = "a number of threads from 1 to " + std::to_string(coeurs_machine());
    valeur_refusee(nom, valeur, attendu.c_str());
  }
}

void fixe_tablebases(const std::string& nom, const std::string& valeur) {
  const std::string dossier = valeur == CHAINE_VIDE ? "" : valeur;
  std::error_code ec;
  if (!dossier.empty() && !std::filesystem::is_directory(dossier, ec)) {
    valeur_refusee(nom, valeur, "no such folder");
    return;
  }
  // Built in a local buffer, so a name that is too long leaves repertoire_tablebases as it was.
  // The copy waits until the search has been stopped.
  char repertoire[TAILLE_REPERTOIRE];
  if (!fixe_repertoire(repertoire, dossier.c_str(), dossier.size())) {
    valeur_refusee(nom, valeur, "the folder's name is too long");
    return;
  }
  arrete_uci();
  std::memcpy(repertoire_tablebases, repertoire, sizeof repertoire);
  const int r = tavorix::tb_init(repertoire_tablebases);
  tavorix::tablebases_ouvertes = 1;
  // A failure is reported only when a folder was named.
  if (r != 0 && !dossier.empty()) repond("info string GaviotaTbPath: no tablebases in %s\n", dossier.c_str());
}

void fixe_marge(const std::string& nom, const std::string& valeur) {
  long long ms = 0;
  if (!nombre_uci(valeur, &ms) || ms < 0 || ms > MARGE_MAX_MS) {
    // The range is written out here and must follow MARGE_MAX_MS.
    valeur_refusee(nom, valeur, "milliseconds from 0 to 5000");
    return;
  }
  options_uci.marge_ms = int(ms);
}

}  // namespace

// Each option except the "Clear Hash" button also needs its name in noms and a branch in
// commande_setoption.
void annonce_options() {
  repond("option name Hash type spin default %lld min 1 max %lld\n", megaoctets_courants(), MEGAOCTETS_MAX);
  repond("option name Clear Hash type button\n");
  repond("option name Threads type spin default %d min 1 max %d\n", threads_forte.load(), coeurs_machine());
  repond("option name Ponder type check default %s\n", options_uci.ponder ? "true" : "false");
  repond("option name OwnBook type check default %s\n", options_uci.livre ? "true" : "false");
  repond("option name GaviotaTbPath type string default %s\n",
         repertoire_tablebases[0] != '\0' ? repertoire_tablebases : CHAINE_VIDE);
  repond("option name Move Overhead type spin default %d min 0 max %d\n", options_uci.marge_ms, MARGE_MAX_MS);
  repond("option name Search type combo default %s var Classic var Strong\n",
         profil_recherche.load() == PROFIL_FORT ? "Strong" : "Classic");
}

// For "name Move Overhead value 100", v stops at 3: the name is words 1 to 2 and the value starts
// at word 4.
void commande_setoption(const std::string& args) {
  const std::vector<MotUci> mots = mots_uci(args);
  if (mots.empty() || mots[0].texte != "name") {
    repond("info string setoption needs: setoption name <name> [value <value>]\n");
    return;
  }
  // The first "value" ends the name; a later one belongs to the value. Without one, v is
  // mots.size() and the name runs to the end. Past the next test v is at least 2, so mots[1]
  // exists.
  std::size_t v = 1;
  while (v < mots.size() && !egal_sans_casse(mots[v].texte, "value")) ++v;
  if (v == 1) {
    repond("info string setoption: the option's name is missing\n");
    return;
  }
  // Names and values may hold blanks: they run from their first word to their last.
  const std::string nom = args.substr(mots[1].debut, mots[v - 1].fin - mots[1].debut);
  // "value" with nothing after it counts as missing.
  const bool avec_valeur = v + 1 < mots.size();
  const std::string valeur = avec_valeur ? args.substr(mots[v + 1].debut, mots.back().fin - mots[v + 1].debut) : "";

  // A button takes no value, so it is handled before the check for a missing one.
  if (egal_sans_casse(nom, "Clear Hash")) {
    arrete_uci();
    efface_table_hash();
    forte::table_forte().efface(threads_forte.load());
    return;
  }
  // connu takes the spelling of this list, so the exact comparisons below work for "hash" too. The
  // last else stands for "Move Overhead": a name added here without its own branch would end up in
  // fixe_marge.
  const char* const noms[] = {"Hash", "Threads", "Ponder", "OwnBook", "GaviotaTbPath", "Move Overhead", "Search"};
  const char* connu = nullptr;
  for (const char* n : noms)
    if (egal_sans_casse(nom, n)) connu = n;
  if (connu == nullptr) {
    repond("info string No such option: %s\n", nom.c_str());
    return;
  }
  if (!avec_valeur) {
    repond("info string Missing value for option %s\n", connu);
    return;
  }
  const std::string n = connu;
  if (n == "Hash") {
    fixe_hash(n, valeur);
  } else if (n == "Threads") {
    fixe_threads_uci(n, valeur);
  } else if (n == "Ponder" || n == "OwnBook") {
    bool b = false;
    if (!lit_booleen(valeur, &b)) {
      valeur_refusee(n, valeur, "true or false");
      return;
    }
    (n == "Ponder" ? options_uci.ponder : options_uci.livre) = b;
  } else if (n == "GaviotaTbPath") {
    fixe_tablebases(n, valeur);
  } else if (n == "Search") {
    // Stopped before fixe_profil judges the value, so even a refused profile ends the running
    // search.
    arrete_uci();
    if (!fixe_profil(valeur.c_str(), valeur.size())) valeur_refusee(n, valeur, "Classic or Strong");
  } else {
    fixe_marge(n, valeur);
  }
}
