// Well-known folders written as placeholders ("%CSIDL_WINDOWS%\calc.exe"), so that a configuration
// survives a change of device or language.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ts {

// The size of the device's path buffers, terminator included.
constexpr size_t kPathCapacity = 260;

struct Placeholder {
  std::u16string name;    // "%CSIDL_WINDOWS%"
  std::u16string folder;  // "\Windows", as the device gives it
};

// Row indices grouped by the length of one of their texts; within a length, in table order.
class RowsByLength {
 public:
  RowsByLength() = default;
  explicit RowsByLength(const std::vector<size_t>& lengths);

  std::span<const uint32_t> Rows(size_t length) const;
  // The lengths above zero that have rows, shortest first: nothing matches an empty text.
  std::span<const size_t> Lengths() const { return lengths_; }

 private:
  size_t Longest() const { return start_.size() - 2; }

  std::vector<uint32_t> rows_;
  std::vector<size_t> lengths_;
  // The rows of length n are rows_[start_[n]] up to rows_[start_[n + 1]].
  std::vector<uint32_t> start_ = {0, 0};
};

// Rows in a fixed order; a folder the device does not resolve has no row.
class PlaceholderTable {
 public:
  // Looks the fourteen well-known folders up on the running device, once.
  static PlaceholderTable FromDevice();

  PlaceholderTable() = default;
  explicit PlaceholderTable(std::vector<Placeholder> rows);

  const std::vector<Placeholder>& Rows() const { return rows_; }

  // The rows in the device's upper case, in the same order. Every path is matched against the
  // whole table; this way the rows are upper-cased once, not again for every path.
  const std::vector<Placeholder>& UpperRows() const { return upperRows_; }

  // The first unit, in upper case, that every placeholder name shares ("%"); 0 when they share
  // none, or the table is empty.
  char16_t NameLead() const { return nameLead_; }
  // A key of each upper-case name, by row: rows of one length mostly differ in it, which spares
  // comparing their names.
  const std::vector<uint64_t>& NameKeys() const { return nameKeys_; }

  // The rows by the length of their name and of their folder. A placeholder or a folder only
  // ever matches up to a separator or the end of a path, which leaves few lengths to try.
  const RowsByLength& NameLengths() const { return nameLengths_; }
  const RowsByLength& FolderLengths() const { return folderLengths_; }

 private:
  std::vector<Placeholder> rows_;
  std::vector<Placeholder> upperRows_;
  RowsByLength nameLengths_;
  RowsByLength folderLengths_;
  std::vector<uint64_t> nameKeys_;
  char16_t nameLead_ = u'\0';
};

// The length of the prefix when the path starts with it (letter case ignored) and the prefix ends
// at the end of the path or before a "\"; otherwise 0. An empty prefix gives 0.
uint32_t PathPrefixMatch(std::u16string_view path, std::u16string_view prefix);

// Replaces a leading placeholder by its folder; the rest of the path keeps its own slashes. The
// result is cut to capacity - 1 characters, and never holds more than a path buffer (259). A path
// without a known placeholder stays exactly as it was.
void ExpandPlaceholders(const PlaceholderTable& table, std::u16string& path,
                        size_t capacity = kPathCapacity);

// Replaces the longest leading folder of the table by its placeholder (on equal length the earlier
// row wins). A path that no folder matches, or whose collapsed form would not fit capacity - 1
// characters (nor a path buffer), stays as it was.
void CollapsePlaceholders(const PlaceholderTable& table, std::u16string& path,
                          size_t capacity = kPathCapacity);

// What CollapsePlaceholders does to a path, found without changing it: the row whose placeholder
// takes the place of the path's first folderLength units; no row when the path stays as it was.
struct PlaceholderCollapse {
  const Placeholder* row = nullptr;
  size_t folderLength = 0;
};
PlaceholderCollapse FindCollapse(const PlaceholderTable& table, std::u16string_view path,
                                 size_t capacity = kPathCapacity);

}  // namespace ts
