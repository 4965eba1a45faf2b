#include "results/forms/ReportView.h"

#include "model/ModelDocument.h"
#include "platform/DefaultFolders.h"
#include "platform/forms/Interaction.h"
#include "results/ReportBuilder.h"
#include "results/forms/ReportDocumentWriter.h"
#include "results/forms/ReportEditBars.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>
#include <QTimerEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>
#include <memory>
#include <system_error>

namespace quellix {
namespace {

// The report's page: Letter, 800 twips (40 pt) left and right, 1440 twips (72 pt) top and bottom.
const QMarginsF kPageMargins(40, 72, 40, 72);
// A long report lets the event loop run at least this often while it is written (milliseconds).
constexpr qint64 kWritingSlice = 50;

// Thrown out of the report builder when the report being written is no longer wanted: the view was
// closed, or another report was asked for while the event loop ran.
struct WritingAbandoned {};

struct FileFormatInfo {
    QString Caption;
    QString Filter;
    const char* Extension;
};

FileFormatInfo Info(ReportFileFormat format) {
    switch (format) {
        case ReportFileFormat::Pdf:
            return {QStringLiteral("Save Report as PDF"), QStringLiteral("PDF Files (*.pdf)"), ".pdf"};
        case ReportFileFormat::Html:
            return {QStringLiteral("Save Report as HTML"), QStringLiteral("HTML Files (*.html *.htm)"),
                    ".html"};
        case ReportFileFormat::OpenDocument:
            return {QStringLiteral("Save Report as OpenDocument Text"),
                    QStringLiteral("OpenDocument Text (*.odt)"), ".odt"};
    }
    return {};
}

QString PathText(const std::filesystem::path& file) {
    return QFile::decodeName(QByteArray(file.c_str()));
}

}  // namespace

ReportView::ReportView(QWidget* parent)
    : QWidget(parent), Printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("ReportView"));
    Printer->setPageSize(QPageSize(QPageSize::Letter));
    Tools = new QToolBar(this);
    Tools->setObjectName(QStringLiteral("ListToolbar"));
    Tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Edits = new QToolBar(this);
    Edits->setObjectName(QStringLiteral("ListEditBar"));
    Edits->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Formats = new QToolBar(this);
    Formats->setObjectName(QStringLiteral("ListFormatBar"));
    Formats->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Text = new QTextEdit(this);
    Text->setObjectName(QStringLiteral("WPRichText"));
    Text->setAcceptRichText(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Tools);
    layout->addWidget(Edits);
    layout->addWidget(Formats);
    layout->addWidget(Text);

    connect(AddReportButton(*Tools, QStringLiteral("PrintReportBtn"), tr("Print"), tr("Print the report")),
            &QAction::triggered, this, &ReportView::PrintReport);
    connect(AddReportButton(*Tools, QStringLiteral("SavePdfBtn"), tr("PDF"), tr("Save the report as PDF")),
            &QAction::triggered, this, [this] { SaveReport(ReportFileFormat::Pdf); });
    connect(
        AddReportButton(*Tools, QStringLiteral("SaveHtmlBtn"), tr("HTML"), tr("Save the report as HTML")),
        &QAction::triggered, this, [this] { SaveReport(ReportFileFormat::Html); });
    connect(AddReportButton(*Tools, QStringLiteral("SaveOdtBtn"), tr("ODT"),
                      tr("Save the report as OpenDocument text")),
            &QAction::triggered, this, [this] { SaveReport(ReportFileFormat::OpenDocument); });
    connect(AddReportButton(*Tools, QStringLiteral("PrinterSetupBtn"), tr("Setup"),
                      tr("Printer set-up: choose the printer and its settings")),
            &QAction::triggered, this, &ReportView::PrinterSetup);
    Tools->addSeparator();
    Editing = new ReportEditBars(*Text, *Edits, *Formats, this);
}

ReportView::~ReportView() = default;

void ReportView::ShowReport(const ModelDocument& model) {
    if (Writing) {
        // Asked again while the event loop ran during a long report: that one is abandoned and this
        // one written instead, once the builder has unwound.
        Next = std::make_unique<ModelDocument>(model);
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    struct RestoreCursor {
        ~RestoreCursor() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    QPointer<ReportView> alive(this);
    // The model as it was asked for: the event loop may run while the report is written.
    auto wanted = std::make_unique<ModelDocument>(model);
    Writing = true;
    struct EndWriting {
        QPointer<ReportView>& View;
        ~EndWriting() {
            if (!View.isNull()) View->Writing = false;
        }
    } endWriting{alive};
    while (wanted) {
        // Written into a document of its own and shown once whole: the view would lay the shown
        // document out again after every paragraph and row. It belongs to no object until it is shown,
        // so that it outlives a view closed while the event loop runs.
        auto document = std::make_unique<QTextDocument>();
        QElapsedTimer slice;
        slice.start();
        const auto progress = [&] {
            if (slice.elapsed() < kWritingSlice) return;
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (alive.isNull() || Next) throw WritingAbandoned{};
            slice.restart();
        };
        try {
            ReportDocumentWriter writer(*document, progress);
            ListOutput(*wanted, writer);
            writer.Finish();
        } catch (const WritingAbandoned&) {
            if (alive.isNull()) return;
            wanted = std::move(Next);
            continue;
        }
        ReportTitle = QString::fromStdString(wanted->GeneralData.Title);
        ReportModel = wanted->ModelID;
        document->setUndoRedoEnabled(true);
        QTextDocument* shown = document.release();
        shown->setParent(this);
        // The control deletes a document of its own when it gets another; one of ours is deleted here.
        const QPointer<QTextDocument> previous = Text->document();
        StepsHeld = false;
        shown->documentLayout()->installEventFilter(this);
        Text->setDocument(shown);
        if (!previous.isNull() && previous->parent() == this) delete previous.data();
        Text->moveCursor(QTextCursor::Start);
        wanted = std::move(Next);
    }
}

// The text layout lays a shown document out in steps on a timer of 10 ms, each step twice as long as the
// one before, up to 200,000 characters (some seconds of a long report), during which the window does not
// answer. Its steps are let grow here only until one takes a slice of time; from then on each turn of
// the timer lays out one step of that size. A step that has become short again (the layout started
// anew for a new page width) lets them grow again.
bool ReportView::eventFilter(QObject* watched, QEvent* event) {
    constexpr qint64 kSlice = 40;  // milliseconds
    QAbstractTextDocumentLayout* layout = Text->document()->documentLayout();
    if (event->type() != QEvent::Timer || watched != layout) return QWidget::eventFilter(watched, event);
    const int id = static_cast<QTimerEvent*>(event)->timerId();
    bool stepTimer = false;
    for (const QAbstractEventDispatcher::TimerInfo& timer :
         QAbstractEventDispatcher::instance()->registeredTimers(layout)) {
        stepTimer = stepTimer || (timer.timerId == id && timer.interval > 0);
    }
    if (!stepTimer) return false;
    QElapsedTimer clock;
    clock.start();
    const QTextBlock next = FirstBlockNotLaidOut();
    if (!StepsHeld || !next.isValid()) {
        // The layout's own step, which makes the next one twice as long (and finishes the layout).
        watched->event(event);
        StepsHeld = next.isValid() && clock.elapsed() >= kSlice;
        return true;
    }
    layout->blockBoundingRect(next);  // one step of the size reached, from this block on
    if (clock.elapsed() < kSlice / 4) StepsHeld = false;
    return true;
}

// The layout proceeds from the top: the blocks laid out are those before the first one that is not.
QTextBlock ReportView::FirstBlockNotLaidOut() const {
    const QTextDocument& document = *Text->document();
    const auto laidOut = [&](int position) {
        const QTextBlock block = document.findBlock(position);
        return block.layout() != nullptr && block.layout()->lineCount() > 0;
    };
    int low = 0;                                 // laid out up to here, or nothing is
    int high = document.characterCount() - 1;    // the last position
    if (laidOut(high)) return {};
    if (!laidOut(low)) return document.findBlock(low);
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        (laidOut(middle) ? low : high) = middle;
    }
    return document.findBlock(high);
}

QTextDocument& ReportView::Document() const {
    return *Text->document();
}

void ReportView::PrintReport() {
    QPrinter& printer = *Printer;
    if (!UiInteraction().Print(printer)) return;
    PrintDocument(Document(), printer);
    if (printer.printerState() == QPrinter::Error) {
        UiInteraction().Message(QStringLiteral("Error"), QStringLiteral("The report could not be printed."),
                                MessageIcon::Error, MessageButtons::Ok);
    }
}

void ReportView::PrinterSetup() {
    UiInteraction().PrintSetup(*Printer);
}

QString ReportView::SafeFileName(const QString& text) {
    static const QString kForbidden = QStringLiteral("/\\:*?\"<>|");
    QString name;
    name.reserve(text.size());
    for (const QChar c : text) name += c.category() == QChar::Other_Control || kForbidden.contains(c) ? QChar(u'_') : c;
    qsizetype first = 0;
    qsizetype last = name.size();
    const auto trimmed = [](QChar c) { return c.isSpace() || c == u'.'; };
    while (first < last && trimmed(name[first])) ++first;
    while (last > first && trimmed(name[last - 1])) --last;
    return name.mid(first, last - first);
}

std::filesystem::path ReportView::ProposedFile(ReportFileFormat format) const {
    // A folder that does not exist would make the picker take its name for the file's.
    std::filesystem::path folder;
    std::error_code error;
    try {
        folder = DocumentsFolder();
    } catch (const std::exception&) {
        folder.clear();
    }
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
        folder = QFile::encodeName(QDir::homePath()).toStdString();
        if (!std::filesystem::is_directory(folder, error)) folder = std::filesystem::current_path(error);
    }
    QString name = SafeFileName(ReportTitle);
    if (name.isEmpty()) name = QStringLiteral("Model %1").arg(ReportModel);
    const QByteArray file = QFile::encodeName(name + QString::fromLatin1(Info(format).Extension));
    return folder / std::filesystem::path(file.toStdString());
}

void ReportView::SaveReport(ReportFileFormat format) {
    const FileFormatInfo info = Info(format);
    const auto chosen = UiInteraction().SaveFile(info.Caption, ProposedFile(format), info.Filter);
    if (!chosen) return;
    std::filesystem::path file = *chosen;
    if (!file.has_extension()) file += info.Extension;
    if (!WriteReport(Document(), file, format)) {
        UiInteraction().Message(
            QStringLiteral("Error"),
            QStringLiteral("The report could not be saved to \"%1\".").arg(PathText(file)),
            MessageIcon::Error, MessageButtons::Ok);
    }
}

bool ReportView::WriteReport(const QTextDocument& document, const std::filesystem::path& file,
                             ReportFileFormat format) {
    // The report is made in memory first (the PDF and ODF writers close the device they write to), then
    // written beside its final name, which it takes only when complete.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    switch (format) {
        case ReportFileFormat::Pdf: {
            QPdfWriter pdf(&buffer);
            pdf.setPageSize(QPageSize(QPageSize::Letter));
            pdf.setCreator(QStringLiteral("ROVIVOZe7"));
            PrintDocument(document, pdf);
            break;
        }
        case ReportFileFormat::Html:
            bytes = document.toHtml().toUtf8();
            break;
        case ReportFileFormat::OpenDocument: {
            QTextDocumentWriter writer(&buffer, "ODF");
            if (!writer.write(&document)) return false;
            break;
        }
    }
    if (bytes.isEmpty()) return false;

    QSaveFile out(PathText(file));
    if (!out.open(QIODevice::WriteOnly)) return false;
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

void ReportView::PrintDocument(const QTextDocument& document, QPagedPaintDevice& device) {
    device.setPageMargins(kPageMargins, QPageLayout::Point);
    // A copy laid out on the device's pages, so the document shown on screen keeps its own layout.
    std::unique_ptr<QTextDocument> pages(document.clone());
    pages->documentLayout()->setPaintDevice(&device);
    pages->setPageSize(device.pageLayout().paintRectPixels(device.logicalDpiX()).size());
    QTextFrameFormat root = pages->rootFrame()->frameFormat();
    root.setMargin(0);
    pages->rootFrame()->setFrameFormat(root);
    pages->print(&device);
}

}  // namespace quellix
