// Squares, slots, piece types, the position record and the move word.
#ifndef TAVORIX_TYPES_H
#define TAVORIX_TYPES_H

#include <cstddef>
#include <cstdint>
#include <type_traits>

#if defined(_WIN32)
#  if defined(TAVORIX_BUILDING)
#    define TAVORIX_API __declspec(dllexport)
#  else
#    define TAVORIX_API
#  endif
#else
#  define TAVORIX_API __attribute__((visibility("default")))
#endif

// Move word: origin 0-5, destination 6-11, kind 12-14, illegal mark 15,
// score (root list) or captured slot (record word 178) in 16-31.
typedef std::uint32_t Coup;

enum : int { BLANC = 0, NOIR = 1 };

enum : int {
  ROI = 0, DAME = 1, TOUR = 2, FOU = 3, CAVALIER = 4, PION_BLANC = 5, PION_NOIR = 6
};

// 32 marks an empty square and "no capture"; -1 a slot off the board.
constexpr int VIDE = 32;
constexpr int HORS_JEU = -1;

constexpr Coup MASQUE_ORIGINE = 0x3F;
constexpr Coup MASQUE_DESTINATION = 0xFC0;
constexpr Coup MASQUE_CASES = 0xFFF;
constexpr Coup MASQUE_GENRE = 0x7000;
constexpr Coup COUP_ILLEGAL = 0x8000;
constexpr Coup PETIT_ROQUE = 0x1000;
constexpr Coup GRAND_ROQUE = 0x2000;
constexpr Coup EN_PASSANT = 0x3000;
constexpr Coup PROMOTION = 0x4000;  // the single bit every promotion kind has
constexpr Coup PROMOTION_DAME = 0x4000;
constexpr Coup PROMOTION_TOUR = 0x5000;
constexpr Coup PROMOTION_FOU = 0x6000;
constexpr Coup PROMOTION_CAVALIER = 0x7000;
constexpr Coup RESULTAT_MAT = 0x10000;
constexpr Coup RESULTAT_PAT = 0x20000;

constexpr Coup ROQUE_BLANC_PETIT = 0x1184;  // e1-g1
constexpr Coup ROQUE_BLANC_GRAND = 0x2084;  // e1-c1
constexpr Coup ROQUE_NOIR_PETIT = 0x1FBC;   // e8-g8
constexpr Coup ROQUE_NOIR_GRAND = 0x2EBC;   // e8-c8

constexpr int origine(Coup c) { return int(c & MASQUE_ORIGINE); }
constexpr int destination(Coup c) { return int((c >> 6) & 0x3F); }
constexpr Coup genre(Coup c) { return c & MASQUE_GENRE; }
constexpr Coup fait_coup(int o, int d, Coup g = 0) { return Coup(o) | (Coup(d) << 6) | g; }
constexpr int colonne(int sq) { return sq & 7; }
constexpr int rangee(int sq) { return sq >> 3; }

// Largest list a position can generate, illegal entries included: 15 men of at
// most 27 moves each (a queen; a pawn gives at most 12 words), the king's 8,
// two castlings and two en passant captures, then the terminator.
constexpr int MAX_COUPS_GENERES = 15 * 27 + 8 + 2 + 2;
constexpr int TAILLE_LISTE_COUPS = MAX_COUPS_GENERES + 1;

// Position record: 180 32-bit words, copied whole to save a position.
struct EMPILAGE {
  std::int32_t case_piece[32];  // square of each slot, -1 off the board
  std::int32_t plateau[64];     // slot on each square, 32 when empty
  std::int32_t type_piece[33];  // type of each slot; [32] is -1 (no piece)
  std::int32_t petit_roque_blanc;
  std::int32_t petit_roque_noir;
  std::int32_t grand_roque_blanc;
  std::int32_t grand_roque_noir;
  std::int32_t valeur_piece[32];
  std::int32_t reserve;
  std::int32_t nb_pieces_blanches;
  std::int32_t nb_pieces_noires;
  std::int32_t nb_pions_blancs;
  std::int32_t nb_pions_noirs;
  std::uint32_t cle_position[2];
  std::uint32_t cle_pions[2];
  std::int32_t phase_jeu;
  std::int32_t materiel;
  std::int32_t score_positionnel;
  std::int32_t niveau_recherche;
  std::int32_t dernier_coup_joue;  // captured slot << 16 | low 16 bits of the move
  std::int32_t demi_coups;
};
static_assert(sizeof(EMPILAGE) == 180 * 4, "EMPILAGE is 180 words");
static_assert(std::is_trivially_copyable_v<EMPILAGE>);
static_assert(offsetof(EMPILAGE, petit_roque_blanc) == 129 * 4);
static_assert(offsetof(EMPILAGE, valeur_piece) == 133 * 4);
static_assert(offsetof(EMPILAGE, nb_pieces_blanches) == 166 * 4);
static_assert(offsetof(EMPILAGE, cle_position) == 170 * 4);
static_assert(offsetof(EMPILAGE, demi_coups) == 179 * 4);

// One half-move of the game record: 6 bytes.
struct S_LISTE_COUPS {
  std::uint16_t coup;
  std::int16_t prise;
  std::int16_t roque;
};
static_assert(sizeof(S_LISTE_COUPS) == 6);

// Initial array, by slot.
extern TAVORIX_API const int cases_initiales[32];
extern TAVORIX_API const int types_initiaux[32];
extern TAVORIX_API const int valeurs_initiales[32];

extern TAVORIX_API const char lettres_francaises[8];
extern TAVORIX_API const char lettres_anglaises[8];
extern TAVORIX_API const char* lettres_pieces;

// 1 when the move resets the fifty-move count: a pawn moves, something is
// captured, or the kind is not ordinary.
TAVORIX_API int coup_irreversible(Coup coup, const EMPILAGE* record);

#endif
