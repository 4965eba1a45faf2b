#pragma once

#include <string>
#include <string_view>

// Checks of a metafile's structure made before its bytes go to a converter library, which trusts the
// lengths and sizes the file states. Both the program (before it starts the decoder) and the decoder
// (on the bytes it converts) make them. Each returns the reason a file is refused, completing
// "The file X cannot be read: ", or an empty string for a file that passes.
namespace quellix {

// An enhanced metafile: it starts with its header record (type 1, signature " EMF"), whose byte count
// is the file's size, and its records chain from there: each at least 8 bytes, a multiple of 4 and
// inside the file, the last the end record (EMR_EOF) ending at the file's end.
std::string EmfRefusal(std::string_view bytes);

// A Windows metafile: an optional placeable header, then the standard header (type 1 or 2, 9 words)
// whose stated size is there, then records each inside the file. A bitmap record's device-independent
// bitmap must have a header of at least 40 bytes, a width and height above 0, a pixel depth of 1, 4,
// 8, 16, 24 or 32 bits, and hold the pixels its width, height and depth need.
std::string WmfRefusal(std::string_view bytes);

// The bytes the converters are given are followed by this many zeros, so that a field read just past a
// record's end reads zeros instead of whatever lies beyond the buffer.
inline constexpr std::size_t kMetafilePadding = 64 * 1024;

}  // namespace quellix
