#pragma once

// The fonts the decoder draws a picture's text in. Everything here runs before the wall goes up
// (app/decoder/DecoderSandbox.h): behind it no font file can be opened, and the decoder, started with
// a file-size limit of 0, must write nothing.
namespace quellix {

// Sets the font library up without a write: with the system's configuration where the cache of
// every font folder is there and up to date, otherwise with the same configuration but no cache
// folder, so that the fonts are scanned in memory and no cache is written (not even a temporary
// file). Called before the drawing application starts.
void UseFontsWithoutWritingCaches();

// Loads, in regular, bold, italic and bold italic, the faces of the families a converted drawing's
// text names (those of the Windows metafile converter's font table, and the faces metafiles name
// most), and the default faces that stand in for any other family; they are kept for the life of
// the process. Called once the drawing application has started.
void LoadTextFaces();

}  // namespace quellix
