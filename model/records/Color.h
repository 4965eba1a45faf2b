#pragma once

#include <cstdint>

namespace quellix {

// A colour as the model tables and the preferences hold it: the Windows colour value 0x00BBGGRR
// (red in the low byte, the high byte 0).
using TColor = std::uint32_t;

constexpr TColor MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return static_cast<TColor>(red) | (static_cast<TColor>(green) << 8) | (static_cast<TColor>(blue) << 16);
}

constexpr std::uint8_t RedOf(TColor color) {
    return static_cast<std::uint8_t>(color & 0xFFu);
}
constexpr std::uint8_t GreenOf(TColor color) {
    return static_cast<std::uint8_t>((color >> 8) & 0xFFu);
}
constexpr std::uint8_t BlueOf(TColor color) {
    return static_cast<std::uint8_t>((color >> 16) & 0xFFu);
}

}  // namespace quellix
