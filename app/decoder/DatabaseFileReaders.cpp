// The table formats among the foreign readers: Paradox (pxlib), dBase (shapelib), Access (mdbtools).

#include "app/decoder/ForeignFileInput.h"
#include "app/decoder/ForeignFileReaders.h"

#include <mdbtools.h>
#include <shapefil.h>
// pxlib's header declares its functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <locale.h>
#include <memory>

namespace quellix {

namespace fs = std::filesystem;

namespace {

// The names row every table reader starts with: row 0, as the field names are no record of the file,
// whose records are rows 1, 2, ... as the file counts them.
SheetRow NamesRow(const std::vector<std::string>& names) {
    SheetRow row;
    row.Number = 0;
    for (std::size_t c = 0; c < names.size(); ++c) row.Cells.push_back({c, names[c]});
    return row;
}

void CheckColumnCount(std::size_t count) {
    if (count == 0) throw WorkbookError("it has no fields.");
    if (count > kMaxForeignColumns)
        throw WorkbookError("it claims " + std::to_string(count) + " fields, more than the " +
                            std::to_string(kMaxForeignColumns) + " this import reads.");
}

// A table that claims more records than its file could hold is damaged; the libraries would try to
// read each of them.
void CheckRecordCount(const fs::path& file, long long records, long long recordSize, long long header) {
    const auto size = static_cast<long long>(fs::file_size(file));
    if (records < 0 || recordSize <= 0 || (records > 0 && records > (size - header) / recordSize))
        throw WorkbookError("it claims " + std::to_string(records) + " records, more than the file holds.");
}

// --- Paradox -----------------------------------------------------------------------------------------

struct ParadoxCloser {
    void operator()(pxdoc_t* doc) const {
        PX_close(doc);
        PX_delete(doc);
    }
};

void KeepParadoxError(pxdoc_t*, int, const char* message, void* data) {
    auto* kept = static_cast<std::string*>(data);
    if (kept->empty() && message) *kept = message;
}

// The value of a field of a Paradox record as text; empty for an empty field or a kind of field that
// holds no number (memos, pictures, dates).
std::string ParadoxValue(pxdoc_t* doc, const pxfield_t& field, char* data) {
    switch (field.px_ftype) {
        case pxfNumber:
        case pxfCurrency: {
            double value = 0.0;
            return PX_get_data_double(doc, data, field.px_flen, &value) > 0 ? ShortestNumberText(value) : "";
        }
        case pxfShort: {
            short value = 0;
            return PX_get_data_short(doc, data, field.px_flen, &value) > 0 ? std::to_string(value) : "";
        }
        case pxfLong:
        case pxfAutoInc: {
            long value = 0;
            return PX_get_data_long(doc, data, field.px_flen, &value) > 0 ? std::to_string(value) : "";
        }
        case pxfAlpha: {
            char* value = nullptr;
            if (PX_get_data_alpha(doc, data, field.px_flen, &value) <= 0 || !value) return "";
            std::string text(value);
            doc->free(doc, value);
            return text;
        }
        default:
            return "";
    }
}

// The header's own claims, checked before pxlib reads it: pxlib takes them as they stand (a table
// claiming 65535 fields keeps it busy for half a minute). Little-endian: the record size at 0, the
// header size at 2, the number of fields at 0x21; a table has at most 255 fields, each described by
// two bytes in the header after its first 0x58 bytes.
void CheckParadoxHeader(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[0x23] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) throw WorkbookError("it is too short for a Paradox table.");
    const unsigned recordSize = head[0] | head[1] << 8, headerSize = head[2] | head[3] << 8;
    const unsigned fields = head[0x21] | head[0x22] << 8;
    if (fields == 0 || fields > 255)
        throw WorkbookError("it claims " + std::to_string(fields) + " fields; a Paradox table has 1 to 255.");
    if (recordSize == 0 || headerSize < 0x58 + 2 * fields || headerSize > fs::file_size(file))
        throw WorkbookError("its header is damaged.");
}

}  // namespace

void ReadParadoxRows(const fs::path& file, const SheetRowSink& sink) {
    CheckForeignFileSize(file);
    CheckParadoxHeader(file);
    std::string error;
    // Opened for reading only (the library's own open asks for writing too, which the decoder's wall
    // refuses); closed after the table, which does not own it.
    const std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) throw WorkbookError("it cannot be opened.");
    const std::unique_ptr<pxdoc_t, ParadoxCloser> doc(
        PX_new3(KeepParadoxError, nullptr, nullptr, nullptr, &error));
    if (!doc) throw WorkbookError("it cannot be opened.");
    if (PX_open_fp(doc.get(), in.get()) < 0)
        throw WorkbookError("it is not a Paradox table, or it is damaged" + (error.empty() ? "" : " (" + error + ")") + ".");
    const int fieldCount = PX_get_num_fields(doc.get());
    const int recordSize = PX_get_recordsize(doc.get());
    const int records = PX_get_num_records(doc.get());
    const pxfield_t* fields = PX_get_fields(doc.get());
    CheckColumnCount(fieldCount < 0 ? 0 : static_cast<std::size_t>(fieldCount));
    if (!fields) throw WorkbookError("it has no fields.");
    if (!doc->px_head) throw WorkbookError("its header cannot be read.");
    const pxhead_t& head = *doc->px_head;
    CheckRecordCount(file, records, recordSize, head.px_headersize);
    // The data blocks the header counts, each of the table's block size (in KB), must all be there.
    const long long blocksEnd = static_cast<long long>(head.px_headersize) +
                                static_cast<long long>(head.px_fileblocks) * head.px_maxtablesize * 1024LL;
    if (blocksEnd > static_cast<long long>(fs::file_size(file)))
        throw WorkbookError("it is shorter than its header says; it is damaged.");
    int fieldBytes = 0;
    std::vector<std::string> names;
    for (int f = 0; f < fieldCount; ++f) {
        names.emplace_back(fields[f].px_fname ? fields[f].px_fname : "");
        fieldBytes += fields[f].px_flen;
    }
    if (fieldBytes > recordSize) throw WorkbookError("its fields are longer than its records; it is damaged.");
    sink(NamesRow(names));
    std::vector<char> record(static_cast<std::size_t>(recordSize));
    SheetRow row;
    for (int r = 0; r < records; ++r) {
        if (!PX_get_record(doc.get(), r, record.data()))
            throw WorkbookError("record " + std::to_string(r + 1) + " cannot be read; the table is damaged.");
        row.Number = static_cast<std::size_t>(r) + 1;
        row.Cells.clear();
        int offset = 0;
        for (int f = 0; f < fieldCount; ++f) {
            std::string text = ParadoxValue(doc.get(), fields[f], record.data() + offset);
            if (!text.empty()) row.Cells.push_back({static_cast<std::size_t>(f), std::move(text)});
            offset += fields[f].px_flen;
        }
        if (!row.Cells.empty()) sink(row);
    }
}

// --- dBase -------------------------------------------------------------------------------------------

namespace {

// shapelib reports its errors through a hook that takes no context; the reader runs on one thread at a
// time per thread, so a thread's own slot holds the last message.
thread_local std::string DbaseError;

void KeepDbaseError(const char* message) {
    if (DbaseError.empty() && message) DbaseError = message;
}

struct DbaseCloser {
    void operator()(DBFInfo* handle) const { DBFClose(handle); }
};

// shapelib opens the file it derives from the name it is given (the name without its extension, then
// ".dbf" or ".DBF", and beside it a ".cpg" naming the code page), so that "chosen.dat" would be read from
// a "chosen.dbf" beside it and "table.dbase" not at all. Its open hook takes the table's own file,
// exactly the one chosen, whatever name the library asks for, and gives it no code page file (the
// import reads numbers). The hook takes no context, so the file is the thread's own slot.
thread_local const fs::path* DbaseTable = nullptr;

bool IsCodePageName(const char* name) {
    const std::size_t length = std::strlen(name);
    return length >= 4 && strcasecmp(name + length - 4, ".cpg") == 0;
}

SAFile OpenDbaseTable(const char* name, const char* access) {
    if (!DbaseTable || IsCodePageName(name)) return nullptr;
    // Opened without waiting (a named pipe put in the file's place would block a plain open), and
    // refused unless what was opened is a regular file.
    const int fd = ::open(DbaseTable->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    FILE* file = ::fdopen(fd, access[0] == 'r' && !std::strchr(access, '+') ? "rb" : access);
    if (!file) ::close(fd);
    return reinterpret_cast<SAFile>(file);
}

}  // namespace

void ReadDbaseRows(const fs::path& file, const SheetRowSink& sink) {
    CheckForeignFileSize(file);
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.Error = KeepDbaseError;
    hooks.FOpen = OpenDbaseTable;
    DbaseError.clear();
    DbaseTable = &file;
    const std::unique_ptr<DBFInfo, DbaseCloser> dbf(DBFOpenLL(file.c_str(), "rb", &hooks));
    DbaseTable = nullptr;
    if (!dbf)
        throw WorkbookError("it is not a dBase table, or it is damaged" +
                            (DbaseError.empty() ? "" : " (" + DbaseError + ")") + ".");
    const int fieldCount = DBFGetFieldCount(dbf.get());
    CheckColumnCount(fieldCount < 0 ? 0 : static_cast<std::size_t>(fieldCount));
    const int records = DBFGetRecordCount(dbf.get());
    CheckRecordCount(file, records, dbf->nRecordLength, dbf->nHeaderLength);
    std::vector<std::string> names;
    for (int f = 0; f < fieldCount; ++f) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        if (DBFGetFieldInfo(dbf.get(), f, name, &width, &decimals) == FTInvalid && name[0] == '\0')
            throw WorkbookError("field " + std::to_string(f + 1) + " is damaged.");
        names.emplace_back(name);
    }
    sink(NamesRow(names));
    SheetRow row;
    for (int r = 0; r < records; ++r) {
        if (DBFIsRecordDeleted(dbf.get(), r)) continue;
        row.Number = static_cast<std::size_t>(r) + 1;
        row.Cells.clear();
        for (int f = 0; f < fieldCount; ++f) {
            if (DBFIsAttributeNULL(dbf.get(), r, f)) continue;
            const char* value = DBFReadStringAttribute(dbf.get(), r, f);
            if (!DbaseError.empty())
                throw WorkbookError("record " + std::to_string(r + 1) + " cannot be read (" + DbaseError + ").");
            if (value && *value) row.Cells.push_back({static_cast<std::size_t>(f), value});
        }
        if (!row.Cells.empty()) sink(row);
    }
}

// --- Access ------------------------------------------------------------------------------------------

namespace {

struct MdbCloser {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct TableCloser {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};

// mdbtools turns numbers into text with printf, which follows the C library's locale.
class CLocaleScope {
  public:
    CLocaleScope() : C(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {
        if (C) Previous = uselocale(C);
    }
    ~CLocaleScope() {
        if (!C) return;
        uselocale(Previous);
        freelocale(C);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

  private:
    locale_t C;
    locale_t Previous = LC_GLOBAL_LOCALE;
};

// The most fields an Access table has, and the longest text of one field that is read (numbers are
// far shorter; a longer text is cut).
constexpr unsigned kMaxAccessColumns = 255;
constexpr std::size_t kAccessBindSize = 1024;

// An open Access database: the file's bytes (mdbtools reads them in place) and its handle.
struct AccessFile {
    std::string Bytes;
    std::unique_ptr<MdbHandle, MdbCloser> Mdb;
};

std::unique_ptr<AccessFile> OpenAccess(const fs::path& file) {
    auto opened = std::make_unique<AccessFile>();
    opened->Bytes = ReadForeignFile(file);
    if (opened->Bytes.empty()) throw WorkbookError("it is empty.");
    opened->Mdb.reset(mdb_open_buffer(opened->Bytes.data(), opened->Bytes.size(), MDB_NOFLAGS));
    if (!opened->Mdb) throw WorkbookError("it is not an Access database, or it is damaged.");
    if (!mdb_read_catalog(opened->Mdb.get(), MDB_TABLE)) throw WorkbookError("its catalog cannot be read.");
    mdb_set_bind_size(opened->Mdb.get(), kAccessBindSize);
    return opened;
}

std::vector<MdbCatalogEntry*> UserTables(MdbHandle* mdb) {
    std::vector<MdbCatalogEntry*> tables;
    if (!mdb->catalog) return tables;
    for (guint i = 0; i < mdb->catalog->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry && entry->object_type == MDB_TABLE && !mdb_is_system_table(entry)) tables.push_back(entry);
    }
    return tables;
}

void ReadAccessTable(MdbCatalogEntry* entry, const SheetRowSink& sink) {
    const std::unique_ptr<MdbTableDef, TableCloser> table(mdb_read_table(entry));
    if (!table) throw WorkbookError("its table \"" + std::string(entry->object_name) + "\" cannot be read.");
    if (table->num_cols > kMaxAccessColumns)
        throw WorkbookError("its table claims " + std::to_string(table->num_cols) + " fields; it is damaged.");
    if (!mdb_read_columns(table.get()) || table->num_cols == 0 || !table->columns ||
        table->columns->len != table->num_cols)
        throw WorkbookError("the fields of its table cannot be read.");
    const unsigned columns = table->num_cols;
    std::vector<std::string> names;
    for (unsigned c = 0; c < columns; ++c)
        names.emplace_back(static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c))->name);
    std::vector<std::vector<char>> bound(columns, std::vector<char>(kAccessBindSize + 1));
    std::vector<int> lengths(columns);
    for (unsigned c = 0; c < columns; ++c) mdb_bind_column(table.get(), static_cast<int>(c + 1), bound[c].data(), &lengths[c]);
    sink(NamesRow(names));
    const CLocaleScope numbers;
    if (!mdb_rewind_table(table.get())) {
        // A table with no data pages fails to rewind on some files; it simply holds no rows then.
    }
    SheetRow row;
    std::size_t number = 0;
    while (mdb_fetch_row(table.get())) {
        row.Number = ++number;
        row.Cells.clear();
        for (unsigned c = 0; c < columns; ++c) {
            const auto length = static_cast<std::size_t>(std::max(0, std::min<int>(lengths[c], kAccessBindSize)));
            if (length > 0) row.Cells.push_back({c, std::string(bound[c].data(), strnlen(bound[c].data(), length))});
        }
        if (!row.Cells.empty()) sink(row);
    }
}

}  // namespace

std::vector<std::string> AccessTableNames(const fs::path& file) {
    const auto opened = OpenAccess(file);
    std::vector<std::string> names;
    for (MdbCatalogEntry* entry : UserTables(opened->Mdb.get())) names.emplace_back(entry->object_name);
    return names;
}

void ReadAccessTableRows(const fs::path& file, const std::string& tableName, const SheetRowSink& sink) {
    const auto opened = OpenAccess(file);
    for (MdbCatalogEntry* entry : UserTables(opened->Mdb.get())) {
        if (tableName == entry->object_name) {
            ReadAccessTable(entry, sink);
            return;
        }
    }
    throw WorkbookError("it holds no table \"" + tableName + "\".");
}

void ReadAccessRows(const fs::path& file, const SheetRowSink& sink) {
    const auto opened = OpenAccess(file);
    const std::vector<MdbCatalogEntry*> tables = UserTables(opened->Mdb.get());
    if (tables.empty()) throw WorkbookError("it holds no table.");
    ReadAccessTable(tables.front(), sink);
}

}  // namespace quellix
