#pragma once

#include <QWidget>

#include <filesystem>

class QAction;
class QPagedPaintDevice;
class QTextBrowser;
class QTextDocument;
class QToolBar;

namespace quellix {

struct ModelDocument;

// The file formats the report can be saved in.
enum class ReportFileFormat { Pdf, Html, OpenDocument };

// The report view of a model window's results area: a read-only text view (object name "WPRichText")
// showing the report, under its own toolbar (object name "ListToolbar") with Print ("PrintReportBtn"),
// Save as PDF ("SavePdfBtn"), Save as HTML ("SaveHtmlBtn") and Save as OpenDocument Text
// ("SaveOdtBtn"). The model window embeds it in its results area, adds its view buttons to ToolBar()
// and calls ShowReport whenever the report is to be shown; the text is never stored.
class ReportView : public QWidget {
    Q_OBJECT

  public:
    explicit ReportView(QWidget* parent = nullptr);

    // Writes the report of the model afresh, replacing what was shown.
    void ShowReport(const ModelDocument& model);

    QTextDocument& Document() const;
    QTextBrowser& TextView() const { return *Text; }
    QToolBar& ToolBar() const { return *Tools; }

    // Print: the print dialog (through the interaction service), then the report on the chosen printer.
    void PrintReport();
    // Save: the file picker (through the interaction service), then the report in the format; a name
    // without an extension gets the format's. A file that cannot be written is reported as an error
    // and an existing file of that name is left as it was.
    void SaveReport(ReportFileFormat format);

    // Writes the document to a file in the format, replacing the file only once the whole of it has
    // been written; false when it cannot.
    static bool WriteReport(const QTextDocument& document, const std::filesystem::path& file,
                            ReportFileFormat format);
    // Lays the document out on the device's pages (the page margins of the report: 40 pt left and
    // right, 72 pt top and bottom) and paints it there.
    static void PrintDocument(const QTextDocument& document, QPagedPaintDevice& device);

  private:
    QToolBar* Tools = nullptr;
    QTextBrowser* Text = nullptr;
};

}  // namespace quellix
