#include "engine/forms/FortranConvForm.h"

#include "engine/Engine.h"
#include "platform/forms/Interaction.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace quellix {

QPointer<TFortranConvForm> FortranConvForm;

namespace {

// Sizes in pixels; the window's font is 8 points at 96 dpi, its labels' 13 pixels.
const int kClientWidth = 330;
const int kClientHeight = 97;
const int kFontPixels = 11;
const int kLabelFontPixels = 13;

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, const QRect& geometry) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(kLabelFontPixels);
    label->setFont(font);
    label->setGeometry(geometry);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

}  // namespace

TFortranConvForm::TFortranConvForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("FortranConvForm");
    // Shown without a modal loop, yet no other window takes input while a run holds the thread.
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle("Run Model");
    QFont font("MS Sans Serif");
    font.setPixelSize(kFontPixels);
    setFont(font);
    setFixedSize(kClientWidth, kClientHeight);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(0, 0, kClientWidth, kClientHeight);

    WaitLabel = MakeLabel(Panel1, "WaitLabel", "Please Wait......", QRect(8, 40, 91, 16));
    PercentLabel = MakeLabel(Panel1, "PercentLabel", "%", QRect(168, 40, 12, 16));
    ProgressLabel = MakeLabel(Panel1, "ProgressLabel", QString(10, ' '), QRect(128, 40, 30, 16));
    ProgressLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    ProgressBar = new QProgressBar(Panel1);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setGeometry(8, 8, 313, 25);
    ProgressBar->setRange(0, RunProgressMax);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);

    // Created in tab order: OK, Run, Cancel.
    OkBtn = MakeButton(Panel1, "OkBtn", "OK", QRect(88, 64, 75, 25));
    OkBtn->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    OkBtn->setDefault(true);
    Run = MakeButton(Panel1, "Run", "Run", QRect(8, 64, 75, 25));
    Run->setVisible(false);
    CancelBtn = MakeButton(Panel1, "CancelBtn", "Cancel", QRect(168, 64, 75, 25));
    CancelBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    connect(OkBtn, &QPushButton::clicked, this, &TFortranConvForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TFortranConvForm::CancelBtnClick);

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

bool TFortranConvForm::RunClick(ModelDocument& model) {
    StopPending = false;
    ShowPercent();
    // The window, just shown, is drawn before the run takes the thread.
    SinceEvents.invalidate();
    KeepPainted();
    struct RunningScope {
        bool& Flag;
        explicit RunningScope(bool& flag) : Flag(flag) { Flag = true; }
        ~RunningScope() { Flag = false; }
    } running(Running);
    return Engine::Run(model, *this);
}

bool TFortranConvForm::StopRequested() {
    KeepPainted();
    return StopPending;
}

// The bar's position as a whole percent beside "Please Wait......".
void TFortranConvForm::ShowPercent() {
    const double percent = 100.0 * ProgressBar->value() / RunProgressMax;
    const int shown = static_cast<int>(std::lround(percent));
    if (shown == ShownPercent) return;
    ShownPercent = shown;
    ProgressLabel->setText(QString::number(shown));
}

void TFortranConvForm::KeepPainted() {
    constexpr qint64 kPaintInterval = 100;  // ms: ten pictures a second, at little cost to the run
    if (SinceEvents.isValid() && SinceEvents.elapsed() < kPaintInterval) return;
    // While the window is shown it is modal, and the input it lets through is its own (Cancel); a run
    // without the window shown takes no input at all.
    QCoreApplication::processEvents(isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    SinceEvents.start();
}

int TFortranConvForm::ProgressPosition() const {
    return ProgressBar->value();
}

void TFortranConvForm::SetProgressPosition(int position) {
    ProgressBar->setValue(std::min(std::max(position, 0), RunProgressMax));
    ShowPercent();
    KeepPainted();
}

void TFortranConvForm::SetPercentText(const std::string& text) {
    PercentLabel->setText(QString::fromStdString(text));
    KeepPainted();
}

void TFortranConvForm::ShowError(const std::string& caption, const std::string& text) {
    // An input problem stops the run, and so does Cancel: the window closes first, so the message is
    // not shown over it.
    const bool stopped = caption == RunStoppedCaption;
    if (caption == RunInputErrorCaption || stopped) hide();
    UiInteraction().Message(QString::fromStdString(caption), QString::fromStdString(text),
                            stopped ? MessageIcon::Information : MessageIcon::Error, MessageButtons::Ok);
}

bool TFortranConvForm::AskYesNo(const std::string& caption, const std::string& text) {
    return UiInteraction().Message(QString::fromStdString(caption), QString::fromStdString(text),
                                   MessageIcon::Error, MessageButtons::YesNo) == MessageAnswer::Yes;
}

void TFortranConvForm::OkBtnClick() {
    setResult(QDialog::Accepted);
}

void TFortranConvForm::CancelBtnClick() {
    setResult(QDialog::Rejected);
    if (Running) StopPending = true;
}

void TFortranConvForm::reject() {
    CancelBtnClick();
}

}  // namespace quellix
