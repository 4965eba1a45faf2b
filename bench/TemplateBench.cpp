// Loading an import template that holds many sections besides its own: 50,000 to 200,000 sections of
// one value each (200,000 are about 2.7 MB), the template's section last. The INI reader indexes the
// names it reads, so the time grows with the file's size alone.

#include "results/exchange/ExchangeTemplate.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quellix {
namespace {

namespace fs = std::filesystem;

void BM_LoadTemplateOfManySections(benchmark::State& state) {
    test::TempDir dir;
    const fs::path file = dir / "many.SMI";
    {
        std::ofstream out(file, std::ios::binary);
        for (long s = 0; s < state.range(0); ++s) out << "[S" << s << "]\nv=1\n";
        out << "[Import Template]\nFormat=Csv\nLayout=Depth vs Concentration\nSource Time=X\nSource Time by=Name\n";
    }
    state.counters["file MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
    for (auto _ : state) {
        const ExchangeTemplate loaded = LoadExchangeTemplate(file, false);
        if (loaded.Sources.size() != 1) state.SkipWithError("the template's matching was not read");
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_LoadTemplateOfManySections)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quellix
