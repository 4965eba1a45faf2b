#include "model/records/ModelDocument.h"

namespace quellix {

// Defaulted here so that the comparison of the whole record is compiled once.
bool ModelDocument::operator==(const ModelDocument&) const = default;

}  // namespace quellix
