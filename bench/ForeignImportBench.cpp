// Importing a comparison data set from the foreign formats, each decoded by the decoder program in a
// child process with its limits (5 s, 512 MB): the depth export of a run written in the format and
// read back as the model window's import reads it. The XLS, Paradox, dBase, HTML and XML files hold
// 65535 rows (the most an XLS sheet holds below its names); Lotus WK1 and Quattro hold 8191 (the most
// a WK1 sheet holds). Wall-clock time; "rows/s" is the rate of the whole import, decoder start
// included.

#include "results/exchange/ExchangeExport.h"
#include "results/exchange/ImportRows.h"
#include "results/exchange/OutputExchange.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace quellix {
namespace {

namespace fs = std::filesystem;

ExchangeTable DepthTable(long rows) {
    ExchangeTable table{{"Time", "Depth", "Concentration"}, {}};
    table.Rows.reserve(static_cast<std::size_t>(rows));
    for (long r = 0; r < rows; ++r)
        table.Rows.push_back({static_cast<double>(r / 100 + 1), 0.01 * static_cast<double>(r % 100), 1.0 / (3.0 + r)});
    return table;
}

void BM_ImportForeignDepthFile(benchmark::State& state, ExchangeFormat format, const char* extension, long rows) {
    const test::TempDir dir;
    const fs::path file = dir.Path() / (std::string("depth") + extension);
    WriteExchangeFile(file, DepthTable(rows), format);
    for (auto _ : state) {
        const ExchangeRows read = ReadDepthImport(file, format);
        if (read.Size() != static_cast<std::size_t>(rows)) state.SkipWithError("the import did not give every row");
        benchmark::DoNotOptimize(read.Values.data());
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
}

BENCHMARK_CAPTURE(BM_ImportForeignDepthFile, Xls, ExchangeFormat::Xls, ".xls", 65535)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportForeignDepthFile, Paradox, ExchangeFormat::Paradox, ".db", 65535)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportForeignDepthFile, Dbase, ExchangeFormat::Dbase, ".dbf", 65535)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportForeignDepthFile, Html, ExchangeFormat::Html, ".html", 65535)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportForeignDepthFile, Xml, ExchangeFormat::Xml, ".xml", 65535)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportForeignDepthFile, Wk1, ExchangeFormat::Wks, ".wk1", 8191)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportForeignDepthFile, Quattro, ExchangeFormat::Quattro, ".wq1", 8191)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quellix
