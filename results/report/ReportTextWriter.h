#pragma once

#include "results/report/ReportWriter.h"

#include <string>

namespace quellix {

// A report written as plain text, one line per element, so that a report can be compared with a text
// written by hand. The lines are:
//   P                          a new paragraph
//   attr Bold                  the attribute of the text that follows; written only when text
//                              follows in an attribute other than the previous text's
//   align center               the paragraph alignment, written when it changes (left at the start)
//   indent 1 500 500           paragraph indents in twips: first line, left, right
//   text "..."                 text; consecutive texts in one attribute are joined, and a line feed,
//                              a quote and a backslash are written as backslash-n,
//                              backslash-quote and two backslashes
//   table "Layer" 100 100      the start of a table with its two values
//     row [box] Bold: "Layer" | "Thickness"
//                              a row: its border set, its attribute (and its alignment when it is
//                              not center), then the cells. Borders: "box" for the box, then t, l, r
//                              and b for the top, left, right and bottom lines ("e" for none of them,
//                              "-" when borders are not enabled). Cells that differ in borders,
//                              attribute or alignment are written each with its own [borders attr].
//   end table                  the end of the open table
//   trailing 100 100           the empty paragraph after a table with its two values
class ReportTextWriter final : public ReportWriter {
  public:
    // Everything written so far.
    std::string Text();

    void NewParagraph() override;
    void SetAttribute(ReportAttribute attribute) override;
    void ResetAttribute() override;
    void SetAlignment(ReportAlignment alignment) override;
    void SetIndents(int firstLine, int left, int right) override;
    void WriteText(std::string_view text) override;
    void BeginTable(std::string_view name, int value1, int value2) override;
    void AddRow(const std::vector<ReportCell>& cells) override;
    void EndTable() override;
    void TrailingParagraph(int value1, int value2) override;

    static std::string AttributeName(ReportAttribute attribute);
    static std::string AlignmentName(ReportAlignment alignment);
    static std::string BorderName(unsigned borders);
    // The text in double quotes with \n, \" and \\ escaped.
    static std::string Quoted(std::string_view text);

  private:
    void FlushText();
    void Line(const std::string& line);

    std::string Out;
    std::string Run;  // text not yet written out, in attribute Written
    bool HasRun = false;
    ReportAttribute Current = ReportAttribute::Default;
    ReportAttribute Written = ReportAttribute::Default;
    ReportAlignment Alignment = ReportAlignment::Left;
    bool InTable = false;
};

}  // namespace quellix
