// The report view's printing and saving: Print and Printer Setup, the report saved as PDF, HTML or
// OpenDocument Text, and the painting of its pages that a print and a PDF share.
#include "results/report/forms/ReportView.h"

#include "platform/SafeFiles.h"
#include "platform/forms/Interaction.h"
#include "platform/forms/LastingThread.h"
#include "platform/forms/PrintFile.h"
#include "platform/forms/ProgressForm.h"
#include "results/report/forms/ReportPrintJob.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <fstream>
#include <memory>
#include <thread>

namespace quellix {
namespace {

// The resolution a PDF is laid out at (dots per inch). The layout's lengths are fixed-point numbers that
// end at some 33 million dots: at 1200 dpi a report of 2,500 Letter pages runs past them and its pages
// are lost, at 300 dpi it takes 10,000. The text and lines of a PDF are drawn as outlines, so nothing
// shows the lower resolution.
constexpr int kPdfResolution = 300;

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

// The progress of a save or a print told in its window: the layout, then the pages.
ReportView::Progress ReportProgress(ProgressForm& form) {
    return [&form](ReportView::PrintStage stage, qint64 done, qint64 total) {
        if (stage == ReportView::PrintStage::Write) {
            form.SetMaximum(0);
            return form.Step(0, QStringLiteral("Writing the report..."));
        }
        if (total <= 0) return form.Step(0);
        if (stage == ReportView::PrintStage::Pages) {
            form.SetMaximum(static_cast<int>(total));
            return form.Step(static_cast<int>(done), QStringLiteral("Page %1 of %2").arg(done).arg(total));
        }
        QString text = QStringLiteral("Laying out the report...");
        if (stage == ReportView::PrintStage::Copy) text = QStringLiteral("Preparing the report...");
        if (stage == ReportView::PrintStage::File) text = QStringLiteral("Writing the file...");
        form.SetMaximum(1000);
        return form.Step(static_cast<int>(done * 1000 / total), text);
    };
}

// The HTML (UTF-8) or the OpenDocument text of the document, in memory.
bool WriteDocumentText(const QTextDocument& document, ReportFileFormat format, QByteArray& bytes) {
    try {
        if (format == ReportFileFormat::Html) {
            bytes = document.toHtml().toUtf8();
            return true;
        }
        // The ODF writer closes the device it writes to.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QTextDocumentWriter odf(&buffer, "ODF");
        return odf.write(&document);
    } catch (const std::exception&) {
        // Out of memory, say: nothing is written.
        return false;
    }
}

// The thread the HTML and ODF text of saved reports is written on, one report after another. A save
// cancelled while its text is written leaves that work to end there.
QThread* WriterThread() {
    return LastingThread(QStringLiteral("Report writer"));
}

}  // namespace

void ReportView::PrintReport() {
    const QScopedValueRollback<bool> printing(Printing, true);
    QPrinter& printer = *Printer;
    const QString proposed =
        ProposePrintFile(printer, ReportTitle.isEmpty() ? QStringLiteral("Report") : ReportTitle,
                         ProposedFile(ReportFileFormat::Pdf), ProposedPrintFile);
    if (!proposed.isEmpty()) ProposedPrintFile = proposed;
    if (!UiInteraction().Print(printer)) return;
    const QString caption = QStringLiteral("Print");
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // Printed to a file: made as a saved report is, so that a print cancelled or failed leaves no
        // half-written file.
        const QString name = printer.outputFileName();
        const std::filesystem::path file(QFile::encodeName(name).toStdString());
        ProgressForm form(this, caption, QStringLiteral("Preparing the report..."), 0);
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        const WriteResult result =
            WritePdf(Document(), file, printer.pageLayout(), std::min(printer.resolution(), kPdfResolution),
                     ReportProgress(form), printer.fromPage(), printer.toPage());
        QGuiApplication::restoreOverrideCursor();
        if (result == WriteResult::Failed) {
            form.hide();
            UiInteraction().Message(QStringLiteral("Error"),
                                    QStringLiteral("The report could not be printed to \"%1\".").arg(name),
                                    MessageIcon::Error, MessageButtons::Ok);
        }
        return;
    }
    WriteResult result = WriteResult::Failed;
    {
        ProgressForm form(this, caption, QStringLiteral("Preparing the report..."), 0);
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        result = PrintDocument(Document(), printer, ReportProgress(form), printer.fromPage(), printer.toPage());
        QGuiApplication::restoreOverrideCursor();
        if (result == WriteResult::Cancelled) printer.abort();
    }
    const bool refused = result == WriteResult::Written && printer.printerState() == QPrinter::Error;
    if (result == WriteResult::Failed || refused) {
        UiInteraction().Message(QStringLiteral("Error"), QStringLiteral("The report could not be printed."),
                                MessageIcon::Error, MessageButtons::Ok);
    }
}

void ReportView::PrinterSetup() {
    UiInteraction().PrintSetup(*Printer);
}

QString ReportView::SafeFileName(const QString& text) {
    return SafeDocumentName(text);
}

std::filesystem::path ReportView::ProposedFile(ReportFileFormat format) const {
    return ProposedDocumentFile(ReportTitle, ReportModel, QString::fromLatin1(Info(format).Extension));
}

void ReportView::SaveReport(ReportFileFormat format) {
    const FileFormatInfo info = Info(format);
    const auto chosen = UiInteraction().SaveFile(info.Caption, ProposedFile(format), info.Filter);
    if (!chosen) return;
    std::filesystem::path file = *chosen;
    if (!file.has_extension()) file += info.Extension;
    const QScopedValueRollback<bool> printing(Printing, true);
    WriteResult result = WriteResult::Failed;
    {
        // Every format copies the document first.
        ProgressForm form(this, info.Caption, QStringLiteral("Preparing the report..."), 0);
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        result = WriteReport(Document(), file, format, Printer->pageLayout(), ReportProgress(form));
        QGuiApplication::restoreOverrideCursor();
    }
    if (result == WriteResult::Failed) {
        UiInteraction().Message(
            QStringLiteral("Error"),
            QStringLiteral("The report could not be saved to \"%1\".").arg(PathText(file)),
            MessageIcon::Error, MessageButtons::Ok);
    }
}

ReportView::WriteResult ReportView::WriteReport(const QTextDocument& document, const std::filesystem::path& file,
                                                ReportFileFormat format, const Progress& progress) {
    return WriteReport(document, file, format,
                       QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, kReportPageMargins,
                                   QPageLayout::Point),
                       progress);
}

ReportView::WriteResult ReportView::WriteReport(const QTextDocument& document, const std::filesystem::path& file,
                                                ReportFileFormat format, const QPageLayout& page,
                                                const Progress& progress) {
    // A file the user made read-only is not replaced, although the rename would be allowed.
    if (ReplaceRefusal(file)) return WriteResult::Failed;
    if (format == ReportFileFormat::Pdf) return WritePdf(document, file, page, kPdfResolution, progress, 0, 0);
    return WriteText(document, file, format, progress);
}

ReportView::WriteResult ReportView::WriteText(const QTextDocument& document,
                                              const std::filesystem::path& file, ReportFileFormat format,
                                              const Progress& progress) {
    // The HTML or ODF text of a long report takes seconds in one call: it is made of a copy of the
    // document on the writer thread, the copy made in slices here (the document stays the window's).
    ReportPrintJob job(document);
    while (job.Step()) {
        if (progress && !progress(PrintStage::Copy, job.StageDone(), job.StageTotal()))
            return WriteResult::Cancelled;
    }
    std::unique_ptr<QTextDocument> copy = job.TakeCopy();
    if (!copy) return WriteResult::Failed;
    // What the writer thread hands back; shared, as a save cancelled meanwhile does not wait for it.
    struct Written {
        std::atomic<bool> Done = false;
        bool Ok = false;
        QByteArray Bytes;
    };
    const auto written = std::make_shared<Written>();
    QThread* writer = WriterThread();
    if (writer == nullptr) {
        // No application, so no thread to write on: here, in one call.
        QByteArray bytes;
        if (!WriteDocumentText(*copy, format, bytes)) return WriteResult::Failed;
        return SaveBytes(bytes, file, progress);
    }
    copy->moveToThread(writer);
    auto* owner = new QObject;
    owner->moveToThread(writer);
    QMetaObject::invokeMethod(
        owner,
        [owner, written, format, text = copy.release()] {
            // The copy is the writer thread's from here on, and goes with the work.
            const std::unique_ptr<QTextDocument> own(text);
            written->Ok = WriteDocumentText(*own, format, written->Bytes);
            owner->deleteLater();
            written->Done = true;
        },
        Qt::QueuedConnection);
    while (!written->Done) {
        if (progress && !progress(PrintStage::Write, 0, 0)) return WriteResult::Cancelled;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!written->Ok || written->Bytes.isEmpty()) return WriteResult::Failed;
    // Written beside its final name, which it takes only when complete.
    return SaveBytes(written->Bytes, file, progress);
}

ReportView::WriteResult ReportView::WritePdf(const QTextDocument& document, const std::filesystem::path& file,
                                             const QPageLayout& page, int resolution, const Progress& progress,
                                             int firstPage, int lastPage) {
    if (ReplaceRefusal(file)) return WriteResult::Failed;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The PDF writer closes the buffer when it goes.
        QPdfWriter pdf(&buffer);
        pdf.setPageLayout(page);
        pdf.setResolution(resolution);
        pdf.setCreator(QStringLiteral("ROVIVOZe7"));
        const WriteResult printed = PrintDocument(document, pdf, progress, firstPage, lastPage);
        if (printed != WriteResult::Written) return printed;
    }
    if (bytes.isEmpty()) return WriteResult::Failed;
    return SaveBytes(bytes, file, progress);
}

ReportView::WriteResult ReportView::SaveBytes(const QByteArray& bytes, const std::filesystem::path& file,
                                              const Progress& progress) {
    // Pieces of a few megabytes, each written in some milliseconds.
    constexpr qint64 kPiece = qint64{4} << 20;
    const qint64 total = bytes.size();
    bool cancelled = false;
    const auto tell = [&](qint64 done) {
        cancelled = cancelled || (progress && !progress(PrintStage::File, done, total));
        return !cancelled;
    };
    try {
        PartialFile partial(file);
        {
            std::ofstream out(partial.Path(), std::ios::binary | std::ios::trunc);
            for (qint64 done = 0; out && done < total; done += kPiece) {
                if (!tell(done)) return WriteResult::Cancelled;
                out.write(bytes.constData() + done, static_cast<std::streamsize>(std::min(kPiece, total - done)));
            }
            out.close();
            if (!out) return WriteResult::Failed;
        }
        // The flush of some tens of megabytes can take a second on a disk; it cannot be stopped, but
        // the file is dropped when the user cancelled meanwhile.
        std::atomic<bool> flushed = false;
        bool synced = false;
        std::thread flush([&] {
            synced = SyncFile(partial.Path());
            flushed = true;
        });
        while (!flushed) {
            tell(total);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        flush.join();
        if (cancelled || !tell(total)) return WriteResult::Cancelled;
        if (!synced) return WriteResult::Failed;
        partial.Commit();
    } catch (const std::exception&) {
        return WriteResult::Failed;
    }
    return WriteResult::Written;
}

ReportView::WriteResult ReportView::PrintDocument(const QTextDocument& document, QPagedPaintDevice& device,
                                                  const Progress& progress, int firstPage, int lastPage) {
    ReportPrintJob job(document, device, firstPage, lastPage);
    while (job.Step()) {
        if (!progress) continue;
        const ReportPrintJob::Stage stage = job.CurrentStage();
        PrintStage told = PrintStage::Pages;
        if (stage == ReportPrintJob::Stage::Copy) told = PrintStage::Copy;
        if (stage == ReportPrintJob::Stage::Layout) told = PrintStage::Layout;
        if (!progress(told, job.StageDone(), job.StageTotal())) {
            job.Stop();
            return WriteResult::Cancelled;
        }
    }
    return job.Failed() ? WriteResult::Failed : WriteResult::Written;
}

}  // namespace quellix
