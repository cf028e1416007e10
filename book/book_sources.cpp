// PGN games and weighted lines, played on the engine's own board.
#include "book/book_sources.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

#include "board/echiquier.h"
#include "notation/move_text.h"
#include "board/position_keys.h"

namespace {

constexpr long PAS_PROGRES = 10000;

// A buffered character stream that counts lines (files of any size, lines of
// any length).
class Flux {
 public:
  explicit Flux(std::FILE* f) : f_(f), tampon_(1 << 16) {}
  int lit() {
    // An empty refill returns EOF with pos_ and fin_ both 0, so a further call tries the read
    // again instead of running past the buffer.
    if (pos_ == fin_) {
      fin_ = std::fread(tampon_.data(), 1, tampon_.size(), f_);
      pos_ = 0;
      if (fin_ == 0) return EOF;
    }
    // Going through unsigned char keeps a byte such as 0xFF at 255; as a negative char it could be
    // taken for EOF.
    const int c = static_cast<unsigned char>(tampon_[pos_++]);
    debut_ligne_ = c == '\n';
    if (c == '\n') ++ligne_;
    return c;
  }
  // Peeks by reading and then undoing the read. Stepping pos_ back is possible even after a
  // refill, because lit() has just moved it from 0 to 1 in the new buffer. The line count and
  // line-start flag are restored too, or a peeked newline would count twice.
  int regarde() {
    const bool debut = debut_ligne_;
    const long ligne = ligne_;
    const int c = lit();
    if (c != EOF) {
      --pos_;
      debut_ligne_ = debut;
      ligne_ = ligne;
    }
    return c;
  }
  bool debut_ligne() const { return debut_ligne_; }
  long ligne() const { return ligne_; }

 private:
  std::FILE* f_;
  std::vector<char> tampon_;
  std::size_t pos_ = 0;
  std::size_t fin_ = 0;
  long ligne_ = 1;
  bool debut_ligne_ = true;
};

bool blanc(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool chiffre(int c) { return c >= '0' && c <= '9'; }

// One game on a board of its own; its moves go into the collection.
class JoueurLivre {
 public:
  JoueurLivre(CollecteLivre& c, int plies) : collecte_(c), plies_(plies), legaux_(TAILLE_LISTE_COUPS) {}

  void nouvelle_partie() {
    e_.Raz();
    e_.Coup1();
    ply_ = 0;
  }
  bool depuis_fen(const std::string& fen) {
    nouvelle_partie();
    return e_.LitForsythe(fen.c_str()) == 0;
  }
  bool fini() const { return ply_ >= plies_; }
  int ply() const { return ply_; }
  int trait() const { return e_.trait; }

  // Plays a move text of the side to move; false when it is unreadable or
  // illegal. Stored with its weight when `retenu`.
  bool joue(const std::string& brut, bool retenu, std::uint32_t poids, bool cumule) {
    Coup m = lit(brut);
    if (m == 0) return false;
    // The record, the side to move and the last move are copied before Joue changes the board: the
    // collection wants the position the move was played from. dernier_coup is read again
    // afterwards, when it is the move just played.
    EMPILAGE avant = *e_.empilage;
    const int trait = e_.trait;
    const Coup precedent = e_.dernier_coup;
    const int r = e_.Joue(m);
    if (r != JOUE_FAIT && r != JOUE_MAT && r != JOUE_PAT && r != JOUE_NULLE) return false;
    if (retenu && ply_ < plies_) {
      // ajoute needs the keys computed; they are worked out on the copy, and just for positions
      // that are stored.
      calcule_cles(&avant);
      collecte_.ajoute(avant, trait, precedent, e_.dernier_coup, poids, cumule, ply_);
    }
    // Counts every move played, stored or not, so a failed move leaves ply_ at the number of
    // half-moves kept.
    ++ply_;
    return true;
  }

 private:
  Coup lit(const std::string& brut) {
    std::string t = brut;
    while (!t.empty() && std::strchr("+#!?", t.back()) != nullptr) t.pop_back();
    if (t.size() > 4 && t.compare(t.size() - 4, 4, "e.p.") == 0) t.resize(t.size() - 4);
    // At most 24 characters, plus a possible '=' and the final zero, fit in texte.
    if (t.empty() || t.size() > 24) return 0;
    // "e8Q" for "e8=Q".
    const char z = t.back();
    // A lower-case file letter in front limits this to pawn moves: "exd8Q" becomes "exd8=Q", while
    // "e8=Q" is left alone because the character before its last is '='.
    if (t.size() >= 3 && t[0] >= 'a' && t[0] <= 'h' && std::strchr("QRBNqrbn", z) != nullptr &&
        (t[t.size() - 2] == '8' || t[t.size() - 2] == '1'))
      t = t.substr(0, t.size() - 1) + '=' + z;
    char texte[32];
    std::snprintf(texte, sizeof texte, "%s", t.c_str());
    auto case_texte = [](char f, char r) { return f >= 'a' && f <= 'h' && r >= '1' && r <= '8'; };
    // Two squares in a row, as in "e2e4" or "e7e8=q", are coordinates and go to lit_coup;
    // everything else is read as SAN against the move list.
    if (t.size() >= 4 && case_texte(t[0], t[1]) && case_texte(t[2], t[3])) return lit_coup(texte, e_.trait);
    Coup m = lit_coup_san(texte, e_.trait, e_.liste_coups, e_.empilage);
    if (m != 0) return m;
    // Game scores leave out the squares a pinned piece's twin would need:
    // read again against the legal moves alone.
    std::size_t n = 0;
    for (int i = 0; i < TAILLE_LISTE_COUPS && e_.liste_coups[i] != 0; ++i)
      if (!(e_.liste_coups[i] & COUP_ILLEGAL)) legaux_[n++] = e_.liste_coups[i];
    // legaux_ is reused from move to move, so the 0 is needed to hide entries left by a longer
    // list.
    legaux_[n] = 0;
    // The buffer is filled again so that the second reading starts from the same text, whatever
    // the first did with it.
    std::snprintf(texte, sizeof texte, "%s", t.c_str());
    return lit_coup_san(texte, e_.trait, legaux_.data(), e_.empilage);
  }

  CEchiquier e_;
  CollecteLivre& collecte_;
  int plies_;
  int ply_ = 0;
  std::vector<Coup> legaux_;
};

// The number comes from the half-moves played since the starting position, the dots from the side
// to move: ply 3 with Black to move gives "2... ". After a FEN with Black to move, the first move
// is shown as "1... ".
std::string numero_coup(int ply, int trait) {
  return std::to_string(ply / 2 + 1) + (trait == BLANC ? ". " : "... ");
}

bool est_resultat(const std::string& t) {
  return t == "1-0" || t == "0-1" || t == "1/2-1/2" || t == "*" || t == "\xC2\xBD-\xC2\xBD";
}

// The move number in front of a token ("12.", "12...", "12.e4"), taken off.
// A token of digits alone is a number too.
std::string sans_numero(const std::string& t) {
  std::size_t i = 0;
  while (i < t.size() && chiffre(t[i])) ++i;
  if (i == 0) return t;
  if (i == t.size()) return "";
  if (t[i] != '.') return t;  // 0-0, 0-0-0
  while (i < t.size() && t[i] == '.') ++i;
  // "12.e4" gives "e4" and "12..." gives an empty string, which the callers skip.
  return t.substr(i);
}

bool annotation_seule(const std::string& t) {
  for (char c : t)
    if (std::strchr("!?+#=", c) == nullptr) return false;
  return true;
}

}  // namespace

ComptesSource lit_pgn(std::FILE* f, const std::string& nom, int plies, CollecteLivre& collecte,
                      const JournalLivre& journal) {
  ComptesSource comptes;
  Flux flux(f);
  JoueurLivre joueur(collecte, plies);
  bool en_partie = false;  // tags or moves of a game seen
  bool coups_vus = false;
  bool arretee = false;
  int profondeur = 0;      // nesting of variations
  long ligne_partie = 0;

  // Does nothing while a game is open, so both a tag and a move can call it; a game without tags
  // is thus opened and counted at its first move.
  auto commence = [&] {
    if (en_partie) return;
    en_partie = true;
    coups_vus = false;
    arretee = false;
    profondeur = 0;
    ligne_partie = flux.ligne();
    ++comptes.lus;
    joueur.nouvelle_partie();
  };
  auto termine = [&] {
    if (!en_partie) return;
    en_partie = false;
    if (journal.progres && comptes.lus % PAS_PROGRES == 0) journal.progres(comptes.lus, collecte.nb_positions());
  };
  auto dit = [&](const std::string& quoi) {
    if (journal.message)
      journal.message(nom + ": game " + std::to_string(comptes.lus) + " (line " + std::to_string(ligne_partie) +
                      "): " + quoi);
  };

  for (;;) {
    // Taken before lit(), which overwrites the flag with the state after the character; '%' opens
    // a comment just at the start of a line.
    const bool debut = flux.debut_ligne();
    int c = flux.lit();
    if (c == EOF) break;
    if (blanc(c)) continue;
    if (c == '{') {
      while ((c = flux.lit()) != EOF && c != '}') {
      }
      continue;
    }
    if (c == ';' || (c == '%' && debut)) {
      while ((c = flux.lit()) != EOF && c != '\n') {
      }
      continue;
    }
    if (c == '[') {
      // A tag after moves opens a new game even when the previous one had no result. Tags
      // following one another stay in the same game, as coups_vus is still false.
      if (en_partie && coups_vus) termine();
      commence();
      std::string tag;
      bool guillemets = false;
      while ((c = flux.lit()) != EOF) {
        // The end of the line closes a tag whose quote or bracket is missing, so it cannot swallow
        // the moves below.
        if (c == '\n') break;
        if (guillemets && c == '\\') {
          const int s = flux.lit();
          if (s == EOF) break;
          // The escaped character is added without the quote test, so \" inside a value does not
          // end it.
          tag += char(s);
          continue;
        }
        if (c == '"') guillemets = !guillemets;
        else if (c == ']' && !guillemets) break;
        tag += char(c);
      }
      const std::size_t q1 = tag.find('"');
      const std::size_t q2 = tag.rfind('"');
      const std::string cle = tag.substr(0, tag.find_first_of(" \t\""));
      const std::string valeur = q1 != std::string::npos && q2 > q1 ? tag.substr(q1 + 1, q2 - q1 - 1) : "";
      // On success depuis_fen has already set the board for the moves to come. Testing arretee
      // first means a game is counted as cut short once at most.
      if (cle == "FEN" && !arretee && !joueur.depuis_fen(valeur)) {
        arretee = true;
        ++comptes.arretes;
        dit("unreadable FEN \"" + valeur + "\", game skipped");
      } else if (cle == "Variant" && !arretee) {
        std::string v;
        for (char ch : valeur) v += char(std::tolower(static_cast<unsigned char>(ch)));
        if (v != "" && v != "standard" && v != "chess" && v != "normal" && v != "from position") {
          arretee = true;
          ++comptes.arretes;
          dit("variant \"" + valeur + "\", game skipped");
        }
      }
      continue;
    }
    if (c == '(') {
      ++profondeur;
      continue;
    }
    if (c == ')') {
      if (profondeur > 0) --profondeur;
      continue;
    }
    if (c == '$') {
      while (chiffre(flux.regarde())) flux.lit();
      continue;
    }
    std::string jeton(1, char(c));
    for (int s = flux.regarde(); s != EOF && !blanc(s) && std::strchr("{}();[]$", s) == nullptr;
         s = flux.regarde())
      jeton += char(flux.lit());
    // Variation tokens are read but dropped, and this comes before the result test, so a result
    // inside a variation does not end the game.
    if (profondeur > 0) continue;
    if (est_resultat(jeton)) {
      termine();
      continue;
    }
    const std::string coup = sans_numero(jeton);
    if (coup.empty() || annotation_seule(coup) || coup == "e.p." || coup == "ep") continue;
    commence();
    coups_vus = true;
    // The rest of a stopped or finished game is still read through, to find where the next one
    // begins.
    if (arretee || joueur.fini()) continue;
    const int ply = joueur.ply();
    const int trait = joueur.trait();
    if (!joueur.joue(coup, true, 1, true)) {
      arretee = true;
      ++comptes.arretes;
      dit("stopped at " + numero_coup(ply, trait) + coup + " (illegal or unreadable move), " + std::to_string(ply) +
          " half-moves kept");
    }
  }
  termine();
  return comptes;
}

ComptesSource lit_lignes(std::FILE* f, const std::string& nom, int plies, CollecteLivre& collecte,
                         const JournalLivre& journal) {
  ComptesSource comptes;
  Flux flux(f);
  JoueurLivre joueur(collecte, plies);
  std::string ligne;
  bool fin = false;
  while (!fin) {
    ligne.clear();
    const long numero = flux.ligne();
    int c;
    while ((c = flux.lit()) != EOF && c != '\n') ligne += char(c);
    // Noted rather than acted on at once, so a last line without a newline is still handled.
    fin = c == EOF;

    // "<n>: " in front, then the first move number.
    std::size_t p = 0;
    while (p < ligne.size() && blanc(ligne[p])) ++p;
    std::size_t q = p;
    while (q < ligne.size() && chiffre(ligne[q])) ++q;
    // For "12: 1. e4", p moves past "12: " and q past the "1", leaving the dot to be tested.
    // Without the prefix, p and q already frame the move number.
    if (q > p && q < ligne.size() && ligne[q] == ':') {
      p = q + 1;
      while (p < ligne.size() && blanc(ligne[p])) ++p;
      q = p;
      while (q < ligne.size() && chiffre(ligne[q])) ++q;
    }
    if (q == p || q >= ligne.size() || ligne[q] != '.') continue;

    // Moves and their weights; other brace texts are comments.
    struct Coup_ {
      std::string texte;
      double poids;  // -1: none given
    };
    std::vector<Coup_> coups;
    while (p < ligne.size()) {
      const char ch = ligne[p];
      if (blanc(ch)) {
        ++p;
        continue;
      }
      if (ch == '{') {
        const std::size_t ferme = ligne.find('}', p);
        const std::string dedans = ligne.substr(p + 1, (ferme == std::string::npos ? ligne.size() : ferme) - p - 1);
        p = ferme == std::string::npos ? ligne.size() : ferme + 1;
        char* bout = nullptr;
        const double w = std::strtod(dedans.c_str(), &bout);
        // The braces must hold a number and '%' and nothing more. The weight goes to the move
        // before it, and the first one given stands.
        if (!coups.empty() && bout != dedans.c_str() && *bout == '%' && bout[1] == '\0' && w >= 0 &&
            coups.back().poids < 0)
          coups.back().poids = w;
        continue;
      }
      std::size_t e = p;
      while (e < ligne.size() && !blanc(ligne[e]) && ligne[e] != '{') ++e;
      const std::string t = sans_numero(ligne.substr(p, e - p));
      p = e;
      if (t.empty() || est_resultat(t) || annotation_seule(t)) continue;
      coups.push_back({t, -1});
    }
    if (coups.empty()) continue;
    ++comptes.lus;
    int cote = -1;  // parity of the stored side's half-moves
    // The first weighted move settles the side: in "1. e4 b6{30%}" it has index 1, so the odd
    // half-moves are stored.
    for (std::size_t i = 0; i < coups.size(); ++i)
      if (coups[i].poids >= 0) {
        cote = int(i % 2);
        break;
      }
    joueur.nouvelle_partie();
    for (std::size_t i = 0; i < coups.size() && !joueur.fini(); ++i) {
      // The other side's moves are still played, since the board must reach the next stored
      // position.
      const bool retenu = cote < 0 || int(i % 2) == cote;
      // Hundredths of a per cent; a stored move without a weight weighs the least.
      const std::uint32_t poids =
          coups[i].poids >= 0 ? std::uint32_t(std::lround(std::min(coups[i].poids, 1e6) * 100)) : 1;
      const int ply = joueur.ply();
      const int trait = joueur.trait();
      if (!joueur.joue(coups[i].texte, retenu, poids, false)) {
        ++comptes.arretes;
        if (journal.message)
          journal.message(nom + ": line " + std::to_string(numero) + ": stopped at " + numero_coup(ply, trait) +
                          coups[i].texte + " (illegal or unreadable move), " + std::to_string(ply) +
                          " half-moves kept");
        break;
      }
    }
    if (journal.progres && comptes.lus % PAS_PROGRES == 0) journal.progres(comptes.lus, collecte.nb_positions());
  }
  return comptes;
}
