// The set-up of the boundary conditions, the decay rates and the initial profile.
#include "engine/Engine.h"

#include "engine/RunRefusals.h"
#include "model/records/ModelDocument.h"
#include "model/units/Units.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace quellix {

void Engine::SetupBoundaries() {
    const WorkingUnits& units = Model.Units;
    const SBoundaryData& boundary = Model.BoundaryData;

    SourceConc = 0.0L;
    SourceRate = 0.0;
    RefHeight = 0.0L;
    CollectedFlux = 0.0L;
    WasteThickness = 0.0L;
    SourceDecayRate = 0.0L;
    WasteDensity = 0.0;
    WaterContent = 0.0;
    MassFraction = 0.0;
    UndissolvedMass = 0.0L;
    TopBoundary = boundary.Top;
    BottomBoundary = boundary.Bottom;

    if (TopBoundary == 2 && !TimeVarying) {
        SourceConc = ConvertConcentration(boundary.Top2.Conc, boundary.Top2.uConc, units);
    }
    if (TopBoundary == 3 && !TimeVarying) {
        const SBoundaryTop3& top = boundary.Top3;
        SourceRate = ConvertRate(top.Rate, top.uRate, units);
        RefHeight = ConvertLength(top.Height, top.uHeight, units);
        CollectedFlux = ConvertVelocity(top.Volume, top.uVolume, units);
        SourceConc = ConvertConcentration(top.Conc, top.uConc, units);
        double halfLife = 0.0;
        if (RefHeight <= 1e-8L) {
            // No height given: it follows from the waste. The waste's contaminant content (a proportion
            // of its density) is in kg/m3, so the initial concentration is taken in kg/m3 as well.
            WorkingUnits massUnits = units;
            massUnits.ConcUnit = "kg/m3";
            const double c0 = ConvertConcentration(top.Conc, top.uConc, massUnits);
            WasteThickness = ConvertLength(top.Thickness, top.uThickness, units);
            halfLife = ConvertTime(top.GRate, top.uGRate, units);
            WasteDensity = ConvertDensity(top.Density, top.uDensity, units);
            WaterContent = top.WaterContent;
            MassFraction = top.Proportion * 0.01;
            if (halfLife <= 1e-8) {
                if (std::string why = RefusedSourceConcentration(top.Conc, top.uConc, c0); !why.empty()) {
                    why[0] = 'T';
                    ReportInputError(why);
                    return;
                }
                RefHeight = (MassFraction * WasteDensity) * WasteThickness / c0;
                UndissolvedMass = 0.0L;
            } else {
                RefHeight = WasteThickness * WaterContent;
                // Contaminant of the waste not yet in the leachate, from kg/m3 into the working
                // concentration unit, in which the source terms are added.
                UndissolvedMass =
                    ConvertConcentration(MassFraction * WasteDensity - c0 * WaterContent, "kg/m3", units);
            }
            if (!(RefHeight > 0.0L) || !std::isfinite(static_cast<double>(RefHeight))) {
                ReportInputError(
                    "The finite-mass source has a reference height of leachate of zero. Give the height, or "
                    "a waste thickness with its proportion of mass, density and initial concentration (with "
                    "a "
                    "conversion half-life, a water content).");
                return;
            }
        }
        SourceDecayRate = halfLife > 0.0 ? 0.69314718L / halfLife : 0.0L;
    }
    if (BottomBoundary == 2) {
        BaseConc = ConvertConcentration(boundary.Bottom2.Conc, boundary.Bottom2.uConc, units);
    }
    if (BottomBoundary == 3) {
        const SBoundaryBottom3& bottom = boundary.Bottom3;
        BaseLength = ConvertLength(bottom.Length, bottom.uLength, units);
        BaseWidth = ConvertLength(bottom.Width, bottom.uWidth, units);
        BaseThickness = ConvertLength(bottom.Thickness, bottom.uThickness, units);
        BasePorosity = bottom.Porosity;
        BaseVelocity =
            TimeVarying ? 0.0L
                        : static_cast<long double>(ConvertVelocity(bottom.Velocity, bottom.uVelocity, units));
        if (BasePorosity <= 0.0L) BasePorosity = 1e-6L;
        BaseVelocity = BaseVelocity / BasePorosity;
        if (!(BaseThickness > 0.0L && BaseLength > 0.0L)) {
            ReportInputError(
                "The fixed-outflow base needs a base thickness and a landfill length greater than zero.");
            return;
        }
    }
}

void Engine::SetupDecay() {
    const WorkingUnits& units = Model.Units;
    DecayRate.assign(MaxNodes, 0.0L);
    if (!DecayOn) return;

    // ln 2 to four figures, as the decay rates have always been computed.
    constexpr long double kLn2 = 0.6931L;
    const SDecay& decay = Model.DecayData;
    const int nRanges = std::clamp(decay.NRanges, 0, static_cast<int>(Model.DecayGrpList.size()));
    for (int r = 1; r <= nRanges; ++r) {
        const SDecayGrp& range = Model.DecayGrpList[r - 1];
        const double top = ConvertLength(range.TopDepth, range.uTopDepth, units);
        const double bottom = ConvertLength(range.BottomDepth, range.uBottomDepth, units);
        const double T = ConvertTime(range.HalfLife, range.uHalfLife, units);
        if (!(T > 0.0)) continue;
        for (int j = 1; j <= NSublayers; ++j) {
            const double mid = (InterfaceDepth[j] + InterfaceDepth[j + 1]) * 0.5;
            if (mid >= top && mid <= bottom) DecayRate[j] = kLn2 / T;
        }
    }
    if (decay.TopDecay) {
        const double T = ConvertTime(decay.TopHalfLife, decay.uTopHalfLife, units);
        if (T > 0.0) DecayRate[NInterfaces + 1] = kLn2 / T;
    }
    if (decay.BottomDecay) {
        const double T = ConvertTime(decay.BottomHalfLife, decay.uBottomHalfLife, units);
        if (T > 0.0) DecayRate[NInterfaces + 2] = kLn2 / T;
    }
}

void Engine::SetupInitialProfile() {
    const WorkingUnits& units = Model.Units;
    const SProfile& profile = Model.ProfileData;

    ProfileOn = 1.0;
    InitialConc.assign(MaxNodes, 0.0L);
    ProfileStartTime = ConvertTime(profile.StartTime, profile.uStartTime, units);
    // The initial fluxes are areas per time in the model (converted as diffusion coefficients).
    InitialConc[NInterfaces + 1] = ConvertDiffusion(profile.SoilFlux, profile.uSoilFlux, units);
    InitialConc[NUnknowns] = ConvertDiffusion(profile.BaseFlux, profile.uBaseFlux, units);
    if (PrintMass) {
        // The printed masses are a working concentration times a working length cubed (the base area
        // times the cumulative base flux); the starting masses are given in a mass unit.
        const double length = ConvertLength(1.0, "m", units);
        const double kilogram = ConvertConcentration(1.0, "kg/m3", units) * length * length * length;
        MassInBase = ConvertMass(profile.MassInBase, profile.uMassInBase, units) * kilogram;
        MassOutBase = ConvertMass(profile.MassOutBase, profile.uMassOutBase, units) * kilogram;
    } else {
        MassInBase = MassOutBase = 0.0;
    }

    const int n = std::clamp(profile.NSubLayers, 0, static_cast<int>(Model.ProfileGroupList.size()));
    for (int i = 1; i <= NInterfaces; ++i) InitialConc[i] = 0.0L;
    if (profile.Uniform == 0) {
        for (int k = 1; k <= n; ++k) {
            const SProfileGroup& group = Model.ProfileGroupList[k - 1];
            const double top = ConvertLength(group.TopDepth, group.uTopDepth, units) - 1e-8;
            const double bottom = ConvertLength(group.BottomDepth, group.uBottomDepth, units) + 1e-8;
            const double c = ConvertConcentration(group.Conc, group.uConc, units);
            for (int i = 1; i <= NInterfaces; ++i) {
                if (top <= InterfaceDepth[i] && InterfaceDepth[i] <= bottom) InitialConc[i] = c;
            }
        }
    } else {
        // One value per interface from the top, by position.
        const int m = std::min(n, NInterfaces);
        for (int k = 1; k <= m; ++k) {
            const SProfileGroup& group = Model.ProfileGroupList[k - 1];
            InitialConc[k] = ConvertConcentration(group.Conc, group.uConc, units);
        }
    }

    // Every interface concentration is at least the floor (1e-6 mg/L) so that the logarithmic gradient
    // exists; within sublayer j the profile is InitialConc[j] × exp(InitialLogGradient[j] × z), z from
    // its top.
    if (InitialConc[1] <= 0.0L) InitialConc[1] = InitialConcFloor;
    InitialLogGradient.assign(MaxNodes, 0.0L);
    for (int j = 1; j <= NSublayers; ++j) {
        if (InitialConc[j + 1] <= 0.0L) InitialConc[j + 1] = InitialConcFloor;
        InitialLogGradient[j] = std::log(InitialConc[j + 1] / InitialConc[j]) / SublayerThickness[j];
    }
}

}  // namespace quellix
