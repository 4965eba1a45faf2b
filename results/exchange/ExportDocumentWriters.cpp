// The export formats that are documents: a Word document holding one table, and the table printed to
// a PDF file.
#include "results/exchange/ExportWriters.h"

#include "platform/NumberText.h"
#include "platform/WorkProgress.h"

#include <QIODevice>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLineF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QVector>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace quellix {

namespace {

const char* const kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "</Types>";

const char* const kRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

// A Word table holds at most 63 columns.
constexpr std::size_t kWordColumns = 63;
constexpr int kCellWidth = 1800;  // twips: 1.25 inches

std::string WordCell(std::string_view text, bool bold) {
    return "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(kCellWidth) +
           "\" w:type=\"dxa\"/></w:tcPr><w:p><w:r>" + (bold ? "<w:rPr><w:b/></w:rPr>" : "") + "<w:t>" +
           EscapedMarkup(text) + "</w:t></w:r></w:p></w:tc>";
}

// The document: one table with single borders, the title line in bold and repeated on every page, and
// the empty paragraph that must end a body.
std::string WordDocument(const ExportJob& job) {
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

}  // namespace

void WriteWord(const ExportJob& job) {
    if (job.Table.Columns.size() > kWordColumns)
        throw std::runtime_error("a Word table holds at most " + std::to_string(kWordColumns) + " columns");
    const std::string document = WordDocument(job);
    ZipPackage archive(job.Partial);
    archive.Add("[Content_Types].xml", kContentTypes);
    archive.Add("_rels/.rels", kRelationships);
    archive.Add("word/document.xml", document);
    archive.Finish();
}

namespace {

// The PDF engine writes to a device over the export's file, so that a refused write keeps the
// system's error.
class ExportDevice : public QIODevice {
  public:
    explicit ExportDevice(const std::filesystem::path& file) : File(file) { open(QIODevice::WriteOnly); }

    int Error = 0;  // the system's error of the first refused write, 0 for none
    std::uint64_t Written = 0;

    void Finish() {
        if (Error == 0) {
            try {
                File.Close();
            } catch (const WriteRefused& refused) {
                Error = refused.Error;
            }
        }
        if (Error != 0) throw WriteRefused(Error);
    }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (Error != 0) return -1;
        try {
            File.Write(data, static_cast<std::size_t>(size));
        } catch (const WriteRefused& refused) {
            Error = refused.Error;
            return -1;
        }
        Written += static_cast<std::uint64_t>(size);
        return size;
    }

  private:
    ExportFile File;
};

// The printed table: A4 pages with margins of 15 mm, each holding as many rows as its height takes
// under the title line (repeated on every page, in bold), the cells framed by thin lines. Every column
// is as wide as its widest text, so that no number is broken; columns that do not fit beside each
// other on a page go on pages of their own, all rows of the first columns before those of the next;
// those pages begin with the row labels again (PdfLabelColumns), so that each row can be told.
constexpr double kPdfFontPoints = 9.0;
constexpr double kPdfPaddingPoints = 3.0;  // between a cell's frame and its text
constexpr int kPdfResolution = 720;        // device units per inch: positions to a tenth of a point

struct PdfColumns {
    std::vector<std::size_t> Shown;  // the columns on one page width, left to right
};

// The leading columns that name a row rather than hold a result (ID and Times, Time and Depth): at
// most two, never every column, and none that holds a concentration.
std::size_t PdfLabelColumns(const std::vector<std::string>& columns) {
    std::size_t labels = 0;
    while (labels < 2 && labels + 1 < columns.size() && columns[labels].rfind("Concentration", 0) != 0) ++labels;
    return labels;
}

class PdfTable {
  public:
    PdfTable(const ExportJob& job, QPdfWriter& pdf) : Job(job), Plain(QGuiApplication::font()), Bold(Plain) {
        Plain.setPointSizeF(kPdfFontPoints);
        Bold.setPointSizeF(kPdfFontPoints);
        Bold.setBold(true);
        const QFontMetricsF plain(Plain, &pdf), bold(Bold, &pdf);
        Padding = kPdfPaddingPoints * pdf.resolution() / 72.0;
        Ascent = std::max(plain.ascent(), bold.ascent());
        RowHeight = std::max(plain.height(), bold.height()) + 2 * Padding;
        PageWidth = pdf.width();
        PageRows = std::max(
            1, static_cast<int>(std::floor(pdf.height() / RowHeight)) - (job.Options.TitleLine ? 1 : 0));
        Measure(plain, bold);
    }

    // Paints every page; after each page the progress hears how many rows are done (and raises
    // WorkCancelled after a Cancel) and the file is asked whether the disk took what was written.
    void Paint(QPainter& painter, QPdfWriter& pdf, const ExportDevice& file, WorkProgress* progress) const {
        const std::size_t rows = Job.Table.Rows.size();
        const std::uint64_t pages = PageCount();
        std::uint64_t page = 0;
        painter.setPen(QPen(Qt::black, 0));
        for (const PdfColumns& band : Bands) {
            std::size_t first = 0;
            do {
                // A page that cannot be started is a file that refused its writes.
                if (page++ > 0 && !pdf.newPage()) CheckFile(file, EIO);
                const std::size_t end = std::min(rows, first + static_cast<std::size_t>(PageRows));
                PaintPage(painter, band, first, end);
                CheckFile(file);
                Advance(progress, rows * page / pages);
                first = end;
            } while (first < rows);
        }
    }

  private:
    void Measure(const QFontMetricsF& plain, const QFontMetricsF& bold) {
        const std::size_t columns = Job.Table.Columns.size();
        Widths.assign(columns, 0.0);
        if (Job.Options.TitleLine)
            for (std::size_t c = 0; c < columns; ++c)
                Widths[c] = bold.horizontalAdvance(QString::fromStdString(Job.Table.Columns[c]));
        // A number's width is that of its characters, each measured once.
        std::array<double, 128> advance{};
        for (char c = ' '; c < 127; ++c)
            advance[static_cast<unsigned char>(c)] = plain.horizontalAdvance(QChar(c));
        std::vector<std::string> widest(columns);
        std::vector<double> widestText(columns, 0.0);
        for (const std::vector<double>& row : Job.Table.Rows) {
            for (std::size_t c = 0; c < columns; ++c) {
                std::string text = FormatNumber(row[c]);
                double width = 0;
                for (char ch : text) width += advance[static_cast<unsigned char>(ch) & 127];
                if (width > widestText[c]) {
                    widestText[c] = width;
                    widest[c] = std::move(text);
                }
            }
        }
        // The widest text measured whole too, in case the font narrows or widens a pair of characters.
        for (std::size_t c = 0; c < columns; ++c) {
            const double whole = plain.horizontalAdvance(QString::fromStdString(widest[c]));
            Widths[c] = std::ceil(std::max({Widths[c], widestText[c], whole}) + 2 * Padding);
        }
        // Each page width after the first starts with the label columns, unless they take the page.
        const std::size_t labels = PdfLabelColumns(Job.Table.Columns);
        double labelWidth = 0;
        for (std::size_t c = 0; c < labels; ++c) labelWidth += Widths[c];
        PdfColumns band;
        double used = 0;
        std::size_t ownColumns = 0;  // columns of this band that are not repeated labels
        for (std::size_t c = 0; c < columns; ++c) {
            if (ownColumns > 0 && used + Widths[c] > PageWidth) {
                Bands.push_back(std::move(band));
                band = {};
                used = 0;
                ownColumns = 0;
                if (labelWidth + Widths[c] <= PageWidth) {
                    for (std::size_t l = 0; l < labels; ++l) band.Shown.push_back(l);
                    used = labelWidth;
                }
            }
            band.Shown.push_back(c);
            used += Widths[c];
            ++ownColumns;
        }
        Bands.push_back(std::move(band));
    }

    std::uint64_t PageCount() const {
        const std::size_t rows = Job.Table.Rows.size();
        const std::size_t perBand =
            rows == 0 ? 1 : (rows + PageRows - 1) / static_cast<std::size_t>(PageRows);
        return static_cast<std::uint64_t>(perBand * Bands.size());
    }

    void PaintPage(QPainter& painter, const PdfColumns& band, std::size_t first, std::size_t end) const {
        std::vector<double> left{0.0};
        for (std::size_t c : band.Shown) left.push_back(left.back() + Widths[c]);
        const std::size_t lines = end - first + (Job.Options.TitleLine ? 1 : 0);
        const double bottom = static_cast<double>(lines) * RowHeight;
        QVector<QLineF> frame;
        for (std::size_t r = 0; r <= lines; ++r) {
            const double y = static_cast<double>(r) * RowHeight;
            frame.append(QLineF(0, y, left.back(), y));
        }
        for (double x : left) frame.append(QLineF(x, 0, x, bottom));
        painter.drawLines(frame);
        double y = Padding + Ascent;
        if (Job.Options.TitleLine) {
            painter.setFont(Bold);
            for (std::size_t i = 0; i < band.Shown.size(); ++i)
                painter.drawText(QPointF(left[i] + Padding, y), QString::fromStdString(Job.Table.Columns[band.Shown[i]]));
            y += RowHeight;
        }
        painter.setFont(Plain);
        for (std::size_t r = first; r < end; ++r, y += RowHeight) {
            const std::vector<double>& row = Job.Table.Rows[r];
            for (std::size_t i = 0; i < band.Shown.size(); ++i)
                painter.drawText(QPointF(left[i] + Padding, y), QString::fromLatin1(FormatNumber(row[band.Shown[i]])));
        }
    }

    static void CheckFile(const ExportDevice& file, int otherwise = 0) {
        if (file.Error != 0) throw WriteRefused(file.Error);
        if (otherwise != 0) throw WriteRefused(otherwise);
    }

    const ExportJob& Job;
    QFont Plain, Bold;
    double Padding = 0, Ascent = 0, RowHeight = 0, PageWidth = 0;
    int PageRows = 1;
    std::vector<double> Widths;     // of each column, its padding included (device units)
    std::vector<PdfColumns> Bands;  // the columns of each page width, left to right
};

// The PDF engine takes buffers of several megabytes for every page it writes (its chunks of content
// and of compressed content) and frees them after the page. glibc maps a block that large on its own and
// unmaps it when freed, until a block above its threshold has been freed once: it then raises the
// threshold to that block's size (at most 32 MB) and keeps such blocks on its heap. Without that, every
// page costs a mapping whose pages are faulted in and given back, more than the painting itself. One
// block of 24 MB freed raises the threshold, as any large free in the program would.
void RaiseHeapThresholds() {
    static std::once_flag raised;
    std::call_once(raised, [] {
        void* volatile block = std::malloc(std::size_t{24} << 20);
        std::free(block);
    });
}

}  // namespace

// Printing needs the program's display (fonts), which a headless caller does not have. The pages are
// painted on the calling thread (the export's worker) with nothing that waits for the window's.
void WritePdf(const ExportJob& job) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw std::runtime_error("a PDF file is printed through the program's display, which is not open");
    RaiseHeapThresholds();
    ExportDevice file(job.Partial);
    {
        QPdfWriter pdf(&file);
        pdf.setTitle(QString::fromStdString(job.Target.stem().string()));
        pdf.setCreator("Quellix");
        pdf.setResolution(kPdfResolution);
        if (!pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                           QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter)))
            throw std::runtime_error("the page could not be laid out");
        const PdfTable table(job, pdf);
        QPainter painter;
        if (!painter.begin(&pdf)) file.Finish();
        table.Paint(painter, pdf, file, job.Progress);
        painter.end();
    }
    file.Finish();
    CheckFileSize(job.Partial, file.Written);
}

}  // namespace quellix
