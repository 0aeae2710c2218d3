// The device's letter case: ASCII, Latin-1, the Latin Extended-A pairs, Greek and Cyrillic.
#include "text/letter_case.h"

#include <algorithm>
#include <array>

#include "platform/text.h"

namespace platform::text {

namespace {

// A run of lower-case letters whose capitals lie `distance` code units below them. With step 2
// the run alternates capital, small, capital, ... and only every second unit is a small letter.
struct CaseRun {
  char16_t firstLower;
  char16_t lastLower;
  char16_t distance;
  char16_t step;
};

constexpr std::array<CaseRun, 20> kRuns{{
    {0x0061, 0x007A, 32, 1},  // a-z
    {0x00E0, 0x00F6, 32, 1},  // à-ö (÷ has no capital)
    {0x00F8, 0x00FE, 32, 1},  // ø-þ (ß and ÿ have none within Latin-1)
    {0x0101, 0x012F, 1, 2},   // Latin Extended-A pairs, capital first
    {0x0133, 0x0137, 1, 2},  {0x013A, 0x0148, 1, 2},  {0x014B, 0x0177, 1, 2},
    {0x017A, 0x017E, 1, 2},  {0x03AC, 0x03AC, 38, 1},  // ά
    {0x03AD, 0x03AF, 37, 1},                           // έ ή ί
    {0x03B1, 0x03C1, 32, 1},                           // α-ρ
    {0x03C3, 0x03CB, 32, 1},                           // σ-ϋ
    {0x03CC, 0x03CC, 64, 1},                           // ό
    {0x03CD, 0x03CE, 63, 1},                           // ύ ώ
    {0x0430, 0x044F, 32, 1},                           // а-я
    {0x0450, 0x045F, 80, 1},                           // ѐ-џ
    {0x0461, 0x0481, 1, 2},                            // Cyrillic pairs, capital first
    {0x048B, 0x04BF, 1, 2},  {0x04C2, 0x04CE, 1, 2},  {0x04D1, 0x04FF, 1, 2},
}};

constexpr char16_t kFinalSigma = 0x03C2;
constexpr char16_t kCapitalSigma = 0x03A3;

bool InRun(char16_t c, char16_t first, char16_t last, char16_t step) {
  return c >= first && c <= last && (c - first) % step == 0;
}

}  // namespace

char16_t UpperChar(char16_t c) {
  // Names and paths are nearly all ASCII: answer those without walking the table.
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  if (c == kFinalSigma) return kCapitalSigma;
  for (const CaseRun& run : kRuns) {
    if (InRun(c, run.firstLower, run.lastLower, run.step)) return c - run.distance;
  }
  return c;
}

char16_t LowerChar(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  for (const CaseRun& run : kRuns) {
    if (InRun(c, run.firstLower - run.distance, run.lastLower - run.distance, run.step)) {
      return c + run.distance;
    }
  }
  return c;
}

std::u16string Upper(std::u16string_view text) {
  std::u16string out(text);
  std::transform(out.begin(), out.end(), out.begin(), UpperChar);
  return out;
}

// Lower-casing the capital keeps the fold consistent with EqualNoCase, which compares capitals:
// ς and σ share Σ, so both fold to σ.
std::u16string FoldCase(std::u16string_view text) {
  std::u16string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char16_t c) { return LowerChar(UpperChar(c)); });
  return out;
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char16_t x, char16_t y) { return x == y || UpperChar(x) == UpperChar(y); });
}

}  // namespace platform::text
