// Making a book file: gathering, choosing, placing, writing and checking.
#include "book/book_builder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "board/move_generator.h"
#include "book/opening_book.h"
#include "board/position_keys.h"

namespace {

// Turns gathered positions and moves into a book file. CollecteLivre::ajoute merges sightings by
// key and side to move, then selectionne joins both sides of a key into one record and ranks the
// records. place_livre gives each a slot where the reader's probe order will find it, serving the
// first ranked first. ecrit_livre writes a temporary file, has verifie_livre read it back through
// the reader, and only then renames it. Both need the very vector that was placed, since
// table.place is indexed by it.
std::uint64_t cle64(const std::uint32_t cle[2]) { return (std::uint64_t(cle[0]) << 32) | cle[1]; }

InstantanePosition instantane_de(const EMPILAGE& e) {
  InstantanePosition p{};
  for (int s = 0; s < 32; ++s) {
    p.case_piece[s] = std::int8_t(e.case_piece[s]);
    p.type_piece[s] = std::int8_t(e.type_piece[s]);
  }
  // The order, both short castlings then both long, is the one reconstruit_position reads back.
  p.roques[0] = std::int8_t(e.petit_roque_blanc);
  p.roques[1] = std::int8_t(e.petit_roque_noir);
  p.roques[2] = std::int8_t(e.grand_roque_blanc);
  p.roques[3] = std::int8_t(e.grand_roque_noir);
  p.doubles_pas = 0;
  return p;
}

// A side's moves, heaviest first, without those under a tenth of the best
// (the reader draws among its moves evenly) nor those of no weight.
std::vector<PositionVue::CoupVu> coups_gardes(const PositionVue& v) {
  std::vector<PositionVue::CoupVu> c;
  for (const auto& m : v.coups)
    if (m.poids > 0) c.push_back(m);
  std::sort(c.begin(), c.end(), [](const auto& a, const auto& b) {
    return a.poids != b.poids ? a.poids > b.poids : a.ordre < b.ordre;
  });
  if (!c.empty()) {
    const std::uint64_t meilleur = c.front().poids;
    // With a best weight of 50, a move of 5 stays (50 is not below 50) and one of 4 goes (40 is).
    // The product is taken in 64 bits because ten times a 32-bit weight can overflow.
    c.erase(std::remove_if(c.begin(), c.end(),
                           [meilleur](const auto& m) { return std::uint64_t(m.poids) * 10 < meilleur; }),
            c.end());
  }
  return c;
}

bool dans_liste(const Coup* list, std::uint16_t coup) {
  // Bits 16-31 of a list word hold a score or a captured slot, so just the low 16 are compared
  // with the book move.
  for (int i = 0; i < TAILLE_LISTE_COUPS && list[i] != 0; ++i)
    if (!(list[i] & COUP_ILLEGAL) && (list[i] & 0xFFFF) == coup) return true;
  return false;
}

std::string hex_cle(const std::uint32_t cle[2]) {
  char t[24];
  std::snprintf(t, sizeof t, "%08x%08x", unsigned(cle[0]), unsigned(cle[1]));
  return t;
}

}  // namespace

void CollecteLivre::ajoute(const EMPILAGE& avant, int trait, Coup precedent, Coup coup,
                           std::uint32_t poids, bool cumule, int ply) {
  trait &= 1;
  const std::uint64_t k = cle64(avant.cle_position);
  auto [it, nouveau] = index_[trait].try_emplace(k, std::uint32_t(vues_.size()));
  if (nouveau) {
    // The two sides to move of one key share a record, so a key already known for the other side
    // is not counted twice.
    if (index_[trait ^ 1].find(k) == index_[trait ^ 1].end()) ++nb_cles_;
    PositionVue v;
    v.cle[0] = avant.cle_position[0];
    v.cle[1] = avant.cle_position[1];
    v.premier_ply = ply;
    v.instantane = instantane_de(avant);
    vues_.push_back(std::move(v));
  }
  PositionVue& v = vues_[it->second];
  ++v.passages;
  v.premier_ply = std::min(v.premier_ply, ply);
  // A double step is recognised after the fact: precedent's destination holds a pawn and the
  // squares differ by 16, as for 12 to 28, which sets bit 4. The bits pile up over all passages,
  // so verifie_livre can try each such history of the position.
  if (precedent != 0 && genre(precedent) == 0) {
    const int o = origine(precedent);
    const int d = destination(precedent);
    const int s = avant.plateau[d];
    if (s >= 0 && s < VIDE && (avant.type_piece[s] == PION_BLANC || avant.type_piece[s] == PION_NOIR) &&
        (d - o == 16 || o - d == 16))
      v.instantane.doubles_pas |= std::uint8_t(1u << colonne(d));
  }
  if (coup == 0) return;
  const std::uint16_t c = std::uint16_t(coup & 0xFFFF);
  for (auto& m : v.coups) {
    if (m.coup != c) continue;
    if (cumule)
      m.poids += poids;
    else
      m.poids = std::max(m.poids, poids);
    return;
  }
  v.coups.push_back({c, poids, ordre_++});
}

std::vector<PositionRetenue> CollecteLivre::selectionne() const {
  std::vector<PositionRetenue> out;
  for (int s = 0; s < 2; ++s) {
    for (const auto& [k, idx] : index_[s]) {
      const auto autre = index_[s ^ 1].find(k);
      if (s == 1 && autre != index_[0].end()) continue;  // done with White to move
      PositionRetenue r;
      const PositionVue& v = vues_[idx];
      r.cle[0] = v.cle[0];
      r.cle[1] = v.cle[1];
      // These pointers lead into vues_, so the collection must outlive the selected positions and
      // verifie_livre's use of them.
      r.cotes[s] = &v;
      if (autre != index_[s ^ 1].end()) r.cotes[s ^ 1] = &vues_[autre->second];
      std::vector<PositionVue::CoupVu> c;
      r.premier_ply = v.premier_ply;
      for (const PositionVue* cote : r.cotes) {
        if (cote == nullptr) continue;
        r.importance += cote->passages;
        r.premier_ply = std::min(r.premier_ply, cote->premier_ply);
        // Each side is trimmed against its own best move before the lists are joined, so a side
        // met seldom is not cut down by the other's larger weights at this stage.
        const auto g = coups_gardes(*cote);
        c.insert(c.end(), g.begin(), g.end());
      }
      if (c.empty()) continue;
      std::sort(c.begin(), c.end(), [](const auto& a, const auto& b) {
        return a.poids != b.poids ? a.poids > b.poids : a.ordre < b.ordre;
      });
      r.poids_max = c.front().poids;
      for (int i = 0; i < COUPS_PAR_ENREGISTREMENT && i < int(c.size()); ++i) r.coups[i] = c[i].coup;
      out.push_back(r);
    }
  }
  // The key comes last as a tie-break. As each key appears once here, the order is total and does
  // not depend on how index_ is walked.
  std::sort(out.begin(), out.end(), [](const PositionRetenue& a, const PositionRetenue& b) {
    if (a.importance != b.importance) return a.importance > b.importance;
    if (a.premier_ply != b.premier_ply) return a.premier_ply < b.premier_ply;
    if (a.poids_max != b.poids_max) return a.poids_max > b.poids_max;
    return cle64(a.cle) < cle64(b.cle);
  });
  return out;
}

TableLivre place_livre(const std::vector<PositionRetenue>& pos) {
  const std::size_t n = pos.size();
  TableLivre t;
  t.place.assign(n, -1);
  constexpr std::uint8_t NULLE_PART = 0xFF;
  std::vector<std::int32_t> occupant(ENREGISTREMENTS_LIVRE, -1);
  std::vector<std::uint16_t> controle(ENREGISTREMENTS_LIVRE, 0);  // an empty record reads 0
  std::vector<std::uint8_t> rang(n, NULLE_PART);

  auto slot = [&](std::size_t i, int k) {
    return enregistrement_livre(pos[i].cle, ORDRE_SONDES[k].region, ORDRE_SONDES[k].sonde);
  };
  auto mot = [&](std::size_t i, int k) { return controle_livre(pos[i].cle, ORDRE_SONDES[k].region); };
  // The reader stops at the first matching check word: no earlier slot of
  // the probe order may match.
  // `remplace` is a slot about to take `mot_remplace` (a chain move).
  auto admis = [&](std::size_t i, int k, std::uint32_t remplace = ENREGISTREMENTS_LIVRE,
                   std::uint16_t mot_remplace = 0) {
    // As empty records read 0, an entry whose check word were 0 would be stopped by an empty
    // earlier slot as well as by a taken one.
    for (int j = 0; j < k; ++j) {
      const std::uint32_t s = slot(i, j);
      if ((s == remplace ? mot_remplace : controle[s]) == mot(i, j)) return false;
    }
    return true;
  };
  auto pose = [&](std::size_t i, int k) {
    const std::uint32_t s = slot(i, k);
    occupant[s] = std::int32_t(i);
    controle[s] = mot(i, k);
    rang[i] = std::uint8_t(k);
  };
  auto libere = [&](std::size_t i) {
    const std::uint32_t s = slot(i, rang[i]);
    occupant[s] = -1;
    controle[s] = 0;
    rang[i] = NULLE_PART;
  };

  // One step of a chain: item would move into slot by its probe k. parent is the index in file of
  // the step that fills the slot item leaves, -1 when item is the new position.
  struct Noeud {
    std::uint32_t slot;
    std::int32_t parent;
    std::uint32_t item;
    std::uint8_t k;
  };
  constexpr std::size_t BUDGET_CHEMIN = 4096;
  std::vector<Noeud> file;
  std::vector<std::uint32_t> vu(ENREGISTREMENTS_LIVRE, 0);
  std::uint32_t tampon = 0;

  // A free admissible slot, else the shortest chain of moves of placed
  // entries to their other slots that ends in a free one.
  auto insere = [&](std::size_t p, bool chercher) {
    for (int k = 0; k < NB_SONDES_LIVRE; ++k)
      if (occupant[slot(p, k)] < 0 && admis(p, k)) {
        pose(p, k);
        return true;
      }
    if (!chercher) return false;
    ++tampon;
    file.clear();
    for (int k = 0; k < NB_SONDES_LIVRE; ++k) {
      const std::uint32_t s = slot(p, k);
      if (vu[s] == tampon || !admis(p, k)) continue;
      vu[s] = tampon;
      file.push_back({s, -1, std::uint32_t(p), std::uint8_t(k)});
    }
    // Breadth first, which is why the first free end gives the shortest chain. The budget bounds
    // the cost of a search once the table is crowded.
    for (std::size_t h = 0; h < file.size() && file.size() < BUDGET_CHEMIN; ++h) {
      // A copy, as push_back below may move the elements of file.
      const Noeud nd = file[h];
      const std::int32_t y = occupant[nd.slot];
      if (y < 0) continue;
      for (int k2 = 0; k2 < NB_SONDES_LIVRE; ++k2) {
        if (k2 == rang[y]) continue;
        const std::uint32_t s2 = slot(std::size_t(y), k2);
        // y is to leave nd.slot to nd.item, so its later probes are judged with nd.item's check
        // word there. Judged with y's own word still in place, they would all be refused.
        if (vu[s2] == tampon || !admis(std::size_t(y), k2, nd.slot, mot(nd.item, nd.k))) continue;
        vu[s2] = tampon;
        if (occupant[s2] >= 0) {
          file.push_back({s2, std::int32_t(h), std::uint32_t(y), std::uint8_t(k2)});
          continue;
        }
        // Shift along the chain, from its free end back to p.
        libere(std::size_t(y));
        pose(std::size_t(y), k2);
        // Say p wants A held by x, x can go to B held by y, and C is free: y has gone to C, now x
        // goes to B, then p to A. Each item leaves before the next arrives, as libere would
        // otherwise wipe the newcomer's entry. p has no slot yet, hence the test on rang.
        for (std::int32_t c = std::int32_t(h); c >= 0; c = file[std::size_t(c)].parent) {
          const Noeud& m = file[std::size_t(c)];
          if (rang[m.item] != NULLE_PART) libere(m.item);
          pose(m.item, m.k);
        }
        return true;
      }
    }
    return false;
  };

  // Once chains keep failing the table is as good as full: the remaining
  // positions only take a slot that is free.
  int echecs_suivis = 0;
  std::size_t libres = ENREGISTREMENTS_LIVRE;
  for (std::size_t i = 0; i < n && libres > 0; ++i) {
    bool direct = false;
    for (int k = 0; k < NB_SONDES_LIVRE && !direct; ++k) direct = occupant[slot(i, k)] < 0 && admis(i, k);
    // In this loop 2000 failures in a row end the searches for good: a reset needs a successful
    // search, and none is made any more.
    const bool chercher = !direct && echecs_suivis < 2000;
    if (insere(i, chercher)) {
      --libres;
      if (chercher) echecs_suivis = 0;
    } else if (chercher) {
      ++echecs_suivis;
    }
  }

  // A move along a chain may have given a slot the check word of another
  // entry placed behind it: take such entries out and place them again.
  // Taking an entry out empties its slot (check word 0), which may break
  // another: the last passes only take out, until nothing is broken.
  for (int passe = 0;; ++passe) {
    std::vector<std::size_t> casses;
    for (std::size_t i = 0; i < n; ++i)
      if (rang[i] != NULLE_PART && !admis(i, rang[i])) casses.push_back(i);
    if (casses.empty()) break;
    for (std::size_t i : casses) libere(i);
    // From pass 16 on each pass removes at least one entry and adds none, so the loop ends; what
    // was taken out is counted as rejected.
    if (passe < 16)
      for (std::size_t i : casses) insere(i, true);
  }

  for (std::size_t i = 0; i < n; ++i) {
    if (rang[i] == NULLE_PART) {
      ++t.rejetes;
      continue;
    }
    const std::uint32_t s = slot(i, rang[i]);
    t.place[i] = std::int32_t(s);
    EnregistrementLivre& e = t.enregistrements[s];
    e.controle = mot(i, rang[i]);
    for (int m = 0; m < COUPS_PAR_ENREGISTREMENT; ++m) e.coups[m] = pos[i].coups[m];
    ++t.ranges;
  }
  return t;
}

Coup reconstruit_position(const InstantanePosition& p, int trait, int colonne_ep, EMPILAGE* r,
                          Coup* list) {
  std::memset(r, 0, sizeof *r);
  // Zero would mean slot 0 on every square.
  for (int& c : r->plateau) c = VIDE;
  for (int s = 0; s < 32; ++s) {
    r->case_piece[s] = p.case_piece[s];
    r->type_piece[s] = p.type_piece[s];
    if (p.case_piece[s] >= 0 && p.case_piece[s] < 64) r->plateau[p.case_piece[s]] = s;
  }
  r->type_piece[32] = -1;
  r->petit_roque_blanc = p.roques[0];
  r->petit_roque_noir = p.roques[1];
  r->grand_roque_blanc = p.roques[2];
  r->grand_roque_noir = p.roques[3];
  Coup res;
  if (colonne_ep < 0) {
    res = trait == BLANC ? GenereBlancs(list, 0, r) : GenereNoirs(list, 0, r);
  } else {
    // Back to before the double step, then the step itself: the generator
    // lists the en passant replies only right after it.
    const int pousseur = trait ^ 1;
    // With colonne_ep 4 and White to move, Black pushed: d is 36, o is 52 and the square passed
    // over is 44. With Black to move they are 28, 12 and 20.
    const int d = pousseur == BLANC ? 24 + colonne_ep : 32 + colonne_ep;
    const int o = pousseur == BLANC ? d - 16 : d + 16;
    const int s = r->plateau[d];
    const int pion = pousseur == BLANC ? PION_BLANC : PION_NOIR;
    if (s == VIDE || r->type_piece[s] != pion || r->plateau[o] != VIDE || r->plateau[(o + d) / 2] != VIDE)
      return COUP_ILLEGAL;
    r->plateau[d] = VIDE;
    r->plateau[o] = s;
    r->case_piece[s] = o;
    const Coup m = fait_coup(o, d);
    // The generator plays m in r before listing the replies, so r ends up after the double step
    // again and the keys below are those of the position itself.
    res = pousseur == BLANC ? GenereNoirs(list, m, r) : GenereBlancs(list, m, r);
  }
  calcule_cles(r);
  return res;
}

bool verifie_livre(const std::string& fichier, const TableLivre& table,
                   const std::vector<PositionRetenue>& positions, std::string& erreur) {
  std::vector<Coup> list(TAILLE_LISTE_COUPS);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (table.place[i] < 0) continue;
    const PositionRetenue& p = positions[i];
    const EnregistrementLivre& ecrit = table.enregistrements[std::size_t(table.place[i])];
    const std::string qui = "position " + hex_cle(p.cle);
    TrouvailleLivre t;
    int sonde = 0;
    // Probe 0 is tried first and 2 only when it fails; sonde keeps the one that worked for the
    // draw below.
    if (!lit_livre(fichier.c_str(), 0, p.cle, &t)) {
      sonde = 2;
      if (!lit_livre(fichier.c_str(), 2, p.cle, &t)) {
        erreur = qui + ": not found by the reader";
        return false;
      }
    }
    // A different number can mean that an earlier slot with the same check word hides this record,
    // which the admis test in place_livre is there to prevent.
    if (t.numero != std::uint32_t(table.place[i])) {
      erreur = qui + ": the reader takes record " + std::to_string(t.numero) + ", not record " +
               std::to_string(table.place[i]);
      return false;
    }
    if (std::memcmp(t.enregistrement.coups, ecrit.coups, sizeof ecrit.coups) != 0 ||
        t.enregistrement.controle != ecrit.controle) {
      erreur = qui + ": record " + std::to_string(t.numero) + " reads back different";
      return false;
    }
    EMPILAGE r{};
    r.cle_position[0] = p.cle[0];
    r.cle_position[1] = p.cle[1];
    const Coup tire = cherche_livre(fichier.c_str(), sonde, &r);
    if (tire == 0 || std::find(std::begin(ecrit.coups), std::end(ecrit.coups), std::uint16_t(tire)) ==
                         std::end(ecrit.coups)) {
      erreur = qui + ": the reader draws no move of its record";
      return false;
    }
    // Every move must be legal with one of the sides to move sharing the key.
    std::vector<Coup> legaux;
    for (int side = 0; side < 2; ++side) {
      const PositionVue* v = p.cotes[side];
      if (v == nullptr) continue;
      // -1 sets the position up as it stands, 0 to 7 replay a double step on that file, for the
      // files ajoute recorded. Their legal moves are pooled, as en passant replies are legal just
      // after the matching step.
      for (int f = -1; f < 8; ++f) {
        if (f >= 0 && !(v->instantane.doubles_pas & (1u << f))) continue;
        EMPILAGE e;
        const Coup res = reconstruit_position(v->instantane, side, f, &e, list.data());
        if ((res & COUP_ILLEGAL) || e.cle_position[0] != p.cle[0] || e.cle_position[1] != p.cle[1]) {
          erreur = qui + ": cannot be set up again";
          return false;
        }
        for (int j = 0; j < TAILLE_LISTE_COUPS && list[std::size_t(j)] != 0; ++j)
          legaux.push_back(list[std::size_t(j)]);
      }
    }
    legaux.push_back(0);
    for (std::uint16_t m : ecrit.coups) {
      if (m == 0) break;
      if (!dans_liste(legaux.data(), m)) {
        char t2[8];
        std::snprintf(t2, sizeof t2, "%04x", unsigned(m));
        erreur = qui + ": book move " + t2 + " is not legal there";
        return false;
      }
    }
  }
  return true;
}

bool ecrit_livre(const std::string& nom, const TableLivre& table,
                 const std::vector<PositionRetenue>& positions, std::string& erreur) {
  std::string temporaire = nom + ".tmpXXXXXX";
  const int fd = mkstemp(temporaire.data());
  if (fd < 0) {
    erreur = "cannot write " + nom + ": " + std::strerror(errno);
    return false;
  }
#ifndef _WIN32
  // mkstemp opens the file to its owner alone, and that mode would carry over to the finished
  // book.
  fchmod(fd, 0644);
#endif
  std::vector<unsigned char> octets(static_cast<std::size_t>(TAILLE_FICHIER_LIVRE));
  for (std::size_t r = 0; r < ENREGISTREMENTS_LIVRE; ++r)
    encode_enregistrement(table.enregistrements[r], &octets[r * TAILLE_ENREGISTREMENT_LIVRE]);
  std::size_t fait = 0;
  bool ok = true;
  while (ok && fait < octets.size()) {
    // write may take fewer bytes than asked, hence the running count; an interrupted call is
    // simply made again.
    const ssize_t w = ::write(fd, octets.data() + fait, octets.size() - fait);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) ok = false;
    else fait += std::size_t(w);
  }
#ifdef _WIN32
  if (ok && ::_commit(fd) != 0) ok = false;
#else
  // Flushed before the rename, so that a crash does not leave the final name on data not yet
  // stored.
  if (ok && ::fsync(fd) != 0) ok = false;
#endif
  if (!ok) erreur = "cannot write " + temporaire + ": " + std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    ok = false;
    erreur = "cannot write " + temporaire + ": " + std::strerror(errno);
  }
  // The check runs on the closed temporary, so a failed one leaves any older book under nom
  // untouched.
  if (ok && !verifie_livre(temporaire, table, positions, erreur)) {
    erreur = "check of the written book failed: " + erreur;
    ok = false;
  }
  // std::rename does not replace an older book on Windows; this does.
  std::error_code e;
  if (ok) std::filesystem::rename(temporaire, nom, e);
  if (ok && e) {
    erreur = "cannot rename " + temporaire + " to " + nom + ": " + e.message();
    ok = false;
  }
  if (!ok) std::remove(temporaire.c_str());
  return ok;
}
