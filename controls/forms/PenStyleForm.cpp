/*
 * Runs the Line Properties dialog for one pen held by pointer. The constructor builds the style
 * combo, thickness slider, colour button and swatch, preview and button row, and wires them up.
 * Each show copies the pen into the controls and the preview (FormActivate). Changes in the
 * controls touch only the preview and ChosenColor. OKBtnClick copies the combo index, slider value
 * and ChosenColor back into the pen and accepts; Cancel rejects and leaves the pen untouched.
 */
#include "controls/forms/PenStyleForm.h"

#include "controls/forms/PenPreview.h"
#include "controls/forms/QtPen.h"
#include "platform/forms/Interaction.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace quellix {
namespace {

// Range of offered pen widths, in pixels.
constexpr int kMinWidth = 1;
constexpr int kMaxWidth = 5;

}  // namespace

TPenStyleForm::TPenStyleForm(TVeskPen& pen, std::filesystem::path helpFile, QWidget* parent)
    : QDialog(parent), Pen(&pen), HelpFile(std::move(helpFile)) {
    setObjectName("PenStyleForm");
    setWindowTitle("Line Properties");
    setToolTip("Edit Pen Style");
    // A dialog frame without the close and help buttons of the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    LineStyle = new QComboBox(this);
    LineStyle->setObjectName("LineStyle");
    LineStyle->setToolTip("Select line style");
    // The item index is the pen style.
    LineStyle->addItems({"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot", "None"});

    auto* thicknessLabel = new QLabel("Thickness", this);
    Thickness = new QSlider(Qt::Horizontal, this);
    Thickness->setObjectName("Thickness");
    Thickness->setToolTip("Set line thickness, min. on left and max. on right");
    // A stored width outside 1..5 is clamped by the slider when FormActivate sets it, and OK then
    // writes the clamped value into the pen.
    Thickness->setRange(kMinWidth, kMaxWidth);
    Thickness->setTickInterval(1);
    Thickness->setSingleStep(1);
    Thickness->setPageStep(1);
    Thickness->setTickPosition(QSlider::TicksBelow);
    auto* minLabel = new QLabel("Min", this);
    auto* maxLabel = new QLabel("Max", this);

    EditColor = new QPushButton("Color", this);
    EditColor->setObjectName("EditColor");
    EditColor->setToolTip("Edit line color");
    ColorRect = new QFrame(this);
    ColorRect->setObjectName("ColorRect");
    // A small square swatch whose colour ShowColor sets through a style sheet.
    ColorRect->setFixedSize(25, 25);

    PenPreview = new TPenPreview(this);
    PenPreview->setObjectName("PenPreview");
    // The minimum size keeps the 80 x 30 sample from being squeezed by the layout.
    PenPreview->setMinimumSize(PenPreview->sizeHint());

    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    // Enter runs OKBtnClick.
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    HelpBtn = new QPushButton("Help", this);
    HelpBtn->setObjectName("HelpBtn");

    auto* ends = new QHBoxLayout;
    ends->addWidget(minLabel);
    ends->addStretch();
    ends->addWidget(maxLabel);
    auto* colour = new QHBoxLayout;
    colour->addWidget(EditColor);
    colour->addWidget(ColorRect);
    colour->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LineStyle);
    layout->addWidget(thicknessLabel);
    layout->addWidget(Thickness);
    layout->addLayout(ends);
    layout->addLayout(colour);
    layout->addWidget(PenPreview);
    layout->addLayout(buttons);

    // Connected only after the items and range are set, so filling the controls calls no handler
    // before a pen is shown.
    connect(LineStyle, &QComboBox::currentIndexChanged, this, &TPenStyleForm::LineStyleChange);
    connect(Thickness, &QSlider::valueChanged, this, &TPenStyleForm::ThicknessChange);
    connect(EditColor, &QPushButton::clicked, this, &TPenStyleForm::EditColorClick);
    connect(OKBtn, &QPushButton::clicked, this, &TPenStyleForm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, &TPenStyleForm::HelpBtnClick);
}

void TPenStyleForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs on every show, so a reshown form reads the pen again and drops edits that were never
    // confirmed.
    FormActivate();
}

void TPenStyleForm::FormActivate() {
    // SetPen first gives the preview the pen's colour and raw values; the controls then overwrite
    // the style and width with what they show.
    PenPreview->SetPen(*Pen);
    ShowColor(Pen->Color);
    // A style or width outside the offered ones (a damaged setting) shows as the nearest offered one.
    LineStyle->setCurrentIndex(std::min<int>(Pen->Style, LineStyle->count() - 1));
    // Called directly because setCurrentIndex emits nothing when the index is already current, as
    // for style 0 on a new combo.
    LineStyleChange();
    Thickness->setValue(Pen->Width);
    // The same holds for the slider: a new slider already sits at 1, so a width of 1 emits no
    // change.
    ThicknessChange();
}

void TPenStyleForm::LineStyleChange() {
    PenPreview->SetPenStyle(static_cast<std::uint8_t>(LineStyle->currentIndex()));
}

void TPenStyleForm::ThicknessChange() {
    PenPreview->SetPenWidth(Thickness->value());
}

void TPenStyleForm::EditColorClick() {
    // When Color gives no value (the chooser was cancelled), ChosenColor and the preview stay as
    // they were.
    if (const std::optional<QColor> chosen = UiInteraction().Color(ToQColor(ChosenColor))) {
        ShowColor(ToTColor(*chosen));
        // ShowColor has just set ChosenColor from the chosen colour, so the preview gets the same
        // converted value.
        PenPreview->SetPenColor(ChosenColor);
    }
}

void TPenStyleForm::OKBtnClick() {
    Pen->Color = ChosenColor;
    // The combo's item order, Solid through None, is the style number.
    Pen->Style = static_cast<std::uint8_t>(LineStyle->currentIndex());
    Pen->Width = Thickness->value();
    accept();
}

void TPenStyleForm::HelpBtnClick() {
    UiInteraction().Help(HelpFile, kHelpTopic);
}

void TPenStyleForm::ShowColor(TColor color) {
    ChosenColor = color;
    // The object-name selector keeps the style on the swatch alone; name() gives the colour as
    // #rrggbb.
    ColorRect->setStyleSheet(QString("QFrame#ColorRect { background-color: %1; border: 1px solid black; "
                                     "border-radius: 5px; }")
                                 .arg(ToQColor(color).name()));
}

}  // namespace quellix
