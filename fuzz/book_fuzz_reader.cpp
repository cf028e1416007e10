// The book reader on arbitrary book files and positions. The input: a walk
// length, one byte per move of the walk from the initial position, one byte
// per position that may plant a record with the position's own check word in
// one of its four places, then the file itself (983,040 bytes at most).
// Whatever the file holds, a book answer is a legal entry of the list.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "board/move_generator.h"
#include "book/opening_book.h"
#include "files_fuzz_support.h"
#include "search/hash_tables.h"

using namespace fuzz_fichiers;

namespace {

// The reader looks in the working directory: a folder of the run's own.
std::string dossier;

void nettoie() {
  if (chdir("/") == 0) {
    std::error_code ignore;
    std::filesystem::remove_all(dossier, ignore);
  }
}

void dossier_de_travail() {
  static bool fait = [] {
    dossier = dossier_de_la_passe("tavorix-book-fuzz-");
    std::atexit(nettoie);
    return true;
  }();
  (void)fait;
}

void ecrit_a(std::FILE* f, long offset, const unsigned char* octets, std::size_t n) {
  if (std::fseek(f, offset, SEEK_SET) == 0) std::fwrite(octets, 1, n, f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dossier_de_travail();
  if (size == 0) {
    std::remove(NOM_LIVRE);
    return 0;
  }
  const std::size_t longueur = std::min<std::size_t>(data[0] % 64, (size - 1) / 2);
  const std::uint8_t* choix = data + 1;
  const std::uint8_t* plantes = choix + longueur;
  const std::uint8_t* fichier = plantes + longueur;
  const std::size_t taille = std::min<std::size_t>(size - 1 - 2 * longueur, std::size_t(TAILLE_FICHIER_LIVRE));

  // The positions of the walk, each with its legal list.
  struct Etape {
    EMPILAGE r;
    Coup list[TAILLE_LISTE_COUPS];
  };
  std::vector<Etape> etapes(1);
  CEchiquier& e = plateau_fuzz();
  e.Raz();
  e.Coup1();
  e.CopieEmp(&etapes[0].r);
  std::memcpy(etapes[0].list, e.liste_coups, sizeof etapes[0].list);
  int trait = BLANC;
  for (std::size_t i = 0; i < longueur; ++i) {
    Etape suivante = etapes.back();
    std::vector<Coup> legaux;
    for (int j = 0; suivante.list[j] != 0; ++j)
      if (!(suivante.list[j] & COUP_ILLEGAL)) legaux.push_back(suivante.list[j] & 0xFFFF);
    if (legaux.empty()) break;
    const Coup m = legaux[choix[i] % legaux.size()];
    const Coup res = trait == BLANC ? GenereNoirs(suivante.list, m, &suivante.r) : GenereBlancs(suivante.list, m, &suivante.r);
    if (res & COUP_ILLEGAL) break;
    trait ^= 1;
    etapes.push_back(suivante);
  }
  for (Etape& et : etapes) calcule_cles(&et.r);

  std::FILE* f = std::fopen(NOM_LIVRE, "wb");
  if (f == nullptr) return 0;
  if (taille > 0) std::fwrite(fichier, 1, taille, f);
  for (std::size_t i = 0; i < etapes.size() && i < longueur; ++i) {
    const std::uint8_t p = plantes[i];
    if (!(p & 0x80)) continue;
    const int k = p & 3;
    EnregistrementLivre rec;
    rec.controle = controle_livre(etapes[i].r.cle_position, ORDRE_SONDES[k].region);
    // The moves: legal ones, garbage from the file, or none, as the byte says.
    for (int m = 0; m < COUPS_PAR_ENREGISTREMENT; ++m) {
      const std::size_t j = (std::size_t(p) * 7 + std::size_t(m) * 13) % (taille + 1);
      if (p & 0x40)
        rec.coups[m] = std::uint16_t(etapes[i].list[(std::size_t(p) + std::size_t(m)) % 20] & 0xFFFF);
      else if (j + 1 < taille)
        rec.coups[m] = std::uint16_t(fichier[j] | (fichier[j + 1] << 8));
    }
    unsigned char octets[TAILLE_ENREGISTREMENT_LIVRE];
    encode_enregistrement(rec, octets);
    const std::uint32_t numero = enregistrement_livre(etapes[i].r.cle_position, ORDRE_SONDES[k].region,
                                                      ORDRE_SONDES[k].sonde);
    ecrit_a(f, long(numero) * TAILLE_ENREGISTREMENT_LIVRE, octets, sizeof octets);
  }
  std::fclose(f);

  for (Etape& et : etapes) {
    essais_livre = 10;
    Coup list[TAILLE_LISTE_COUPS];
    std::memcpy(list, et.list, sizeof list);
    const int n = coup_livre(list, &et.r);
    if (n == 0) {
      verifie(std::memcmp(list, et.list, sizeof list) == 0, "a miss changed the list");
      continue;
    }
    verifie(n == 1, "coup_livre answers 0 or 1");
    verifie(essais_livre.load() == 10, "a hit spent a try");
    verifie(!(list[0] & COUP_ILLEGAL), "the book move is marked illegal");
    bool dans_liste = false;
    for (int j = 0; et.list[j] != 0; ++j) dans_liste |= et.list[j] == list[0];
    verifie(dans_liste, "the book move is no entry of the list");
  }
  return 0;
}
