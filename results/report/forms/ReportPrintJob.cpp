#include "results/report/forms/ReportPrintJob.h"

#include "platform/forms/LastingThread.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPalette>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextList>
#include <QThread>
#include <QTimerEvent>
#include <QUrl>
#include <QVariant>

#include <algorithm>

namespace quellix {
namespace {

// The bounds of a piece of the copy (characters): a piece costs some 1.5 ms per thousand characters of
// a long table, and a piece of one paragraph costs its own overhead whatever its length.
constexpr int kShortestPiece = 500;
constexpr int kLongestPiece = 1 << 22;

// The text layout's timer of its own steps runs at this interval (milliseconds); its other timer, which
// only tells the document's new size, has none.
bool IsStepTimer(const QObject* layout, int id) {
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher == nullptr) return false;
    for (const QAbstractEventDispatcher::TimerInfo& timer :
         dispatcher->registeredTimers(const_cast<QObject*>(layout)))
        if (timer.timerId == id) return timer.interval > 0;
    return false;
}

// Keeps the layout of the copy from taking its own steps on its timer: they double in length up to some
// seconds each. The job delivers the step timer's events itself, and other events pass.
class StepTimerBlocker final : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return event->type() == QEvent::Timer &&
               IsStepTimer(watched, static_cast<QTimerEvent*>(event)->timerId());
    }
};

// Deletes the document on a thread of its own: a copy of a long report, laid out, is some millions of
// small pieces of memory, a tenth of a second and more to give back. Here when there is no application
// (no event loop to run that thread's); the copies still waiting when the application goes are deleted
// with the thread's last events.
void DisposeElsewhere(std::unique_ptr<QTextDocument> document) {
    if (QCoreApplication::instance() == nullptr ||
        QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    document->moveToThread(LastingThread(QStringLiteral("Report copies"), QThread::LowPriority));
    document.release()->deleteLater();
}

}  // namespace

// The copy: images and other resources are those of the source, as long as it is there.
class ReportPrintJob::PrintCopy final : public QTextDocument {
  public:
    explicit PrintCopy(const QTextDocument& source) : Source(const_cast<QTextDocument*>(&source)) {}
    // The source is no longer asked for its resources.
    void Detach() { Source.clear(); }

  protected:
    QVariant loadResource(int type, const QUrl& name) override {
        if (Source.isNull()) return QTextDocument::loadResource(type, name);
        return Source->resource(type, name);
    }

  private:
    QPointer<QTextDocument> Source;
};

ReportPrintJob::ReportPrintJob(const QTextDocument& document, QPagedPaintDevice& device, int firstPage,
                               int lastPage, int slice)
    : ReportPrintJob(document, &device, firstPage, lastPage, slice) {}

ReportPrintJob::ReportPrintJob(const QTextDocument& document, int slice)
    : ReportPrintJob(document, nullptr, 0, 0, slice) {}

ReportPrintJob::ReportPrintJob(const QTextDocument& document, QPagedPaintDevice* device, int firstPage,
                               int lastPage, int slice)
    : Source(document),
      Device(device),
      FirstPage(firstPage),
      LastPage(lastPage),
      Slice(std::max(0, slice)),
      SourceLength(document.characterCount()) {
    if (Device != nullptr) Device->setPageMargins(kReportPageMargins, QPageLayout::Point);
    if (Slice == 0) PieceLength = kShortestPiece;
    // What QTextDocument::clone takes besides the text.
    // Its undo stays on, as a clone's does: with it off, the copy of a long report is laid out and
    // painted some 1.6 times slower (Qt 6.4).
    Pages = std::make_unique<PrintCopy>(document);
    Pages->setDefaultFont(document.defaultFont());
    Pages->setDefaultTextOption(document.defaultTextOption());
    Pages->setIndentWidth(document.indentWidth());
    Pages->setDefaultStyleSheet(document.defaultStyleSheet());
    Pages->setBaseUrl(document.baseUrl());
    for (const QTextDocument::MetaInformation info :
         {QTextDocument::DocumentTitle, QTextDocument::DocumentUrl})
        Pages->setMetaInformation(info, document.metaInformation(info));
    QObject::connect(&document, &QTextDocument::contentsChanged, &Watch, [this] { Changed = true; });
    QObject::connect(&document, &QObject::destroyed, &Watch, [this] { Changed = true; });
    // The layout of a document shown in a view (the layout of one that is not has no page size).
    if (!document.pageSize().isNull())
        SourceLayout =
            document.findChild<QAbstractTextDocumentLayout*>(QString(), Qt::FindDirectChildrenOnly);
    Out = QTextCursor(Pages.get());
    if (document.isEmpty()) {
        // An empty document has no text to copy, only the formats of its one paragraph.
        const QTextCursor empty(const_cast<QTextDocument*>(&document));
        Out.setBlockFormat(empty.blockFormat());
        Out.setBlockCharFormat(empty.blockCharFormat());
        Copied = SourceLength;
    }
    // One edit for the whole copy: the document otherwise looks over all its frames after every piece.
    Out.beginEditBlock();
    Next = document.rootFrame()->begin();
}

ReportPrintJob::~ReportPrintJob() {
    if (Painter.isActive()) Painter.end();
    // A copy whose layout is complete has no timer of its steps left, which would run on that thread.
    if (LayoutDone) {
        Layout->removeEventFilter(TimerBlocker.get());
        DisposeElsewhere(std::move(Pages));
    } else if (Pages && Layout == nullptr) {
        // A copy alone, or one stopped while it was copied, has no layout; the cursor that copied it
        // stays here.
        Out = QTextCursor();
        Pages->Detach();
        DisposeElsewhere(std::move(Pages));
    }
}

std::unique_ptr<QTextDocument> ReportPrintJob::TakeCopy() {
    if (Device != nullptr || !CopyDone || !Pages) return nullptr;
    Pages->Detach();
    return std::move(Pages);
}

const QTextDocument& ReportPrintJob::Copy() const {
    return *Pages;
}

qint64 ReportPrintJob::StageDone() const {
    switch (At) {
        case Stage::Copy:
            return Copied;
        case Stage::Layout:
            return LaidOut;
        case Stage::Pages:
        case Stage::Done:
            return Painted;
    }
    return 0;
}

qint64 ReportPrintJob::StageTotal() const {
    switch (At) {
        case Stage::Copy:
            return SourceLength;
        case Stage::Layout:
            return Pages->characterCount();
        case Stage::Pages:
        case Stage::Done:
            return Last - First + 1;
    }
    return 0;
}

bool ReportPrintJob::Step() {
    switch (At) {
        case Stage::Copy:
            CopyStep();
            break;
        case Stage::Layout:
            LayoutStep();
            break;
        case Stage::Pages:
            PaintStep();
            break;
        case Stage::Done:
            break;
    }
    return At != Stage::Done;
}

void ReportPrintJob::Stop() {
    if (Painter.isActive()) Painter.end();
    At = Stage::Done;
}

void ReportPrintJob::Fail() {
    HasFailed = true;
    Stop();
}

void ReportPrintJob::CopyStep() {
    if (Changed) {
        Fail();
        return;
    }
    if (Copied >= SourceLength - 1) {
        // The end of the one edit: the copy indexes its frames, once.
        Out.endEditBlock();
        Out = QTextCursor();
        if (Device == nullptr) {
            // As a clone: the source's root frame, whose margins a writer of the text writes too.
            Pages->setDocumentMargin(Source.documentMargin());
            Pages->rootFrame()->setFrameFormat(Source.rootFrame()->frameFormat());
            CopyDone = true;
            At = Stage::Done;
            return;
        }
        // The root frame's margins, before there is a layout to redo: the page margins are the device's.
        QTextFrameFormat root = Source.rootFrame()->frameFormat();
        root.setMargin(0);
        Pages->rootFrame()->setFrameFormat(root);
        At = Stage::Layout;
        return;
    }
    QElapsedTimer clock;
    clock.start();
    // A piece of the top-level paragraphs and tables from where the last one ended, up to a paragraph
    // at least PieceLength on; the last piece goes to the end.
    const QTextFrame::iterator from = Next;
    int until = SourceLength - 1;
    for (; !Next.atEnd(); ++Next) {
        if (Next.currentFrame() != nullptr) continue;
        const QTextBlock block = Next.currentBlock();
        if (block.position() - Copied < PieceLength) continue;
        // A list whose items fell into two pieces would become two lists (and count from 1 again).
        const QTextList* list = block.textList();
        if (list != nullptr && block.previous().textList() == list) continue;
        until = block.position();
        break;
    }
    // A cursor that selects text lays out the source (when it is shown) up to the block it ends in, for
    // its own use: in one go, however far that is. The source's layout is taken a step further instead,
    // a step of the length its view keeps it at, until it has passed the piece.
    if (SourceLayout != nullptr) {
        const QTextBlock notLaidOut = FirstBlockNotLaidOut(Source);
        if (notLaidOut.isValid() && notLaidOut.position() <= until) {
            SourceLayout->blockBoundingRect(notLaidOut.next().isValid() ? notLaidOut.next() : notLaidOut);
            Next = from;
            return;
        }
    }
    QTextCursor piece(const_cast<QTextDocument*>(&Source));
    piece.setPosition(Copied);
    piece.setPosition(until, QTextCursor::KeepAnchor);
    Out.movePosition(QTextCursor::End);
    Out.insertFragment(QTextDocumentFragment(piece));
    const qint64 elapsed = std::max<qint64>(1, clock.elapsed());
    // At most twice as long as this piece: the time per character varies with what the piece holds.
    const qint64 length = until - Copied;
    if (Slice > 0)
        PieceLength = static_cast<int>(std::clamp<qint64>(std::min(length * Slice / elapsed, 2 * length),
                                                          kShortestPiece, kLongestPiece));
    Copied = until;
    if (Copied >= SourceLength - 1) Copied = SourceLength;
}

// In two slices: the layout of the copy with its paint device, then the page size, which lays out its
// first step.
void ReportPrintJob::StartLayout() {
    if (Layout == nullptr) {
        Layout = Pages->documentLayout();
        TimerBlocker = std::make_unique<StepTimerBlocker>();
        Layout->installEventFilter(TimerBlocker.get());
        Layout->setPaintDevice(Device);
        return;
    }
    Pages->setPageSize(Device->pageLayout().paintRectPixels(Device->logicalDpiX()).size());
    LayoutStarted = true;
}

int ReportPrintJob::LayoutTimer() const {
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher == nullptr) return 0;
    for (const QAbstractEventDispatcher::TimerInfo& timer : dispatcher->registeredTimers(Layout))
        if (timer.interval > 0) return timer.timerId;
    return 0;
}

// The layout proceeds from the top: the blocks laid out are those before the first one that is not.
QTextBlock ReportPrintJob::FirstBlockNotLaidOut(const QTextDocument& document) {
    const auto laidOut = [&](int position) {
        const QTextBlock block = document.findBlock(position);
        return block.layout() != nullptr && block.layout()->lineCount() > 0;
    };
    int low = 0;                               // laid out up to here, or nothing is
    int high = document.characterCount() - 1;  // the last position
    if (laidOut(high)) return {};
    if (!laidOut(low)) return document.findBlock(low);
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        (laidOut(middle) ? low : high) = middle;
    }
    return document.findBlock(high);
}

// The layout lays out a step of some characters on its timer, each step twice as long as the one before
// (up to 200,000 characters, seconds of a long report). Its steps are let grow here until one takes half
// a slice; from then on each slice lays out one step of that size from the first block not laid out (a
// step that has become short again lets them grow again). Every step lays out again the stretch before
// it as well, so that the longer steps cost less in all.
void ReportPrintJob::LayoutStep() {
    if (!LayoutStarted) {
        StartLayout();
        return;
    }
    const int timer = LayoutTimer();
    const QTextBlock next = timer != 0 ? FirstBlockNotLaidOut(*Pages) : QTextBlock();
    if (!next.isValid()) {
        // Finishes what is left (nothing, unless the layout goes another way than this one knows).
        const int count = Pages->pageCount();
        First = std::clamp(FirstPage > 0 ? FirstPage : 1, 1, std::max(1, count));
        Last = std::clamp(LastPage > 0 ? LastPage : count, First, std::max(1, count));
        LaidOut = Pages->characterCount();
        LayoutDone = true;
        At = Stage::Pages;
        return;
    }
    LaidOut = next.position();
    QElapsedTimer clock;
    clock.start();
    if (StepsHeld && next.next().isValid()) {
        Layout->blockBoundingRect(next.next());  // one step of the size reached, from `next` on
        if (clock.elapsed() < Slice / 4) StepsHeld = false;
        return;
    }
    QTimerEvent step(timer);
    Layout->event(&step);  // the layout's own step, which makes the next one twice as long
    StepsHeld = clock.elapsed() >= Slice / 2;
}

void ReportPrintJob::PaintStep() {
    if (!Painter.isActive() && !Painter.begin(Device)) {
        Fail();
        return;
    }
    const int page = First + Painted;
    if (page > First) Device->newPage();
    // As the document prints itself: the page's part of the layout, clipped to the page.
    const QSizeF body = Pages->pageSize();
    Painter.save();
    Painter.translate(0, -(page - 1) * body.height());
    const QRectF view(0, (page - 1) * body.height(), body.width(), body.height());
    QAbstractTextDocumentLayout::PaintContext context;
    Painter.setClipRect(view);
    // The layout draws every line that touches the clip, and the line that begins the next page touches
    // this one's bottom edge: drawn here too, outside the page's clip, it stood twice in the file's text.
    // A hair inside the page, the clip reaches only the lines on it.
    constexpr qreal kHair = 0.5;
    context.clip = view.adjusted(0, kHair, 0, -kHair);
    context.palette.setColor(QPalette::Text, Qt::black);
    Layout->draw(&Painter, context);
    Painter.restore();
    ++Painted;
    if (page >= Last) Stop();
}

}  // namespace quellix
