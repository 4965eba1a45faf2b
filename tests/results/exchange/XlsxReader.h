#pragma once

// Reads back the cells of a workbook that the export wrote, through the unzip command-line tool: the
// entries of the zip, and the cells of its first worksheet with their texts (numbers as written, strings
// resolved from the shared strings or inline).

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace quellix::test {

// The standard output of a shell command (its arguments are quoted by the caller).
inline std::string CommandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        ::pclose(pipe);
    }
    return output;
}

inline std::string Quote(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

inline std::vector<std::string> ZipEntries(const std::filesystem::path& zip) {
    std::vector<std::string> entries;
    const std::string listing = CommandOutput("unzip -Z1 " + Quote(zip));
    std::size_t start = 0;
    while (start < listing.size()) {
        std::size_t end = listing.find('\n', start);
        if (end == std::string::npos) end = listing.size();
        if (end > start) entries.push_back(listing.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

inline std::string ZipEntry(const std::filesystem::path& zip, const std::string& entry) {
    return CommandOutput("unzip -p " + Quote(zip) + " " + Quote(entry));
}

struct XlsxCell {
    std::string Text;
    bool Number = false;
};

// Cell reference ("A1", "C4") to cell, of xl/worksheets/sheet1.xml.
inline std::map<std::string, XlsxCell> FirstSheetCells(const std::filesystem::path& xlsx) {
    std::vector<std::string> shared;
    const std::string strings = ZipEntry(xlsx, "xl/sharedStrings.xml");
    const std::regex si("<si><t[^>]*>([^<]*)</t></si>");
    for (auto it = std::sregex_iterator(strings.begin(), strings.end(), si); it != std::sregex_iterator(); ++it)
        shared.push_back((*it)[1]);

    std::map<std::string, XlsxCell> cells;
    const std::string sheet = ZipEntry(xlsx, "xl/worksheets/sheet1.xml");
    const std::regex cell("<c r=\"([A-Z]+[0-9]+)\"([^>]*)>(.*?)</c>");
    const std::regex value("<v>([^<]*)</v>");
    const std::regex inlineText("<is><t[^>]*>([^<]*)</t></is>");
    for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), cell); it != std::sregex_iterator(); ++it) {
        const std::string attributes = (*it)[2];
        const std::string body = (*it)[3];
        std::smatch m;
        XlsxCell c;
        if (attributes.find("t=\"s\"") != std::string::npos && std::regex_search(body, m, value)) {
            const std::size_t index = std::stoul(m[1]);
            c.Text = index < shared.size() ? shared[index] : std::string();
        } else if (attributes.find("t=\"inlineStr\"") != std::string::npos && std::regex_search(body, m, inlineText)) {
            c.Text = m[1];
        } else if (std::regex_search(body, m, value)) {
            c.Text = m[1];
            c.Number = attributes.find("t=\"") == std::string::npos;
        }
        cells[(*it)[1]] = c;
    }
    return cells;
}

}  // namespace quellix::test
