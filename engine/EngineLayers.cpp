// The set-up of the column: the layers divided into sublayers and the fractured layers' values.
#include "engine/Engine.h"

#include "engine/RunRefusals.h"

#include "model/records/ModelDocument.h"
#include "model/units/Units.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace quellix {

namespace {

// "1 layer", "2 layers".
std::string CountText(long long count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

void Engine::SetupLayers() {
    const WorkingUnits& units = Model.Units;
    MaxPeclet = 0.0;
    MaxSorptionIterations = 1;
    SorptionMinConc = 1.0;
    IsothermConcFactor = IsothermConcentrationFactor(units);
    InitialConcFloor = 1e-6L / IsothermConcFactor;  // exactly 1e-6 in mg/L

    const SFreundlich* sorption = nullptr;
    if (Model.SorptionType == 4) {
        sorption = &Model.FreundlichData;
        Freundlich = true;
    } else if (Model.SorptionType == 8) {
        sorption = &Model.LangmuirData;
        Langmuir = true;
    } else {
        Freundlich = Langmuir = false;
    }
    if (sorption != nullptr) {
        MaxSorptionIterations = sorption->Iterations;
        SorptionMinConc = ConvertConcentration(sorption->MinConc, sorption->uMinConc, units);
    }

    for (int i = 0; i < MaxNodes; ++i) {
        PhaseFactor[i] = 1.0L;
        LayerSublayers[i] = 0.0;
    }
    InterfaceDepth[1] = 0.0;

    const double maxThickness = Model.MaxThickness;
    const int nLayers = std::min(NLayers, static_cast<int>(Model.LayerList.size()));
    // The sublayers as entered, before the maximum thickness divides them further: a model of more
    // than a column holds is refused as a whole, before any layer's values are looked at.
    long long entered = 0;
    int layersWithSublayers = 0;
    for (int i = 0; i < nLayers; ++i) {
        if (Model.LayerList[i].NSubLayer <= 0) continue;
        entered += Model.LayerList[i].NSubLayer;
        ++layersWithSublayers;
    }
    if (entered > MaxSublayerCount) {
        ReportInputError("The layers divide into more than " + std::to_string(MaxSublayerCount) +
                         " sublayers: their numbers of sublayers add up to " + std::to_string(entered) +
                         " in " + CountText(layersWithSublayers, "layer", "layers") +
                         ". Reduce the number of layers or of sublayers.");
        return;
    }

    int counter = 0;
    for (int i = 0; i < nLayers; ++i) {
        SLayer& layer = Model.LayerList[i];
        const int nU = layer.NSubLayer;
        if (i + 1 < MaxNodes) LayerSublayers[i + 1] = nU;

        // Values for which the equations have no meaning (a division by zero, a capacity not above zero
        // or a NaN further on) are refused before anything is computed.
        if (nU > 0) {
            if (const std::string why = RefusedMaxThickness(maxThickness); !why.empty()) {
                ReportInputError(why);
                return;
            }
        }
        if (const std::string why = RefusedLayer(layer, i, units); !why.empty()) {
            ReportInputError(why);
            return;
        }
        if (nU <= 0) continue;  // a layer without sublayers adds no depth

        const LayerValues values = WorkingLayerValues(layer, units);
        const double H = values.Thickness;
        const double D = values.Dispersion;
        const double n = values.Porosity;
        const double rho = values.DryDensity;
        const double Kd = values.DistCoef;

        const double hU = H / nU;
        const double pieces = std::trunc(hU / maxThickness) + 1.0;
        if (!(counter + static_cast<double>(nU) * pieces <= MaxSublayerCount)) {
            ReportInputError("The layers divide into more than " + std::to_string(MaxSublayerCount) +
                             " sublayers. Reduce the number of sublayers or increase the maximum "
                             "sublayer thickness.");
            return;
        }
        const int m = static_cast<int>(pieces);
        const double h = hU / m;

        const bool fractured = layer.FractureType != 0;
        double nSub = n;  // a fractured layer's sublayers take the fracture porosity
        if (fractured) {
            SetupFractures(i, n, rho, Kd);
            if (InputError) return;
            nSub = static_cast<double>(FracturePorosity);
        }

        double c1 = 0.0;
        double c2 = 0.0;
        if (sorption != nullptr) {
            if (i < static_cast<int>(sorption->Coeff1.size())) {
                const std::string unit =
                    i < static_cast<int>(sorption->uCoeff.size()) ? sorption->uCoeff[i] : "";
                c1 = ConvertDistCoef(sorption->Coeff1[i], unit, units);
            }
            if (i < static_cast<int>(sorption->Coeff2.size())) c2 = sorption->Coeff2[i];
            if (const std::string why = RefusedSorption(layer, i, units, Freundlich, c1, c2,
                                                        SorptionMinConc * IsothermConcFactor);
                !why.empty()) {
                ReportInputError(why);
                return;
            }
        }

        const double v = Velocity;
        for (int u = 0; u < nU; ++u) {
            for (int piece = 0; piece < m; ++piece) {
                const int j = ++counter;
                LayerDispersion[j] = Dispersion[j] = D;
                LayerPorosity[j] = Porosity[j] = nSub;
                SublayerThickness[j] = h;
                InterfaceDepth[j + 1] = InterfaceDepth[j] + h;
                NotFractured[j] = !fractured;
                DryDensity[j] = rho;
                SorptionCoeff1[j] = c1;
                SorptionCoeff2[j] = c2;
                MaxPeclet = std::max(MaxPeclet, std::abs(v) / LayerDispersion[j]);
                if (!fractured) {
                    LayerInvCapacity[j] = 1.0 / (rho * Kd + nSub);
                    InvCapacity[j] = LayerInvCapacity[j];
                    AdvectionTerm[j] = ((v * 0.5) / D) / nSub;
                    AdvectionTermSq[j] = AdvectionTerm[j] * AdvectionTerm[j];
                    EffectiveDispersion[j] = LayerInvCapacity[j] * nSub * D;
                } else {
                    const double F = static_cast<double>(FractureDiffusionTerm);
                    AdvectionTerm[j] = (0.5 * v) / F;
                    AdvectionTermSq[j] = AdvectionTerm[j] * AdvectionTerm[j];
                    EffectiveDispersion[j] = -F;
                    LayerInvCapacity[j] = InvCapacity[j] = static_cast<double>(FractureSorptionTerm);
                    HalfBlock1[j] = static_cast<double>(FractureHalfBlock[0]);
                    HalfBlock2[j] = static_cast<double>(FractureHalfBlock[1]);
                    HalfBlock3[j] = static_cast<double>(FractureHalfBlock[2]);
                    MatrixPorosity[j] = n;
                    MatrixRetardation[j] = static_cast<double>(FractureMatrixRetardation);
                    KeepFractureCounts(j);
                    ++NFracturedSublayers;
                }
            }
        }
    }

    NSublayers = counter;
    NInterfaces = NSublayers + 1;
    NUnknowns = NInterfaces + 2;
    NSolution = NUnknowns;
    if (NSublayers == 0 && NLayers < 1 && !Model.LayerList.empty()) {
        // General Data keeps the layers of a count typed below one; the run says which value leaves it none.
        ReportInputError("The number of layers in General Data is " + std::to_string(NLayers) +
                         ": give at least 1 (the model holds " +
                         CountText(static_cast<long long>(Model.LayerList.size()), "layer", "layers") + ").");
        return;
    }
    if (NSublayers == 0) {
        ReportInputError("The model has no sublayers: give at least one layer a thickness and sublayers.");
        return;
    }
    MaxPeclet = InterfaceDepth[NInterfaces] * MaxPeclet;

    for (int k = 1; k <= NInterfaces; ++k) {
        SinkRemoval[k] = SinkRemovalBase[k] = SinkInflow[k] = SinkInflowBase[k] = SinkVelocity[k] = 0.0;
        NodeAdvectionTerm[k] = AdvectionTerm[k];
    }
}

// The fracture values of one fractured layer (one, two or three orthogonal sets of parallel fractures),
// from the layer's matrix porosity, density and distribution coefficient in working units.
void Engine::SetupFractures(int layer, long double matrixPorosity, long double density,
                            long double distCoef) {
    const WorkingUnits& units = Model.Units;
    SLayer& record = Model.LayerList[layer];
    const SFractures& f = record.Fractures;

    Fractured = true;
    FractureSets = record.FractureType;
    const int sets = FractureSets >= 3 ? 3 : (FractureSets == 2 ? 2 : 1);

    long double spacing[3] = {0.0L, 0.0L, 0.0L};
    long double opening[3] = {0.0L, 0.0L, 0.0L};
    spacing[0] = ConvertLength(f.Spacing1, f.uSpacing, units);
    opening[0] = ConvertLength(f.Thickness1, f.uThickness, units);
    FractureTerms1 = f.Number1;
    if (sets >= 2) {
        spacing[1] = ConvertLength(f.Spacing2, f.uSpacing, units);
        opening[1] = ConvertLength(f.Thickness2, f.uThickness, units);
        FractureTerms2 = f.Number2;
    }
    if (sets == 3) {
        spacing[2] = ConvertLength(f.Spacing3, f.uSpacing, units);
        opening[2] = ConvertLength(f.Thickness3, f.uThickness, units);
        FractureTerms3 = f.Number3;
    }

    const long double Df = ConvertDiffusion(f.Dispersion, f.uDispersion, units);
    const long double Kf = ConvertDistCoef(f.Distribution, f.uDistribution, units);
    // RefusedLayer has refused the dispersion coefficients, openings and spacings a run cannot take.

    const long double Rm = (distCoef * density) / matrixPorosity + 1.0L;
    long double phi = 0.0L;
    long double inverseBlocks = 0.0L;
    for (int k = 0; k < 3; ++k) FractureHalfBlock[k] = 0.0L;
    for (int k = 0; k < sets; ++k) {
        const long double halfSpacing = 0.5L * spacing[k];
        const long double halfOpening = 0.5L * opening[k];
        phi += halfOpening / halfSpacing;
        FractureHalfBlock[k] = halfSpacing - halfOpening;
        inverseBlocks += 1.0L / FractureHalfBlock[k];
    }
    if (const std::string why = RefusedFractureRetardation(static_cast<double>(1.0L + inverseBlocks * Kf));
        !why.empty()) {
        ReportInputError(RefusedLayerPrefix(record, layer) + why);
        return;
    }
    FracturePorosity = phi;
    FractureDiffusionTerm = phi * Df;
    FractureSorptionTerm = inverseBlocks * Kf;
    FractureMatrixRetardation = Rm;

    record.Fractures.Porosity = static_cast<double>(phi);
    record.Fractures.Retardation = static_cast<double>(Rm);
}

// The sublayer's values as the layer's rules take them: its matrix's for a fractured sublayer.
void Engine::RefuseSorptionValue(int j, double conc, double Kd) {
    LayerValues values;
    values.Sublayers = 1;
    values.Thickness = SublayerThickness[j];
    values.Porosity = NotFractured[j] ? LayerPorosity[j] : MatrixPorosity[j];
    values.DryDensity = DryDensity[j];
    values.Dispersion = LayerDispersion[j];
    const int layer = LayerOfSublayer(j);
    if (layer < 0) return;
    const double time = CurrentTime + (TimeVarying ? PeriodStart : ProfileStartTime);
    const std::string why =
        RefusedSorptionDuringRun(Model.LayerList[layer], layer, values, Kd, conc, time, Model.Units);
    if (!why.empty()) StopRunWith(why);
}

// The transform takes a sublayer of positive effective dispersion for a porous one and any other for a
// fractured one, whose fracture tables it then reads: a value computed during the run (of the sorption,
// a sink or a period) that gives a sublayer the other kind's sign, or no number, stops the run.
void Engine::RefuseSublayerKinds() {
    for (int j = 1; j <= NSublayers; ++j) {
        const double e = EffectiveDispersion[j];
        if (std::isfinite(e) && (NotFractured[j] ? e > 0.0 : e < 0.0)) continue;
        const int layer = LayerOfSublayer(j);
        const std::string prefix = layer >= 0 ? RefusedLayerPrefix(Model.LayerList[layer], layer)
                                              : "Sublayer " + std::to_string(j) + ": ";
        StopRunWith(prefix +
                    "the values computed during the run give a sublayer an effective dispersion "
                    "coefficient of " +
                    FormatG(NotFractured[j] ? e : -e, 6) + " " + Model.Units.DiffusionUnit +
                    ", which the run cannot compute with. The run has been stopped.");
    }
}

}  // namespace quellix
