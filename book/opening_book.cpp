// The opening book reader.
#include "book/opening_book.h"

#include <cstdio>
#include <utility>

#include "board/data_files.h"
#include "board/echiquier.h"
#include "board/pseudo_random.h"

namespace {

// Reads record `numero`; false on a failed seek or a short read.
bool lit_enregistrement(std::FILE* f, std::uint32_t numero, EnregistrementLivre* out) {
  unsigned char octets[TAILLE_ENREGISTREMENT_LIVRE];
  if (std::fseek(f, long(numero) * TAILLE_ENREGISTREMENT_LIVRE, SEEK_SET) != 0) return false;
  if (std::fread(octets, 1, sizeof octets, f) != sizeof octets) return false;
  *out = decode_enregistrement(octets);
  return true;
}

}  // namespace

int lit_livre(const char* fichier, int sonde, const std::uint32_t cle[2], TrouvailleLivre* out) {
  std::FILE* f = ouvre_donnees(fichier, "rb");
  if (f == nullptr) return 0;
  int trouve = 0;
  for (int region : {PREMIERE_REGION, SECONDE_REGION}) {
    const std::uint32_t numero = enregistrement_livre(cle, region, sonde);
    EnregistrementLivre e;
    if (!lit_enregistrement(f, numero, &e)) break;
    if (e.controle == controle_livre(cle, region)) {
      out->enregistrement = e;
      out->numero = numero;
      out->region = region;
      trouve = 1;
      break;
    }
  }
  std::fclose(f);
  return trouve;
}

Coup choisit_coup_livre(const std::uint16_t coups[COUPS_PAR_ENREGISTREMENT]) {
  int n = 0;
  while (n < COUPS_PAR_ENREGISTREMENT && coups[n] != 0) ++n;
  if (n == 0) return 0;
  return coups[tirage_aleatoire() % n];
}

Coup cherche_livre(const char* fichier, int sonde, const EMPILAGE* record) {
  TrouvailleLivre t;
  if (!lit_livre(fichier, sonde, record->cle_position, &t)) return 0;
  return choisit_coup_livre(t.enregistrement.coups);
}

Coup cherche_livre(int sonde, const EMPILAGE* record) { return cherche_livre(NOM_LIVRE, sonde, record); }

int coup_livre(Coup* list, EMPILAGE* record) {
  if (essais_livre.load() <= 0) return 0;
  Coup m = cherche_livre(0, record);
  if (m == 0) m = cherche_livre(2, record);
  if (m == 0) {
    essais_livre.fetch_sub(1);
    return 0;
  }
  // Only a legal entry may take the head: an entry marked illegal with the
  // book move's squares (a pinned piece, a record of another position that
  // shares the slot) would be announced as the engine's move.
  for (int i = 0; i < TAILLE_LISTE_COUPS && list[i] != 0; ++i) {
    if ((list[i] & COUP_ILLEGAL) == 0 && ((list[i] ^ m) & MASQUE_CASES) == 0) {
      std::swap(list[0], list[i]);
      return 1;
    }
  }
  return 0;
}
