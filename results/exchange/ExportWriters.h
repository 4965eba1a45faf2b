#pragma once

#include "results/exchange/ExchangeTables.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

// The writers of the export formats, one function per format, reached only from WriteExchangeFile,
// which hands each the temporary name to write (beside the target, renamed over it when the writer
// returns) and the target's own name. A writer raises WriteRefused with the system's error when the
// file refuses a write, or std::runtime_error with the reason in the program's words (a format's
// limit); it closes what it opened, and WriteExchangeFile removes the file and reports it as not written.
namespace quellix {

class WorkProgress;

// The most rows a worksheet holds below its line of column names.
inline constexpr std::size_t kMaxWorksheetRows = 1048575;

struct ExportJob {
    const std::filesystem::path& Partial;  // the file to write
    const std::filesystem::path& Target;   // the name it will take (for names inside the file)
    const ExchangeTable& Table;
    const ExportOptions& Options;
    WorkProgress* Progress = nullptr;  // hears the rows done, where the writer reports them
};

// A write, a seek or a close of the export's file that the system refused, with its error number;
// WriteExchangeFile says in the user's words what it means (WriteRefusal).
class WriteRefused : public std::runtime_error {
  public:
    explicit WriteRefused(int error);
    int Error;
};

// The file of an export, created or emptied, written with every call checked: WriteRefused when the
// system refuses one. Closed when the object goes away, if Close() was not reached.
class ExportFile {
  public:
    explicit ExportFile(const std::filesystem::path& file);
    ~ExportFile();
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    void Write(const void* data, std::size_t size);
    // The new position (whence: SEEK_SET, SEEK_CUR, SEEK_END).
    std::uint64_t Seek(std::int64_t offset, int whence);
    void Close();

  private:
    int Fd = -1;
};

// Writes bytes to the file, replacing it: every write checked, and the closed file's size.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

// A zip archive written to an ExportFile: entries deflated one after the other, each written as it
// comes (nothing held whole, no temporary file). WriteRefused with the system's error when a write
// fails; an archive not finished is closed when the object goes away.
class ZipPackage {
  public:
    explicit ZipPackage(const std::filesystem::path& file);
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    void Begin(const char* name);
    void Write(std::string_view bytes);
    void End();
    // The whole entry at once.
    void Add(const char* name, std::string_view bytes);
    void Finish();

    // The archive's file functions: a write at the position, the position, a move, the close. A
    // refused call keeps its error (the first) and is not told to the archive.
    void Put(const void* data, std::size_t size);
    std::uint64_t Position() const { return At; }
    void MoveTo(std::uint64_t offset, int whence);
    void CloseFile();

  private:
    void Check(int result);

    ExportFile Out;
    void* Archive = nullptr;
    bool Closed = false;
    int Error = 0;  // the system's error of the first refused call, 0 for none
    std::uint64_t At = 0, Size = 0;  // the archive's position and the end of what it wrote
};

// Raises std::runtime_error unless the file holds `bytes` bytes: what a writer counts as written and
// what the disk kept.
void CheckFileSize(const std::filesystem::path& file, std::uintmax_t bytes);

// Text as HTML and XML carry it: &, <, >, " and ' written as their references.
std::string EscapedMarkup(std::string_view text);

// Text of our own writing (ExportTextWriters.cpp); the separator of delimited text is ',' (CSV) or a tab.
void WriteDelimited(const ExportJob& job, char separator);
void WriteHtml(const ExportJob& job);
void WriteSylk(const ExportJob& job);
void WriteDif(const ExportJob& job);
void WriteSql(const ExportJob& job);
void WriteXml(const ExportJob& job);
void WriteLdif(const ExportJob& job);
void WriteRtf(const ExportJob& job);

// Spreadsheets (ExportSheetWriters.cpp): the workbook of XML parts in a zip, the binary workbook in
// its compound file, the older spreadsheets' record files.
void WriteXlsx(const ExportJob& job);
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
