#pragma once

#include "results/ExchangeFiles.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The writers of the export formats, one function per format, reached only from WriteExchangeFile,
// which hands each the temporary name to write (beside the target, renamed over it when the writer
// returns) and the target's own name. A writer raises std::runtime_error (or a subclass) with the
// reason; WriteExchangeFile removes what it left and reports the file as not written.
namespace quellix {

struct ExportJob {
    const std::filesystem::path& Partial;  // the file to write
    const std::filesystem::path& Target;   // the name it will take (for names inside the file)
    const ExchangeTable& Table;
    const ExportOptions& Options;
    WorkProgress* Progress = nullptr;  // hears the rows done, where the writer reports them
};

// Writes bytes to the file, replacing it: every write checked, and the closed file's size.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

// Raises std::runtime_error unless the file holds `bytes` bytes: what a writer counts as written and
// what the disk kept.
void CheckFileSize(const std::filesystem::path& file, std::uintmax_t bytes);

// Text as HTML and XML carry it: &, <, >, " and ' written as their references.
std::string EscapedMarkup(std::string_view text);

// Text of our own writing (ExportTextWriters.cpp).
void WriteHtml(const ExportJob& job);
void WriteSylk(const ExportJob& job);
void WriteDif(const ExportJob& job);
void WriteSql(const ExportJob& job);
void WriteXml(const ExportJob& job);
void WriteLdif(const ExportJob& job);
void WriteRtf(const ExportJob& job);

// Spreadsheets of records (ExportSheetWriters.cpp): the binary workbook in its compound file, the
// older spreadsheets' record files.
void WriteXls(const ExportJob& job);
void WriteWks(const ExportJob& job);
void WriteQuattro(const ExportJob& job);

// Tables of the database and statistics programs (ExportTableWriters.cpp).
void WriteParadox(const ExportJob& job);
void WriteDbase(const ExportJob& job);
void WriteSpss(const ExportJob& job);

// Documents (ExportDocumentWriters.cpp): a word processor's document, a printed page.
void WriteWord(const ExportJob& job);
void WritePdf(const ExportJob& job);

}  // namespace quellix
