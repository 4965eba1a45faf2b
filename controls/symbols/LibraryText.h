#pragma once

#include <string>
#include <string_view>

namespace quellix {

// A symbol description as the program shows it, from the text stored in LibraryDescriptions. Stored
// descriptions may be rich text (RTF, beginning with "{\rtf"); those are reduced to their plain text:
// paragraph and line breaks become line breaks, tabs stay, "\'hh" bytes are Windows-1252, "\uN" is the
// character N; font, colour and style tables, pictures and other destinations are dropped. Any other
// text is taken as it is. The text is then split into lines (at "\r\n", "\n" or "\r"; a break at the
// very end starts no further line) and every line is written followed by "\n", so "Sand" comes back as
// "Sand\n" and the empty text as the empty text.
std::string PlainDescription(std::string_view stored);

}  // namespace quellix
