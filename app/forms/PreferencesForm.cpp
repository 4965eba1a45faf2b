// "Preferences": the dialog's life, its filling from the record and OK, and the pickers behind its buttons.
#include "app/forms/PreferencesForm.h"

#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/ListNavigator.h"
#include "controls/forms/PenPreview.h"
#include "controls/forms/QtPen.h"
#include "controls/forms/RadioGroup.h"
#include "controls/symbols/forms/SymbolColorShape.h"
#include "controls/forms/UnitCombo.h"
#include "platform/forms/Interaction.h"
#include "platform/forms/TabPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>

namespace quellix {

namespace {

constexpr int kHelpTopic = 190;
// The days between automatic update checks, by item of UpdatesComboBox.
constexpr std::array<int, 4> kUpdateDays = {3, 7, 14, 30};

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A directory as typed, without one trailing separator ("\" as typed on Windows, "/" here); a root
// ("/") stays as it is.
std::string WithoutTrailingSeparator(std::string directory) {
    if (directory.size() > 1 && (directory.back() == '\\' || directory.back() == '/')) directory.pop_back();
    return directory;
}

// The dynamic property in which a font button keeps the font it was first shown in.
constexpr const char* kShownFont = "quellixShownFont";

// Draws the button in the record font, in the size the diagram and the charts give it: a negative
// lfHeight is a point size, a positive one (the built-in defaults) a height in pixels; bold above weight
// 400.
void ShowFont(QPushButton& button, const SPrefFont& pref) {
    QFont font = button.font();
    font.setFamily(Q(pref.lfFaceName));
    if (pref.lfHeight < 0)
        font.setPointSize(-pref.lfHeight);
    else if (pref.lfHeight > 0)
        font.setPixelSize(pref.lfHeight);
    font.setBold(pref.lfWeight > 400);
    font.setItalic(pref.lfItalic != 0);
    font.setUnderline(pref.lfUnderline != 0);
    button.setFont(font);
    button.setProperty(kShownFont, font);
    QPalette palette = button.palette();
    palette.setColor(QPalette::ButtonText, ToQColor(pref.Color));
    button.setPalette(palette);
}

// The button's font as a record font. A font the user did not change keeps the record's font as it came
// (its height in the record's own convention), so an unchanged OK changes no size; a chosen font is
// stored with lfHeight the negative point size and weight 700 or 400.
void ReadFont(const QPushButton& button, SPrefFont& pref) {
    const QFont font = button.font();
    if (font == button.property(kShownFont).value<QFont>()) return;
    pref.lfFaceName = font.family().left(static_cast<int>(SPrefFont::kMaxFaceNameLength)).toStdString();
    int points = font.pointSize();
    if (points <= 0) points = QFontInfo(font).pointSize();  // a font given in pixels
    pref.lfHeight = -points;
    pref.lfWeight = font.bold() ? 700 : 400;
    pref.lfItalic = font.italic() ? 1 : 0;
    pref.lfUnderline = font.underline() ? 1 : 0;
}

}  // namespace

TPreferencesForm::TPreferencesForm(QWidget* owner, SPref preferences, std::vector<TLibrary> libraries,
                                   std::filesystem::path helpFile)
    : TInputDialog(owner, "PreferencesForm", "Preferences", helpFile, kHelpTopic),
      Preferences(std::move(preferences)),
      Libraries(std::move(libraries)),
      EditPenDialog(this) {
    EditPenDialog.HelpFile = std::move(helpFile);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");

    MakeTabsReachable(*PageControl1);
    BuildGeneralPage();
    BuildInputPage();
    BuildOutputPage();
    BuildAutoBackupPage();

    const Buttons buttons =
        NewButtons({"OkBtn", "OK", "CancelBtn", "Cancel", "HelpBtn", "Help"}, [this] { OkBtnClick(); });
    OkBtn = buttons.Ok;
    CancelBtn = buttons.Cancel;
    HelpBtn = buttons.Help;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(ButtonRow(buttons));
}

int TPreferencesForm::SeriesIndex() const {
    return SeriesNavigator->Index();
}

void TPreferencesForm::FormActivate() {
    const SPref& p = Preferences;
    PageControl1->setCurrentWidget(GeneralPage);

    DefaultDir->setText(Q(p.DefaultDir));
    DatabaseDir->setText(Q(p.DatabaseDir));
    BitmapDir->setText(Q(p.BitmapDir));
    BackgroundColor->SetBrushColor(p.ModelBackground);
    ModelLinePreview->SetPen(p.ModelLine);
    LayerLinePreview->SetPen(p.LayerLine);
    DrawLeaders->setChecked(p.DrawLeaders);

    NSubLayers->WriteValue(p.DefaultSublayers);
    Thickness.Show(p.DefaultThickness, p.DefaultThicknessUnits);
    DryDensity.Show(p.DefaultDryDensity, p.DefaultDryDensityUnits);
    Porosity->WriteValue(p.DefaultPorosity);
    HDisp.Show(p.DefaultHydroDisp, p.DefaultHydroDispUnits);
    TimeCombo->SetText(p.DefaultTime);
    DepthCombo->SetText(p.DefaultDepth);
    ConcCombo->SetText(p.DefaultConc);

    Graph3D->setChecked(p.Graph3D);
    ChartType->SetItemIndex(p.InitialChart);
    PtsVisible->setChecked(p.PointsVisible);
    ShowLegend->setChecked(p.ShowLegend);
    Gradient->setChecked(p.Gradient);
    Color1->SetBrushColor(p.StartColor);
    Color2->SetBrushColor(p.EndColor);
    ColorGridLinePreview->SetPen(p.ColorGridPen);
    ColorGridStartPreview->SetBrushColor(p.ColorGridStart);
    ColorGridEndPreview->SetBrushColor(p.ColorGridEnd);
    Interpolations->setValue(p.ColorGridInterpolations);

    BackUpProjectDB->setChecked(p.BackUpProjDB);
    BackUpProjectsCBox->setCurrentIndex(p.ProjBackUpInterval);
    BackUpMainDB->setChecked(p.BackUpMainDB);
    BackUpMainCBox->setCurrentIndex(p.MainBackUpInterval);
    AutoCheckBox->setChecked(p.AutoUpdatesOn);

    LibraryCombo->clear();
    int library = -1;
    for (std::size_t i = 0; i < Libraries.size(); ++i) {
        LibraryCombo->addItem(Q(Libraries[i].Name));
        if (library < 0 && Libraries[i].Pref == p.DefaultLibrary) library = static_cast<int>(i);
    }
    LibraryCombo->setCurrentIndex(library);

    ShowFont(*ModelTitleBtn, p.ModelTitleFont);
    ShowFont(*ModelTextBtn, p.ModelTextFont);
    ShowFont(*TitleFontBtn, p.TitleFont);
    ShowFont(*AxisFontBtn, p.AxisFont);

    SeriesNavigator->SetIndex(0);
    SeriesColor->SetBrushColor(p.SeriesColors[0]);

    int update = -1;
    for (std::size_t i = 0; i < kUpdateDays.size(); ++i) {
        if (kUpdateDays[i] == p.UpdateInterval) update = static_cast<int>(i);
    }
    UpdatesComboBox->setCurrentIndex(update);

    // A box's handler runs only when its state changes; a box filled with its earlier state sets its
    // list here.
    BackUpProjectsCBox->setEnabled(BackUpProjectDB->isChecked());
    BackUpMainCBox->setEnabled(BackUpMainDB->isChecked());
    UpdatesComboBox->setEnabled(AutoCheckBox->isChecked());

    GradientClick();
}

void TPreferencesForm::GradientClick() {
    const bool gradient = Gradient->isChecked();
    if (gradient) {
        Color1Btn->setText("Start Color");
        Color2Btn->setText("End Color");
    } else {
        Color1Btn->setText("Color");
    }
    Color2->setVisible(gradient);
    Color2Btn->setVisible(gradient);
}

void TPreferencesForm::OkBtnClick() {
    // The defaults are taken as typed: a run refuses a layer it cannot compute, whatever gave it its
    // values.
    SPref& p = Preferences;
    p.ModelBackground = BackgroundColor->BrushColor();
    p.DefaultTime = TimeCombo->Text();
    p.DefaultDepth = DepthCombo->Text();
    p.DefaultConc = ConcCombo->Text();
    p.DefaultSublayers = NSubLayers->Value();
    Thickness.Read(p.DefaultThickness, p.DefaultThicknessUnits);
    DryDensity.Read(p.DefaultDryDensity, p.DefaultDryDensityUnits);
    p.DefaultPorosity = Porosity->Value();
    HDisp.Read(p.DefaultHydroDisp, p.DefaultHydroDispUnits);
    p.StartColor = Color1->BrushColor();
    p.EndColor = Color2->BrushColor();
    p.Gradient = Gradient->isChecked();
    p.Graph3D = Graph3D->isChecked();
    p.PointsVisible = PtsVisible->isChecked();
    p.ShowLegend = ShowLegend->isChecked();

    p.DefaultDir = WithoutTrailingSeparator(DefaultDir->text().toStdString());
    p.DatabaseDir = WithoutTrailingSeparator(DatabaseDir->text().toStdString());
    p.BitmapDir = WithoutTrailingSeparator(BitmapDir->text().toStdString());

    const int library = LibraryCombo->currentIndex();
    if (library >= 0 && library < static_cast<int>(Libraries.size())) {
        p.DefaultLibrary = Libraries[static_cast<std::size_t>(library)].Pref;
    }

    p.InitialChart = ChartType->ItemIndex();

    ReadFont(*ModelTitleBtn, p.ModelTitleFont);
    ReadFont(*ModelTextBtn, p.ModelTextFont);
    ReadFont(*TitleFontBtn, p.TitleFont);
    ReadFont(*AxisFontBtn, p.AxisFont);

    p.DrawLeaders = DrawLeaders->isChecked();
    p.SeriesColors.at(static_cast<std::size_t>(SeriesIndex())) = SeriesColor->BrushColor();
    p.ColorGridStart = ColorGridStartPreview->BrushColor();
    p.ColorGridEnd = ColorGridEndPreview->BrushColor();
    p.ColorGridInterpolations = Interpolations->value();

    const int update = UpdatesComboBox->currentIndex();
    if (update >= 0 && update < static_cast<int>(kUpdateDays.size())) {
        p.UpdateInterval = kUpdateDays[static_cast<std::size_t>(update)];
    }
    p.AutoUpdatesOn = AutoCheckBox->isChecked();

    p.BackUpProjDB = BackUpProjectDB->isChecked();
    p.ProjBackUpInterval = BackUpProjectsCBox->currentIndex();
    p.BackUpMainDB = BackUpMainDB->isChecked();
    p.MainBackUpInterval = BackUpMainCBox->currentIndex();

    accept();
}

void TPreferencesForm::BrowseDirectory(QLineEdit& edit) {
    std::filesystem::path start = edit.text().toStdString();
    std::error_code error;
    if (!std::filesystem::is_directory(start, error)) start.clear();
    const std::optional<std::filesystem::path> chosen = UiInteraction().Folder("Select Directory", start);
    if (chosen) edit.setText(Q(chosen->string()));
}

bool TPreferencesForm::ChooseColor(TSymbolColorShape& swatch) {
    const std::optional<QColor> chosen =
        UiInteraction().Color(ToQColor(swatch.BrushColor()), Preferences.CustomColors);
    if (!chosen) return false;
    swatch.SetBrushColor(ToTColor(*chosen));
    return true;
}

void TPreferencesForm::ChooseFont(QPushButton& button) {
    const std::optional<QFont> chosen = UiInteraction().Font(button.font());
    if (chosen) button.setFont(*chosen);
}

void TPreferencesForm::EditPen(TVeskPen& pen, TPenPreview& preview) {
    EditPenDialog.Pen = &pen;
    EditPenDialog.Execute();
    EditPenDialog.Pen = nullptr;
    preview.SetPenColor(pen.Color);
    preview.SetPenStyle(pen.Style);
    preview.SetPenWidth(pen.Width);
}

}  // namespace quellix
