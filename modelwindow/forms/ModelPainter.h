#pragma once

#include "model/records/PrefFont.h"
#include "modelwindow/DiagramLayout.h"
#include "modelwindow/DiagramState.h"

#include <QFont>

class QImage;
class QPaintDevice;
class QPainter;
class QPrinter;

// The model diagram drawn with QPainter: on the model window's image and on a printer. The layout is
// modelwindow/DiagramLayout.h; these functions measure the texts with the diagram's fonts on the
// device, lay the diagram out and draw it.
namespace quellix {

struct ModelDocument;
struct SPref;

// A preference font for a paint device: face, weight (0 the default), italic and underline, and the
// height as a Windows font takes it: a negative height is the characters' height in device pixels, a
// positive one the height of the character cell (the characters a little smaller), 0 the default size.
QFont FontFromLogFont(const SPrefFont& font, const QPaintDevice* device = nullptr);

// Draws the whole diagram with the scales and offsets in state, the fonts of preferences, and writes
// the rectangles into state. image is the diagram image in screen pixels (left edge and size).
void DrawModel(QPainter& painter, const ModelDocument& model, const SPref& preferences,
               const DiagramImage& image, DiagramState& state);

// Repaints the diagram on the image: the screen's scales, the whole image in SPref::ModelBackground, and,
// when the window is set up (a model window's tag 1) and the maximum depth is above 0, the diagram, its
// fonts' sizes in points (negative heights) drawn at the screen's pixels per inch.
void PaintModel(QImage& image, const ModelDocument& model, const SPref& preferences, DiagramState& state,
                bool windowSetUp = true);

// Prints the diagram as one document on the printer: the printer's scales and offsets from its
// resolution and margins, the diagram fonts' stored sizes taken as points, the layout of the window's
// diagram image (screenImage, in screen pixels). state is put back as it was afterwards, so that clicks
// on the window's diagram find the rectangles of the screen. Throws std::runtime_error when the printer
// cannot be started (a PDF file that cannot be written, for instance).
void PrintModel(QPrinter& printer, const ModelDocument& model, const SPref& preferences,
                const DiagramImage& screenImage, DiagramState& state);

// What PrintModel reads of the printer, in its device units.
PrinterMetrics MetricsOf(QPrinter& printer);

}  // namespace quellix
