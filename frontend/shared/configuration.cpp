// Configuration file "tavorix.cfg", command line and banner.
#include "frontend/shared/configuration.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "board/data_files.h"
#include "search/search_flags.h"
#include "frontend/shared/engine.h"
#include "frontend/shared/messages.h"
#include "frontend/shared/numbers.h"
#include "frontend/shared/usage.h"
#include "notation/text_lines.h"
#include "search/hash_tables.h"
#include "search/search_profile.h"
#include "search/strong_table.h"
#include "search/strong_threads.h"
#include "tablebase/tablebase.h"

// Settings are gathered from the configuration file first and from the command line second, so an
// option given there overrides the file. The file is parsed line by line into working copies,
// which replace the caller's values only once the reader has accepted the whole file. Tablebase
// directory, search profile and thread count live in variables shared with the rest of the
// program, while the hash size stays local until the table is allocated. lit_options drives all
// this and ends in one of two ways: it hands over to the command loop, or it analyses one loaded
// game or position and gives an exit code.
char repertoire_tablebases[TAILLE_REPERTOIRE] = "";

namespace {

bool est_blanc(char c) { return c == ' ' || c == '\t'; }

// Whether line begins with key (capitals), in any case.
bool commence_par(const char* line, const char* key) {
  // A line shorter than the key fails at its own NUL, so nothing is read past its end.
  for (; *key; ++line, ++key) {
    char c = *line;
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (c != *key) return false;
  }
  return true;
}

}  // namespace

// Zero stands for no size given and yields 16; any other number is brought into 13 to 23, negative
// ones to 13.
int exposant_table(int n) {
  if (n == 0) return 16;
  if (n < 13) return 13;
  if (n > 23) return 23;
  return n;
}

namespace {

// One pawn entry goes with eight main entries: n = 13 means 8192 and 1024.
long long octets_tables(int n) {
  const long long entrees = 1LL << n;
  return entrees * static_cast<long long>(sizeof(S_ENTREE_HASH)) +
         (entrees / 8) * static_cast<long long>(sizeof(S_ENTREE_PIONS));
}

}  // namespace

// Rounds up, so a part of a megabyte counts as a whole one.
int megaoctets_tables(int n) { return int((octets_tables(n) + (1LL << 20) - 1) >> 20); }

// The largest exponent whose two tables fit in the given megabytes. The bounds come from the
// clamping in exposant_table; the lowest is returned even when it does not fit.
int exposant_megaoctets(long long megaoctets) {
  const int bas = exposant_table(1);
  for (int n = exposant_table(99); n > bas; --n)
    if (octets_tables(n) <= (megaoctets << 20)) return n;
  return bas;
}

// A length equal to TAILLE_REPERTOIRE is refused too, since the NUL needs a byte. On refusal the
// directory keeps its old text.
bool fixe_repertoire(char* directory, const char* value, std::size_t length) {
  if (length >= TAILLE_REPERTOIRE) return false;
  std::memcpy(directory, value, length);
  directory[length] = '\0';
  return true;
}

namespace {

// The profile named by the `longueur` characters at nom, -1 for none.
int profil_nomme(const char* nom, std::size_t longueur) {
  std::string n(nom, longueur);
  for (char& c : n)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  if (n == "CLASSIC") return PROFIL_CLASSIQUE;
  if (n == "STRONG") return PROFIL_FORT;
  return -1;
}

}  // namespace

bool fixe_profil(const char* nom, std::size_t longueur) {
  const int p = profil_nomme(nom, longueur);
  if (p < 0) return false;
  // The exchange tells whether the profile really changed; choosing the current one again keeps
  // the hash table's contents.
  if (profil_recherche.exchange(p) != p) efface_table_hash();
  if (p == PROFIL_FORT) forte::table_forte().alloue_si_vide(threads_forte.load());
  return true;
}

bool fixe_threads(long long n) {
  // A refused number leaves the previous thread count in place.
  if (n < 1 || n > coeurs_machine()) return false;
  threads_forte.store(int(n));
  return true;
}

namespace {

// Whether line begins with the word key (capitals, any case in the line),
// blanks or "=" after it.
bool commence_par_mot(const char* line, const char* key) {
  // The match guarantees that the line has a character, or its NUL, at the key's length. This
  // check keeps HASHTABLE from passing for HASH.
  if (!commence_par(line, key)) return false;
  const char c = line[std::strlen(key)];
  return c == '=' || est_blanc(c);
}

// The number after "=" alone on the line (blanks around it), or -1.
long long nombre_apres(const char* egal) {
  const char* p = egal + 1;
  while (est_blanc(*p)) ++p;
  long long n = 0;
  // Digits past the twelfth are counted but not added, so n cannot overflow and the number is then
  // refused. Trailing text is refused as well: "64 MB" gives -1.
  int chiffres = 0;
  for (; *p >= '0' && *p <= '9'; ++p)
    if (++chiffres <= 12) n = n * 10 + (*p - '0');
  while (est_blanc(*p)) ++p;
  return chiffres == 0 || chiffres > 12 || *p != '\0' ? -1 : n;
}

}  // namespace

void lit_ligne_configuration(const char* line, int* taille_hash, char* directory, int* profil,
                             ReglagesForts* forts) {
  while (est_blanc(*line)) ++line;
  if (*line == ';') return;
  // HASHTABLE and HASH are separate settings, and the longer key is tried first. Lines with no
  // known key are ignored.
  const bool hash = commence_par(line, "HASHTABLE");
  const bool tables = !hash && commence_par(line, "TABLEBASE");
  const bool recherche = !hash && !tables && commence_par(line, "SEARCH");
  const bool hash_fort = !hash && commence_par_mot(line, "HASH");
  const bool threads = commence_par_mot(line, "THREADS");
  if (!hash && !tables && !recherche && !hash_fort && !threads) return;
  const char* egal = std::strchr(line, '=');
  if (egal == nullptr) return;
  if (hash) {
    *taille_hash = lit_entier(egal + 1);
    return;
  }
  if (hash_fort || threads) {
    const long long n = nombre_apres(egal);
    // A malformed or out-of-range number leaves the setting as an earlier line made it.
    if (forts == nullptr || n < 1) return;
    if (hash_fort && n <= static_cast<long long>(forte::MEGAOCTETS_MAX_FORTE)) forts->megaoctets = n;
    if (threads && n <= coeurs_machine()) forts->threads = int(n);
    return;
  }
  if (recherche) {
    const char* v = egal + 1;
    while (est_blanc(*v)) ++v;
    // The name ends at the first blank, so "SEARCH = strong ; note" still selects the strong
    // profile.
    std::size_t n = 0;
    while (v[n] != '\0' && !est_blanc(v[n])) ++n;
    const int p = profil_nomme(v, n);
    if (p >= 0 && profil != nullptr) *profil = p;
    return;
  }
  // The directory is the whole rest of the line, since it may contain blanks; trailing ones are
  // kept too.
  const char* value = egal + 1;
  while (est_blanc(*value)) ++value;
  fixe_repertoire(directory, value, std::strlen(value));
}

void lit_fichier_configuration(const char* name, int* taille_hash, char* directory, int* profil,
                               ReglagesForts* forts) {
  std::FILE* f = std::fopen(name, "r");
  if (f == nullptr) return;
  // Whole lines (a long directory read in pieces would become another
  // directory), within the bounds of every file reader: a file that passes
  // them, such as a device that never ends, counts as unreadable and leaves
  // both values as they were.
  int taille = *taille_hash;
  int choix = profil != nullptr ? *profil : PROFIL_CLASSIQUE;
  ReglagesForts reglages = forts != nullptr ? *forts : ReglagesForts{};
  char dossier[TAILLE_REPERTOIRE];
  // Starting from the current directory lets a file without a TABLEBASE line hand it back
  // unchanged. The full array is copied both ways, so directory must have TAILLE_REPERTOIRE bytes.
  std::memcpy(dossier, directory, TAILLE_REPERTOIRE);
  LecteurLignes lecteur(f);
  std::string line;
  while (lecteur.suivante(line)) {
    // Left in place, the carriage return would become part of the directory and make nombre_apres
    // refuse its number.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A NUL ends the text of a line, as for every C string.
    lit_ligne_configuration(line.c_str(), &taille, dossier, &choix, &reglages);
  }
  std::fclose(f);
  if (lecteur.refuse()) return;
  *taille_hash = taille;
  if (profil != nullptr) *profil = choix;
  if (forts != nullptr) *forts = reglages;
  std::memcpy(directory, dossier, TAILLE_REPERTOIRE);
}

void lit_configuration(int* taille_hash, char* directory) {
  char chemin[TAILLE_CHEMIN_DONNEES];
  if (!cherche_donnees(NOM_CONFIGURATION, chemin)) return;
  int profil = profil_recherche.load();
  ReglagesForts forts;
  lit_fichier_configuration(chemin, taille_hash, directory, &profil, &forts);
  // Stored directly rather than through fixe_profil, which would allocate the strong table before
  // the command line has had its say.
  profil_recherche.store(profil);
  // The parser accepts only numbers from 1 up, so zero means that no line gave one.
  if (forts.threads != 0) fixe_threads(forts.threads);
  if (forts.megaoctets != 0) forte::table_forte().fixe_taille_prevue(std::size_t(forts.megaoctets));
}

// Returns LANCE_BOUCLE to go on to the command loop, 0 when the work is done and 1 on a failure.
int lit_options(int argc, char** argv) {
  if (repond_information(argc, argv, flux_sortie)) return 0;
  int taille_hash = 0;
  lit_configuration(&taille_hash, repertoire_tablebases);
  bool table_allouee = false;
  bool analyse = false;

  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg == nullptr || arg[0] != '-') continue;
    // The value is attached to its letter, as in -h20. A lone "-" falls to the default case, which
    // does not read it.
    const char* value = arg + 2;
    switch (arg[1]) {
      case 'd':
        fixe_repertoire(repertoire_tablebases, value, std::strlen(value));
        break;
      case 'h':
        taille_hash = lit_entier(value);
        break;
      case 's':
        if (!fixe_profil(value, std::strlen(value))) repond("search??\n");
        break;
      case 'T': {
        const char* p = value;
        int n = 0;
        // The number must fill the whole value: -T4x is refused.
        if (!lit_nombre(p, n) || *p != '\0' || !fixe_threads(n)) repond("threads??\n");
        break;
      }
      case 't': {
        const int secondes = lit_entier(value);
        if (secondes > 0) {
          echiquier.SetTempsLimite(secondes, secondes);
        } else {
          repond("temps??\n");
        }
        break;
      }
      // A game file or a position file: analyse it once and exit.
      case 'f':
        if (!table_allouee) {
          // This settles the table's size, so a -h placed after -f no longer changes it.
          if (echiquier.AlloueHashTable(exposant_table(taille_hash)) < 0) return 1;
          table_allouee = true;
        }
        if (echiquier.Load(value) < 0) {
          repond("fichier??\n");
          return 1;
        }
        analyse = true;
        break;
      case 'p':
        if (echiquier.ChargePosition(value) < 0) {
          repond("fichier??\n");
          return 1;
        }
        analyse = true;
        break;
      default:
        break;
    }
  }

  if (!table_allouee && echiquier.AlloueHashTable(exposant_table(taille_hash)) < 0) return 1;
  // The strong table when the strong profile plays from the start; the
  // classic profile never allocates it.
  if (profil_recherche.load() == PROFIL_FORT && !forte::table_forte().alloue_si_vide(threads_forte.load()))
    repond("hash??\n");
  if (!analyse) return LANCE_BOUCLE;
  // The thinking lines are the output; the move found is not announced.
  tavorix::tb_init(repertoire_tablebases);
  // main returns at once on any code but LANCE_BOUCLE, so this run has to open the tablebases
  // itself.
  tavorix::tablebases_ouvertes = 1;
  affiche_reflexion.store(1);
  echiquier.Analyse();
  return 0;
}

// TAVORIX_VERSION must be a string literal, because it is joined to its neighbours at compile
// time.
void affiche_banniere() { repond("Tavorix " TAVORIX_VERSION "\n"); }
