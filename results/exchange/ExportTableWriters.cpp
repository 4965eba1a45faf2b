// The tables of the database and statistics programs: Paradox (pxlib), dBase (shapelib's DBF part) and
// SPSS (ReadStat).
#include "results/exchange/ExportWriters.h"

#include "platform/NumberText.h"
#include "platform/WorkProgress.h"
#include "results/exchange/ColumnMatching.h"

// pxlib declares its functions without C linkage for C++.
extern "C" {
#include <paradox.h>
}
#include <readstat.h>
#include <shapefil.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace quellix {

namespace fs = std::filesystem;

namespace {

// Both tables hold at most 255 fields.
constexpr std::size_t kMaxFields = 255;

void CheckFields(const ExportJob& job, const char* what) {
    if (job.Table.Columns.size() > kMaxFields)
        throw std::runtime_error(std::string(what) + " holds at most " + std::to_string(kMaxFields) +
                                 " columns");
    if (job.Table.Columns.empty()) throw std::runtime_error(std::string(what) + " needs at least one column");
}

// The field names, shortened to the limit by FieldNameWithin, each once. A field has a name, so these
// formats keep the names without the title line too.
std::vector<std::string> FieldNames(const ExportJob& job, std::size_t limit, const char* what) {
    std::vector<std::string> names;
    for (const std::string& column : job.Table.Columns) {
        std::string name = FieldNameWithin(column, limit);
        for (const std::string& earlier : names)
            if (earlier == name)
                throw std::runtime_error("the columns \"" + column + "\" and another take the same name \"" +
                                         name + "\" in " + what);
        names.push_back(std::move(name));
    }
    return names;
}

// The Paradox table as pxlib lays it out, kept in memory: the library rewrites its header after every
// record and reads its blocks back, which on a file is a system call each, and it does not look at
// what its writes return. The bytes are written to the file once, every write checked (WriteBytes).
struct MemoryFile {
    std::string Bytes;
    std::size_t At = 0;
    bool Failed = false;  // out of memory

    std::size_t Read(void* buffer, std::size_t size) {
        if (At >= Bytes.size()) return 0;
        const std::size_t got = std::min(size, Bytes.size() - At);
        std::memcpy(buffer, Bytes.data() + At, got);
        At += got;
        return got;
    }

    std::size_t Write(const void* buffer, std::size_t size) {
        try {
            if (Bytes.size() < At + size) Bytes.resize(At + size, '\0');
        } catch (const std::bad_alloc&) {
            Failed = true;
            return 0;
        }
        std::memcpy(Bytes.data() + At, buffer, size);
        At += size;
        return size;
    }

    bool Seek(long long offset, int whence) {
        const long long base = whence == SEEK_SET   ? 0
                               : whence == SEEK_CUR ? static_cast<long long>(At)
                                                    : static_cast<long long>(Bytes.size());
        if (base + offset < 0) return false;
        At = static_cast<std::size_t>(base + offset);
        return true;
    }
};

// What the library hands its error handler (a message: the table could not be laid out) and its file.
struct ParadoxOutput {
    std::string Message;
    MemoryFile File;
};

void ParadoxError(pxdoc_t*, int, const char* message, void* data) {
    if (data && message) static_cast<ParadoxOutput*>(data)->Message = message;
}

MemoryFile& FileOf(pxdoc_t* document) {
    return static_cast<ParadoxOutput*>(document->errorhandler_user_data)->File;
}

// The document's own file functions, which the library calls for every read, seek and write once the
// table is created.
std::size_t ParadoxRead(pxdoc_t* document, pxstream_t*, std::size_t size, void* buffer) {
    return FileOf(document).Read(buffer, size);
}
int ParadoxSeek(pxdoc_t* document, pxstream_t*, long offset, int whence) {
    return FileOf(document).Seek(offset, whence) ? 0 : -1;
}
long ParadoxTell(pxdoc_t* document, pxstream_t*) {
    return static_cast<long>(FileOf(document).At);
}
std::size_t ParadoxWrite(pxdoc_t* document, pxstream_t*, std::size_t size, void* buffer) {
    return FileOf(document).Write(buffer, size);
}

// The library creates a table only on a stdio stream, through which it writes the first header: a
// stream of ours onto the same memory.
ssize_t CookieRead(void* file, char* buffer, std::size_t size) {
    return static_cast<ssize_t>(static_cast<MemoryFile*>(file)->Read(buffer, size));
}
ssize_t CookieWrite(void* file, const char* buffer, std::size_t size) {
    const std::size_t wrote = static_cast<MemoryFile*>(file)->Write(buffer, size);
    return wrote == size ? static_cast<ssize_t>(size) : -1;
}
int CookieSeek(void* cookie, off64_t* offset, int whence) {
    auto* file = static_cast<MemoryFile*>(cookie);
    if (!file->Seek(*offset, whence)) return -1;
    *offset = static_cast<off64_t>(file->At);
    return 0;
}
int CookieClose(void*) {
    return 0;
}

struct StdioFile {
    void operator()(FILE* file) const { std::fclose(file); }
};

struct ParadoxDocument {
    void operator()(pxdoc_t* document) const {
        PX_close(document);
        PX_delete(document);
    }
};

}  // namespace

// A table without a key whose fields are Paradox numbers (8-byte doubles, every digit kept); a value
// that is no finite number stays empty (null). Field names hold 25 characters.
void WriteParadox(const ExportJob& job) {
    CheckFields(job, "a Paradox table");
    const std::vector<std::string> names =
        FieldNames(job, FieldNameLimit(ExchangeFormat::Paradox), "a Paradox table");
    static std::once_flag booted;
    std::call_once(booted, [] { PX_boot(); });
    ParadoxOutput output;
    const cookie_io_functions_t functions{CookieRead, CookieWrite, CookieSeek, CookieClose};
    std::unique_ptr<FILE, StdioFile> stream(fopencookie(&output.File, "w+", functions));
    if (!stream) throw std::runtime_error("out of memory");
    std::setvbuf(stream.get(), nullptr, _IONBF, 0);
    std::unique_ptr<pxdoc_t, ParadoxDocument> document(
        PX_new3(ParadoxError, nullptr, nullptr, nullptr, &output));
    if (!document) throw std::runtime_error("the Paradox table could not be started");
    // pxlib takes the field list as its own and frees it with the document.
    auto* fields =
        static_cast<pxfield_t*>(document->malloc(document.get(), sizeof(pxfield_t) * names.size(), "fields"));
    if (!fields) throw std::runtime_error("out of memory");
    for (std::size_t c = 0; c < names.size(); ++c) {
        fields[c].px_fname =
            static_cast<char*>(document->malloc(document.get(), names[c].size() + 1, "field name"));
        std::memcpy(fields[c].px_fname, names[c].c_str(), names[c].size() + 1);
        fields[c].px_ftype = pxfNumber;
        fields[c].px_flen = 8;
        fields[c].px_fdc = 0;
    }
    if (PX_create_fp(document.get(), fields, static_cast<int>(names.size()), stream.get(),
                     pxfFileTypNonIndexDB) < 0) {
        // A table that could not be started leaves the field list with us.
        if (!document->px_head || document->px_head->px_fields != fields) {
            for (std::size_t c = 0; c < names.size(); ++c) document->free(document.get(), fields[c].px_fname);
            document->free(document.get(), fields);
        }
        throw std::runtime_error("the Paradox table could not be started");
    }
    // From here on the library reads and writes through our functions; the stream is not used again.
    if (std::fflush(stream.get()) != 0 || output.File.Failed) throw std::runtime_error("out of memory");
    document->read = ParadoxRead;
    document->seek = ParadoxSeek;
    document->tell = ParadoxTell;
    document->write = ParadoxWrite;
    PX_set_tablename(document.get(), job.Target.stem().string().c_str());
    std::vector<char> record(static_cast<std::size_t>(PX_get_recordsize(document.get())));
    std::uint64_t done = 0;
    for (const std::vector<double>& row : job.Table.Rows) {
        if (++done % kRowsPerReport == 0) Advance(job.Progress, done);
        std::fill(record.begin(), record.end(), '\0');
        for (std::size_t c = 0; c < row.size(); ++c)
            if (std::isfinite(row[c])) PX_put_data_double(document.get(), record.data() + 8 * c, 8, row[c]);
        if (PX_put_record(document.get(), record.data()) < 0)
            throw std::runtime_error("a record of the Paradox table could not be laid out");
    }
    // The file is its header and its blocks, nothing more and nothing less.
    const pxhead_t& head = *document->px_head;
    const std::uintmax_t expected = static_cast<std::uintmax_t>(head.px_headersize) +
                                    static_cast<std::uintmax_t>(head.px_fileblocks) *
                                        static_cast<std::uintmax_t>(head.px_maxtablesize) * 0x400;
    const bool recordsCounted = head.px_numrecords == static_cast<int>(job.Table.Rows.size());
    document.reset();
    stream.reset();
    if (!output.Message.empty()) throw std::runtime_error("the Paradox table could not be laid out");
    if (output.File.Failed) throw std::runtime_error("out of memory");
    if (!recordsCounted || output.File.Bytes.size() != expected)
        throw std::runtime_error("the Paradox library laid out " + std::to_string(output.File.Bytes.size()) +
                                 " bytes where its header calls for " + std::to_string(expected));
    WriteBytes(job.Partial, output.File.Bytes);
}

namespace {

// shapelib opens the file it derives from the name it is given (the name without its extension, then
// ".dbf"); the export writes under its temporary name, so the library's file calls are sent to it,
// and its write errors, which the library does not report, are noted.
thread_local const fs::path* DbaseFile = nullptr;
thread_local bool DbaseFailed = false;
thread_local int DbaseErrno = 0;  // the system's error of the first refused call

void DbaseRefused() {
    DbaseFailed = true;
    if (DbaseErrno == 0) DbaseErrno = errno != 0 ? errno : EIO;
}

SAFile DbaseOpen(const char*, const char* access) {
    FILE* file = std::fopen(DbaseFile->c_str(), access);
    if (!file) DbaseRefused();
    return reinterpret_cast<SAFile>(file);
}

SAOffset DbaseWrite(void* data, SAOffset size, SAOffset count, SAFile file) {
    errno = 0;
    const SAOffset written = std::fwrite(data, size, count, reinterpret_cast<FILE*>(file));
    if (written != count) DbaseRefused();
    return written;
}

SAOffset DbaseSeek(SAFile file, SAOffset offset, int whence) {
    errno = 0;
    const int rc = std::fseek(reinterpret_cast<FILE*>(file), static_cast<long>(offset), whence);
    if (rc != 0) DbaseRefused();
    return rc;
}

int DbaseFlush(SAFile file) {
    errno = 0;
    const int rc = std::fflush(reinterpret_cast<FILE*>(file));
    if (rc != 0) DbaseRefused();
    return rc;
}

int DbaseClose(SAFile file) {
    errno = 0;
    const int rc = std::fclose(reinterpret_cast<FILE*>(file));
    if (rc != 0) DbaseRefused();
    return rc;
}

int DbaseRemove(const char*) {
    return 0;
}

void DbaseError(const char*) {
    DbaseFailed = true;
}

// The widest numeric field the header can declare (its width is one byte). dBase itself declared at
// most 20 characters; readers that follow the header take wider fields, and a field is made wider than
// 20 only where its numbers need it to keep their digits.
constexpr std::size_t kDbaseMaxWidth = 255;

// A number rounded to 15 significant digits in the plain digits of a numeric field: its sign, its whole
// digits ("0" when it has none) and its decimals without trailing zeros. No exponent: a numeric field
// holds blanks, a minus sign, digits and the point only.
struct PlainNumber {
    bool Negative = false;
    std::string Whole = "0";
    std::string Decimals;

    std::size_t WholeWidth() const { return Whole.size() + (Negative ? 1 : 0); }
};

PlainNumber PlainOf(double value) {
    PlainNumber plain;
    if (value == 0.0) return plain;  // -0 too: a field has no negative zero
    char buffer[64];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));  // "-d.dddddddddddddde+XX"
    plain.Negative = text.front() == '-';
    if (plain.Negative) text.remove_prefix(1);
    const std::size_t e = text.find('e');
    std::string digits = std::string(1, text[0]) + std::string(text.substr(2, e - 2));
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string_view exponent = text.substr(e + 1);
    if (exponent.front() == '+') exponent.remove_prefix(1);
    int power = 0;
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), power);
    // The first digit stands for 10^power: `point` digits stand before the point.
    const long point = power + 1L;
    const auto count = static_cast<long>(digits.size());
    if (point <= 0) {
        plain.Decimals = std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (point >= count) {
        plain.Whole = digits + std::string(static_cast<std::size_t>(point - count), '0');
    } else {
        plain.Whole = digits.substr(0, static_cast<std::size_t>(point));
        plain.Decimals = digits.substr(static_cast<std::size_t>(point));
    }
    return plain;
}

// The decimals of the number part of a float field's cells: 15 significant digits, one before the point.
constexpr int kFloatDecimals = 14;

// A column's field. Numeric, N(Width, Decimals): as many decimals as its number with the most of them
// needs to keep 15 significant digits, and as wide as its longest number, every number written with all
// the decimals the field declares (zeros added). Where that would be wider than the header can declare
// (a number far below the column's largest, or of more whole digits than 255 characters hold), plain
// digits would round numbers away: the column is a float field, F(Width, 14), whose cells hold each
// number in exponent form, "-1.23456789012346E-250", which the format's readers take as the float type
// allows (shapelib reads an F field as a double).
struct DbaseField {
    char Type = 'N';
    int Width = 1;
    int Decimals = 0;

    std::string Text(double value) const {
        std::string text;
        if (Type == 'F') {
            char buffer[64];
            const std::to_chars_result written =
                std::to_chars(buffer, buffer + sizeof buffer, value == 0.0 ? 0.0 : value,
                              std::chars_format::scientific, kFloatDecimals);
            text.assign(buffer, written.ptr);
            text[text.find('e')] = 'E';
        } else {
            const PlainNumber plain = PlainOf(value);
            text = (plain.Negative ? "-" : "") + plain.Whole;
            const auto decimals = static_cast<std::size_t>(Decimals);
            if (decimals > 0)
                text += "." + plain.Decimals + std::string(decimals - plain.Decimals.size(), '0');
        }
        const auto width = static_cast<std::size_t>(Width);
        return std::string(width - std::min(width, text.size()), ' ') + text;
    }
};

DbaseField FieldOfColumn(const ExchangeTable& table, std::size_t column) {
    std::size_t decimals = 0, whole = 1;
    for (const std::vector<double>& row : table.Rows) {
        if (!std::isfinite(row[column])) continue;
        const PlainNumber plain = PlainOf(row[column]);
        decimals = std::max(decimals, plain.Decimals.size());
        whole = std::max(whole, plain.WholeWidth());
    }
    DbaseField field;
    if (whole + (decimals > 0 ? 1 + decimals : 0) <= kDbaseMaxWidth) {
        field.Decimals = static_cast<int>(decimals);
    } else {
        field.Type = 'F';
        field.Decimals = kFloatDecimals;
    }
    std::size_t longest = 1;
    for (const std::vector<double>& row : table.Rows)
        if (std::isfinite(row[column])) longest = std::max(longest, field.Text(row[column]).size());
    field.Width = static_cast<int>(longest);
    return field;
}

}  // namespace

// Numeric fields in plain digits, as wide as their longest number and declared with the decimals
// written, or float fields in exponent form where plain digits would lose some (see DbaseField); the
// header carries the day of writing. A value that is no finite number stays empty.
// Field names hold 10 characters.
void WriteDbase(const ExportJob& job) {
    CheckFields(job, "a dBase table");
    const std::vector<std::string> names =
        FieldNames(job, FieldNameLimit(ExchangeFormat::Dbase), "a dBase table");
    std::vector<DbaseField> fields;
    for (std::size_t c = 0; c < names.size(); ++c) fields.push_back(FieldOfColumn(job.Table, c));
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.FOpen = DbaseOpen;
    hooks.FWrite = DbaseWrite;
    hooks.FSeek = DbaseSeek;
    hooks.FFlush = DbaseFlush;
    hooks.FClose = DbaseClose;
    hooks.Remove = DbaseRemove;
    hooks.Error = DbaseError;
    DbaseFile = &job.Partial;
    DbaseFailed = false;
    DbaseErrno = 0;
    // The table is closed, and the hooks let go of the file, however the export ends (a Cancel raised
    // by the progress among them).
    struct Closing {
        DBFHandle Table = nullptr;
        ~Closing() {
            if (Table) DBFClose(Table);
            DbaseFile = nullptr;
        }
    } closing;
    DBFHandle table = closing.Table = DBFCreateLL(job.Partial.c_str(), nullptr, &hooks);
    if (!table) throw WriteRefused(DbaseErrno != 0 ? DbaseErrno : EIO);
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    DBFSetLastModifiedDate(table, today.tm_year, today.tm_mon + 1, today.tm_mday);
    bool fine = true;
    for (std::size_t c = 0; c < names.size(); ++c)
        fine = fine && DBFAddNativeFieldType(table, names[c].c_str(), fields[c].Type, fields[c].Width,
                                             fields[c].Decimals) >= 0;
    std::string text;
    for (std::size_t r = 0; fine && r < job.Table.Rows.size(); ++r) {
        if ((r + 1) % kRowsPerReport == 0) Advance(job.Progress, r + 1);
        const std::vector<double>& row = job.Table.Rows[r];
        for (std::size_t c = 0; fine && c < row.size(); ++c) {
            const int record = static_cast<int>(r), field = static_cast<int>(c);
            if (std::isfinite(row[c])) {
                text = fields[c].Text(row[c]);
                fine = DBFWriteAttributeDirectly(table, record, field, text.data()) != 0;
            } else {
                fine = DBFWriteNULLAttribute(table, record, field) != 0;
            }
        }
    }
    closing.Table = nullptr;
    DBFClose(table);
    if (!fine || DbaseFailed) throw WriteRefused(DbaseErrno != 0 ? DbaseErrno : EIO);
}

namespace {

struct SpssWriter {
    void operator()(readstat_writer_t* writer) const { readstat_writer_free(writer); }
};

// The file ReadStat writes to, with the system's error of its first refused write.
struct SpssFile {
    ExportFile& File;
    int Error = 0;
};

ssize_t SpssBytes(const void* data, size_t length, void* out) {
    auto* file = static_cast<SpssFile*>(out);
    if (file->Error != 0) return -1;
    try {
        file->File.Write(data, length);
    } catch (const WriteRefused& refused) {
        file->Error = refused.Error;
        return -1;
    }
    return static_cast<ssize_t>(length);
}

// A refused write is told by the system's error; any other failure is the program's.
void SpssCheck(readstat_error_t error, const SpssFile& file) {
    if (error == READSTAT_OK) return;
    if (file.Error != 0) throw WriteRefused(file.Error);
    throw std::runtime_error("the SPSS file could not be laid out");
}

}  // namespace

// An uncompressed .sav file of numeric variables (doubles, every digit kept), each shown with the
// format F20.10, measured on a scale and labelled with its column's name; a value that is no finite number is
// system missing.
void WriteSpss(const ExportJob& job) {
    if (job.Table.Columns.empty()) throw std::runtime_error("an SPSS file needs at least one column");
    const std::vector<std::string> names = FieldNames(job, 64, "an SPSS file");
    ExportFile out(job.Partial);
    SpssFile file{out};
    const std::unique_ptr<readstat_writer_t, SpssWriter> writer(readstat_writer_init());
    if (!writer) throw std::runtime_error("the SPSS file could not be started");
    {
        SpssCheck(readstat_set_data_writer(writer.get(), SpssBytes), file);
        SpssCheck(readstat_writer_set_compression(writer.get(), READSTAT_COMPRESS_NONE), file);
        std::vector<readstat_variable_t*> variables;
        for (std::size_t c = 0; c < names.size(); ++c) {
            readstat_variable_t* variable =
                readstat_add_variable(writer.get(), names[c].c_str(), READSTAT_TYPE_DOUBLE, 0);
            if (!variable) throw std::runtime_error("the variable " + names[c] + " could not be added");
            readstat_variable_set_label(variable, job.Table.Columns[c].c_str());
            readstat_variable_set_format(variable, "F20.10");
            readstat_variable_set_measure(variable, READSTAT_MEASURE_SCALE);
            variables.push_back(variable);
        }
        SpssCheck(readstat_begin_writing_sav(writer.get(), &file, static_cast<long>(job.Table.Rows.size())), file);
        for (const std::vector<double>& row : job.Table.Rows) {
            SpssCheck(readstat_begin_row(writer.get()), file);
            for (std::size_t c = 0; c < row.size(); ++c) {
                if (std::isfinite(row[c]))
                    SpssCheck(readstat_insert_double_value(writer.get(), variables[c], row[c]), file);
                else
                    SpssCheck(readstat_insert_missing_value(writer.get(), variables[c]), file);
            }
            SpssCheck(readstat_end_row(writer.get()), file);
        }
        SpssCheck(readstat_end_writing(writer.get()), file);
    }
    // ReadStat does not look at every write's result.
    if (file.Error != 0) throw WriteRefused(file.Error);
    out.Close();
}

}  // namespace quellix
