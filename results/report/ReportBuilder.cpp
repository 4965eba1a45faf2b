// The report as a whole: the order of its sections, the stale-results line, the banner and the notice.
#include "results/report/ReportBuilder.h"

#include <algorithm>

namespace quellix {

// Builds a builder that holds only references to the model and the writer, then writes the whole
// report, so both must outlive the call.
void ListOutput(const ModelDocument& model, ReportWriter& writer) {
    ReportBuilder(model, writer).ListOutput();
}

void ReportBuilder::ListOutput() {
    ListStaleResultsNote();
    ListBanner();

    ListOptionNotes();
    ListLayerProperties();
    ListNonLinearSorption();
    ListBoundaryConditions();
    ListDecay();
    ListInitialProfile();
    ListTimeVaryingProperties();
    ListVelocitySinkProfile();
    ListLaplaceParameters();

    // Exactly one results section is chosen: Monte Carlo or sensitivity analysis wins over
    // everything; otherwise any non-zero MaxConc, positive or negative, selects the maximum base
    // concentration. For example, MonteCarlo false, SensitivityAnalysis true and MaxConc 1 still
    // lists Monte Carlo results.
    if (Model.MonteCarlo || Model.SensitivityAnalysis) {
        ListMonteCarloResults();
    } else if (Model.ExecuteData.MaxConc != 0) {
        ListMaximumBaseConcentration();
    } else {
        ListConcentrations();
    }

    ListNotice();
}

void ReportBuilder::ListStaleResultsNote() {
    // Nothing at all is written for current results, so the banner's paragraph then comes first.
    if (!Model.ResultsStale) return;
    Writer.NewParagraph();
    Writer.SetAlignment(ReportAlignment::Left);
    Write(ReportAttribute::Bold, kStaleResultsText);
}

void ReportBuilder::ListBanner() {
    Writer.NewParagraph();
    // The attribute is set before the first Write, which takes no attribute of its own and so is
    // written as Banner.
    Writer.SetAttribute(ReportAttribute::Banner);
    Writer.SetAlignment(ReportAlignment::Center);
    Write("ROVIVOZe7\n\n");
    Write(ReportAttribute::Normal, "Version 7.00\n\n");
    Writer.NewParagraph();
    // The fresh paragraph keeps the title's Title attribute apart from the banner and version
    // lines above it.
    Write(ReportAttribute::Title, "\n" + Model.GeneralData.Title);
}

void ReportBuilder::ListNotice() {
    Writer.NewParagraph();
    Writer.ResetAttribute();
    Writer.SetIndents(1, 500, 500);
    Writer.SetAttribute(ReportAttribute::Bold);
    Writer.SetAlignment(ReportAlignment::Center);
    Write("\n\n NOTICE \n");
    // The notice itself, justified between the same indents, on the line under its heading.
    Writer.SetAttribute(ReportAttribute::Normal);
    Writer.SetAlignment(ReportAlignment::Justified);
    Write(kNoticeText);
}

void ReportBuilder::Write(ReportAttribute attribute, std::string_view text) {
    Writer.SetAttribute(attribute);
    Writer.WriteText(text);
}

void ReportBuilder::Write(std::string_view text) {
    Writer.WriteText(text);
}

// Clamps a stored count to what the list holds. For example, count 5 with 3 entries gives 3, count
// 2 with 10 entries gives 2, and count 0 or -2 gives 0. The cast is reached only for positive
// counts.
std::size_t ReportBuilder::Held(int count, std::size_t listSize) {
    if (count <= 0) return 0;
    return std::min(static_cast<std::size_t>(count), listSize);
}

}  // namespace quellix
