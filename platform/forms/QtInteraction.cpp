// The interaction service of the running program, the sizing of its boxes, and work with a progress window.
#include "platform/forms/QtInteraction.h"

#include "platform/HelpTopics.h"
#include "platform/WorkProgress.h"
#include "platform/forms/CaptionWidth.h"
#include "platform/forms/HelpWindow.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <exception>
#include <memory>
#include <thread>

namespace quellix {

namespace {

QString ToQString(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

std::optional<std::filesystem::path> ToPath(const QString& chosen) {
    if (chosen.isEmpty()) return std::nullopt;
    return std::filesystem::path(chosen.toStdU16String());
}

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

// A message box sizes itself to its text and ignores a minimum width; a spacer as wide as the caption
// in its grid keeps it from being narrower than its title.
void FitMessageBoxToCaption(QMessageBox& box) {
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(CaptionWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

MessageAnswer QtInteraction::Message(const QString& caption, const QString& text, MessageIcon icon,
                                     MessageButtons buttons) {
    QMessageBox box(ToQtIcon(icon), caption, text, QMessageBox::NoButton, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    FitMessageBoxToCaption(box);
    if (buttons == MessageButtons::Ok) {
        box.addButton(QMessageBox::Ok);
        box.exec();
        return MessageAnswer::Ok;
    }
    QPushButton* yes = box.addButton(QMessageBox::Yes);
    QPushButton* no = box.addButton(QMessageBox::No);
    QPushButton* cancel = nullptr;
    if (buttons == MessageButtons::YesNoCancel) {
        cancel = box.addButton(QMessageBox::Cancel);
        box.setEscapeButton(cancel);
    }
    box.setDefaultButton(yes);
    box.exec();
    if (box.clickedButton() == yes) return MessageAnswer::Yes;
    if (box.clickedButton() == no || !cancel) return MessageAnswer::No;
    return MessageAnswer::Cancel;
}

// The input box is as wide as its caption needs: Qt's own box is sized to its prompt, which left a short
// prompt under a caption cut in the title bar.
void PrepareInputDialog(QInputDialog& dialog, const QString& caption, const QString& prompt,
                        const QString& defaultText) {
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(defaultText);
    // The box lays itself out when it is first sized or shown and then sets its own minimum width, so
    // a minimum set from outside is lost: a spacer as wide as the caption in its layout is kept.
    dialog.sizeHint();
    if (QLayout* layout = dialog.layout())
        layout->addItem(new QSpacerItem(CaptionWidth(caption), 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
    else
        FitToCaption(dialog);
}

std::optional<QString> QtInteraction::InputText(const QString& caption, const QString& prompt,
                                                const QString& defaultText) {
    QInputDialog dialog(QApplication::activeWindow());
    PrepareInputDialog(dialog, caption, prompt, defaultText);
    BlockOnlyTheOwner(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

// The guide stays readable and clickable beside a dialog. When the owner is unknown, or is the help
// window itself, the dialog blocks every window.
void BlockOnlyTheOwner(QDialog& dialog) {
    QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : QApplication::activeWindow();
    if (owner == nullptr || owner == &dialog || dynamic_cast<THelpWindow*>(owner) != nullptr) return;
    if (dialog.parentWidget() == nullptr) {
        if (owner->windowHandle() == nullptr) return;
        dialog.winId();
        dialog.windowHandle()->setTransientParent(owner->windowHandle());
    }
    dialog.setWindowModality(Qt::WindowModal);
}

int QtInteraction::Exec(QDialog& dialog) {
    FitToCaption(dialog);
    BlockOnlyTheOwner(dialog);
    return dialog.exec();
}

std::optional<std::filesystem::path> QtInteraction::OpenFile(const QString& caption,
                                                             const std::filesystem::path& directory,
                                                             const QString& filter) {
    return ToPath(
        QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, ToQString(directory), filter));
}

std::optional<std::filesystem::path> QtInteraction::SaveFile(const QString& caption,
                                                             const std::filesystem::path& directory,
                                                             const QString& filter) {
    return ToPath(
        QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, ToQString(directory), filter));
}

std::optional<std::filesystem::path> QtInteraction::Folder(const QString& caption,
                                                           const std::filesystem::path& directory) {
    return ToPath(
        QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, ToQString(directory)));
}

std::optional<QColor> QtInteraction::Color(const QColor& initial) {
    QColor chosen = QColorDialog::getColor(initial, QApplication::activeWindow());
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}

namespace {

// A custom colour slot "ColorA=00BBGGRR" (hexadecimal after the "="); nullopt for an unset slot
// (FFFFFFFF) or an unreadable text.
std::optional<QColor> CustomColor(const std::string& text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) return std::nullopt;
    bool ok = false;
    const qulonglong value = QString::fromStdString(text.substr(equals + 1)).toULongLong(&ok, 16);
    if (!ok || value > 0xFFFFFFu || text.size() - equals - 1 > 8) return std::nullopt;
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

std::string CustomColorText(int slot, const QColor& color) {
    const unsigned value = static_cast<unsigned>(color.red()) | (static_cast<unsigned>(color.green()) << 8) |
                           (static_cast<unsigned>(color.blue()) << 16);
    return "Color" + std::string(1, static_cast<char>('A' + slot)) + "=" +
           QString::number(value, 16).toUpper().rightJustified(6, '0').toStdString();
}

}  // namespace

std::optional<QColor> QtInteraction::Color(const QColor& initial, std::array<std::string, 16>& customColors) {
    std::array<std::optional<QColor>, 16> offered;
    for (int i = 0; i < 16; ++i) {
        offered[static_cast<std::size_t>(i)] = CustomColor(customColors[static_cast<std::size_t>(i)]);
        QColorDialog::setCustomColor(i, offered[static_cast<std::size_t>(i)].value_or(QColor(Qt::white)));
    }
    std::optional<QColor> chosen = Color(initial);
    if (!chosen) return std::nullopt;
    // Slots the user did not change keep their text, unset ones included.
    for (int i = 0; i < 16; ++i) {
        const QColor now = QColorDialog::customColor(i);
        const std::optional<QColor>& before = offered[static_cast<std::size_t>(i)];
        if (now != before.value_or(QColor(Qt::white)))
            customColors[static_cast<std::size_t>(i)] = CustomColorText(i, now);
    }
    return chosen;
}

std::optional<QFont> QtInteraction::Font(const QFont& initial) {
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, initial, QApplication::activeWindow());
    if (!ok) return std::nullopt;
    return chosen;
}

bool QtInteraction::Print(QPrinter& printer) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

bool QtInteraction::PrintSetup(QPrinter& printer) {
    QPageSetupDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

// The help file is the contents page of the guide's folder; a topic opens its own page there, and
// a topic without a page (or whose page is missing) opens the contents.
void QtInteraction::Help(const std::filesystem::path& helpFile, int topic) {
    const std::filesystem::path page = helpFile.parent_path() / std::string(HelpPage(topic));
    std::error_code error;
    OpenHelpPage(helpFile, QUrl::fromLocalFile(ToQString(std::filesystem::is_regular_file(page, error)
                                                             ? page
                                                             : helpFile)));
}

void QtInteraction::HelpContents(const std::filesystem::path& helpFile) {
    OpenHelpPage(helpFile, QUrl::fromLocalFile(ToQString(helpFile)));
}

void QtInteraction::HelpIndex(const std::filesystem::path& helpFile) {
    QUrl url = QUrl::fromLocalFile(ToQString(helpFile));
    url.setFragment(QString::fromUtf8(kHelpIndexAnchor.data(), int(kHelpIndexAnchor.size())));
    OpenHelpPage(helpFile, url);
}

void QtInteraction::OpenHelpPage(const std::filesystem::path& helpFile, const QUrl& page) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(helpFile, error)) {
        Message("Error", "The help file " + ToQString(helpFile) + " was not found.", MessageIcon::Error,
                MessageButtons::Ok);
        return;
    }
    THelpWindow::ShowPage(helpFile, page);
}

bool QtInteraction::OpenUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

void QtInteraction::ShowException(const QString& text) {
    Message("QUELLIX", text, MessageIcon::Error, MessageButtons::Ok);
}

// Here rather than in Interaction.cpp: it is the one place that runs event loops itself.
bool RunOnWorkerThread(WorkProgress& progress, const std::function<void(WorkProgress&)>& work,
                       int showAfterMs, const std::function<void()>& whileRunning,
                       const std::function<void()>& done) {
    QEventLoop loop;
    QObject receiver;  // on this thread: the worker's last word is delivered here
    bool finished = false;
    bool cancelled = false;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work(progress);
        } catch (const WorkCancelled&) {
            cancelled = true;
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(
            &receiver,
            [&] {
                finished = true;
                loop.quit();
            },
            Qt::QueuedConnection);
    });
    // For a moment only the events that are no user input are taken (paints, timers): a short piece of
    // work shows no window, and a click in that moment waits for its end.
    QTimer moment;
    moment.setSingleShot(true);
    QObject::connect(&moment, &QTimer::timeout, &loop, [&] { loop.quit(); });
    moment.start(showAfterMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    moment.stop();
    if (!finished) {
        if (whileRunning) whileRunning();
        if (!finished) loop.exec();
    }
    // A loop left without the work's end (the application quits): the work is asked to stop.
    if (!finished) progress.Cancel();
    worker.join();
    if (done) done();
    if (failure) std::rethrow_exception(failure);
    return !cancelled;
}

namespace {

// The progress window: the step's text, a bar (moving to and fro while the size is unknown) and Cancel.
// Escape and the close box cancel too; the window stays until the work has stopped.
class TProgressForm : public QDialog {
  public:
    TProgressForm(const QString& caption, WorkProgress& progress, QWidget* parent)
        : QDialog(parent,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
          Progress(progress) {
        setObjectName("ProgressForm");
        setWindowTitle(caption);
        setWindowModality(Qt::WindowModal);
        StepLabel = new QLabel(this);
        StepLabel->setObjectName("StepLabel");
        Bar = new QProgressBar(this);
        Bar->setObjectName("ProgressBar");
        Bar->setRange(0, 1000);
        CancelBtn = new QPushButton("Cancel", this);
        CancelBtn->setObjectName("CancelBtn");
        connect(CancelBtn, &QPushButton::clicked, this, &TProgressForm::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(StepLabel);
        layout->addWidget(Bar);
        layout->addWidget(CancelBtn, 0, Qt::AlignHCenter);
        setMinimumWidth(400);
        connect(&Ticks, &QTimer::timeout, this, &TProgressForm::Show);
        Ticks.start(100);
        Show();
    }

    void reject() override {
        Progress.Cancel();
        CancelBtn->setEnabled(false);
        StepLabel->setText("Stopping...");
    }

  private:
    void Show() {
        if (Progress.Cancelled()) return;
        StepLabel->setText(QString::fromStdString(Progress.Step()));
        const std::uint64_t total = Progress.Total();
        if (total == 0) {
            Bar->setRange(0, 0);
            return;
        }
        Bar->setRange(0, 1000);
        Bar->setValue(static_cast<int>(std::min<std::uint64_t>(1000, Progress.Done() * 1000 / total)));
    }

    WorkProgress& Progress;
    QLabel* StepLabel = nullptr;
    QProgressBar* Bar = nullptr;
    QPushButton* CancelBtn = nullptr;
    QTimer Ticks;
};

// Work shorter than this shows no window.
constexpr int kProgressShowAfterMs = 400;

// The window a progress window belongs to, and stays in front of: the active window, or, while none is
// active (the dialog that started the work has just closed and the window system has not yet given the
// focus back), the modal dialog still open or the program's main window. A progress window without one would
// be a window of its own, which a click on the main window puts behind it.
QWidget* ProgressOwner() {
    // A dialog that has just been hidden may still be called active for a moment.
    for (QWidget* window : {QApplication::activeWindow(), QApplication::activeModalWidget()})
        if (window && window->window()->isVisible()) return window->window();
    QWidget* owner = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = top->windowType();
        if (!top->isVisible() || top->objectName() == "ProgressForm" ||
            (type != Qt::Window && type != Qt::Dialog))
            continue;
        if (top->inherits("QMainWindow")) return top;
        if (!owner) owner = top;
    }
    return owner;
}

}  // namespace

bool QtInteraction::RunWithProgress(const QString& caption, const std::function<void(WorkProgress&)>& work) {
    WorkProgress progress;
    std::unique_ptr<TProgressForm> form;
    return RunOnWorkerThread(
        progress, work, kProgressShowAfterMs,
        [&] {
            form = std::make_unique<TProgressForm>(caption, progress, ProgressOwner());
            FitToCaption(*form);
            form->show();
        },
        [&] { form.reset(); });
}

}  // namespace quellix
