// Decimal numbers in command and configuration text.
#include "frontend/shared/numbers.h"

#include <climits>

namespace {

bool est_blanc(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

int sature(long long value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

bool lit_nombre(const char*& p, int& value) {
  const char* q = p;
  while (est_blanc(*q)) ++q;
  bool negatif = false;
  if (*q == '+' || *q == '-') {
    negatif = *q == '-';
    ++q;
  }
  if (*q < '0' || *q > '9') return false;
  long long v = 0;
  for (; *q >= '0' && *q <= '9'; ++q) {
    // The remaining digits are still consumed but no longer added, so v cannot overflow:
    // "99999999999" stops growing at 9999999999 and comes out as INT_MAX.
    if (v <= INT_MAX) v = v * 10 + (*q - '0');  // past INT_MAX only saturation matters
  }
  // Negating in 64 bits lets "-2147483648" reach INT_MIN exactly.
  value = sature(negatif ? -v : v);
  p = q;
  return true;
}

int lit_entier(const char* text) {
  int value = 0;
  return lit_nombre(text, value) ? value : 0;
}

// Needs one pointer in values for each "%d" of the pattern. Numbers read before a mismatch stay
// stored: "%d:%d" on "5 3" stores 5 and returns 1.
int lit_champs(const char* text, const char* pattern, int* const* values) {
  int count = 0;
  const char* p = text;
  for (const char* f = pattern; *f; ++f) {
    if (f[0] == '%' && f[1] == 'd') {
      if (!lit_nombre(p, *values[count])) return count;
      ++count;
      ++f;
    } else if (*f == ' ') {
      while (est_blanc(*p)) ++p;
    } else {
      if (*p != *f) return count;
      ++p;
    }
  }
  return count;
}
