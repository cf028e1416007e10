// Endgame tablebase probes over the Gaviota probing library.
//
// tb_materiel notes the material of the probe, tb_position the men and their
// squares, tb_sonde asks the library and turns its
// answer (winner colour and plies to mate) into the engine's encoding, seen
// from the side to move:
//   32767      no answer (no table, refused input, failed probe)
//   0          draw
//   32767 - m  the side to move mates in m moves, m = (plies + 1) / 2
//   m - 32766  the side to move is mated in m moves, m = plies / 2;
//              a side already checkmated (0 plies) gives m = 0, -32766.
// The state is process-global, like the library's; only the search thread probes.
#include "tablebase/tablebase.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#ifdef TAVORIX_HAVE_GAVIOTA
#include <filesystem>
#include <system_error>

#include <gtb-probe.h>
#endif

namespace tavorix {

int tablebases_ouvertes = 0;

namespace {

constexpr int SANS_REPONSE = 32767;
constexpr int MAX_HOMMES = 5;  // kings included: the largest tables hold five men
constexpr int TYPES = 7;       // engine type codes 0..6

// Engine type codes each colour may hold.
constexpr bool type_permis[2][TYPES] = {
    {true, true, true, true, true, true, false},   // White: no black pawn
    {true, true, true, true, true, false, true}};  // Black: no white pawn

bool est_pion(int type) { return type == 5 || type == 6; }

// One side's men, king first, in slot order.
struct Camp {
  int cases[MAX_HOMMES];
  int types[MAX_HOMMES];
  int nb;
};

struct Sonde {
  // Noted by tb_materiel: men per colour and type, kings excluded.
  bool signature_notee = false;
  int signature[2][TYPES] = {};
  // Noted by tb_position.
  bool position_notee = false;
  int materiel_position[2][TYPES] = {};
  Camp camp[2] = {};
};

Sonde sonde;

// Slots of a colour: 0-15 White, 16-31 Black, the king first.
constexpr int premier_slot(int couleur) { return couleur * 16; }

#ifdef TAVORIX_HAVE_GAVIOTA

constexpr int MAT = 32767;   // 32767 - m: mate in m moves
constexpr int MATE = 32766;  // m - 32766: mated in m moves
constexpr size_t TAILLE_CACHE = 128 * 1024;
constexpr int FRACTION_WDL = 0;  // tb_probe_hard reads distances only: whole cache for them
// Table files shorter than this crash the library when probed (measured: up
// to 59 bytes); their tables are left out.
constexpr std::uintmax_t TAILLE_MIN_FICHIER = 64;
// Longest table name with its extension, plus the separator.
constexpr size_t PLACE_NOM_FICHIER = 16;

// Engine type code -> the library's piece code.
constexpr unsigned char piece_gaviota[TYPES] = {
    tb_KING, tb_QUEEN, tb_ROOK, tb_BISHOP, tb_KNIGHT, tb_PAWN, tb_PAWN};

// Men of one side beside its king, by letter of a table name: q r b n p.
using Moitie = std::array<int, 5>;

struct Registre {
  bool ouvert = false;
  std::string repertoire;          // kept alive: the path list may point into it
  const char** chemins = nullptr;  // from tbpaths_init/tbpaths_add, alive until tb_done
  std::vector<std::array<Moitie, 2>> exclues;  // tables left out
};

Registre registre;

// "krkp" -> {r}, {p}; false when the stem is no table name.
bool moities(std::string_view nom, std::array<Moitie, 2>& m) {
  static constexpr std::string_view lettres = "qrbnp";
  m = {};
  if (nom.empty() || nom[0] != 'k') return false;
  int moitie = -1;
  for (char c : nom) {
    if (c == 'k') {
      if (++moitie > 1) return false;
      continue;
    }
    size_t i = lettres.find(c);
    if (i == std::string_view::npos) return false;
    ++m[moitie][i];
  }
  return moitie == 1;
}

// Compression scheme from a file name: "kqk.gtb" 0, "kqk.gtb.cp1" 1 ... "kqk.gtb.cp4" 4; -1 otherwise.
int schema_fichier(std::string_view nom, std::string_view& table) {
  static constexpr std::string_view suffixes[] = {".gtb", ".gtb.cp1", ".gtb.cp2", ".gtb.cp3",
                                                  ".gtb.cp4"};
  static_assert(tb_UNCOMPRESSED == 0 && tb_CP4 == 4);
  for (int s = 0; s < 5; ++s) {
    std::string_view suf = suffixes[s];
    if (nom.size() > suf.size() && nom.substr(nom.size() - suf.size()) == suf) {
      table = nom.substr(0, nom.size() - suf.size());
      return s;
    }
  }
  return -1;
}

void ferme_bibliotheque() {
  if (!registre.ouvert) return;
  tbcache_done();
  tb_done();
  tbpaths_done(registre.chemins);
  registre.chemins = nullptr;
  registre.repertoire.clear();
  registre.exclues.clear();
  registre.ouvert = false;
}

Moitie moitie_position(int couleur) {
  const int* n = sonde.materiel_position[couleur];
  return {n[1], n[2], n[3], n[4], n[5] + n[6]};
}

bool table_exclue() {
  if (registre.exclues.empty()) return false;
  Moitie b = moitie_position(0), n = moitie_position(1);
  for (const auto& e : registre.exclues)
    if ((e[0] == b && e[1] == n) || (e[0] == n && e[1] == b)) return true;
  return false;
}

#endif  // TAVORIX_HAVE_GAVIOTA

}  // namespace

int tb_init(const char* directory) {
#ifdef TAVORIX_HAVE_GAVIOTA
  ferme_bibliotheque();
  if (directory == nullptr || directory[0] == '\0') return -1;
  if (std::strlen(directory) + PLACE_NOM_FICHIER >= tb_MAXPATHLEN) return -1;

  // Count the table files of each scheme; the most common one is registered
  // (on a tie the lower scheme).
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it(directory, ec);
  if (ec) return -1;
  int compte[5] = {};
  std::vector<std::pair<int, std::string>> courts;  // scheme, table name of a too short file
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code e2;
    if (!it->is_regular_file(e2)) continue;
    std::string nom = it->path().filename().string();
    std::string_view table;
    int s = schema_fichier(nom, table);
    if (s < 0) continue;
    ++compte[s];
    std::uintmax_t taille = it->file_size(e2);
    if (e2 || taille < TAILLE_MIN_FICHIER) courts.emplace_back(s, std::string(table));
  }
  int schema = 0;
  for (int s = 1; s < 5; ++s)
    if (compte[s] > compte[schema]) schema = s;
  if (compte[schema] == 0) return -1;

  registre.repertoire = directory;
  registre.chemins = tbpaths_add(tbpaths_init(), registre.repertoire.c_str());
  if (registre.chemins == nullptr) return -1;
  ::tb_init(0, schema, registre.chemins);  // its text is the registration report: not shown
  tbcache_init(TAILLE_CACHE, FRACTION_WDL);
  registre.ouvert = true;
  for (const auto& [s, table] : courts) {
    std::array<Moitie, 2> m;
    if (s == schema && moities(table, m)) registre.exclues.push_back(m);
  }
  if (!tb_is_initialized() || !tbcache_is_on() || tb_availability() == 0) {
    ferme_bibliotheque();
    return -1;
  }
  return 0;
#else
  (void)directory;
  return -1;
#endif
}

void tb_fin() {
#ifdef TAVORIX_HAVE_GAVIOTA
  ferme_bibliotheque();
#endif
  sonde = Sonde{};
}

int tb_materiel(const int* squares, const int* types) {
  sonde.signature_notee = false;
  if (squares == nullptr || types == nullptr) return -1;
  int signature[2][TYPES] = {};
  int nb = 0;
  bool valide = true;
  for (int couleur = 0; couleur < 2; ++couleur) {
    for (int slot = premier_slot(couleur) + 1; slot < premier_slot(couleur) + 16; ++slot) {
      int sq = squares[slot];
      if (sq == -1) continue;
      ++nb;  // a man with a bad square or type still counts: it is no bare-kings draw
      int t = types[slot];
      if (sq < 0 || sq > 63 || t <= 0 || t >= TYPES || !type_permis[couleur][t]) {
        valide = false;
        continue;
      }
      ++signature[couleur][t];
    }
  }
  if (valide) {
    std::memcpy(sonde.signature, signature, sizeof signature);
    sonde.signature_notee = true;
  }
  return nb;
}

void tb_position(const int* squares, const int* types) {
  sonde.position_notee = false;
  if (squares == nullptr || types == nullptr) return;
  Sonde s = sonde;
  std::uint64_t occupees = 0;
  int total = 0;
  for (int couleur = 0; couleur < 2; ++couleur) {
    Camp& c = s.camp[couleur];
    c.nb = 0;
    for (int t = 0; t < TYPES; ++t) s.materiel_position[couleur][t] = 0;
    int premier = premier_slot(couleur);
    if (squares[premier] == -1 || types[premier] != 0) return;  // no king: no table
    for (int slot = premier; slot < premier + 16; ++slot) {
      int sq = squares[slot];
      if (sq == -1) continue;
      int t = types[slot];
      if (sq < 0 || sq > 63 || t < 0 || t >= TYPES || !type_permis[couleur][t]) return;
      if ((t == 0) != (slot == premier)) return;  // one king, in its own slot
      if (est_pion(t) && (sq < 8 || sq >= 56)) return;
      std::uint64_t bit = std::uint64_t(1) << sq;
      if (occupees & bit) return;
      occupees |= bit;
      if (++total > MAX_HOMMES) return;
      c.cases[c.nb] = sq;
      c.types[c.nb] = t;
      ++c.nb;
      ++s.materiel_position[couleur][t];
    }
  }
  s.position_notee = true;
  sonde = s;
}

int tb_sonde(int side, int en_passant) {
#ifdef TAVORIX_HAVE_GAVIOTA
  if (!registre.ouvert) return SANS_REPONSE;
  if (side != 0 && side != 1) return SANS_REPONSE;
  if (!sonde.signature_notee || !sonde.position_notee) return SANS_REPONSE;
  // The men handed over must be those whose material was noted.
  for (int couleur = 0; couleur < 2; ++couleur)
    for (int t = 1; t < TYPES; ++t)
      if (sonde.signature[couleur][t] != sonde.materiel_position[couleur][t]) return SANS_REPONSE;
  unsigned ep = tb_NOSQUARE;
  if (en_passant != -1) {
    // The square a pawn just passed over: rank 6 with White to move, rank 3 with Black.
    int rang = side == 0 ? 5 : 2;
    if (en_passant < 0 || en_passant > 63 || en_passant / 8 != rang) return SANS_REPONSE;
    ep = unsigned(en_passant);
  }
  if (table_exclue()) return SANS_REPONSE;

  // The library's lists, ended by its terminators.
  unsigned cases[2][MAX_HOMMES + 1];
  unsigned char pieces[2][MAX_HOMMES + 1];
  for (int couleur = 0; couleur < 2; ++couleur) {
    const Camp& c = sonde.camp[couleur];
    for (int i = 0; i < c.nb; ++i) {
      cases[couleur][i] = unsigned(c.cases[i]);
      pieces[couleur][i] = piece_gaviota[c.types[i]];
    }
    cases[couleur][c.nb] = tb_NOSQUARE;
    pieces[couleur][c.nb] = tb_NOPIECE;
  }
  unsigned info = tb_UNKNOWN, plis = 0;
  if (!tb_probe_hard(unsigned(side), ep, tb_NOCASTLE, cases[0], cases[1], pieces[0], pieces[1],
                     &info, &plis))
    return SANS_REPONSE;
  if (info == tb_DRAW) return 0;
  if (info != tb_WMATE && info != tb_BMATE) return SANS_REPONSE;  // forbidden or unknown
  constexpr unsigned PLIS_MAX = 2000;  // far beyond any table; keeps the codes apart
  if (plis > PLIS_MAX) return SANS_REPONSE;
  int gagnant = info == tb_WMATE ? 0 : 1;
  int p = int(plis);
  if (gagnant == side) {
    if (p == 0) return SANS_REPONSE;  // a side to move cannot already have mated
    return MAT - (p + 1) / 2;
  }
  return p / 2 - MATE;
#else
  (void)side;
  (void)en_passant;
  return SANS_REPONSE;
#endif
}

}  // namespace tavorix
