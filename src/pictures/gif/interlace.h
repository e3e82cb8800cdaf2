// interlace.h -- the order in which an interlaced picture's rows come in its data.
#pragma once

#include <array>

namespace pathsong {

// Four passes: every 8th row from row 0, every 8th from row 4, every 4th from row 2 and
// every 2nd from row 1.
inline constexpr int kLastInterlacePass = 3;
inline constexpr std::array<int, kLastInterlacePass + 1> kPassStart{0, 4, 2, 1};
inline constexpr std::array<int, kLastInterlacePass + 1> kPassStep{8, 8, 4, 2};

// The rows of a picture `height` rows high that pass `pass` holds.
constexpr int passRows(int height, int pass) {
  const int after = height - kPassStart[pass];
  return after > 0 ? (after + kPassStep[pass] - 1) / kPassStep[pass] : 0;
}

// The place in the data of picture row `row`, which pass `pass` holds.
constexpr int dataRowOf(int height, int pass, int row) {
  int before = 0;
  for (int earlier = 0; earlier < pass; ++earlier) {
    before += passRows(height, earlier);
  }
  return before + (row - kPassStart[pass]) / kPassStep[pass];
}

// The picture row that comes `dataRow`th in the data.
constexpr int pictureRowOf(int height, int dataRow) {
  for (int pass = 0; pass < kLastInterlacePass; ++pass) {
    const int rows = passRows(height, pass);
    if (dataRow < rows) {
      return kPassStart[pass] + dataRow * kPassStep[pass];
    }
    dataRow -= rows;
  }
  return kPassStart[kLastInterlacePass] + dataRow * kPassStep[kLastInterlacePass];
}

}  // namespace pathsong
