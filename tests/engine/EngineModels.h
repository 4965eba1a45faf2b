#pragma once

#include "app/Preferences.h"
#include "model/ModelDefaults.h"
#include "model/ModelDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace quellix::test {

// One layer of a test column, in metres, years, kilograms and mg/L.
struct LayerSpec {
    double Thickness = 1.0;  // m
    int Sublayers = 10;
    double Porosity = 0.3;
    double Dispersion = 0.02;  // m2/a
    double DryDensity = 1900;  // kg/m3
    double DistCoef = 0.0;     // m3/kg
};

// A new model (the defaults with the default preferences) made into a column of the given layers
// under a Darcy velocity in m/a, in m, yr and mg/L, with results at every interface and a maximum
// sublayer thickness that divides nothing.
inline ModelDocument ColumnModel(const std::vector<LayerSpec>& layers, double velocity = 0.0) {
    ModelDocument doc;
    SetModelDefaults(doc, SPref{}, 1);
    doc.uDepth = "m";
    doc.uTime = "yr";
    doc.uConc = "mg/L";
    doc.MaxThickness = 1e6;
    doc.GeneralData.Velocity = velocity;
    doc.GeneralData.uVelocity = "m/a";
    doc.GeneralData.nLayers = static_cast<int>(layers.size());
    const SLayer prototype = doc.LayerList.at(0);
    doc.LayerList.clear();
    for (const LayerSpec& spec : layers) {
        SLayer layer = prototype;
        layer.Thickness = spec.Thickness;
        layer.uThickness = "m";
        layer.NSubLayer = spec.Sublayers;
        layer.Porosity = spec.Porosity;
        layer.HydroDispCoef = spec.Dispersion;
        layer.uHydroDispCoef = "m2/a";
        layer.DryDensity = spec.DryDensity;
        layer.uDryDensity = "kg/m3";
        layer.DistCoef = spec.DistCoef;
        layer.uDistCoef = "m3/kg";
        doc.LayerList.push_back(layer);
    }
    doc.ExecuteData.AllDepths = 1;
    doc.DataSaved = true;
    return doc;
}

inline void SetTimes(ModelDocument& doc, const std::vector<double>& years) {
    doc.ExecuteTimesList.clear();
    for (double t : years) doc.ExecuteTimesList.push_back(SExecuteTimes{t, "yr"});
    doc.ExecuteData.NTimes = static_cast<int>(years.size());
}

inline void SetDepths(ModelDocument& doc, const std::vector<double>& metres) {
    doc.ExecuteDepthsList.clear();
    for (double z : metres) doc.ExecuteDepthsList.push_back(SExecuteDepths{z, "m"});
    doc.ExecuteData.NDepths = static_cast<int>(metres.size());
    doc.ExecuteData.AllDepths = 0;
}

inline void TopConstant(ModelDocument& doc, double conc) {
    doc.BoundaryData.Top = 2;
    doc.BoundaryData.Top2 = SBoundaryTop2{conc, "mg/L"};
}

inline void BottomConstant(ModelDocument& doc, double conc) {
    doc.BoundaryData.Bottom = 2;
    doc.BoundaryData.Bottom2 = SBoundaryBottom2{conc, "mg/L"};
}

// The concentration that output time `time` holds at `depth` (an interface depth of the column).
inline double ConcAt(const SOutputTime& time, double depth) {
    for (const SOutputDepth& d : time.Depths) {
        if (std::abs(d.depth - depth) < 1e-9) return d.conc;
    }
    ADD_FAILURE() << "no result at depth " << depth << " at time " << time.Time;
    return NAN;
}

// Test names of a table of cases, from their Name.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.Name;
}

}  // namespace quellix::test
