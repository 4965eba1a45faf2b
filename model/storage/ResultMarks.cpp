// What a run marked in its results, kept in the tables OutputRun and OutputTimeMarks.
#include "model/storage/ResultMarks.h"

#include "model/records/ModelDocument.h"
#include "model/storage/ModelTables.h"
#include "platform/Database.h"
#include "platform/Dataset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace quellix::storage {

namespace {

// FNV-1a over 64 bits: a change of any stored value changes the check.
class Check {
  public:
    // Feeds the value's bytes as they lie in memory, so every count and index added this way
    // shapes the check.
    void Add(std::int64_t value) { Bytes(&value, sizeof value); }
    void Add(double value) {
        // NaN of any kind and -0.0 (which compares equal to 0.0) both become +0.0, so a value the
        // database gives back as 0 hashes as it did when written.
        if (std::isnan(value) || value == 0.0) value = 0.0;
        Bytes(&value, sizeof value);
    }
    void Add(const std::string& text) {
        // The length goes in first, so two strings in a row hash differently when the same
        // characters are split differently between them, for example "ab","c" against "a","bc".
        Add(static_cast<std::int64_t>(text.size()));
        Bytes(text.data(), text.size());
    }
    // Sixteen lowercase hex digits, zero-padded; the seventeenth char holds snprintf's terminator.
    std::string Text() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(Hash));
        return text;
    }

  private:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            Hash ^= p[i];
            Hash *= 0x100000001b3ULL;
        }
    }
    std::uint64_t Hash = 0xcbf29ce484222325ULL;
};

// True as soon as any output time carries either flag; an empty Times list gives false.
bool AnyMark(const SOutput& results) {
    for (const SOutputTime& time : results.Times) {
        if (time.NotConverged || time.SearchPeak) return true;
    }
    return false;
}

}  // namespace

// The fields go in a fixed order and each list is preceded by its size, so a moved value, an added
// time or an added depth changes the text.
std::string ResultsCheck(const SOutput& results) {
    Check check;
    check.Add(std::int64_t{results.nTimes});
    check.Add(std::int64_t{results.nDepths});
    check.Add(results.uTime);
    check.Add(results.uDepth);
    check.Add(results.uConc);
    check.Add(std::int64_t{results.nSearchAttempts});
    for (double value : {results.preTime, results.preConc, results.excTime, results.excConc})
        check.Add(value);
    check.Add(static_cast<std::int64_t>(results.Times.size()));
    for (const SOutputTime& time : results.Times) {
        check.Add(time.Time);
        check.Add(time.TopFlux);
        check.Add(time.BaseFlux);
        check.Add(static_cast<std::int64_t>(time.Depths.size()));
        for (const SOutputDepth& depth : time.Depths) {
            check.Add(depth.depth);
            check.Add(depth.conc);
        }
    }
    return check.Text();
}

void WriteResultMarks(Database& db, int modelId, const ModelDocument& doc) {
    const SOutput& results = doc.OutputData;
    // A limit counts as set when it is nonzero; with no limits and no marked time the save creates
    // neither table.
    const bool limits = results.SearchLowTime != 0.0 || results.SearchHighTime != 0.0;
    if (!limits && !AnyMark(results)) return;
    // The check is made over the results as the reader will give them back: the writer of the output
    // stores no more times than nTimes and no more depths per time than nDepths.
    SOutput stored = results;
    // Example: nTimes 3 with 5 times keeps 3, and nDepths 2 cuts a time of 4 depths to 2; a zero
    // or negative count keeps none.
    const std::size_t times =
        results.nTimes <= 0 ? 0 : std::min<std::size_t>(results.nTimes, results.Times.size());
    stored.Times.resize(times);
    const std::size_t depths = results.nDepths <= 0 ? 0 : static_cast<std::size_t>(results.nDepths);
    for (SOutputTime& time : stored.Times) {
        if (time.Depths.size() > depths) time.Depths.resize(depths);
    }

    // Created before the datasets below open them, since a file may not have these tables yet.
    db.Execute(
        "CREATE TABLE IF NOT EXISTS \"OutputRun\" (\"ModelID\" INTEGER, \"ResultsCheck\" TEXT, "
        "\"SearchLowTime\" REAL, \"SearchHighTime\" REAL)");
    db.Execute(
        "CREATE TABLE IF NOT EXISTS \"OutputTimeMarks\" (\"ModelID\" INTEGER, \"TimeNumber\" INTEGER, "
        "\"NotConverged\" INTEGER, \"SearchPeak\" INTEGER)");
    {
        // A single run row; ReadResultMarks accepts it only when the model has exactly one.
        ModelRows run(db, kOutputRunTable, modelId);
        run.Insert();
        run.SetInt("ModelID", modelId);
        run.SetText("ResultsCheck", ResultsCheck(stored));
        run.SetDouble("SearchLowTime", results.SearchLowTime);
        run.SetDouble("SearchHighTime", results.SearchHighTime);
        run.Post();
    }
    ModelRows marks(db, kOutputTimeMarksTable, modelId);
    // TimeNumber is the index in the trimmed list, the same number the times table stores;
    // unmarked times get no row.
    for (std::size_t t = 0; t < stored.Times.size(); ++t) {
        const SOutputTime& time = stored.Times[t];
        if (!time.NotConverged && !time.SearchPeak) continue;
        marks.Insert();
        marks.SetInt("ModelID", modelId);
        marks.SetInt("TimeNumber", static_cast<std::int64_t>(t));
        marks.SetBool("NotConverged", time.NotConverged);
        marks.SetBool("SearchPeak", time.SearchPeak);
        marks.Post();
    }
}

void ReadResultMarks(Database& db, int modelId, ModelDocument& doc) {
    // Without both tables the marks already in doc stay as they are.
    if (!db.TableExists(kOutputRunTable) || !db.TableExists(kOutputTimeMarksTable)) return;
    SOutput& results = doc.OutputData;
    {
        ModelRows run(db, kOutputRunTable, modelId);
        // One row, written with the results it describes; anything else describes no results of ours.
        for (const char* column : {"ResultsCheck", "SearchLowTime", "SearchHighTime"}) {
            // A table lacking any of these columns is taken as not written by this code, and
            // nothing is changed.
            if (!run.FindField(column)) return;
        }
        // The check is taken over the results as already read, so rows written with other results
        // are ignored.
        if (run.RecordCount() != 1 || run.GetText("ResultsCheck") != ResultsCheck(results)) return;
        results.SearchLowTime = run.GetDouble("SearchLowTime");
        results.SearchHighTime = run.GetDouble("SearchHighTime");
    }
    ModelRows marks(db, kOutputTimeMarksTable, modelId);
    for (const char* column : {"TimeNumber", "NotConverged", "SearchPeak"}) {
        if (!marks.FindField(column)) return;
    }
    for (; !marks.Eof(); marks.Next()) {
        // Rows with a null or out-of-range TimeNumber are skipped; times without a row keep their
        // current flags.
        if (marks.IsNull("TimeNumber")) continue;
        const int t = marks.GetInt("TimeNumber");
        if (t < 0 || static_cast<std::size_t>(t) >= results.Times.size()) continue;
        SOutputTime& time = results.Times[static_cast<std::size_t>(t)];
        time.NotConverged = marks.GetBool("NotConverged");
        time.SearchPeak = marks.GetBool("SearchPeak");
    }
}

void DeleteResultMarks(Database& db, int modelId) {
    const std::vector<SqlParameter> model = {{"ModelID", std::int64_t{modelId}}};
    // Tables that were never created are skipped, so a file without them is left as it is.
    for (const char* table : {kOutputRunTable, kOutputTimeMarksTable}) {
        if (db.TableExists(table))
            db.Execute("DELETE FROM " + QuoteIdentifier(table) + " WHERE \"ModelID\" = :ModelID", model);
    }
}

}  // namespace quellix::storage
