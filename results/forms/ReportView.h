#pragma once

#include <QString>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <optional>

class QEvent;
class QPagedPaintDevice;
class QPrinter;
class QTextBlock;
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
// ShowReport writes the report afresh and drops the edits; the text is never stored. Every picker and
// question goes through the interaction service.
class ReportView : public QWidget {
    Q_OBJECT

  public:
    explicit ReportView(QWidget* parent = nullptr);
    ~ReportView() override;

    // Writes the report of the model afresh, replacing what was shown. A long report lets the event
    // loop run (without user input) while it is written, so the window keeps painting.
    void ShowReport(const ModelDocument& model);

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
    // then the report in the format; a name without an extension gets the format's. A file that cannot
    // be written is reported as an error and an existing file of that name is left as it was.
    void SaveReport(ReportFileFormat format);
    // The file the save picker is offered: the model title made safe as a file name (else "Model " and
    // the model's number), with the format's extension, in the documents folder or, where that does not exist,
    // the home folder.
    std::filesystem::path ProposedFile(ReportFileFormat format) const;
    // Writes the document to a file in the format, replacing the file only once the whole of it has
    // been written; false when it cannot.
    static bool WriteReport(const QTextDocument& document, const std::filesystem::path& file,
                            ReportFileFormat format);
    // Lays the document out on the device's pages (the page margins of the report: 40 pt left and
    // right, 72 pt top and bottom) and paints it there.
    static void PrintDocument(const QTextDocument& document, QPagedPaintDevice& device);
    // A file name made of a text typed by the user: the characters that cannot stand in a file name
    // on the usual file systems become "_", and blanks and dots at either end go. Empty when nothing
    // is left.
    static QString SafeFileName(const QString& text);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The first block of the shown document that the layout has not reached; invalid when it is laid
    // out to its end.
    QTextBlock FirstBlockNotLaidOut() const;
    QToolBar* Tools = nullptr;
    QToolBar* Edits = nullptr;
    QToolBar* Formats = nullptr;
    QTextEdit* Text = nullptr;
    ReportEditBars* Editing = nullptr;
    std::unique_ptr<QPrinter> Printer;  // kept, so Print uses what Printer Setup chose
    QString ReportTitle;                // the model title of the report shown
    int ReportModel = 0;                // and the model's number
    // A report being written, and the model of a later call that came while it was.
    bool Writing = false;
    std::unique_ptr<ModelDocument> Next;
    bool StepsHeld = false;  // the layout's steps of the shown document are kept at the size reached
};

}  // namespace quellix
