// The report view's showing of a report: its toolbars and text, a long report written on a thread of its
// own behind its first part, and the layout of the shown document in slices.
#include "results/report/forms/ReportView.h"

#include "model/records/ModelDocument.h"
#include "results/report/ReportBuilder.h"
#include "results/report/forms/ReportDocumentWriter.h"
#include "results/report/forms/ReportEditBars.h"
#include "results/report/forms/ReportPrintJob.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimerEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <thread>

namespace quellix {
namespace {

// The time the first part of a long report is written for on the window's thread (milliseconds): some
// ten pages of a long table, shown at once.
constexpr qint64 kFirstPartTime = 100;
// The most rows of one table the first part holds (some twenty pages): a table is written once its rows
// are gathered, its columns as wide as those rows need, and the rows of a long one would take as long
// to measure and write as there are.
constexpr std::size_t kFirstPartRows = 1000;

// Thrown out of the report builder when the report being written is no longer wanted: the first part
// is written, or the view is closed or another report was asked for while the whole one was written.
struct WritingAbandoned {};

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
    for (const char* name : {"PrintReportBtn", "SavePdfBtn", "SaveHtmlBtn", "SaveOdtBtn"})
        DocumentActions.push_back(Tools->findChild<QAction*>(QString::fromLatin1(name)));
    Editing = new ReportEditBars(*Text, *Edits, *Formats, this);
}

// The whole of a long report, written on a thread of its own into a document that belongs to no object
// and is handed to the window's thread when it is complete.
struct ReportView::BackgroundReport {
    ModelDocument Model;
    std::atomic<bool> Abandoned = false;
    std::unique_ptr<QTextDocument> Document;  // when written
    std::thread Thread;
};

ReportView::~ReportView() {
    AbandonBackground();
}

void ReportView::AbandonBackground() {
    if (!Background) return;
    Background->Abandoned = true;
    // It stops at its next table piece, a matter of milliseconds.
    if (Background->Thread.joinable()) Background->Thread.join();
    Background.reset();
    SetPartial(false);
}

void ReportView::SetPartial(bool partial) {
    Text->setReadOnly(partial);
    Edits->setEnabled(!partial);
    Formats->setEnabled(!partial);
    for (QAction* action : DocumentActions) action->setEnabled(!partial);
    if (partial) Text->viewport()->setCursor(Qt::BusyCursor);
    else Text->viewport()->setCursor(Qt::IBeamCursor);
}

void ReportView::ShowReport(const ModelDocument& model) {
    AbandonBackground();
    // The first part, written here: the whole report when it is short, else what the first slice of
    // time wrote, which fills the first pages, up to the first rows of a long table.
    auto first = std::make_unique<QTextDocument>();
    bool complete = true;
    {
        QElapsedTimer slice;
        slice.start();
        const auto progress = [&](std::size_t gathered) {
            // Once stopped, the table gathered is written whole.
            if (!complete) return;
            if (slice.elapsed() < kFirstPartTime && gathered < kFirstPartRows) return;
            complete = false;
            throw WritingAbandoned{};
        };
        ReportDocumentWriter writer(*first, progress);
        try {
            ListOutput(model, writer);
        } catch (const WritingAbandoned&) {
        }
        writer.Finish();
    }
    ShowDocument(std::move(first), model);
    if (complete) return;

    SetPartial(true);
    Background = std::make_unique<BackgroundReport>();
    Background->Model = model;
    BackgroundReport* report = Background.get();
    ReportView* view = this;
    report->Thread = std::thread([report, view] {
        auto document = std::make_unique<QTextDocument>();
        try {
            ReportDocumentWriter writer(*document, [report](std::size_t) {
                if (report->Abandoned) throw WritingAbandoned{};
            });
            ListOutput(report->Model, writer);
            writer.Finish();
        } catch (const WritingAbandoned&) {
            return;
        } catch (const std::exception&) {
            // Out of memory, say: the first part stays shown, and stays read-only.
            return;
        }
        document->moveToThread(QCoreApplication::instance()->thread());
        report->Document = std::move(document);
        // The view waits for this thread before it goes, so the call finds it or is dropped with it.
        QMetaObject::invokeMethod(view, [view, report] { view->BackgroundFinished(report); },
                                  Qt::QueuedConnection);
    });
}

void ReportView::BackgroundFinished(BackgroundReport* report) {
    // A report abandoned after it had finished.
    if (Background.get() != report) return;
    Background->Thread.join();
    std::unique_ptr<QTextDocument> whole = std::move(Background->Document);
    const ModelDocument model = std::move(Background->Model);
    Background.reset();
    if (!whole) return;
    // The whole report begins with the part shown: the user stays where they have scrolled to.
    const int scrolled = Text->verticalScrollBar()->value();
    const int shownLength = Text->document()->characterCount();
    ShowDocument(std::move(whole), model);
    SetPartial(false);
    if (scrolled > 0) {
        Text->document()->documentLayout()->blockBoundingRect(Text->document()->findBlock(shownLength));
        Text->verticalScrollBar()->setValue(scrolled);
    }
}

void ReportView::ShowDocument(std::unique_ptr<QTextDocument> document, const ModelDocument& model) {
    ReportTitle = QString::fromStdString(model.GeneralData.Title);
    ReportModel = model.ModelID;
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
    // What the user changes from here on is an edit.
    shown->setModified(false);
}

bool ReportView::Edited() const {
    return !Background && Text->document()->isModified();
}

void ReportView::ShowStaleLine() {
    QTextDocument& document = Document();
    const QString line = QString::fromUtf8(ReportBuilder::kStaleResultsText.data(),
                                           static_cast<qsizetype>(ReportBuilder::kStaleResultsText.size()));
    if (document.firstBlock().text() == line) return;
    // A paragraph of its own before the first one, written as the report writes it; one step to undo.
    const QTextBlock first = document.firstBlock();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::Start);
    cursor.insertBlock(first.blockFormat(), first.charFormat());
    cursor.movePosition(QTextCursor::Start);
    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft);
    cursor.setBlockFormat(left);
    const QTextCharFormat bold = ReportDocumentWriter::Format(ReportAttribute::Bold);
    cursor.setBlockCharFormat(bold);
    cursor.insertText(line, bold);
    cursor.endEditBlock();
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
    // A save or a print takes the layout as far as it needs it, in slices of its own.
    if (Printing) return true;
    QElapsedTimer clock;
    clock.start();
    const QTextBlock next = ReportPrintJob::FirstBlockNotLaidOut(*Text->document());
    if (!StepsHeld || !next.isValid()) {
        // The layout's own step, which makes the next one twice as long (and finishes the layout).
        watched->event(event);
        StepsHeld = next.isValid() && clock.elapsed() >= kSlice;
        return true;
    }
    // One step of the size reached, from this block on: the layout goes on from the first block it has
    // not reached, so it is asked for the block after that one.
    layout->blockBoundingRect(next.next().isValid() ? next.next() : next);
    if (clock.elapsed() < kSlice / 4) StepsHeld = false;
    return true;
}

QTextDocument& ReportView::Document() const {
    return *Text->document();
}

}  // namespace quellix
