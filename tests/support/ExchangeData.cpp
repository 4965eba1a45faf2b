/*
 * Builds depth-layout tables in memory and as CSV files, reads files back unchanged, and captures
 * a shell command's standard output.
 */
#include "tests/support/ExchangeData.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

namespace quellix::test {

ExchangeTable DepthTable(std::size_t rows) {
    ExchangeTable table{{"Time", "Depth", "Concentration"}, {}};
    table.Rows.reserve(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        const double i = static_cast<double>(r);
        // Time rises by 1/3 every 1000 rows, and depth cycles 0..999 divided by 7; for example,
        // row 7 gets concentration 1e-20/10.
        table.Rows.push_back({1.0 + std::floor(i / 1000) / 3.0, std::fmod(i, 1000) / 7.0,
                              (r % 7 == 0 ? 1e-20 : 1.0) / (i + 3.0)});
    }
    return table;
}

void WriteDepthFile(const std::filesystem::path& file, long rows, int digits) {
    std::ofstream out(file, std::ios::binary);
    out << "Time,Depth,Concentration\r\n";
    char line[64];
    // The snprintf result is the length of the formatted line, passed straight to write; for
    // example, row 1500 writes "2,500," then 1/46.
    for (long r = 0; r < rows; ++r)
        out.write(line, std::snprintf(line, sizeof line, "%ld,%ld,%.*g\r\n", r / 1000 + 1, r % 1000, digits,
                                      1.0 / (1 + r % 97)));
}

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string Output(const std::string& command) {
    std::string out;
    // If popen fails, an empty string comes back; pclose runs when the pointer leaves scope.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    char buffer[1 << 16];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        out.append(buffer, got);
    return out;
}

}  // namespace quellix::test
