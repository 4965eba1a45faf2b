#pragma once

#include <string>

namespace quellix {

// One row of a project's model list, as text from the General table; lists of them are sorted by the
// numeric value of ModelID.
struct SModelList {
    std::string ModelID;
    std::string Title;
    std::string nLayers;
    std::string Velocity;

    bool operator==(const SModelList&) const = default;
};

}  // namespace quellix
