#pragma once
// Where each row of a picture has something to show: the columns from its first to its last pixel
// that is not fully clear, and its longest run of fully opaque pixels. A fully clear pixel blended
// over the frame leaves it as it was, so a picture drawn only inside its ink draws the same frame
// with fewer pixels (a digit's box is half empty, a turned square's box more); a fully opaque one
// replaces what is below, so what changes below it does not show.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/display/draw_item.h"

namespace engine {

class InkRows {
 public:
  // Rows are covered in bands this tall: taller bands blend more clear pixels, shorter ones cost
  // more copies.
  static constexpr int kBandRows = 4;

  // Measures every row of a picture (ARGB, alpha in the top byte). Without `opaqueRuns` only the
  // ink is measured (no opaque columns), which reads only the clear ends of each row.
  void measure(const std::uint32_t* pixels, int stride, int width, int height, bool opaqueRuns = true);
  // Measures rows [first, last) of a picture of `height` rows, `pixels` pointing at row `first`;
  // the other rows keep what they had.
  void measureRows(const std::uint32_t* pixels, int stride, int width, int height, int first, int last,
                   bool opaqueRuns = true);
  // Rows outside [first, last) become clear.
  void clearRowsOutside(int first, int last);
  bool isEmpty() const { return rows_.empty(); }
  int height() const { return static_cast<int>(rows_.size()); }
  // The columns [from, to) of a row (picture coordinates) from its first to its last inked pixel;
  // false for a clear row.
  bool inkOf(int row, int& from, int& to) const {
    const Row& r = rows_[static_cast<size_t>(row)];
    from = r.from;
    to = r.to;
    return from < to;
  }
  // The columns [from, to) fully opaque in every row of [rowFrom, rowTo) (picture coordinates,
  // within the picture); false when there are none.
  bool solidColumns(int rowFrom, int rowTo, int& from, int& to) const;

  // Calls visit(rect) with screen rectangles inside `clip` that together hold every inked pixel of
  // the picture placed with its top left pixel at (left, top): bands of rows, neighbouring bands
  // with the same columns joined. Nothing for a band without ink.
  template <typename Visit>
  void cover(int left, int top, const PixelRect& clip, Visit visit) const {
    const int y0 = std::max(clip.y0, top), y1 = std::min(clip.y1, top + height());
    PixelRect pending;
    for (int bandTop = y0; bandTop < y1; bandTop += kBandRows) {
      const int bandBottom = std::min(bandTop + kBandRows, y1);
      int from = 0, to = 0;
      for (int y = bandTop; y < bandBottom; ++y) {
        const Row& row = rows_[static_cast<size_t>(y - top)];
        if (row.to <= row.from) continue;
        if (to <= from) {
          from = row.from;
          to = row.to;
        } else {
          from = std::min(from, static_cast<int>(row.from));
          to = std::max(to, static_cast<int>(row.to));
        }
      }
      PixelRect band{std::max(clip.x0, left + from), bandTop, std::min(clip.x1, left + to), bandBottom};
      if (to <= from || band.isEmpty()) band = {};
      if (!band.isEmpty() && !pending.isEmpty() && band.x0 == pending.x0 && band.x1 == pending.x1 &&
          band.y0 == pending.y1) {
        pending.y1 = band.y1;
        continue;
      }
      if (!pending.isEmpty()) visit(pending);
      pending = band;
    }
    if (!pending.isEmpty()) visit(pending);
  }

 private:
  struct Row {
    std::int16_t from = 0, to = 0;            // columns [from, to) with ink; none when to <= from
    std::int16_t solidFrom = 0, solidTo = 0;  // the longest run of fully opaque columns
  };
  std::vector<Row> rows_;
};

}  // namespace engine
