// The figures of the band on each of the device's screens: what the layout must come to.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "band_host.h"

namespace tstest {

struct BandFigures {
  Screen screen;
  bool qvga;
  int32_t tabHeight;
  int32_t largeRow;
  int32_t smallRow;
  int32_t captionLine;
  int32_t bottomMargin;
  int32_t spacing;      // between icons
  int32_t largeMargin;  // left and right of the icon rows
  int32_t smallMargin;
  int32_t largePerRow;  // icons in a full row
  int32_t smallPerRow;
  int32_t tabHeights[5];  // tab strip height by tabfontsize, smallest to largest
};

inline constexpr BandFigures kBandFigures[] = {
    {{176, 220}, false, 17, 35, 19, 15, 2, 2, 4, 4, 5, 9, {13, 15, 17, 20, 26}},
    {{240, 320}, true, 22, 48, 27, 20, 3, 3, 3, 5, 6, 12, {16, 20, 22, 26, 33}},
    {{320, 240}, true, 22, 48, 27, 20, 3, 3, 20, 5, 8, 16, {16, 20, 22, 26, 33}},
};

inline std::string FiguresName(const ::testing::TestParamInfo<BandFigures>& info) {
  return std::to_string(info.param.screen.width) + "x" + std::to_string(info.param.screen.height);
}

inline void PrintTo(const BandFigures& figures, std::ostream* os) {
  *os << figures.screen.width << "x" << figures.screen.height;
}

// A band on the screen of the figures, for parameterised tests.
class BandTest : public ::testing::TestWithParam<BandFigures> {
 protected:
  BandTest() : host_(GetParam().screen) {}
  const BandFigures& f() const { return GetParam(); }

  // The left edge of the icon in column k of a row.
  int32_t IconLeft(int32_t k, bool small = false) const {
    const int32_t size = small ? 16 : 32;
    return (small ? f().smallMargin : f().largeMargin) + k * (size + f().spacing);
  }

  BandHost host_;
};

}  // namespace tstest
