/*
 * Records the report as plain text, one command per line: paragraph, alignment, indent, attribute,
 * table, row, end of table, trailing paragraph and text. Consecutive texts written in the same
 * attribute collect in Run and are written as a single "text" line. Any other command first
 * flushes that pending run, so the lines keep the order of the calls. An attribute line appears
 * only when text is written in an attribute other than the last one recorded, and an alignment
 * line only when the alignment changes.
 */
#include "results/report/ReportTextWriter.h"

#include "results/report/ReportNumbers.h"

namespace quellix {

// Flushing here makes a pending run appear in the result; later calls keep appending to Out.
std::string ReportTextWriter::Text() {
    FlushText();
    return Out;
}

void ReportTextWriter::NewParagraph() {
    Line("P");
}

// Only stored: WriteText records it, so attributes set and reset without any text in between leave
// no line.
void ReportTextWriter::SetAttribute(ReportAttribute attribute) {
    Current = attribute;
}

void ReportTextWriter::ResetAttribute() {
    Current = ReportAttribute::Default;
}

void ReportTextWriter::SetAlignment(ReportAlignment alignment) {
    if (alignment == Alignment) return;
    Alignment = alignment;
    Line("align " + AlignmentName(alignment));
}

void ReportTextWriter::SetIndents(int firstLine, int left, int right) {
    Line("indent " + ReportI(firstLine) + " " + ReportI(left) + " " + ReportI(right));
}

void ReportTextWriter::WriteText(std::string_view text) {
    // Empty text neither opens a run nor records an attribute.
    if (text.empty()) return;
    // Bold "a" then Bold "b" give one line, text "ab"; Normal "c" after them flushes it, then
    // records attr Normal and starts a new run with "c".
    if (!HasRun || Current != Written) {
        FlushText();
        if (Current != Written) {
            Written = Current;
            Line("attr " + AttributeName(Current));
        }
        HasRun = true;
    }
    Run += text;
}

void ReportTextWriter::BeginTable(std::string_view name, int value1, int value2) {
    // Any open table is closed first, so a second BeginTable yields an "end table" line.
    EndTable();
    Line("table " + Quoted(name) + " " + ReportI(value1) + " " + ReportI(value2));
    InTable = true;
}

void ReportTextWriter::AddRow(const std::vector<ReportCell>& cells) {
    // When every cell shares the first cell's borders, attribute and alignment, they are written
    // once for the row, e.g. row [lr] Normal: "a" | "b"; otherwise each cell carries its own. No
    // cells gives "  row:".
    bool uniform = true;
    for (const ReportCell& cell : cells) {
        uniform = uniform && cell.Borders == cells.front().Borders &&
                  cell.Attribute == cells.front().Attribute && cell.Alignment == cells.front().Alignment;
    }
    std::string line = "  row";
    if (uniform && !cells.empty()) {
        const ReportCell& first = cells.front();
        line += " [" + BorderName(first.Borders) + "] " + AttributeName(first.Attribute);
        if (first.Alignment != ReportAlignment::Center) line += " " + AlignmentName(first.Alignment);
    }
    line += ":";
    for (std::size_t c = 0; c < cells.size(); ++c) {
        line += c == 0 ? " " : " | ";
        if (!uniform) {
            line += "[" + BorderName(cells[c].Borders) + " " + AttributeName(cells[c].Attribute);
            if (cells[c].Alignment != ReportAlignment::Center)
                line += " " + AlignmentName(cells[c].Alignment);
            line += "]";
        }
        line += Quoted(cells[c].Text);
    }
    Line(line);
}

void ReportTextWriter::EndTable() {
    if (!InTable) return;
    InTable = false;
    Line("end table");
}

void ReportTextWriter::TrailingParagraph(int value1, int value2) {
    Line("trailing " + ReportI(value1) + " " + ReportI(value2));
}

std::string ReportTextWriter::AttributeName(ReportAttribute attribute) {
    switch (attribute) {
        case ReportAttribute::Default:
            return "Default";
        case ReportAttribute::Normal:
            return "Normal";
        case ReportAttribute::Bold:
            return "Bold";
        case ReportAttribute::Heading:
            return "Heading";
        case ReportAttribute::Banner:
            return "Banner";
        case ReportAttribute::Title:
            return "Title";
    }
    return "?";
}

std::string ReportTextWriter::AlignmentName(ReportAlignment alignment) {
    switch (alignment) {
        case ReportAlignment::Left:
            return "left";
        case ReportAlignment::Center:
            return "center";
        case ReportAlignment::Justified:
            return "justified";
    }
    return "?";
}

std::string ReportTextWriter::BorderName(unsigned borders) {
    // Letters follow a fixed order, e.g. Enabled|Box gives "box" and Enabled|Top|Left|Right gives
    // "tlr"; enabled with no side gives "e".
    if ((borders & ReportBorderEnabled) == 0) return "-";
    std::string name;
    if (borders & ReportBorderBox) name += "box";
    if (borders & ReportBorderTop) name += "t";
    if (borders & ReportBorderLeft) name += "l";
    if (borders & ReportBorderRight) name += "r";
    if (borders & ReportBorderBottom) name += "b";
    return name.empty() ? "e" : name;
}

std::string ReportTextWriter::Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // Newlines become a backslash and n, and quotes and backslashes get a backslash, so a
        // multi-line header such as "Time\nh" stays on one command line.
        if (c == '\n') {
            quoted += "\\n";
        } else if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

void ReportTextWriter::FlushText() {
    if (!HasRun) return;
    Out += "text " + Quoted(Run) + "\n";
    Run.clear();
    HasRun = false;
}

void ReportTextWriter::Line(const std::string& line) {
    // Pending text goes out before every command, so it precedes the command that followed it.
    FlushText();
    Out += line;
    Out += "\n";
}

}  // namespace quellix
