/*
 * Turns column texts into cell descriptions for a ReportWriter. Start opens the writer's table,
 * fixes the column count and empties the texts. Begin adds a header row of boxed, bold, centred
 * cells. Each body row combines the left and right lines with the caller's extra borders. End
 * closes the table and then adds its trailing paragraph, so a table must be begun before any row
 * is added.
 */
#include "results/report/ReportTable.h"

#include <stdexcept>

namespace quellix {
namespace {

constexpr unsigned kHeaderBorders = ReportBorderEnabled | ReportBorderBox;
constexpr unsigned kBodyBorders = ReportBorderEnabled | ReportBorderLeft | ReportBorderRight;

}  // namespace

void ReportTable::Start(std::string_view name, int value1, int value2, int columns) {
    // Texts has kMaxColumns slots and AddRow reads one per column, so a wider table would read
    // past the array.
    if (columns < 0 || columns > kMaxColumns) throw std::logic_error("a report table has at most 15 columns");
    Writer.BeginTable(name, value1, value2);
    ColumnCount = columns;
    ClearTexts();
}

void ReportTable::Begin(std::string_view name, int value1, int value2,
                        const std::vector<std::string>& headers) {
    Start(name, value1, value2, static_cast<int>(headers.size()));
    std::vector<ReportCell> row;
    for (const std::string& header : headers)
        row.push_back({kHeaderBorders, ReportAlignment::Center, ReportAttribute::Bold, header});
    Writer.AddHeaderRow(row);
}

void ReportTable::BeginWithoutHeader(std::string_view name, int value1, int value2, int columns) {
    Start(name, value1, value2, columns);
}

void ReportTable::SetText(int column, std::string text) {
    if (column < 0 || column >= ColumnCount) return;
    Texts[static_cast<std::size_t>(column)] = std::move(text);
}

void ReportTable::ClearTexts() {
    for (std::string& text : Texts) text.clear();
}

void ReportTable::AddRow(unsigned extraBorders) {
    std::vector<ReportCell> row;
    for (int c = 0; c < ColumnCount; ++c) {
        row.push_back({kBodyBorders | extraBorders, ReportAlignment::Center, ReportAttribute::Normal,
                       Texts[static_cast<std::size_t>(c)]});
    }
    Writer.AddRow(row);
}

void ReportTable::AddClosingRow() {
    // Clearing first makes every cell of the closing row empty, and the texts stay empty for the
    // rows that follow.
    ClearTexts();
    AddRow(ReportBorderBottom);
}

void ReportTable::End(int trailing1, int trailing2) {
    // The writer's table is closed before the trailing paragraph, so that paragraph falls outside
    // the table.
    Writer.EndTable();
    Writer.TrailingParagraph(trailing1, trailing2);
}

}  // namespace quellix
