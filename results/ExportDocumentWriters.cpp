/*
 * Builds both document exports from an ExportJob, writing to job.Partial and throwing
 * std::runtime_error on any failure. WriteWord assembles the WordprocessingML body as one string,
 * then packs it into a deflated zip archive together with two fixed parts: the content-type list
 * and the package relationship. WritePdf asks ExchangeHtml for the same table as HTML, lays it out
 * with QTextDocument and prints it through QPdfWriter into a QFile, whose write errors are checked
 * afterwards.
 */
#include "results/ExportWriters.h"

#include "platform/NumberText.h"

#include <QFile>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <zip.h>

#include <ctime>
#include <stdexcept>
#include <string>

// The export formats that are documents: a Word document holding one table, and the table printed to
// a PDF file.
namespace quellix {

namespace {


// Marks word/document.xml as the main document part and declares .rels and .xml entries as
// relationships and XML.
const char* const kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "</Types>";

// The package's single relationship. Its Target must match the entry name that WriteWord gives the
// body.
const char* const kRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

// A Word table holds at most 63 columns.
constexpr std::size_t kWordColumns = 63;
constexpr int kCellWidth = 1800;  // twips: 1.25 inches

// The cell width is given in twips (type dxa). The text is escaped, so names containing < or &
// stay plain text.
std::string WordCell(std::string_view text, bool bold) {
    return "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(kCellWidth) +
           "\" w:type=\"dxa\"/></w:tcPr><w:p><w:r>" + (bold ? "<w:rPr><w:b/></w:rPr>" : "") + "<w:t>" +
           EscapedMarkup(text) + "</w:t></w:r></w:p></w:tc>";
}

// The document: one table with single borders, the title line in bold and repeated on every page, and
// the empty paragraph that must end a body.
std::string WordDocument(const ExportJob& job) {
    // The auto table width lets the grid set the size. For example, 4 columns make 4 × 1800 = 7200
    // twips, which is 5 inches.
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:tbl>"
        "<w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders>";
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        xml += std::string("<w:") + side + " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>";
    xml += "</w:tblBorders></w:tblPr><w:tblGrid>";
    for (std::size_t c = 0; c < job.Table.Columns.size(); ++c)
        xml += "<w:gridCol w:w=\"" + std::to_string(kCellWidth) + "\"/>";
    xml += "</w:tblGrid>";
    if (job.Options.TitleLine) {
        xml += "<w:tr><w:trPr><w:tblHeader/></w:trPr>";
        for (const std::string& column : job.Table.Columns) xml += WordCell(column, true);
        xml += "</w:tr>";
    }
    for (const std::vector<double>& row : job.Table.Rows) {
        xml += "<w:tr>";
        for (double value : row) xml += WordCell(FormatNumber(value), false);
        xml += "</w:tr>";
    }
    return xml + "</w:tbl><w:p/></w:body></w:document>";
}

// Stamps the entry with the local time of the call. tm_year counts from 1900, hence the addition
// below.
void AddEntry(zipFile archive, const char* name, const std::string& bytes) {
    zip_fileinfo info{};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    // A failure at opening, writing or closing the entry produces the same message.
    if (zipOpenNewFileInZip64(archive, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 1) != ZIP_OK ||
        zipWriteInFileInZip(archive, bytes.data(), static_cast<unsigned>(bytes.size())) != ZIP_OK ||
        zipCloseFileInZip(archive) != ZIP_OK)
        throw std::runtime_error("the disk refused the data");
}

}  // namespace

void WriteWord(const ExportJob& job) {
    // The column limit is checked before the archive is created.
    if (job.Table.Columns.size() > kWordColumns)
        throw std::runtime_error("a Word table holds at most " + std::to_string(kWordColumns) + " columns");
    const std::string document = WordDocument(job);
    zipFile archive = zipOpen64(job.Partial.c_str(), APPEND_STATUS_CREATE);
    if (!archive) throw std::runtime_error("the file could not be created");
    try {
        AddEntry(archive, "[Content_Types].xml", kContentTypes);
        AddEntry(archive, "_rels/.rels", kRelationships);
        AddEntry(archive, "word/document.xml", document);
    } catch (...) {
        // Closes the archive before the error leaves; the result of this close does not matter.
        zipClose(archive, nullptr);
        throw;
    }
    // The archive's directory is written at close, so a failure there also ruins the file.
    if (zipClose(archive, nullptr) != ZIP_OK) throw std::runtime_error("the disk refused the data");
}

// The table as the HTML export lays it out, printed on A4 pages with margins of 15 mm. Printing needs the
// program's display (fonts), which a headless caller does not have.
void WritePdf(const ExportJob& job) {
    // Without a QGuiApplication, the cast fails and the export throws before any file is opened.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw std::runtime_error("a PDF file is printed through the program's display, which is not open");
    QFile file(QString::fromStdString(job.Partial.string()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(file.errorString().toStdString());
    // The target's name without its folder or extension becomes the title; for example,
    // results/run.pdf gives "run".
    const QString title = QString::fromStdString(job.Target.stem().string());
    {
        // The writer lives only inside this block, so it is finished and destroyed before the file
        // is closed and its error is read.
        QPdfWriter pdf(&file);
        pdf.setTitle(title);
        pdf.setCreator("Quellix");
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        QTextDocument document;
        // Only the page layout's 15 mm margins apply, with no document margin added on top of
        // them.
        document.setDocumentMargin(0);
        document.setHtml(
            QString::fromStdString(ExchangeHtml(job.Table, job.Target.stem().string(), job.Options)));
        document.print(&pdf);
    }
    file.close();
    if (file.error() != QFileDevice::NoError) throw std::runtime_error(file.errorString().toStdString());
}

}  // namespace quellix
