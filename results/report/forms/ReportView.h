#pragma once

#include <QString>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QByteArray;
class QEvent;
class QPageLayout;
class QPagedPaintDevice;
class QPrinter;
class QTextDocument;
class QTextEdit;
class QToolBar;

namespace quellix {

class ReportEditBars;
struct ModelDocument;

// The file formats the report can be saved in.
enum class ReportFileFormat { Pdf, Html, OpenDocument };

// The report view of a model window's results area: an editable rich-text control (object name
// "WPRichText") showing the report under three toolbars, so that they fit a narrow results area.
// "ListToolbar" holds Print ("PrintReportBtn"), Save as PDF, HTML and OpenDocument Text ("SavePdfBtn",
// "SaveHtmlBtn", "SaveOdtBtn") and Printer Setup ("PrinterSetupBtn"); the model window adds its view
// buttons to it. "ListEditBar" and "ListFormatBar" hold the editing and formatting commands
// (ReportEditBars).
//
// The user may edit and format the shown report; what prints and saves is the document as edited. Every
// ShowReport writes the report afresh and drops the edits, so the owner asks first when Edited; the text
// is never stored. Every picker and question goes through the interaction service. Saving and printing
// show their progress in a ProgressForm whose Cancel stops them; a cancelled save or print to a file
// leaves no file behind.
class ReportView : public QWidget {
    Q_OBJECT

  public:
    explicit ReportView(QWidget* parent = nullptr);
    ~ReportView() override;

    // Writes the report of the model afresh, replacing what was shown. A long report shows its first
    // part at once, read-only, and is written whole on a thread of its own while the window answers;
    // the whole report then takes the first part's place (at the same scroll position) and can be
    // edited, saved and printed. A later call abandons a report still being written.
    void ShowReport(const ModelDocument& model);
    // False while the whole of a long report is still being written.
    bool ReportComplete() const { return !Background; }
    // True when the user has changed the text or its formatting since the report was written (changes
    // undone back to the written report are none).
    bool Edited() const;
    // Puts the line that says the results are not those of the current inputs at the top of the report,
    // above the user's text, which stays as it is; nothing when the report begins with that line.
    void ShowStaleLine();

    // Called by a save or a print with how far it has come, some twenty times a second or more: `done` of
    // `total` characters of the document copied for the pages, then laid out on them, then `done` of
    // `total` pages painted, then (a save) `done` of `total` bytes written to the file; false stops it.
    // The formats without pages copy the document (Copy), then write the copy's text on a thread of
    // their own (Write, `done` and `total` 0: how far it has come is not known), then the file.
    enum class PrintStage { Copy, Layout, Pages, File, Write };
    using Progress = std::function<bool(PrintStage stage, qint64 done, qint64 total)>;

    QTextDocument& Document() const;
    QTextEdit& TextView() const { return *Text; }
    QToolBar& ToolBar() const { return *Tools; }
    QToolBar& EditBar() const { return *Edits; }
    QToolBar& FormatBar() const { return *Formats; }

    // Print: the print dialog (through the interaction service), then the report on the chosen printer.
    void PrintReport();
    // Printer Setup: the printer set-up dialog on the printer that Print then uses.
    void PrinterSetup();
    // Save: the file picker (through the interaction service), offered the proposed file (ProposedFile),
    // then the report in the format; a name without an extension gets the format's. A PDF has the page
    // size and orientation of Printer Setup. A file that cannot be written is reported as an error and an
    // existing file of that name is left as it was.
    void SaveReport(ReportFileFormat format);
    // The file the save picker is offered: the model title made safe as a file name (else "Model " and
    // the model's number), with the format's extension, in the documents folder or, where that does not exist,
    // the home folder.
    std::filesystem::path ProposedFile(ReportFileFormat format) const;
    // What WriteReport did.
    enum class WriteResult { Written, Failed, Cancelled };
    // Writes the document to a file in the format, replacing the file only once the whole of it has
    // been written; a PDF on pages of the layout's size and orientation (Letter, portrait by default).
    // Failed and Cancelled leave the file as it was, and no partial file; a file (or folder) marked
    // read-only is not replaced (Failed).
    static WriteResult WriteReport(const QTextDocument& document, const std::filesystem::path& file,
                                   ReportFileFormat format, const Progress& progress = {});
    static WriteResult WriteReport(const QTextDocument& document, const std::filesystem::path& file,
                                   ReportFileFormat format, const QPageLayout& page,
                                   const Progress& progress = {});
    // Lays the document out on the device's pages (the page margins of the report: 40 pt left and
    // right, 72 pt top and bottom) and paints pages firstPage to lastPage there (counted from 1; 0 and 0
    // for all), in slices between which `progress` is told (ReportPrintJob). Cancelled when `progress`
    // stopped it, with the pages before painted; Failed when the device refused the painter or the
    // document changed while it was copied.
    static WriteResult PrintDocument(const QTextDocument& document, QPagedPaintDevice& device,
                                     const Progress& progress = {}, int firstPage = 0, int lastPage = 0);
    // A file name made of a text typed by the user: the characters that cannot stand in a file name
    // on the usual file systems become "_", and blanks and dots at either end go. Empty when nothing
    // is left.
    static QString SafeFileName(const QString& text);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct BackgroundReport;
    static WriteResult WritePdf(const QTextDocument& document, const std::filesystem::path& file,
                                const QPageLayout& page, int resolution, const Progress& progress,
                                int firstPage, int lastPage);
    // HTML or OpenDocument: the document copied in slices (ReportPrintJob), its copy written into
    // memory on the writer thread while `progress` is told, then the bytes saved.
    static WriteResult WriteText(const QTextDocument& document, const std::filesystem::path& file,
                                 ReportFileFormat format, const Progress& progress);
    // Writes the bytes beside the file (a PartialFile), which they replace once they are written whole
    // and flushed to disk; the flush runs on a thread of its own while `progress` is told.
    static WriteResult SaveBytes(const QByteArray& bytes, const std::filesystem::path& file,
                                 const Progress& progress);
    // Shows a written document in place of the one shown.
    void ShowDocument(std::unique_ptr<QTextDocument> document, const ModelDocument& model);
    // Takes the whole report written on its thread in place of its first part.
    void BackgroundFinished(BackgroundReport* report);
    // Waits for the report being written on its thread to stop, and drops it.
    void AbandonBackground();
    // While the first part of a long report is shown: no editing, saving or printing.
    void SetPartial(bool partial);
    QToolBar* Tools = nullptr;
    QToolBar* Edits = nullptr;
    QToolBar* Formats = nullptr;
    QTextEdit* Text = nullptr;
    ReportEditBars* Editing = nullptr;
    std::unique_ptr<QPrinter> Printer;  // kept, so Print uses what Printer Setup chose
    QString ProposedPrintFile;          // the file Print offered last
    QString ReportTitle;                // the model title of the report shown
    int ReportModel = 0;                // and the model's number
    std::unique_ptr<BackgroundReport> Background;  // the whole of a long report, being written
    std::vector<QAction*> DocumentActions;         // print and save
    bool StepsHeld = false;  // the layout's steps of the shown document are kept at the size reached
    bool Printing = false;   // a save or a print is running: the layout takes no steps on its timer
};

}  // namespace quellix
