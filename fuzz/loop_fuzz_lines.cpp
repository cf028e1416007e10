// The command loop on arbitrary input: several lines a run, commands, moves
// and edit-mode lines alike, read from memory as the program reads stdin,
// protocol 2's words included, and UCI sessions (an input whose first line
// is "uci"). Searches (for a move, pondering, analysis)
// stop at a small node count, so that a "ping" waiting for a move, or a
// search with a clock of days, ends soon. File commands (and the tablebase
// folder of "egtpath") read only the scratch folder the run works in, its
// subfolder included: names that lead out of it are passed over (UCI's
// GaviotaTbPath alike). "memory" and "Hash" get at most a small machine's
// memory: larger tables are refused, as a machine short of memory does.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "search/search_flags.h"
#include "files_fuzz_support.h"
#include "frontend/session_protocol.h"
#include "frontend/shared/engine.h"
#include "frontend/shared/messages.h"
#include "frontend/shared/time_control.h"
#include "frontend/uci/uci_words.h"
#include "frontend/xboard/command_loop.h"
#include "frontend/xboard/protocol2.h"
#include "frontend/xboard/search_thread.h"
#include "search/hash_tables.h"
#include "search/search.h"
#include "search/strong_table.h"

using namespace fuzz_fichiers;

namespace {

// Blocks past this are refused (the strong table takes whole gigabytes).
constexpr std::size_t OCTETS_MAX = std::size_t(128) << 20;
void* allocation_bornee(std::size_t octets) { return octets > OCTETS_MAX ? nullptr : std::malloc(octets); }

std::string dossier;
std::filesystem::path racine;  // the folder, its links resolved

void efface_dossier() {
  std::error_code ignore;
  std::filesystem::remove_all(dossier, ignore);
}

void ecrit(const char* name, const char* texte) {
  std::FILE* f = std::fopen(name, "w");
  if (f == nullptr) std::abort();
  std::fputs(texte, f);
  std::fclose(f);
}

// Whether the file a command names lies in the folder: the name is resolved
// from the folder, "..", absolute names and links followed.
bool dans_dossier(const std::string& nom) {
  if (nom.empty()) return true;  // opens nothing
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::weakly_canonical(racine / nom, ec);
  if (ec) return false;
  return std::mismatch(racine.begin(), racine.end(), p.begin(), p.end()).first == racine.end();
}

// Names are taken as the loop takes them (lines cut at a newline, their text
// at a NUL byte, a carriage return dropped), whatever the line's length or
// whether edit mode would read it: an input naming any file outside the
// folder (/dev/zero, a terminal, the user's files) is passed over.
bool nom_hors_dossier(const std::uint8_t* data, std::size_t size) {
  std::size_t debut = 0;
  while (debut < size) {
    std::size_t fin = debut;
    while (fin < size && data[fin] != '\n') ++fin;
    std::string ligne(reinterpret_cast<const char*>(data + debut), fin - debut);
    ligne.resize(std::strlen(ligne.c_str()));
    while (!ligne.empty() && (ligne.back() == '\r' || ligne.back() == '\n')) ligne.pop_back();
    std::string tete = ligne.substr(0, 9);
    for (char& c : tete)
      if (c >= 'a' && c <= 'z') c = char(c - 32);
    std::size_t mot = 0;
    if (tete.rfind("POSITION ", 0) == 0) mot = 9;
    if (tete.rfind("PARTIE ", 0) == 0) mot = 7;
    if (mot != 0 && !dans_dossier(ligne.substr(mot))) return true;
    // "egtpath <type> <folder>": any line of the word whose folder may lie
    // outside (the loop trims the blanks around it).
    if (tete.rfind("EGTPATH", 0) == 0) {
      const std::size_t type = ligne.find_first_not_of(' ', 7);
      const std::size_t apres = type == std::string::npos ? type : ligne.find(' ', type);
      std::string nom = apres == std::string::npos ? "" : ligne.substr(apres);
      nom.erase(0, std::min(nom.find_first_not_of(' '), nom.size()));
      while (!nom.empty() && (nom.back() == ' ' || nom.back() == '\t')) nom.pop_back();
      if (!nom.empty() && !dans_dossier(nom)) return true;
    }
    // UCI's "setoption name GaviotaTbPath value <folder>": whatever follows
    // any "value" of a line naming the option, as the option reads it.
    std::string minuscule = ligne;
    for (char& c : minuscule)
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (minuscule.find("gaviotatbpath") != std::string::npos) {
      const std::vector<MotUci> mots = mots_uci(ligne);
      for (std::size_t k = 0; k + 1 < mots.size(); ++k) {
        if (!egal_sans_casse(mots[k].texte, "value")) continue;
        const std::string valeur = ligne.substr(mots[k + 1].debut, mots.back().fin - mots[k + 1].debut);
        if (valeur != "<empty>" && !dans_dossier(valeur)) return true;
      }
    }
    debut = fin + 1;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dossier = dossier_de_la_passe("tavorix-fuzz-");
  std::atexit(efface_dossier);
  racine = std::filesystem::canonical(dossier);
  std::filesystem::create_directory("sub");
  ecrit("a.pos", "blancs\nre1\ntH1\npe2\nnoirs\nre8\npd7\n");
  ecrit("b.pos", "re1\n");
  ecrit("g.gam", "[FEN 4k3/8/8/8/8/8/4P3/4K2R w K - 0 1]\n 1. e2e4 e8d7\n 2. O-O \n");
  ecrit("p.gam", " 1. e2e4 e7e5\n 2. g1f3 b8c6\n 3. f1b5 a7a6\n");
  ecrit("sub/c.pos", "noirs\nre8\ntA8\nblancs\nre1\ndd1\n");
  ecrit("sub/z.gam", " 1. e2e4 e7e5\n 2. g1f3 b8c6\n 3. f1c4 g8f6\n 4. 0-0 f8c5\n");
  // Past the readers' bounds: a line longer than any they take.
  ecrit("sub/long.gam", (" 1. e2e4 e7e5\n" + std::string(70000, ' ') + "d2d4\n").c_str());
  flux_sortie = std::fopen("/dev/null", "w");
  if (flux_sortie == nullptr) std::abort();
  allocation_tables = allocation_bornee;
  if (echiquier.AlloueHashTable(13) < 0) std::abort();
  recherche_principale().plafond_noeuds = 20000;
  corps_recherche = thread_recherche;
  echiquier.Coup1();
  echiquier.Langage();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (nom_hors_dossier(data, size)) return 0;
  remet_protocole_1();
  // "memory" may have grown the tables: back to small ones.
  if (nb_entrees_hash != (1u << 13) && echiquier.AlloueHashTable(13) < 0) std::abort();
  if (forte::table_forte().megaoctets() > 1 && !forte::table_forte().dimensionne(1, 1)) std::abort();
  echiquier.conserve_table = 0;
  echiquier.Raz();
  echiquier.Coup1();
  session_xboard.mode_force = 1;
  affiche_reflexion.store(0);
  mode_anticipation.store(0);
  coups_controle = 6;
  temps_controle = 60;
  increment_temps = 0;
  temps_restant = 0;

  std::FILE* f = fichier_memoire(data, size);
  if (f == nullptr) return 0;
  verifie(boucle_programme(f) == 0, "the loop ended with another code");
  std::fclose(f);
  flux_entree = stdin;
  verifie(recherche_active.load() == 0, "a search was left running");
  cherchable(echiquier);
  return 0;
}
