// The markup formats among the foreign readers: HTML through libxml2's HTML parser (its SAX events,
// so that no tree of the page is built), XML through Qt's stream reader.

#include "app/decoder/ForeignFileInput.h"
#include "app/decoder/ForeignFileReaders.h"

#include <QFile>
#include <QXmlStreamReader>

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>

namespace quellix {

namespace fs = std::filesystem;

namespace {

// A cell's text without the blanks around it; a no-break space counts as a blank.
std::string CellText(const std::string& raw) {
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\xC2' && i + 1 < raw.size() && raw[i + 1] == '\xA0') {
            text += ' ';
            ++i;
        } else {
            text += raw[i];
        }
    }
    const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t begin = 0, end = text.size();
    while (begin < end && blank(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && blank(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// --- HTML --------------------------------------------------------------------------------------------

// Follows the parser's events through the page: the first table's rows and cells, ignoring what lies
// outside it and the tables nested in its cells (whose text joins the cell's).
class HtmlTable {
  public:
    HtmlTable(const SheetRowSink& sink) : Sink(sink) {}

    static void Start(void* self, const xmlChar* name, const xmlChar** attributes) {
        static_cast<HtmlTable*>(self)->Started(reinterpret_cast<const char*>(name), attributes);
    }
    static void End(void* self, const xmlChar* name) {
        static_cast<HtmlTable*>(self)->Ended(reinterpret_cast<const char*>(name));
    }
    static void Text(void* self, const xmlChar* text, int length) {
        auto* table = static_cast<HtmlTable*>(self);
        if (table->InCell) table->Cell.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
    }

    bool Found() const { return Seen; }
    bool Done() const { return Seen && Depth == 0; }
    bool ClosedWhole() const { return Closed; }
    // An exception raised inside a parser callback, kept until the parser has returned.
    std::exception_ptr Failure;
    xmlParserCtxtPtr Parser = nullptr;

  private:
    void Started(const char* name, const xmlChar** attributes) {
        if (Failure) return;
        try {
            if (std::strcmp(name, "table") == 0) {
                if (!Seen) {
                    Seen = true;
                    Depth = 1;
                    return;
                }
                if (Depth > 0) ++Depth;
                return;
            }
            if (Depth != 1) return;
            if (std::strcmp(name, "tr") == 0) {
                FinishRow();
                InRow = true;
                Row.Number = ++Rows;
                Row.Cells.clear();
                NextColumn = 0;
            } else if (std::strcmp(name, "td") == 0 || std::strcmp(name, "th") == 0) {
                FinishCell();
                if (!InRow) {  // a cell outside any row starts one, as browsers show it
                    InRow = true;
                    Row.Number = ++Rows;
                    Row.Cells.clear();
                    NextColumn = 0;
                }
                InCell = true;
                Cell.clear();
                CellColumn = NextColumn;
                CheckForeignColumn(CellColumn);
                std::size_t span = 1;
                for (const xmlChar** a = attributes; a && a[0]; a += 2) {
                    if (xmlStrcasecmp(a[0], reinterpret_cast<const xmlChar*>("colspan")) == 0 && a[1]) {
                        const long value = std::strtol(reinterpret_cast<const char*>(a[1]), nullptr, 10);
                        span = value > 1 ? static_cast<std::size_t>(std::min<long>(value, kMaxForeignColumns + 1L)) : 1;
                    }
                }
                NextColumn = CellColumn + span;
            }
        } catch (...) {
            Fail();
        }
    }

    void Ended(const char* name) {
        if (Failure || Depth == 0) return;
        try {
            if (std::strcmp(name, "table") == 0) {
                if (--Depth == 0) {
                    FinishRow();
                    Closed = ClosedByItsTag();
                    xmlStopParser(Parser);
                }
                return;
            }
            if (Depth != 1) return;
            if (std::strcmp(name, "td") == 0 || std::strcmp(name, "th") == 0)
                FinishCell();
            else if (std::strcmp(name, "tr") == 0)
                FinishRow();
        } catch (...) {
            Fail();
        }
    }

    // Whether the parser stands just after a "</table>" of the page, rather than closing the table
    // because the page ended.
    bool ClosedByItsTag() const {
        if (!Parser || !Parser->input || !Parser->input->base || !Parser->input->cur) return false;
        const auto* base = reinterpret_cast<const char*>(Parser->input->base);
        std::size_t at = static_cast<std::size_t>(reinterpret_cast<const char*>(Parser->input->cur) - base);
        if (at == 0 || base[at - 1] != '>') return false;
        --at;
        while (at > 0 && std::isspace(static_cast<unsigned char>(base[at - 1]))) --at;
        static const char tag[] = "</table";
        constexpr std::size_t n = sizeof tag - 1;
        if (at < n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(base[at - n + i])) != tag[i]) return false;
        return true;
    }

    void FinishCell() {
        if (!InCell) return;
        InCell = false;
        std::string text = CellText(Cell);
        if (!text.empty()) Row.Cells.push_back({CellColumn, std::move(text)});
    }

    void FinishRow() {
        FinishCell();
        if (!InRow) return;
        InRow = false;
        if (!Row.Cells.empty()) Sink(Row);
    }

    void Fail() {
        Failure = std::current_exception();
        xmlStopParser(Parser);
    }

    const SheetRowSink& Sink;
    bool Seen = false;
    bool Closed = false;
    int Depth = 0;  // tables open, counting the first one; 0 outside it
    bool InRow = false, InCell = false;
    SheetRow Row;
    std::size_t Rows = 0;
    std::string Cell;
    std::size_t CellColumn = 0, NextColumn = 0;
};

struct HtmlParserCloser {
    void operator()(xmlParserCtxtPtr parser) const { htmlFreeParserCtxt(parser); }
};

}  // namespace

void ReadHtmlRows(const fs::path& file, const SheetRowSink& sink) {
    const std::string page = ReadForeignFile(file);
    if (page.find_first_not_of(" \t\r\n") == std::string::npos) throw WorkbookError("it is empty.");
    // A page is text: a NUL byte among its first bytes marks a file of another kind.
    if (std::memchr(page.data(), '\0', std::min<std::size_t>(page.size(), 4096)))
        throw WorkbookError("it is not an HTML page.");
    htmlSAXHandler events;
    std::memset(&events, 0, sizeof events);
    events.startElement = HtmlTable::Start;
    events.endElement = HtmlTable::End;
    events.characters = HtmlTable::Text;
    events.cdataBlock = HtmlTable::Text;
    HtmlTable table(sink);
    const std::unique_ptr<htmlParserCtxt, HtmlParserCloser> parser(
        htmlCreatePushParserCtxt(&events, &table, nullptr, 0, nullptr, XML_CHAR_ENCODING_NONE));
    if (!parser) throw WorkbookError("it cannot be parsed.");
    htmlCtxtUseOptions(parser.get(), HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    table.Parser = parser.get();
    constexpr std::size_t kChunk = 1 << 16;
    for (std::size_t at = 0; at < page.size() && !table.Done() && !table.Failure; at += kChunk) {
        const std::size_t n = std::min(kChunk, page.size() - at);
        htmlParseChunk(parser.get(), page.data() + at, static_cast<int>(n), 0);
    }
    if (!table.Done() && !table.Failure) htmlParseChunk(parser.get(), nullptr, 0, 1);
    if (table.Failure) std::rethrow_exception(table.Failure);
    if (!table.Found()) throw WorkbookError("it holds no table.");
    // A page cut short ends inside its table; what the parser recovered of it is not the whole table.
    if (!table.ClosedWhole()) throw WorkbookError("its table breaks off before its end.");
}

// --- XML ---------------------------------------------------------------------------------------------

namespace {

// One element being read: whether elements stand in it, the fields it has collected from its
// children, its text.
struct OpenElement {
    QString Name;
    QString NameAttribute;
    QXmlStreamAttributes Attributes;
    bool HasChildren = false;
    bool ChildHasChildren = false;
    std::vector<std::pair<QString, QString>> Fields;
    QString Text;
};

// Reads the file's records, handing each to visit as its (field name, text) pairs. Raises
// WorkbookError for XML that is not well formed.
template <class Visit>
void VisitXmlRecords(const fs::path& file, Visit visit) {
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly)) throw WorkbookError("it cannot be opened.");
    QXmlStreamReader xml(&in);
    std::vector<OpenElement> open;
    bool anyElement = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            anyElement = true;
            if (!open.empty()) open.back().HasChildren = true;
            OpenElement element;
            element.Name = xml.name().toString();
            element.Attributes = xml.attributes();
            element.NameAttribute = element.Attributes.value("name").toString();
            open.push_back(std::move(element));
        } else if (token == QXmlStreamReader::Characters && !open.empty()) {
            // A field's text is kept only while it is a field; a record's stray text is not.
            if (!open.back().HasChildren && open.back().Text.size() < (1 << 20)) open.back().Text += xml.text();
        } else if (token == QXmlStreamReader::EndElement && !open.empty()) {
            OpenElement element = std::move(open.back());
            open.pop_back();
            OpenElement* parent = open.empty() ? nullptr : &open.back();
            const QString text = element.Text.trimmed();
            if (!element.HasChildren) {
                const bool attributeRecord = text.isEmpty() && element.NameAttribute.isEmpty() &&
                                             !element.Attributes.isEmpty();
                if (attributeRecord) {
                    std::vector<std::pair<QString, QString>> fields;
                    for (const QXmlStreamAttribute& attribute : element.Attributes)
                        fields.emplace_back(attribute.name().toString(), attribute.value().toString());
                    visit(fields);
                    if (parent) parent->ChildHasChildren = true;
                } else if (parent) {
                    parent->Fields.emplace_back(element.NameAttribute.isEmpty() ? element.Name : element.NameAttribute,
                                                text);
                }
            } else {
                if (!element.ChildHasChildren && !element.Fields.empty()) visit(element.Fields);
                if (parent) parent->ChildHasChildren = true;
            }
        }
    }
    if (xml.hasError()) {
        const QString reason = xml.error() == QXmlStreamReader::PrematureEndOfDocumentError
                                   ? QString("it ends before its XML is complete")
                                   : "it is not well-formed XML (line " + QString::number(xml.lineNumber()) + ": " +
                                         xml.errorString() + ")";
        throw WorkbookError(reason.toStdString() + ".");
    }
    if (!anyElement) throw WorkbookError("it holds no XML elements.");
}

}  // namespace

void ReadXmlRows(const fs::path& file, const SheetRowSink& sink) {
    CheckForeignFileSize(file);
    // A first pass finds the columns, every field name in the order it first appears, so that the
    // names row can come first; the second hands on the records.
    std::map<QString, std::size_t> columns;
    std::vector<QString> order;
    VisitXmlRecords(file, [&](const std::vector<std::pair<QString, QString>>& fields) {
        for (const auto& [name, text] : fields) {
            if (columns.count(name)) continue;
            CheckForeignColumn(order.size());
            columns.emplace(name, order.size());
            order.push_back(name);
        }
    });
    if (order.empty()) throw WorkbookError("it holds no records.");
    // The field names are no record of the file: row 0, and the records rows 1, 2, ... as the file has
    // them (the 4th <Row> is row 4).
    SheetRow names;
    names.Number = 0;
    for (std::size_t c = 0; c < order.size(); ++c) names.Cells.push_back({c, order[c].toStdString()});
    sink(names);
    SheetRow row;
    row.Number = 0;
    // The record that last held each column: a field twice in one record is named, not read as two
    // cells of one column.
    std::vector<std::size_t> heldBy(order.size(), std::size_t(-1));
    VisitXmlRecords(file, [&](const std::vector<std::pair<QString, QString>>& fields) {
        ++row.Number;
        row.Cells.clear();
        for (const auto& [name, text] : fields) {
            const std::size_t column = columns.at(name);
            if (heldBy[column] == row.Number)
                throw WorkbookError("its record " + std::to_string(row.Number) + " holds the field \"" +
                                    name.toStdString() + "\" twice.");
            heldBy[column] = row.Number;
            if (!text.isEmpty()) row.Cells.push_back({column, text.toStdString()});
        }
        std::stable_sort(row.Cells.begin(), row.Cells.end(),
                         [](const SheetCell& a, const SheetCell& b) { return a.Column < b.Column; });
        if (!row.Cells.empty()) sink(row);
    });
}

}  // namespace quellix
