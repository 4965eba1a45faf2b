// The export formats that are text of our own writing: delimited text (CSV, tab-separated), HTML, SYLK,
// DIF, SQL, XML, LDIF and RTF.
#include "results/exchange/ExportWriters.h"

#include "platform/NumberText.h"
#include "platform/WorkProgress.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace quellix {

namespace fs = std::filesystem;

namespace {

// Every line ends in CR LF; numbers are written by FormatNumber. A value that is no finite number
// (which no run gives, but a table may hold) is written as its text ("inf", "nan") where the format has
// text cells, and as the format's empty value (SQL NULL) where it has none.
const char* const kEnd = "\r\n";

std::string DelimitedText(const ExchangeTable& table, char separator, const ExportOptions& options,
                          WorkProgress* progress = nullptr) {
    std::string text;
    if (options.TitleLine) {
        for (std::size_t c = 0; c < table.Columns.size(); ++c) {
            if (c > 0) text += separator;
            text += table.Columns[c];
        }
        text += kEnd;
    }
    std::uint64_t done = 0;
    for (const std::vector<double>& row : table.Rows) {
        if (++done % kRowsPerReport == 0) Advance(progress, done);
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) text += separator;
            text += FormatNumber(row[c]);
        }
        text += kEnd;
    }
    return text;
}

// The name of the table inside a file: the target's name without its extension.
std::string TableName(const fs::path& target) {
    const std::string stem = target.stem().string();
    return stem.empty() ? std::string("ExportOutput") : stem;
}

// SYLK: the records ID (the program), B (the extent) and one C per cell, then E. A text cell's value
// is in double quotes, with ";" doubled as everywhere in the format.
std::string SylkText(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\r' || c == '\n') continue;
        out += c;
        if (c == ';') out += ';';
    }
    return out + "\"";
}

// DIF text values are in double quotes, a quote inside doubled.
std::string DifText(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\r' || c == '\n') continue;
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

std::string SqlName(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

// An XML element name made of the column's name: ours are (letters, digits and "_"); another one
// cannot be written as an element.
std::string XmlName(const std::string& name) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    bool valid = !name.empty() && letter(name.front()) &&
                 !(name.size() >= 3 && (name[0] == 'x' || name[0] == 'X') &&
                   (name[1] == 'm' || name[1] == 'M') && (name[2] == 'l' || name[2] == 'L'));
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') valid = false;
    if (!valid) throw std::runtime_error("the column name \"" + name + "\" cannot be an XML element");
    return name;
}

// An LDIF attribute type holds letters, digits and "-" only: the column's "_" become "-".
std::string LdifName(const std::string& name) {
    std::string out;
    for (char c : name) {
        const bool keep =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
        out += keep ? c : '-';
    }
    if (out.empty() || !((out[0] >= 'A' && out[0] <= 'Z') || (out[0] >= 'a' && out[0] <= 'z')))
        out = "a" + out;
    return out;
}

std::string RtfText(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '{' || c == '}') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

std::string ExchangeDelimitedText(const ExchangeTable& table, char separator, const ExportOptions& options) {
    return DelimitedText(table, separator, options);
}

void WriteDelimited(const ExportJob& job, char separator) {
    WriteBytes(job.Partial, DelimitedText(job.Table, separator, job.Options, job.Progress));
}

std::string ExchangeHtml(const ExchangeTable& table, const std::string& title, const ExportOptions& options) {
    std::string html =
        "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>" + EscapedMarkup(title) +
        "</title>\r\n</head>\r\n<body>\r\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\r\n";
    if (options.TitleLine) {
        html += "<tr>";
        for (const std::string& column : table.Columns) html += "<th>" + EscapedMarkup(column) + "</th>";
        html += "</tr>\r\n";
    }
    for (const std::vector<double>& row : table.Rows) {
        html += "<tr>";
        for (double value : row) html += "<td>" + EscapedMarkup(FormatNumber(value)) + "</td>";
        html += "</tr>\r\n";
    }
    return html + "</table>\r\n</body>\r\n</html>\r\n";
}

void WriteHtml(const ExportJob& job) {
    WriteBytes(job.Partial, ExchangeHtml(job.Table, TableName(job.Target), job.Options));
}

void WriteSylk(const ExportJob& job) {
    const std::size_t first = job.Options.TitleLine ? 1 : 0;
    std::string text = "ID;PQuellix" + std::string(kEnd);
    text += "B;Y" + std::to_string(job.Table.Rows.size() + first) + ";X" +
            std::to_string(job.Table.Columns.size()) + kEnd;
    if (job.Options.TitleLine) {
        for (std::size_t c = 0; c < job.Table.Columns.size(); ++c)
            text += "C;Y1;X" + std::to_string(c + 1) + ";K" + SylkText(job.Table.Columns[c]) + kEnd;
    }
    for (std::size_t r = 0; r < job.Table.Rows.size(); ++r) {
        const std::vector<double>& row = job.Table.Rows[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::string value =
                std::isfinite(row[c]) ? FormatNumber(row[c]) : SylkText(FormatNumber(row[c]));
            text +=
                "C;Y" + std::to_string(r + 1 + first) + ";X" + std::to_string(c + 1) + ";K" + value + kEnd;
        }
    }
    WriteBytes(job.Partial, text + "E" + kEnd);
}

// DIF: the header items TABLE, VECTORS (the columns), TUPLES (the rows) and DATA, each a topic line, a
// "0,<number>" line and a string line; then each row opened by "-1,0" and BOT, its cells "0,<value>"
// and "V" for numbers, "1,0" and the quoted text for labels; and EOD.
void WriteDif(const ExportJob& job) {
    const std::size_t rows = job.Table.Rows.size() + (job.Options.TitleLine ? 1 : 0);
    std::string text;
    const auto item = [&](const char* topic, std::size_t number) {
        text += topic + std::string(kEnd) + "0," + std::to_string(number) + kEnd + "\"\"" + kEnd;
    };
    item("TABLE", 1);
    item("VECTORS", job.Table.Columns.size());
    item("TUPLES", rows);
    item("DATA", 0);
    const auto label = [&](std::string_view value) {
        text += "1,0" + std::string(kEnd) + DifText(value) + kEnd;
    };
    if (job.Options.TitleLine) {
        text += "-1,0" + std::string(kEnd) + "BOT" + kEnd;
        for (const std::string& column : job.Table.Columns) label(column);
    }
    for (const std::vector<double>& row : job.Table.Rows) {
        text += "-1,0" + std::string(kEnd) + "BOT" + kEnd;
        for (double value : row) {
            if (std::isfinite(value))
                text += "0," + FormatNumber(value) + kEnd + "V" + kEnd;
            else
                label(FormatNumber(value));
        }
    }
    WriteBytes(job.Partial, text + "-1,0" + kEnd + "EOD" + kEnd);
}

// A script that creates the table (named as the file, every column DOUBLE PRECISION) and inserts the
// rows; names are quoted as standard SQL quotes them.
void WriteSql(const ExportJob& job) {
    const std::string table = SqlName(TableName(job.Target));
    std::string columns;
    std::string text = "CREATE TABLE " + table + " (" + kEnd;
    for (std::size_t c = 0; c < job.Table.Columns.size(); ++c) {
        text += "  " + SqlName(job.Table.Columns[c]) + " DOUBLE PRECISION" +
                (c + 1 < job.Table.Columns.size() ? "," : "") + kEnd;
        columns += (c > 0 ? ", " : "") + SqlName(job.Table.Columns[c]);
    }
    text += std::string(");") + kEnd;
    const std::string insert = "INSERT INTO " + table + " (" + columns + ") VALUES (";
    for (const std::vector<double>& row : job.Table.Rows) {
        text += insert;
        for (std::size_t c = 0; c < row.size(); ++c)
            text +=
                (c > 0 ? ", " : "") + (std::isfinite(row[c]) ? FormatNumber(row[c]) : std::string("NULL"));
        text += std::string(");") + kEnd;
    }
    WriteBytes(job.Partial, text);
}

// <Table>, one <Row> per row, in it one element per column named as the column and holding its value.
void WriteXml(const ExportJob& job) {
    std::vector<std::string> names;
    for (const std::string& column : job.Table.Columns) names.push_back(XmlName(column));
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + std::string(kEnd) + "<Table>" + kEnd;
    for (const std::vector<double>& row : job.Table.Rows) {
        text += "  <Row>";
        for (std::size_t c = 0; c < row.size(); ++c)
            text += "<" + names[c] + ">" + FormatNumber(row[c]) + "</" + names[c] + ">";
        text += std::string("</Row>") + kEnd;
    }
    WriteBytes(job.Partial, text + "</Table>" + kEnd);
}

// One entry per row, named by its number ("cn=1" for the first row), an attribute per column.
void WriteLdif(const ExportJob& job) {
    std::vector<std::string> names;
    for (const std::string& column : job.Table.Columns) names.push_back(LdifName(column));
    std::string text = "version: 1" + std::string(kEnd);
    for (std::size_t r = 0; r < job.Table.Rows.size(); ++r) {
        text += kEnd + std::string("dn: cn=") + std::to_string(r + 1) + kEnd;
        for (std::size_t c = 0; c < names.size(); ++c)
            text += names[c] + ": " + FormatNumber(job.Table.Rows[r][c]) + kEnd;
    }
    WriteBytes(job.Partial, text);
}

// A document of one table, each row its own row definition with cells of 1.25 inches (1800 twips); the
// title line in bold.
void WriteRtf(const ExportJob& job) {
    std::string definition = "\\trowd\\trgaph108";
    for (std::size_t c = 0; c < job.Table.Columns.size(); ++c)
        definition += "\\cellx" + std::to_string(1800 * (c + 1));
    std::string text = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20" + std::string(kEnd);
    if (job.Options.TitleLine) {
        text += definition + kEnd;
        for (const std::string& column : job.Table.Columns)
            text += "\\pard\\intbl\\b " + RtfText(column) + "\\b0\\cell";
        text += std::string("\\row") + kEnd;
    }
    for (const std::vector<double>& row : job.Table.Rows) {
        text += definition + kEnd;
        for (double value : row) text += "\\pard\\intbl " + FormatNumber(value) + "\\cell";
        text += std::string("\\row") + kEnd;
    }
    WriteBytes(job.Partial, text + "\\pard\\par}" + kEnd);
}

std::string EscapedMarkup(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace quellix
