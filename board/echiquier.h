// The board object: the live position, its legal moves and the game record.
#ifndef TAVORIX_ECHIQUIER_H
#define TAVORIX_ECHIQUIER_H

#include <atomic>

#include "liste_partie.h"
#include "types.h"

struct S_ENTREE_REPET;

// What Joue answers. Game-file readers return these codes and host programs
// test them: the values stay.
enum ResultatJoue : int {
  JOUE_FAIT = 0,       // played
  JOUE_ABSENT = -1,    // no unmarked entry of the legal list matches; nothing changed
  JOUE_REFUSE = -2,    // refused when applied; the position is unchanged
  JOUE_PROMOTION = 1,  // a promotion given without its piece; nothing changed
  JOUE_MAT = 2,        // played; it mates (partie_finie set)
  JOUE_PAT = 3,        // played; it stalemates (partie_finie set)
  JOUE_NULLE = 4,      // played; a third occurrence or the fifty-move limit
};

// Targets of Retour other than a number of moves to stand played (0 and up).
enum CibleRetour : int {
  RETOUR_TOUT = -3,       // every recorded move
  RETOUR_SUIVANT = -2,    // one move forward
  RETOUR_PRECEDENT = -1,  // one move back
};

class TAVORIX_API CEchiquier {
 public:
  CListePartie partie_jouee;
  int indice_courant;  // index of the last move played, -1 at the start
  int profondeur_limite;
  int depart_standard;  // 1 from the initial array, 0 from a set-up
  char* fen_depart;     // FEN of the set-up start position, or null
  Coup dernier_coup;
  Coup coup_attendu;
  Coup reponse_prevue;
  int temps_anticipation;
  int profondeur_anticipation;
  int score_anticipation;

  int case_piece[32];
  int plateau[64];
  int type_piece[33];
  int valeur_piece[32];
  int trait;
  int petit_roque_blanc;
  int petit_roque_noir;
  int grand_roque_blanc;
  int grand_roque_noir;

  Coup* liste_coups;        // legal list of the position, TAILLE_LISTE_COUPS words
  Coup* liste_secondaire;   // always an empty list
  EMPILAGE* empilage;       // record of the position
  int partie_finie;
  int temps_limite[2];  // soft and hard limit of the move, seconds
  int coups_desesperes;
  int conserve_table;
  // What this game asks of the search's tables before its next search: a
  // new game (Raz without conserve_table) empties the transposition table,
  // a take-back starts its generations again.
  int remise_tables;
  static constexpr int REMISE_VIDE_TABLE = 1;
  static constexpr int REMISE_GENERATION = 2;
  // This game's positions since its last irreversible move, for the
  // repetition draw: each board keeps its own, from its construction on.
  S_ENTREE_REPET* positions_partie;

  CEchiquier();
  ~CEchiquier();
  // Copies are deep: each object owns its buffers and game record.
  CEchiquier(const CEchiquier& autre);
  CEchiquier& operator=(const CEchiquier& autre);

  void InitTdep();
  void Raz();
  void Coup1();
  void Langage();
  // A ResultatJoue.
  int Joue(Coup move);
  // To a CibleRetour, or to `target` moves played; 0 when the position
  // changed, 1 when nothing was done.
  int Retour(int target);
  int LitIndexCourant() const;
  // The transposition table and the pawn cache are one for the whole
  // program, shared by every board: this sizes them for all boards. The game's
  // repetition history is not among them (positions_partie).
  int AlloueHashTable(int size);
  // Soft and hard limit of the coming search (seconds) and its depth limit.
  void SetTempsLimite(int soft, int hard);
  void SetProfondeur(int depth);
  void CopieEmp(EMPILAGE* record) const;
  void RecupEmp(const EMPILAGE* record);

  // Set-up and FEN.
  void PositionDebut();
  void PositionVide();
  int AjoutePiece(int colour, int type, int square);
  int AjoutePion(int colour, int square);
  int DroitsRoque();
  int RecalculePosition(int side);
  int LitForsythe(const char* text);
  void CreeForsythe(char* out) const;  // out holds TAILLE_FEN bytes

  // Game files (engine form and PGN) and position file.
  int Load(const char* name, char** unused = nullptr);
  int Save(const char* name, const char* unused = nullptr, char** append = nullptr);
  int LoadPgn(const char* name, int game, char** unused1 = nullptr, char** unused2 = nullptr);
  int ChargePosition(const char* name);

  // Search (runs on the caller's thread; the console program calls them on
  // its search thread). Analyse: low 16 bits the move, high 16 bits the score
  // (1 for a book move); all bits set when the game is over. Anticipation:
  // thinks about the position after the predicted reply until stopped.
  unsigned long Analyse();
  unsigned long Anticipation();

  // Consistency of the position fields, the square map and the record; on a
  // fault, a short reason goes to *why when it is not null.
  bool Coherent(const char** why = nullptr) const;

  // ---- For host programs ----------------------------------------------
  // Only host programs call these: the engine works without them. Programs
  // written against this board use them, so their names, arguments and
  // results stay (some do nothing).
  Coup LitCoupA(int n) const;
  void AfficheEchiquier() const;  // the board print, on standard output
  int AnalyseAttaques();        // does nothing, returns 0
  void AfficheDroitsRoque();    // does nothing
  void SetNulle(double pawns);  // the draw score, in pawns
  void PvAfterMove(int depth);
  int CoupPrevu() const;
  // Progress of a running search, readable from any thread.
  unsigned long GetNodeCount() const;
  int GetDepth() const;
  unsigned long GetCurrentMove(char* text) const;  // text: 8 bytes
  int ListeCoups(unsigned long* unused) const;     // does nothing, returns 0
  // Text of the search and the moves. Pvar's buffer needs TAILLE_PVAR bytes.
  int Pvar(char* out);
  void CoupAscii(char* out, unsigned long move) const;
  void CoupExt(char* out, unsigned long move) const;
  void NoteAnalyse(char* out) const;
  void CoupAnalyse(char* out) const;
  // One string per legal-list entry, then a null pointer (out: room for
  // TAILLE_LISTE_COUPS pointers). Each string is allocated with malloc: the
  // caller frees it with free().
  int ListeCoups(char** out) const;
  int ListeCoupsPrise(char** out, int unused) const;
  // ---- End of the entries for host programs ---------------------------

  static constexpr int TAILLE_FEN = 82;  // longest FEN text and its terminator
  static constexpr int TAILLE_PVAR = 320;

 private:
  int piece_prise(Coup move) const;
  int flag_roque() const;
  void restaure_roque(int packed);
  bool MajAvant(int n);  // replays entry n; false when it is no legal move here
  bool rejouable(Coup move, Coup previous) const;
  void compte_position_depart();
  // Whether the side that is not to move stands in check in the placed pieces.
  bool adversaire_en_echec(int side) const;
  void MajArriere(S_LISTE_COUPS entry);
  void copie_depuis(const CEchiquier& autre);
};

// Opening-book look-ups that may still fail before the book is left alone
// (the search thread spends them, the command loop restores them).
extern TAVORIX_API std::atomic<int> essais_livre;

#endif
