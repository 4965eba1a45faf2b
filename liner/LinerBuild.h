#pragma once

#include "model/records/BoundaryRecords.h"
#include "model/records/GeneralRecords.h"
#include "model/records/LandfillRecords.h"
#include "model/records/LayerRecords.h"
#include "model/records/ModelDocument.h"
#include "model/records/SinkRecords.h"
#include "model/units/WorkingUnits.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quellix {

// What the single- and double-liner model builders share: the editor's record copies they take and
// give back, the model window's units, and the message shown when nothing can be built.

// A liner editor's copies of the model window's records. A builder takes them and returns the built
// ones; the editor hands them back to the window on OK.
struct LinerCopies {
    SLandfill LandfillData;
    SGeneralData GeneralData;
    std::vector<SLayer> LayerList;  // top layer first
    SBoundaryData BoundaryData;
    std::vector<SSink> SinkList;

    bool operator==(const LinerCopies&) const = default;
};

// The model window's units: its depth, time and concentration unit strings and the working units that
// SetWorkingUnits makes from them.
struct LinerUnits {
    std::string uDepth;
    std::string uTime;
    std::string uConc;
    WorkingUnits Working;

    bool operator==(const LinerUnits&) const = default;
};

// The three unit strings with the working units derived from them.
LinerUnits MakeLinerUnits(std::string_view uDepth, std::string_view uTime, std::string_view uConc);

// A message of a build that could not be made (shown with a stop icon and an OK button).
struct LinerMessage {
    std::string Text;
    std::string Caption;

    bool operator==(const LinerMessage&) const = default;
};

// A velocity with its unit text, as an editor shows it in a value edit and a unit combo box.
struct LinerVelocity {
    double Value = 0.0;
    std::string Unit;

    bool operator==(const LinerVelocity&) const = default;
};

// What both builders return.
struct LinerBuild {
    // The built copies: layers, general data, boundaries and passive sinks, and the landfill record
    // with the fields the build writes back (the back-computed leachate head, the raised outflow
    // velocity of the aquifer). Equal to the given copies when Message is set.
    LinerCopies Copies;
    // The units the model was built in: "m" or "ft", "yr" and the source's concentration unit, with
    // their working units. The editor hands them to the model window on OK. Equal to the given units
    // when Message is set.
    LinerUnits Units;
    // Set when nothing could be built.
    std::optional<LinerMessage> Message;

    // The Outflow tab, from Copies (also when Message is set): the minimum outflow velocity of the
    // aquifer that keeps the flow continuous, in GeneralData.uVelocity, and its label text ("9.462 m/a").
    double MinOutflowVelocity = 0.0;
    std::string MinOutflowLabel;
    // The outflow velocity edit and its unit, raised to the minimum: set only when the aquifer's
    // outflow velocity as given (converted to the working velocity unit) is below it.
    std::optional<LinerVelocity> OutflowVelocityEdit;
};

}  // namespace quellix
