#include "results/ExportWriters.h"

#include "platform/NumberText.h"

// pxlib declares its functions without C linkage for C++.
extern "C" {
#include <paradox.h>
}
#include <readstat.h>
#include <shapefil.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

// The tables of the database and statistics programs: Paradox (pxlib), dBase (shapelib's DBF part) and
// SPSS (ReadStat). Their fields have names, so the title line is not theirs to leave out; names longer
// than a format holds are shortened by FieldNameWithin.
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

// The field names, shortened to the limit, each once.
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

// pxlib reports through a handler; the last message is the reason given.
void ParadoxError(pxdoc_t*, int, const char* message, void* data) {
    if (data && message) *static_cast<std::string*>(data) = message;
}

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
    const std::vector<std::string> names = FieldNames(job, 25, "a Paradox table");
    static std::once_flag booted;
    std::call_once(booted, [] { PX_boot(); });
    std::string message;
    std::unique_ptr<pxdoc_t, ParadoxDocument> document(
        PX_new3(ParadoxError, nullptr, nullptr, nullptr, &message));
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
    if (PX_create_file(document.get(), fields, static_cast<int>(names.size()), job.Partial.c_str(),
                       pxfFileTypNonIndexDB) < 0) {
        const std::string reason = message.empty() ? std::string(std::strerror(errno)) : message;
        // A file that could not be opened leaves the field list with us.
        if (!document->px_head || document->px_head->px_fields != fields) {
            for (std::size_t c = 0; c < names.size(); ++c) document->free(document.get(), fields[c].px_fname);
            document->free(document.get(), fields);
        }
        throw std::runtime_error(reason);
    }
    PX_set_tablename(document.get(), job.Target.stem().string().c_str());
    std::vector<char> record(static_cast<std::size_t>(PX_get_recordsize(document.get())));
    for (const std::vector<double>& row : job.Table.Rows) {
        std::fill(record.begin(), record.end(), '\0');
        for (std::size_t c = 0; c < row.size(); ++c)
            if (std::isfinite(row[c])) PX_put_data_double(document.get(), record.data() + 8 * c, 8, row[c]);
        if (PX_put_record(document.get(), record.data()) < 0)
            throw std::runtime_error(message.empty() ? std::string("a record could not be written")
                                                     : message);
    }
    document.reset();
    if (!message.empty()) throw std::runtime_error(message);
}

namespace {

// shapelib opens the file it derives from the name it is given (the name without its extension, then
// ".dbf"); the export writes under its temporary name, so the library's file calls are sent to it,
// and its write errors, which the library does not report, are noted.
thread_local const fs::path* DbaseFile = nullptr;
thread_local bool DbaseFailed = false;

SAFile DbaseOpen(const char*, const char* access) {
    return reinterpret_cast<SAFile>(std::fopen(DbaseFile->c_str(), access));
}

SAOffset DbaseWrite(void* data, SAOffset size, SAOffset count, SAFile file) {
    const SAOffset written = std::fwrite(data, size, count, reinterpret_cast<FILE*>(file));
    if (written != count) DbaseFailed = true;
    return written;
}

int DbaseClose(SAFile file) {
    const int rc = std::fclose(reinterpret_cast<FILE*>(file));
    if (rc != 0) DbaseFailed = true;
    return rc;
}

int DbaseRemove(const char*) {
    return 0;
}

void DbaseError(const char*) {
    DbaseFailed = true;
}

// A number as the text of a numeric field of `width` characters, right-aligned: as many of 15
// significant digits as fit.
std::string DbaseNumber(double value, std::size_t width) {
    std::string text;
    for (int digits = 15; digits >= 1; --digits) {
        text = FormatG(value, digits);
        if (text.size() <= width) break;
    }
    return std::string(width - std::min(width, text.size()), ' ') + text;
}

}  // namespace

// Numeric fields of 20 characters (the most dBase allows), declared with 10 decimals; the text is the
// number's own (an exponent where it needs one). A value that is no finite number stays empty.
// Field names hold 10 characters.
void WriteDbase(const ExportJob& job) {
    constexpr int kWidth = 20;
    CheckFields(job, "a dBase table");
    const std::vector<std::string> names = FieldNames(job, 10, "a dBase table");
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.FOpen = DbaseOpen;
    hooks.FWrite = DbaseWrite;
    hooks.FClose = DbaseClose;
    hooks.Remove = DbaseRemove;
    hooks.Error = DbaseError;
    DbaseFile = &job.Partial;
    DbaseFailed = false;
    DBFHandle table = DBFCreateLL(job.Partial.c_str(), nullptr, &hooks);
    if (!table) {
        DbaseFile = nullptr;
        throw std::runtime_error(std::strerror(errno));
    }
    bool fine = true;
    for (const std::string& name : names)
        fine = fine && DBFAddNativeFieldType(table, name.c_str(), 'N', kWidth, 10) >= 0;
    std::string text;
    for (std::size_t r = 0; fine && r < job.Table.Rows.size(); ++r) {
        const std::vector<double>& row = job.Table.Rows[r];
        for (std::size_t c = 0; fine && c < row.size(); ++c) {
            const int record = static_cast<int>(r), field = static_cast<int>(c);
            if (std::isfinite(row[c])) {
                text = DbaseNumber(row[c], kWidth);
                fine = DBFWriteAttributeDirectly(table, record, field, text.data()) != 0;
            } else {
                fine = DBFWriteNULLAttribute(table, record, field) != 0;
            }
        }
    }
    DBFClose(table);
    DbaseFile = nullptr;
    if (!fine || DbaseFailed) throw std::runtime_error("the disk refused the data");
}

namespace {

struct SpssWriter {
    void operator()(readstat_writer_t* writer) const { readstat_writer_free(writer); }
};

ssize_t SpssBytes(const void* data, size_t length, void* file) {
    const size_t written = std::fwrite(data, 1, length, static_cast<FILE*>(file));
    return written == length ? static_cast<ssize_t>(written) : -1;
}

void SpssCheck(readstat_error_t error) {
    if (error != READSTAT_OK) throw std::runtime_error(readstat_error_message(error));
}

}  // namespace

// An uncompressed .sav file of numeric variables (doubles, every digit kept), each shown with the
// format F20.10 and labelled with its column's name; a value that is no finite number is system
// missing.
void WriteSpss(const ExportJob& job) {
    if (job.Table.Columns.empty()) throw std::runtime_error("an SPSS file needs at least one column");
    const std::vector<std::string> names = FieldNames(job, 64, "an SPSS file");
    FILE* file = std::fopen(job.Partial.c_str(), "wb");
    if (!file) throw std::runtime_error(std::strerror(errno));
    std::unique_ptr<readstat_writer_t, SpssWriter> writer(readstat_writer_init());
    try {
        if (!writer) throw std::runtime_error("the SPSS file could not be started");
        SpssCheck(readstat_set_data_writer(writer.get(), SpssBytes));
        SpssCheck(readstat_writer_set_compression(writer.get(), READSTAT_COMPRESS_NONE));
        std::vector<readstat_variable_t*> variables;
        for (std::size_t c = 0; c < names.size(); ++c) {
            readstat_variable_t* variable =
                readstat_add_variable(writer.get(), names[c].c_str(), READSTAT_TYPE_DOUBLE, 0);
            if (!variable) throw std::runtime_error("the variable " + names[c] + " could not be added");
            readstat_variable_set_label(variable, job.Table.Columns[c].c_str());
            readstat_variable_set_format(variable, "F20.10");
            variables.push_back(variable);
        }
        SpssCheck(readstat_begin_writing_sav(writer.get(), file, static_cast<long>(job.Table.Rows.size())));
        for (const std::vector<double>& row : job.Table.Rows) {
            SpssCheck(readstat_begin_row(writer.get()));
            for (std::size_t c = 0; c < row.size(); ++c) {
                if (std::isfinite(row[c]))
                    SpssCheck(readstat_insert_double_value(writer.get(), variables[c], row[c]));
                else
                    SpssCheck(readstat_insert_missing_value(writer.get(), variables[c]));
            }
            SpssCheck(readstat_end_row(writer.get()));
        }
        SpssCheck(readstat_end_writing(writer.get()));
    } catch (...) {
        std::fclose(file);
        throw;
    }
    if (std::fclose(file) != 0) throw std::runtime_error("the disk refused the data");
}

}  // namespace quellix
