#include "model/records/ModelDocument.h"

namespace quellix {

// Defaulted here so that the comparison of the whole record is compiled once.
bool ModelDocument::operator==(const ModelDocument&) const = default;

ResultUnitNames ResultUnits(const ModelDocument& model) {
    const SOutput& run = model.OutputData;
    if (run.uTime.empty() && run.uDepth.empty() && run.uConc.empty())
        return {model.uTime, model.uDepth, model.uConc};
    return {run.uTime, run.uDepth, run.uConc};
}

}  // namespace quellix
