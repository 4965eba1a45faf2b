/*
 * Maps the topic numbers of the Help buttons to pages of the guide through one constant table.
 * HelpTopics hands out the whole table, and HelpPage searches it entry by entry, falling back to
 * the contents page for any number it lacks. The page and title views point at string literals in
 * a static array, so they stay valid for the program's whole run.
 */
#include "platform/HelpTopics.h"

#include <array>

namespace quellix {

namespace {

// Thirty entries. The lookup scans them in order, so their order only decides the order HelpTopics
// lists them in. If a number appeared twice, the first entry would win.
constexpr std::array kTopics{
    HelpTopic{179, "project-new.html", "Create New Project"},
    HelpTopic{180, "project-open.html", "Open Project"},
    HelpTopic{182, "project-delete.html", "Delete Project"},
    HelpTopic{183, "project-import.html", "Import Project"},
    HelpTopic{190, "preferences.html", "Preferences"},
    HelpTopic{195, "model-new.html", "New Model"},
    HelpTopic{201, "model-open.html", "Open Model"},
    HelpTopic{203, "general-data.html", "General Data"},
    HelpTopic{204, "layer-data.html", "Layer Data"},
    HelpTopic{207, "layer-symbol.html", "Layer Symbol"},
    HelpTopic{208, "boundary-conditions.html", "Boundary Conditions"},
    HelpTopic{216, "run-parameters.html", "Run Parameters"},
    HelpTopic{220, "liner-single.html", "Primary Liner Landfill and Migration Models"},
    HelpTopic{234, "liner-double.html", "Primary and Secondary Liner"},
    HelpTopic{237, "decay.html", "Radioactive/Biological Decay"},
    HelpTopic{240, "initial-profile.html", "Initial Concentration Profile"},
    HelpTopic{244, "non-linear-sorption.html", "Non-Linear Sorption"},
    HelpTopic{249, "time-varying.html", "Time-Varying Properties"},
    HelpTopic{254, "passive-sink.html", "Passive Sink"},
    HelpTopic{258, "max-sublayer-thickness.html", "Maximum Sublayer Thickness"},
    HelpTopic{259, "print-mass.html", "Print Mass in Base"},
    HelpTopic{260, "monte-carlo.html", "Monte Carlo Simulation"},
    HelpTopic{263, "sensitivity.html", "Sensitivity Analysis"},
    HelpTopic{274, "output-data-select.html", "Select Imported Output Data"},
    HelpTopic{275, "output-data-create.html", "Create Output Data"},
    HelpTopic{279, "model-delete.html", "Delete Model"},
    HelpTopic{280, "library-new.html", "New Symbol Library"},
    HelpTopic{281, "library-select.html", "Select Symbol Library"},
    HelpTopic{282, "library-edit.html", "Edit Library Symbols"},
    HelpTopic{1005, "pen-style.html", "Line Style"},
};

}  // namespace

std::span<const HelpTopic> HelpTopics() {
    return kTopics;
}

// For example, 204 returns "layer-data.html", while 181, 0 or any negative number match no entry
// and return "index.html".
std::string_view HelpPage(int topic) {
    for (const HelpTopic& entry : kTopics) {
        if (entry.Number == topic) return entry.Page;
    }
    return kHelpContentsPage;
}

}  // namespace quellix
