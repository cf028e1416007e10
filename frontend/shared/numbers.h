// Decimal numbers in command and configuration text.
#ifndef TAVORIX_NUMBERS_H
#define TAVORIX_NUMBERS_H

// Reads white space, an optional sign and decimal digits at p, as atoi does,
// but a value outside int saturates instead of overflowing. On success p is
// moved past the digits; without digits it returns false and p stays.
bool lit_nombre(const char*& p, int& value);

// The number at the start of text (after white space); 0 without digits.
int lit_entier(const char* text);

// Reads text with a scanf-like pattern of "%d", " " (any white space, none
// included) and literal characters, storing each number in the next of
// `values` as soon as it is read. Returns the count of numbers stored.
int lit_champs(const char* text, const char* pattern, int* const* values);

// A 64-bit value saturated to the int range.
int sature(long long value);

#endif
