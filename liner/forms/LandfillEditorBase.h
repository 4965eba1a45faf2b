#pragma once

#include "controls/symbols/SymbolLibrary.h"
#include "controls/forms/InputDialog.h"
#include "liner/LinerBuild.h"
#include "model/records/Preferences.h"

#include <filesystem>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class QTabWidget;

namespace quellix {

struct LinerSymbolFields;

// What a liner editor needs from the program around it: the preferences (the bitmap folder of the
// symbol pictures, the defaults of the passive sinks the builders make), the symbol libraries the
// picker offers and the help file.
struct LinerEditorContext {
    SPref Preferences;
    std::vector<TLibrary> Libraries;
    std::filesystem::path HelpFile;
};

// What the single- and double-liner editors share. The model window's command copies its records and
// its units in, shows the editor modally and, when it closes with OK, takes all of them back; after
// Cancel it takes nothing. The editor works only on these copies: the Metric/Imperial choice and every
// build change the editor's ModelUnits, not the window's.
//
// OK reads the controls back and builds the model; a build that ends with a message keeps the editor
// open, to be corrected or cancelled.
class TLandfillEditor : public TInputDialog {
    Q_OBJECT

  public:
    // The record copies, as one value for the builders and by their own names.
    LinerCopies Records;
    SLandfill& LandfillData = Records.LandfillData;
    SGeneralData& GeneralData = Records.GeneralData;
    std::vector<SLayer>& LayerList = Records.LayerList;
    SBoundaryData& BoundaryData = Records.BoundaryData;
    std::vector<SSink>& SinkList = Records.SinkList;
    // The model window's unit strings and working units, as the editor has set them.
    LinerUnits ModelUnits;

    QTabWidget* PageControl = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    // Controls into LandfillData and GeneralData.
    virtual void ReadLandfillControls() = 0;
    // Draws the symbol pictures from the record copies; the first missing bitmap ends the drawing.
    virtual void DrawLayerSymbols() = 0;

  protected:
    TLandfillEditor(QWidget* owner, const QString& objectName, const QString& caption,
                    LinerEditorContext context, int helpTopic);

    // The page control with its pages in order (page, tab caption) above the OK, Cancel and Help row.
    void LayOutPages(const std::vector<std::pair<QWidget*, QString>>& pages);
    // OK: read back, build, and close only when built.
    virtual void OKBtnClick() = 0;
    // Takes a build's copies and units; a build with a message is shown (caption, stop icon, OK) and
    // nothing is taken. True when taken.
    bool TakeBuild(const LinerBuild& build);
    // The Metric (0) or Imperial (1) choice: lengths in "m" or "ft", times in "a".
    void UnitsGroupClick(int item);
    // The symbol picker on one record's symbol; on OK the record takes the choice and the pictures are
    // drawn again.
    void ChangeSymbol(const LinerSymbolFields& symbol);
    // Draws one picture; false when its bitmap is missing.
    bool DrawSymbol(QLabel& picture, const LinerSymbolFields& symbol) const;

    LinerEditorContext Context;
};

}  // namespace quellix
