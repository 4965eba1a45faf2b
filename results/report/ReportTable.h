#pragma once

#include "results/report/ReportWriter.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quellix {

// Builds the tables of the report, all in the same way: a header row of boxed bold cells, body rows of
// normal cells with lines left and right, and a closing row of empty cells that adds the bottom line.
// Every cell is centred. The texts of the body cells stay from one row to the next until they are set
// again or cleared, as the report's cell descriptions do.
class ReportTable {
  public:
    // The widest report table has 10 columns; the cell descriptions hold 15.
    static constexpr int kMaxColumns = 15;

    explicit ReportTable(ReportWriter& writer) : Writer(writer) {}

    // Starts a table with its header row (one column per header text).
    void Begin(std::string_view name, int value1, int value2, const std::vector<std::string>& headers);
    // Starts a table of `columns` columns without a header row.
    void BeginWithoutHeader(std::string_view name, int value1, int value2, int columns);

    // Sets the text of a body cell (column from 0); a column outside the table is ignored.
    void SetText(int column, std::string text);
    // Empties the texts of every body cell.
    void ClearTexts();
    // Appends a body row of the current texts; `extraBorders` are added to the body's border set of
    // this row only.
    void AddRow(unsigned extraBorders = ReportBorderNone);
    // Appends a row of empty texts with the bottom line added; the texts stay empty afterwards.
    void AddClosingRow();
    // Closes the table and appends the empty paragraph that follows it.
    void End(int trailing1, int trailing2);

    int Columns() const { return ColumnCount; }

  private:
    void Start(std::string_view name, int value1, int value2, int columns);

    ReportWriter& Writer;
    std::array<std::string, kMaxColumns> Texts;
    int ColumnCount = 0;
};

}  // namespace quellix
