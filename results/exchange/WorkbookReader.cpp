// The XLSX reader (the zip container's parts, the shared strings, the first worksheet row by row) and
// the worksheets' column letters.
#include "results/exchange/WorkbookReader.h"

#include "platform/WorkProgress.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <ioapi.h>
#include <unzip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace quellix {

namespace fs = std::filesystem;

namespace {

// --- XLSX: the parts of the zip container -----------------------------------------------------------

[[noreturn]] void Damaged() {
    throw WorkbookError("it is damaged.");
}

[[noreturn]] void NoWorksheet() {
    throw WorkbookError("it holds no worksheet.");
}

struct ZipCloser {
    void operator()(void* zip) const { unzClose(zip); }
};
using Zip = std::unique_ptr<void, ZipCloser>;

// Feeds one part of the zip to a QXmlStreamReader a piece at a time, so that a large worksheet is
// never held whole.
class PartReader {
  public:
    explicit PartReader(const WorkProgress* cancel) : Cancel(cancel) {}

    // False when the zip has no part of that name.
    bool Open(unzFile zip, const std::string& name) {
        if (unzLocateFile(zip, name.c_str(), 1) != UNZ_OK) return false;
        if (unzOpenCurrentFile(zip) != UNZ_OK) Damaged();
        Zipped = zip;
        return true;
    }

    ~PartReader() {
        if (Zipped) unzCloseCurrentFile(Zipped);
    }

    // The next token of the part; a part that ends inside its XML, fails its check sum or is no XML
    // is damaged. No token of a workbook is longer than a cell's text written with character
    // references, so XML that runs on for kMaxTokenBytes without one is refused before the XML
    // reader has to hold it.
    QXmlStreamReader::TokenType Next() {
        while (true) {
            const QXmlStreamReader::TokenType token = Xml.readNext();
            if (!Xml.hasError()) {
                FedSinceToken = 0;
                return token;
            }
            if (Xml.error() != QXmlStreamReader::PrematureEndOfDocumentError || !More()) Damaged();
            if (FedSinceToken > kMaxTokenBytes)
                throw WorkbookError("a cell holds more than " + std::to_string(kMaxCellCharacters) + " characters.");
        }
    }

    QXmlStreamReader Xml;

  private:
    bool More() {
        if (Ended) return false;
        if (Cancel && Cancel->Cancelled()) throw WorkCancelled();
        const int n = unzReadCurrentFile(Zipped, Buffer, sizeof Buffer);
        if (n < 0) Damaged();
        if (n == 0) {
            Ended = true;
            const int closed = unzCloseCurrentFile(Zipped);
            Zipped = nullptr;
            if (closed != UNZ_OK) Damaged();
            return false;
        }
        Xml.addData(QByteArray(Buffer, n));
        FedSinceToken += std::size_t(n);
        return true;
    }

    static constexpr std::size_t kMaxTokenBytes = 12 * kMaxCellCharacters + (1 << 16);

    const WorkProgress* Cancel;
    unzFile Zipped = nullptr;
    std::size_t FedSinceToken = 0;
    bool Ended = false;
    char Buffer[1 << 16];
};

bool IsElement(const QXmlStreamReader& xml, const char* name) {
    return xml.name() == QLatin1String(name);
}

// The targets of a relationships part by their Id (ids of type Relationship).
std::map<QString, QString> Relationships(unzFile zip, const std::string& name, const WorkProgress* cancel) {
    std::map<QString, QString> targets;
    auto part = std::make_unique<PartReader>(cancel);
    if (!part->Open(zip, name)) return targets;
    for (auto token = part->Next(); token != QXmlStreamReader::EndDocument; token = part->Next()) {
        if (token == QXmlStreamReader::StartElement && IsElement(part->Xml, "Relationship")) {
            const QXmlStreamAttributes attributes = part->Xml.attributes();
            targets[attributes.value("Id").toString()] = attributes.value("Target").toString();
        }
    }
    return targets;
}

// A part named by a relationship of xl/workbook.xml: relative to xl/, or from the root with a "/".
std::string PartOfWorkbook(const QString& target) {
    if (target.startsWith('/')) return target.mid(1).toStdString();
    return "xl/" + target.toStdString();
}

// The relationship id of the workbook's first sheet, in sheet order, and its name.
std::optional<QString> FirstSheetId(unzFile zip, std::string& name, const WorkProgress* cancel) {
    auto part = std::make_unique<PartReader>(cancel);
    if (!part->Open(zip, "xl/workbook.xml")) NoWorksheet();
    for (auto token = part->Next(); token != QXmlStreamReader::EndDocument; token = part->Next()) {
        if (token != QXmlStreamReader::StartElement || !IsElement(part->Xml, "sheet")) continue;
        name = part->Xml.attributes().value("name").toString().toStdString();
        for (const QXmlStreamAttribute& attribute : part->Xml.attributes())
            if (attribute.name() == QLatin1String("id")) return attribute.value().toString();
    }
    return std::nullopt;
}

[[noreturn]] void CellTooLong() {
    throw WorkbookError("a cell holds more than " + std::to_string(kMaxCellCharacters) + " characters.");
}

// The texts of the shared strings part, in order; a string of several runs is their texts joined
// (the phonetic runs left out). At most kMaxSharedStrings of them, kMaxSharedStringBytes in all.
std::vector<std::string> SharedStrings(unzFile zip, const std::string& name, const WorkProgress* cancel) {
    std::vector<std::string> strings;
    auto part = std::make_unique<PartReader>(cancel);
    if (!part->Open(zip, name)) return strings;
    QString text;
    bool inText = false;
    int phonetic = 0;
    std::size_t bytes = 0;
    for (auto token = part->Next(); token != QXmlStreamReader::EndDocument; token = part->Next()) {
        const QXmlStreamReader& xml = part->Xml;
        if (token == QXmlStreamReader::StartElement) {
            if (IsElement(xml, "si")) text.clear();
            if (IsElement(xml, "rPh")) ++phonetic;
            if (IsElement(xml, "t")) inText = phonetic == 0;
        } else if (token == QXmlStreamReader::EndElement) {
            if (IsElement(xml, "si")) {
                if (strings.size() == kMaxSharedStrings)
                    throw WorkbookError("it holds more than " + std::to_string(kMaxSharedStrings) + " shared strings.");
                strings.push_back(text.toStdString());
                // The bookkeeping of a string counts too, so that empty strings add up.
                bytes += strings.back().size() + sizeof(std::string);
                if (bytes > kMaxSharedStringBytes)
                    throw WorkbookError("its shared strings take more than " +
                                        std::to_string(kMaxSharedStringBytes >> 20) + " MB.");
            }
            if (IsElement(xml, "rPh")) --phonetic;
            if (IsElement(xml, "t")) inText = false;
        } else if (token == QXmlStreamReader::Characters && inText) {
            text += xml.text();
            if (std::size_t(text.size()) > kMaxCellCharacters) CellTooLong();
        }
    }
    return strings;
}

// "C12" to column 2 (from 0) and row 12; nullopt for anything else.
std::optional<std::pair<std::size_t, std::size_t>> CellReference(QStringView ref) {
    std::size_t column = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z'; ++i) {
        column = column * 26 + static_cast<std::size_t>(ref[i].unicode() - 'A' + 1);
        if (column > 16384) return std::nullopt;
    }
    if (i == 0 || i == ref.size()) return std::nullopt;
    bool ok = false;
    const qulonglong row = ref.mid(i).toULongLong(&ok);
    if (!ok || row == 0) return std::nullopt;
    return std::make_pair(column - 1, static_cast<std::size_t>(row));
}

[[noreturn]] void RowTooLong() {
    throw WorkbookError("a row holds more than " + std::to_string(kMaxRowTextBytes >> 20) + " MB of text.");
}

[[noreturn]] void RowTooWide() {
    throw WorkbookError("a row holds more than " + std::to_string(kMaxSheetColumns) + " cells.");
}

// Reads the worksheet part and hands its rows to sink, each no wider than width.
void ReadSheet(unzFile zip, const std::string& name, const std::string& sheetName,
               const std::vector<std::string>& shared, const SheetRowSink& sink, const SheetWidth& width,
               const WorkProgress* cancel) {
    auto part = std::make_unique<PartReader>(cancel);
    if (!part->Open(zip, name)) NoWorksheet();
    SheetRow row;
    row.Sheet = sheetName;
    std::size_t lastRow = 0;
    bool inRow = false;
    // The cell being read.
    QString type;
    QString value;
    bool inValue = false;
    std::size_t column = 0;
    std::size_t nextColumn = 0;
    std::size_t cellsInRow = 0;
    std::size_t rowBytes = 0;
    bool keep = false;    // the cell being read is kept
    bool beyond = false;  // a cell beyond the width has been kept in this row
    for (auto token = part->Next(); token != QXmlStreamReader::EndDocument; token = part->Next()) {
        const QXmlStreamReader& xml = part->Xml;
        if (token == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes attributes = xml.attributes();
            if (IsElement(xml, "row")) {
                bool ok = false;
                const qulonglong number = attributes.value("r").toULongLong(&ok);
                row.Number = ok && number > lastRow ? static_cast<std::size_t>(number) : lastRow + 1;
                if (row.Number > kMaxSheetRowNumber)
                    throw WorkbookError("it has more than " + std::to_string(kMaxSheetRowNumber) + " rows.");
                row.Cells.clear();
                nextColumn = 0;
                cellsInRow = 0;
                rowBytes = 0;
                beyond = false;
                inRow = true;
            } else if (IsElement(xml, "c") && inRow) {
                const auto ref = CellReference(attributes.value("r"));
                column = ref ? ref->first : nextColumn;
                nextColumn = column + 1;
                if (column >= kMaxSheetColumns || ++cellsInRow > kMaxSheetColumns) RowTooWide();
                keep = column < width.Columns || !beyond;
                type = keep ? attributes.value("t").toString() : QString();
                value.clear();
            } else if (inRow && (IsElement(xml, "v") || IsElement(xml, "t"))) {
                inValue = true;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (IsElement(xml, "v") || IsElement(xml, "t")) {
                inValue = false;
            } else if (IsElement(xml, "c") && inRow && keep) {
                std::string text;
                if (type == QLatin1String("s")) {
                    bool ok = false;
                    const qulonglong index = value.trimmed().toULongLong(&ok);
                    if (!ok || index >= shared.size()) Damaged();
                    text = shared[static_cast<std::size_t>(index)];
                } else {
                    text = value.toStdString();
                }
                if (!text.empty()) {
                    if (column >= width.Columns) beyond = true;
                    rowBytes += text.size();
                    if (rowBytes > kMaxRowTextBytes) RowTooLong();
                    row.Cells.push_back({column, std::move(text)});
                }
            } else if (IsElement(xml, "row") && inRow) {
                inRow = false;
                lastRow = row.Number;
                if (!row.Cells.empty()) {
                    std::stable_sort(
                        row.Cells.begin(), row.Cells.end(),
                        [](const SheetCell& a, const SheetCell& b) { return a.Column < b.Column; });
                    sink(row);
                }
            }
        } else if (token == QXmlStreamReader::Characters && inValue && keep) {
            value += xml.text();
            if (std::size_t(value.size()) > kMaxCellCharacters) CellTooLong();
        }
    }
}

}  // namespace

// minizip's file calls, but the archive opened without waiting (a named pipe put in its place would
// block a plain open) and only when what was opened is a regular file.
voidpf OpenRegularFile(voidpf, const void* name, int mode) {
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    const int fd = ::open(static_cast<const char*>(name), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    FILE* file = ::fdopen(fd, "rb");
    if (!file) ::close(fd);
    return file;
}

void ReadXlsxRows(const fs::path& file, const SheetRowSink& sink, const SheetWidth& width,
                  const WorkProgress* cancel) {
    zlib_filefunc64_def calls;
    fill_fopen64_filefunc(&calls);
    calls.zopen64_file = OpenRegularFile;
    const Zip zip(unzOpen2_64(file.c_str(), &calls));
    if (!zip) throw WorkbookError("it is not a zip archive, or it is damaged.");
    std::string sheetName;
    const std::optional<QString> id = FirstSheetId(zip.get(), sheetName, cancel);
    if (!id) NoWorksheet();
    const std::map<QString, QString> targets = Relationships(zip.get(), "xl/_rels/workbook.xml.rels", cancel);
    const auto sheet = targets.find(*id);
    if (sheet == targets.end()) NoWorksheet();
    // The shared strings part is named by its relationship type; workbooks put it at this name.
    std::string stringsPart = "xl/sharedStrings.xml";
    for (const auto& [relationship, target] : targets)
        if (target.endsWith("sharedStrings.xml", Qt::CaseInsensitive)) stringsPart = PartOfWorkbook(target);
    const std::vector<std::string> shared = SharedStrings(zip.get(), stringsPart, cancel);
    ReadSheet(zip.get(), PartOfWorkbook(sheet->second), sheetName, shared, sink, width, cancel);
}

std::string SheetColumnLetters(std::size_t column) {
    std::string letters;
    for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

}  // namespace quellix
