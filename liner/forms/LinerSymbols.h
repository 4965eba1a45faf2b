#pragma once

#include "model/records/Color.h"

#include <QString>

#include <filesystem>
#include <string>

class QBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace quellix {

// The symbol of a landfill record (geomembrane, mineral layer or aquifer) as the liner editors show and
// change it: the fields the symbol picker edits.
struct LinerSymbolFields {
    std::string& Library;  // library ID, the prefix of its bitmap files
    int& Code;             // slot, from 1
    TColor& Foreground;
    TColor& Background;
    double& FillSize;
};

template <class Record>
LinerSymbolFields SymbolFieldsOf(Record& record) {
    return {record.SymbolLibrary, record.SymbolCode, record.FGColor, record.BGColor, record.FillSize};
}

// A symbol picture of a liner editor's tab and its "Change Symbol" button.
struct TLinerSymbolPicture {
    QLabel* Picture = nullptr;
    QPushButton* Button = nullptr;
};

// The picture with its button under it, at the right of a tab's row layout.
TLinerSymbolPicture MakeLinerSymbolPicture(QWidget& parent, QBoxLayout& row, const QString& pictureName,
                                           const QString& buttonName);

// Draws the bitmap of slot `code` of library `library` into picture, every pixel that is not pure white
// in foreground and every white one in background. False, the picture left as it was, when the library
// ID makes no plain file name (SymbolFileName refuses it), the file does not exist or cannot be read.
bool DrawLinerSymbol(QLabel& picture, const std::filesystem::path& bitmapDir, const std::string& library,
                     int code, TColor foreground, TColor background);

}  // namespace quellix
