#include "results/forms/ReportView.h"

#include "model/ModelDocument.h"
#include "platform/DefaultFolders.h"
#include "platform/forms/Interaction.h"
#include "results/ReportBuilder.h"
#include "results/forms/ReportDocumentWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextFrame>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace quellix {
namespace {

// The report's page: Letter, 800 twips (40 pt) left and right, 1440 twips (72 pt) top and bottom.
const QMarginsF kPageMargins(40, 72, 40, 72);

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

QAction* AddButton(QToolBar& toolbar, const QString& objectName, const QString& text, const QString& hint) {
    QAction* action = toolbar.addAction(text);
    action->setObjectName(objectName);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    return action;
}

}  // namespace

ReportView::ReportView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ReportView"));
    Tools = new QToolBar(this);
    Tools->setObjectName(QStringLiteral("ListToolbar"));
    Tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Text = new QTextBrowser(this);
    Text->setObjectName(QStringLiteral("WPRichText"));
    Text->setReadOnly(true);
    Text->setOpenLinks(false);
    Text->setUndoRedoEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Tools);
    layout->addWidget(Text);

    connect(AddButton(*Tools, QStringLiteral("PrintReportBtn"), tr("Print"), tr("Print the report")),
            &QAction::triggered, this, &ReportView::PrintReport);
    connect(AddButton(*Tools, QStringLiteral("SavePdfBtn"), tr("Save as PDF"), tr("Save the report as PDF")),
            &QAction::triggered, this, [this] { SaveReport(ReportFileFormat::Pdf); });
    connect(
        AddButton(*Tools, QStringLiteral("SaveHtmlBtn"), tr("Save as HTML"), tr("Save the report as HTML")),
        &QAction::triggered, this, [this] { SaveReport(ReportFileFormat::Html); });
    connect(AddButton(*Tools, QStringLiteral("SaveOdtBtn"), tr("Save as OpenDocument Text"),
                      tr("Save the report as OpenDocument text")),
            &QAction::triggered, this, [this] { SaveReport(ReportFileFormat::OpenDocument); });
}

void ReportView::ShowReport(const ModelDocument& model) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    struct RestoreCursor {
        ~RestoreCursor() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    // Written into a document of its own and shown once whole: the view would lay the shown document
    // out again after every paragraph and row. The view deletes the document it showed before, its
    // child.
    auto* document = new QTextDocument(Text);
    {
        ReportDocumentWriter writer(*document);
        ListOutput(model, writer);
        writer.EndTable();
    }
    Text->setDocument(document);
    Text->moveCursor(QTextCursor::Start);
}

QTextDocument& ReportView::Document() const {
    return *Text->document();
}

void ReportView::PrintReport() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    if (!UiInteraction().Print(printer)) return;
    PrintDocument(Document(), printer);
    if (printer.printerState() == QPrinter::Error) {
        UiInteraction().Message(QStringLiteral("Error"), QStringLiteral("The report could not be printed."),
                                MessageIcon::Error, MessageButtons::Ok);
    }
}

void ReportView::SaveReport(ReportFileFormat format) {
    const FileFormatInfo info = Info(format);
    std::filesystem::path folder;
    try {
        folder = DocumentsFolder();
    } catch (const std::exception&) {
        // No home folder: the picker starts wherever it likes.
    }
    const auto chosen = UiInteraction().SaveFile(info.Caption, folder, info.Filter);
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
