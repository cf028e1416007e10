// The book file "Ombrel.bo1": record layout, the two regions, the slot and
// check word of a position, the probe order. The reader and the builder both
// take them from here.
#ifndef TAVORIX_BOOK_FORMAT_H
#define TAVORIX_BOOK_FORMAT_H

#include <cstdint>

constexpr const char* NOM_LIVRE = "Ombrel.bo1";

// A record: check word, then four moves (low 16 bits of a Coup, 0 for none),
// five little-endian 16-bit words.
constexpr int TAILLE_ENREGISTREMENT_LIVRE = 10;
constexpr int COUPS_PAR_ENREGISTREMENT = 4;

// First region: records 0..65535, slot from key word 0, check word from key
// word 1. Second region: records 65536..98303, the other way round.
constexpr std::uint32_t ENREGISTREMENTS_PREMIERE_REGION = 65536;
constexpr std::uint32_t ENREGISTREMENTS_SECONDE_REGION = 32768;
constexpr std::uint32_t ENREGISTREMENTS_LIVRE =
    ENREGISTREMENTS_PREMIERE_REGION + ENREGISTREMENTS_SECONDE_REGION;
constexpr long TAILLE_FICHIER_LIVRE = long(ENREGISTREMENTS_LIVRE) * TAILLE_ENREGISTREMENT_LIVRE;

enum : int { PREMIERE_REGION = 0, SECONDE_REGION = 1 };

// The reader looks in these four places, in this order, and stops at the
// first record whose check word matches.
struct SondeLivre {
  int region;
  int sonde;  // probe value added to the key word
};
constexpr int NB_SONDES_LIVRE = 4;
constexpr SondeLivre ORDRE_SONDES[NB_SONDES_LIVRE] = {
    {PREMIERE_REGION, 0}, {SECONDE_REGION, 0}, {PREMIERE_REGION, 2}, {SECONDE_REGION, 2}};

// Record number of a position (its cle_position) in a region for a probe.
constexpr std::uint32_t enregistrement_livre(const std::uint32_t cle[2], int region, int sonde) {
  if (region == PREMIERE_REGION) return (cle[0] + std::uint32_t(sonde)) % ENREGISTREMENTS_PREMIERE_REGION;
  return ENREGISTREMENTS_PREMIERE_REGION + (cle[1] + std::uint32_t(sonde)) % ENREGISTREMENTS_SECONDE_REGION;
}

// Check word a record of that region holds for the position.
constexpr std::uint16_t controle_livre(const std::uint32_t cle[2], int region) {
  return std::uint16_t(region == PREMIERE_REGION ? cle[1] : cle[0]);
}

struct EnregistrementLivre {
  std::uint16_t controle = 0;
  std::uint16_t coups[COUPS_PAR_ENREGISTREMENT] = {0, 0, 0, 0};
};

inline void encode_enregistrement(const EnregistrementLivre& e, unsigned char out[TAILLE_ENREGISTREMENT_LIVRE]) {
  const std::uint16_t mots[5] = {e.controle, e.coups[0], e.coups[1], e.coups[2], e.coups[3]};
  for (int i = 0; i < 5; ++i) {
    out[2 * i] = static_cast<unsigned char>(mots[i] & 0xFF);
    out[2 * i + 1] = static_cast<unsigned char>(mots[i] >> 8);
  }
}

inline EnregistrementLivre decode_enregistrement(const unsigned char in[TAILLE_ENREGISTREMENT_LIVRE]) {
  auto mot = [in](int i) { return std::uint16_t(in[2 * i] | (in[2 * i + 1] << 8)); };
  EnregistrementLivre e;
  e.controle = mot(0);
  for (int i = 0; i < COUPS_PAR_ENREGISTREMENT; ++i) e.coups[i] = mot(i + 1);
  return e;
}

#endif
