#pragma once

#include "results/exchange/ExchangeTables.h"

#include <cstddef>
#include <filesystem>
#include <string>

// Tables and files that the exchange tests and benchmarks make and read back.
namespace quellix::test {

// A run's depth layout (time, depth, concentration) of `rows` rows: most numbers with 15 significant
// digits, every seventh concentration with an exponent.
ExchangeTable DepthTable(std::size_t rows);

// A depth-layout CSV file of `rows` rows, 1000 depths per time, its concentrations in `digits`
// significant digits.
void WriteDepthFile(const std::filesystem::path& file, long rows, int digits = 3);

// The bytes of a file, as they stand.
std::string Bytes(const std::filesystem::path& file);

// What a command printed on its standard output.
std::string Output(const std::string& command);

}  // namespace quellix::test
