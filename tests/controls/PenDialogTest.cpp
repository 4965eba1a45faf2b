// The pen controls: the preview's pixels, the "Line Properties" dialog driven through the scripted
// interaction service, and the pen conversions to Qt.
#include "controls/forms/EditPenDialog.h"
#include "controls/forms/PenPreview.h"
#include "controls/forms/QtPen.h"
#include "tests/support/ScriptedInteraction.h"

#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QSlider>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace quellix {
namespace {

TEST(QtPenTest, StylesAndColoursMapToQt) {
    const Qt::PenStyle expected[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                     Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    for (std::uint8_t style = 0; style < 6; ++style)
        EXPECT_EQ(ToQtPenStyle(style), expected[style]) << +style;
    EXPECT_EQ(ToQtPenStyle(6), Qt::NoPen);
    EXPECT_EQ(ToQtPenStyle(255), Qt::NoPen);

    // TColor keeps red in its low byte.
    const TColor stored = 0x00563412;
    EXPECT_EQ(ToQColor(stored), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(ToTColor(QColor(0x12, 0x34, 0x56, 0x80)), stored);
    EXPECT_EQ(ToQColor(0xFF0000FF), QColor(255, 0, 0)) << "the high byte is ignored";
}

// For each row of the image, the runs [from, to) of pixels in the given colour.
std::vector<std::vector<std::pair<int, int>>> RunsByRow(const QImage& image, QColor colour) {
    std::vector<std::vector<std::pair<int, int>>> rows(image.height());
    for (int y = 0; y < image.height(); ++y) {
        int start = -1;
        for (int x = 0; x <= image.width(); ++x) {
            const bool on = x < image.width() && image.pixelColor(x, y) == colour;
            if (on && start < 0) start = x;
            if (!on && start >= 0) {
                rows[y].push_back({start, x});
                start = -1;
            }
        }
    }
    return rows;
}

TEST(PenPreviewTest, WideDashIsDrawnSegmentBySegmentAndNoneShowsBackground) {
    TPenPreview preview;
    ASSERT_EQ(preview.size(), QSize(80, 30));
    preview.SetColor(Qt::white);
    preview.SetPen({MakeColor(255, 0, 0), 1, 3});

    // Inside the 1-pixel border (78 x 28 from (1, 1)) the line runs at y = 1 + 28 / 2 - 2 = 13 from x = 1
    // to 79: dashes of 15 with gaps of 12 (5 and 4 times the width 3); a fourth dash would start at 82.
    const QImage image = preview.grab().toImage();
    const auto rows = RunsByRow(image, QColor(255, 0, 0));
    const std::vector<std::pair<int, int>> dashes = {{1, 16}, {28, 43}, {55, 70}};
    std::vector<int> lineRows;
    for (int y = 0; y < image.height(); ++y) {
        if (rows[y].empty()) continue;
        lineRows.push_back(y);
        EXPECT_EQ(rows[y], dashes) << "row " << y;
    }
    EXPECT_EQ(lineRows, (std::vector<int>{12, 13, 14})) << "a line 3 pixels wide about y = 13";

    preview.SetPenStyle(5);
    const QImage none = preview.grab().toImage();
    for (const auto& row : RunsByRow(none, QColor(255, 0, 0))) EXPECT_TRUE(row.empty());
    EXPECT_EQ(none.pixelColor(40, 13), QColor(Qt::white));
}

// Sets the dialog's style and thickness as a user would and picks a colour through the scripted picker.
void ChangeEverything(QDialog& dialog) {
    auto* style = dialog.findChild<QComboBox*>("LineStyle");
    auto* thickness = dialog.findChild<QSlider*>("Thickness");
    ASSERT_TRUE(style && thickness);
    style->setCurrentIndex(3);
    thickness->setValue(4);
    ClickButton(dialog, "EditColor");
}

using EditPenDialogTest = ScriptedTest;

TEST_F(EditPenDialogTest, OkWritesPickedColourStyleAndWidth) {
    TVeskPen pen{MakeColor(0, 0, 0), 2, 1};
    Script.ExpectDialog("PenStyleForm", [&pen](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Line Properties");
        EXPECT_EQ(dialog.findChild<QComboBox*>("LineStyle")->currentText(), "Dot");
        EXPECT_EQ(dialog.findChild<QSlider*>("Thickness")->value(), 1);
        ChangeEverything(dialog);
        const TVeskPen shown = dialog.findChild<TPenPreview*>("PenPreview")->Pen();
        EXPECT_EQ(shown, (TVeskPen{MakeColor(0, 128, 255), 3, 4})) << "the preview follows every change";
        EXPECT_EQ(pen, (TVeskPen{MakeColor(0, 0, 0), 2, 1})) << "the pen changes only on OK";
        ClickButton(dialog, "OKBtn");
    });
    Script.ExpectColor(QColor(0, 128, 255));

    TEditPenDialog editor;
    editor.Pen = &pen;
    EXPECT_TRUE(editor.Execute());
    EXPECT_EQ(pen, (TVeskPen{MakeColor(0, 128, 255), 3, 4}));
    ASSERT_EQ(Script.Shown().size(), 2u);
    EXPECT_EQ(Script.Shown()[1].Text, "#000000") << "the picker starts at the pen's colour";
}

TEST_F(EditPenDialogTest, CancelFailureAndMissingPenLeaveThePen) {
    const TVeskPen original{MakeColor(10, 20, 30), 1, 2};
    TVeskPen pen = original;
    TEditPenDialog editor;
    editor.Pen = &pen;
    editor.HelpFile = "/opt/quellix/help.chm";

    // A cancelled picker keeps the colour; Help opens topic 1005; Cancel writes nothing.
    Script.ExpectDialog("PenStyleForm", [](QDialog& dialog) {
        ChangeEverything(dialog);
        EXPECT_EQ(dialog.findChild<TPenPreview*>("PenPreview")->Pen().Color, MakeColor(10, 20, 30));
        ClickButton(dialog, "EditColor");
        ClickButton(dialog, "HelpBtn");
        ClickButton(dialog, "CancelBtn");
    });
    Script.ExpectColor(std::nullopt);
    Script.ExpectColor(QColor(255, 255, 0));
    Script.ExpectHelp(1005);
    EXPECT_FALSE(editor.Execute());
    EXPECT_EQ(pen, original);

    // An exception while the dialog is shown counts as Cancel.
    Script.ExpectDialog("PenStyleForm", [](QDialog& dialog) {
        ChangeEverything(dialog);
        throw std::runtime_error("out of resources");
    });
    Script.ExpectColor(QColor(255, 255, 0));
    EXPECT_FALSE(editor.Execute());
    EXPECT_EQ(pen, original);

    editor.Pen = nullptr;
    EXPECT_FALSE(editor.Execute()) << "no pen, no dialog";
}

}  // namespace
}  // namespace quellix
