/*
 * Scans a picture's alpha row by row into column ranges, and intersects the opaque ranges of
 * several rows on request. Measuring must come before any query, and a part of the picture can be
 * measured again without touching the other rows.
 */
#include "engine/display/ink_rows.h"

#include <limits>

namespace engine {

void InkRows::measure(const std::uint32_t* pixels, int stride, int width, int height, bool opaqueRuns) {
  measureRows(pixels, stride, width, height, 0, height, opaqueRuns);
}

void InkRows::measureRows(const std::uint32_t* pixels, int stride, int width, int height, int first, int last,
                          bool opaqueRuns) {
  if (width > std::numeric_limits<std::int16_t>::max()) {  // columns would not fit: drawn whole
    rows_.clear();
    return;
  }
  // Rows already measured survive the resize, and added ones start clear.
  rows_.resize(static_cast<size_t>(std::max(height, 0)));
  for (int y = std::max(first, 0); y < std::min(last, height); ++y) {
    const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y - first) * stride;
    // Clear ends are skipped eight pixels at a time, one test per block.
    constexpr int kBlock = 8;
    auto clearBlock = [&](int at) {
      std::uint32_t alpha = 0;
      for (int i = at; i < at + kBlock; ++i) alpha |= row[i] & 0xFF000000u;
      return alpha == 0;
    };
    // Both ends close in on the ink: in a 20 pixel row inked at columns 10 and 11, from goes 0, 8,
    // 10 and to goes 20, 12. A clear row ends with from equal to to.
    int from = 0, to = width;
    while (from + kBlock <= to && clearBlock(from)) from += kBlock;
    while (from < to && row[from] < 0x01000000u) ++from;
    while (to - kBlock >= from && clearBlock(to - kBlock)) to -= kBlock;
    while (to > from && row[to - 1] < 0x01000000u) --to;
    int solidFrom = 0, solidTo = 0;
    for (int x = from; opaqueRuns && x < to;) {
      if (row[x] < 0xFF000000u) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < to && row[x] >= 0xFF000000u) ++x;
      // Strictly longer, so the leftmost of equal runs is kept.
      if (x - start > solidTo - solidFrom) {
        solidFrom = start;
        solidTo = x;
      }
    }
    rows_[static_cast<size_t>(y)] = {static_cast<std::int16_t>(from), static_cast<std::int16_t>(to),
                                     static_cast<std::int16_t>(solidFrom), static_cast<std::int16_t>(solidTo)};
  }
}

void InkRows::clearRowsOutside(int first, int last) {
  for (int y = 0; y < height(); ++y)
    if (y < first || y >= last) rows_[static_cast<size_t>(y)] = {};
}

// Intersects one run per row, so runs [2, 10) and [5, 12) give [5, 10). Opaque columns shared only
// through a row's shorter run are missed, which errs towards reporting less. Use from and to only
// when the result is true.
bool InkRows::solidColumns(int rowFrom, int rowTo, int& from, int& to) const {
  rowFrom = std::max(rowFrom, 0);
  rowTo = std::min(rowTo, height());
  if (rowFrom >= rowTo) return false;
  from = 0;
  to = 1 << 30;
  for (int y = rowFrom; y < rowTo && from < to; ++y) {
    const Row& row = rows_[static_cast<size_t>(y)];
    from = std::max(from, static_cast<int>(row.solidFrom));
    to = std::min(to, static_cast<int>(row.solidTo));
  }
  return from < to;
}

}  // namespace engine
