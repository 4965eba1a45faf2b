#pragma once

#include <QMarginsF>
#include <QObject>
#include <QPainter>
#include <QTextCursor>
#include <QTextFrame>

#include <memory>

class QAbstractTextDocumentLayout;
class QPagedPaintDevice;
class QTextBlock;
class QTextDocument;

namespace quellix {

// The report's page margins, in points: 800 twips (40 pt) left and right, 1440 twips (72 pt) top and
// bottom.
inline const QMarginsF kReportPageMargins(40, 72, 40, 72);

// The printing of a report document on the pages of a paint device (a PDF writer or a printer), cut
// into slices of some tens of milliseconds, so that the event loop runs between them: the caller calls
// Step until it returns false and may tell the progress, or stop, between any two calls.
//
// The document is first copied (the copy is laid out on the device's pages, so that the document shown
// on screen keeps its own layout), a piece of a few thousand characters per slice, then the copy is laid
// out a step per slice, then the pages are painted, one per slice. The copy is the document as
// QTextDocument::clone makes it, built in pieces that begin at paragraphs of the top level; the source
// document must stay unchanged while it is copied (a change stops the job, Failed).
class ReportPrintJob {
  public:
    enum class Stage { Copy, Layout, Pages, Done };

    // The page margins of the report (points) are set on the device. firstPage and lastPage count
    // from 1 (0 and 0: all pages). `slice` is the time one step aims at (milliseconds); 0 makes every
    // piece of the copy as short as it can be.
    ReportPrintJob(const QTextDocument& document, QPagedPaintDevice& device, int firstPage = 0,
                   int lastPage = 0, int slice = 40);
    // The copy alone, for a writer of the document's text (HTML, OpenDocument): the job is Done once
    // the document is copied, and the copy is then the document as QTextDocument::clone makes it, its
    // margins and all.
    explicit ReportPrintJob(const QTextDocument& document, int slice = 40);
    ~ReportPrintJob();
    ReportPrintJob(const ReportPrintJob&) = delete;
    ReportPrintJob& operator=(const ReportPrintJob&) = delete;

    // One slice of the work; false once the job has ended (Done, or Failed).
    bool Step();

    Stage CurrentStage() const { return At; }
    // How far the stage has come: characters copied or laid out of all, pages painted of the pages to
    // paint (known from the Pages stage on).
    qint64 StageDone() const;
    qint64 StageTotal() const;
    // The source changed or went while it was copied, or the device refused the painter. A device
    // that refuses says why itself (a printer's state is Error).
    bool Failed() const { return HasFailed; }
    bool SourceChanged() const { return Changed; }
    // The copy being printed (for tests: it is the document as a clone of it).
    const QTextDocument& Copy() const;
    // The copy of a job without pages, once it is Done and has not failed (else null), for the caller
    // to keep: it may be moved to another thread, as it no longer asks the source for anything. (The
    // source's images are then no longer found; a report has none.)
    std::unique_ptr<QTextDocument> TakeCopy();
    // Ends the painting where it stands (the pages painted stay); Step does nothing afterwards.
    void Stop();

    // The first block of a document that its layout has not reached; invalid when it is laid out to
    // its end.
    static QTextBlock FirstBlockNotLaidOut(const QTextDocument& document);

  private:
    class PrintCopy;
    ReportPrintJob(const QTextDocument& document, QPagedPaintDevice* device, int firstPage, int lastPage,
                   int slice);
    void CopyStep();
    void StartLayout();
    void LayoutStep();
    void PaintStep();
    void Fail();
    // The layout's timer of its own steps, or 0 when it has none (the layout is complete).
    int LayoutTimer() const;

    const QTextDocument& Source;
    QPagedPaintDevice* Device;  // null: the copy alone
    const int FirstPage;
    const int LastPage;
    const int Slice;
    const int SourceLength;  // characters
    Stage At = Stage::Copy;
    bool HasFailed = false;
    bool Changed = false;
    QObject Watch;  // the context of the connections to the source

    std::unique_ptr<PrintCopy> Pages;
    std::unique_ptr<QObject> TimerBlocker;
    QTextCursor Out;
    QTextFrame::iterator Next;  // in the source: the top-level paragraph or table copied next
    int Copied = 0;             // the source's characters copied
    bool CopyDone = false;      // a job without pages: the copy is complete
    int PieceLength = 4000;     // the characters a piece of the copy aims at, adapted to the slice
    QAbstractTextDocumentLayout* SourceLayout = nullptr;  // when the source is shown
    QAbstractTextDocumentLayout* Layout = nullptr;
    bool LayoutStarted = false;
    bool LayoutDone = false;
    bool StepsHeld = false;  // the layout's steps are kept at the size reached
    int LaidOut = 0;         // the characters laid out
    int First = 1;
    int Last = 0;
    int Painted = 0;  // pages painted
    QPainter Painter;
};

}  // namespace quellix
