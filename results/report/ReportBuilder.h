#pragma once

#include "model/records/ModelDocument.h"
#include "results/report/ReportWriter.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quellix {

// Writes the report of a model from its records into a document: a first line saying so when the
// results are from inputs changed since the run, the banner and the model title, the sections on the
// input, one section of results and the closing notice. Every call writes the whole
// report again from the records as they are; nothing is kept between calls and nothing is validated.
//
// The model window shows the report as its result view 4: it sets its OutputView to 4 and
// OutputData.Title to the model title itself; the builder only reads the model.
void ListOutput(const ModelDocument& model, ReportWriter& writer);

// The section writers, in the order in which ListOutput calls them. Each appends its part at the end of
// the document and decides by itself whether it writes anything; of the three results sections
// ListOutput calls exactly one.
//
// Stored counts (nTimes, nDepths, NVar, NSim, the number of sampled values) are trusted only as far as
// the lists hold entries: a loop runs over the smaller of the count and the list, and over each output
// time's own depths, so a short or ragged list never reads past its end.
class ReportBuilder {
  public:
    ReportBuilder(const ModelDocument& model, ReportWriter& writer) : Model(model), Writer(writer) {}

    void ListOutput();

    // Input.
    void ListOptionNotes();
    void ListLayerProperties();
    void ListNonLinearSorption();
    void ListBoundaryConditions();
    void ListDecay();
    void ListInitialProfile();
    void ListTimeVaryingProperties();
    void ListVelocitySinkProfile();
    void ListLaplaceParameters();

    // Results.
    void ListMonteCarloResults();
    void ListMaximumBaseConcentration();
    void ListSearchBeyondLimits(const std::vector<const SOutputTime*>& maxima);
    void ListConcentrations();

    // The first line of the report while the model's results are from inputs changed since its run, or
    // are results that the run found suspicious and the user kept.
    static constexpr std::string_view kStaleResultsText =
        "Model Results Need to be Recalculated: the results in this report were computed from inputs "
        "that have changed since, or were kept although the run found them suspicious.";

    // The text of the closing notice, under its heading " NOTICE ".
    static constexpr std::string_view kNoticeText =
        "The results of this program depend on the input data and on the assumptions of the model. "
        "They must be checked by a qualified engineer before they are used for design.";

  private:
    // Sets the attribute, then appends the text.
    void Write(ReportAttribute attribute, std::string_view text);
    void Write(std::string_view text);
    void ListStaleResultsNote();
    void ListBanner();
    void ListNotice();
    void ListDistribution(std::string_view name, const std::vector<SMonteDistribution>& classes);
    void ListMonteCarloVariable(std::size_t index, const SMonteVar& variable);
    void ListRawMonteCarloResults();
    // The number of entries a loop over a list with a stored count may visit.
    static std::size_t Held(int count, std::size_t listSize);

    const ModelDocument& Model;
    ReportWriter& Writer;
};

}  // namespace quellix
