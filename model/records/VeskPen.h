#pragma once

#include "model/records/Color.h"

#include <cstdint>

namespace quellix {

// A line style of the model diagram and the charts, held by value.
struct TVeskPen {
    TColor Color = 0;
    std::uint8_t Style = 0;  // 0 solid, 1 dash, 2 dot, 3 dash dot, 4 dash dot dot, 5 none
    int Width = 1;           // in pixels; the pen dialog offers 1 to 5

    bool operator==(const TVeskPen&) const = default;
};

}  // namespace quellix
