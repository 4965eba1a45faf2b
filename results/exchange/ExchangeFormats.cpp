/*
 * Maps each export format to the file name extension its files take, and quotes a file's name for
 * the messages that name it; the two are plain functions with no shared state.
 */
#include "results/exchange/ExchangeFormats.h"

namespace quellix {

// Each enumerator returns from inside the switch. A value outside the enumeration falls through to
// the empty string after it, the same result the clipboard gets, since it has no file.
std::string ExchangeExtension(ExchangeFormat format) {
    switch (format) {
        case ExchangeFormat::Xlsx:
            return ".xlsx";
        case ExchangeFormat::Csv:
            return ".csv";
        case ExchangeFormat::Tsv:
            return ".txt";
        case ExchangeFormat::Xls:
            return ".xls";
        case ExchangeFormat::Paradox:
            return ".db";
        case ExchangeFormat::Dbase:
            return ".dbf";
        case ExchangeFormat::Html:
            return ".html";
        case ExchangeFormat::Word:
            return ".docx";
        case ExchangeFormat::Sylk:
            return ".slk";
        case ExchangeFormat::Dif:
            return ".dif";
        case ExchangeFormat::Wks:
            return ".wks";
        case ExchangeFormat::Quattro:
            return ".wq1";
        case ExchangeFormat::Sql:
            return ".sql";
        case ExchangeFormat::Xml:
            return ".xml";
        case ExchangeFormat::Access:
            return ".mdb";
        case ExchangeFormat::Clipboard:
            return {};
        case ExchangeFormat::Rtf:
            return ".rtf";
        case ExchangeFormat::Spss:
            return ".sav";
        case ExchangeFormat::Pdf:
            return ".pdf";
        case ExchangeFormat::Ldif:
            return ".ldif";
    }
    return {};
}

// The whole path as passed, folders included, is put between the quotes: /data/out.csv becomes
// "/data/out.csv".
std::string QuotedFileName(const std::filesystem::path& file) {
    return "\"" + file.string() + "\"";
}

}  // namespace quellix
