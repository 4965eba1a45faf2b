#pragma once

#include "model/records/Color.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace quellix {

// A preference font: the parts of a Windows LOGFONT that the program sets, and a colour.
struct SPrefFont {
    // Size as stored: the built-in defaults are positive; the Preferences dialog stores the negative
    // of the chosen point size.
    int lfHeight = 0;
    int lfWeight = 0;  // 0 default, 400 normal, 700 bold
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::string lfFaceName;  // at most kMaxFaceNameLength characters
    TColor Color = 0;

    static constexpr std::size_t kMaxFaceNameLength = 31;

    bool operator==(const SPrefFont&) const = default;
};

}  // namespace quellix
