#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quellix {

// The writing attributes of the report. Default is the document's own font and size, in force after
// ResetAttribute; the other five are named as the model window names them (ReportNormal ...
// ReportTitle):
//   Normal   body text, 10 pt
//   Bold     Normal in bold: labels, table header cells, sub-headings
//   Heading  bold, 12 pt, blue: section headings
//   Banner   bold, 16 pt, blue: the product line
//   Title    bold and underlined, 14 pt, red: the model title
enum class ReportAttribute { Default, Normal, Bold, Heading, Banner, Title };

// Alignment of a paragraph or of the text in a table cell. Justified fills the line on both sides.
enum class ReportAlignment { Left, Center, Justified };

// The border set of a table cell, a combination of these bits. Nothing is drawn unless Enabled is in
// the set; Box draws all four sides.
enum ReportBorder : unsigned {
    ReportBorderNone = 0,
    ReportBorderEnabled = 1u << 0,
    ReportBorderTop = 1u << 1,
    ReportBorderBottom = 1u << 2,
    ReportBorderLeft = 1u << 3,
    ReportBorderRight = 1u << 4,
    ReportBorderBox = 1u << 5,
};

// One table cell as the report describes it (one entry of the model window's ReportCells).
struct ReportCell {
    unsigned Borders = ReportBorderNone;
    ReportAlignment Alignment = ReportAlignment::Left;
    ReportAttribute Attribute = ReportAttribute::Default;
    std::string Text;  // UTF-8; "\n" breaks the line inside the cell

    bool operator==(const ReportCell&) const = default;
};

// The document the report is written into: text appended at the end, paragraph by paragraph, with
// tables between them. The report builder only appends; it never reads the document back. Texts are
// UTF-8, and a "\n" in a text breaks the line (the new line keeps the paragraph's alignment and
// indents).
class ReportWriter {
  public:
    virtual ~ReportWriter() = default;

    // Starts a new paragraph at the end of the document.
    virtual void NewParagraph() = 0;
    // The attribute of the text written from now on.
    virtual void SetAttribute(ReportAttribute attribute) = 0;
    // Back to the document's default font and size (ReportAttribute::Default).
    virtual void ResetAttribute() = 0;
    // The alignment of the current paragraph, and of the lines that follow it until it is changed.
    virtual void SetAlignment(ReportAlignment alignment) = 0;
    // Indents of the current paragraph and the ones that follow, in twips (1/1440 inch): first line,
    // left and right.
    virtual void SetIndents(int firstLine, int left, int right) = 0;
    // Appends text in the current attribute.
    virtual void WriteText(std::string_view text) = 0;

    // Tables. BeginTable names the table and passes its two layout values: the first sets the padding
    // of its cells (half of it in twips: 60 for the dense tables, 100 for the others). Every row then
    // gives its cells, each with its
    // own borders, alignment and attribute; all rows of a table have the same number of cells.
    // EndTable closes the table (and does nothing when none is open); text written afterwards follows
    // the table.
    virtual void BeginTable(std::string_view name, int value1, int value2) = 0;
    virtual void AddRow(const std::vector<ReportCell>& cells) = 0;
    // The table's header row, given as its first row: a paged writer keeps it on the page of the first
    // body row.
    virtual void AddHeaderRow(const std::vector<ReportCell>& cells) { AddRow(cells); }
    virtual void EndTable() = 0;
    // The empty paragraph that follows every table; its two values give the space it takes, in twips
    // (100 or 200).
    virtual void TrailingParagraph(int value1, int value2) = 0;
};

}  // namespace quellix
