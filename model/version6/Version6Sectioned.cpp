// Readers of the sectioned layout of version-6 input files (second line "QUELLIX VERSION 6.3"): each
// section is found by its header line in braces, and every dimensional value is written as a pair of
// value-unit pairs of which the second is the one kept.

#include "model/records/Preferences.h"
#include "model/records/Color.h"
#include "model/units/Units.h"
#include "model/version6/Version6Sections.h"

#include <climits>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace quellix {

namespace {

// Only an upper-case Y counts as yes; a missing answer and a lower-case y both count as no.
bool IsYes(const std::optional<char>& answer) {
    return answer && *answer == 'Y';
}

// Accepts Y or y; a missing answer is no.
bool IsYesAnyCase(const std::optional<char>& answer) {
    return answer && (*answer == 'Y' || *answer == 'y');
}

// A reference height of leachate of 1e-8 or below (or not a number) means that none is given and the
// waste values follow.
bool NoHeight(double height) {
    // For example, 0 and 1e-9 give true, while 0.01 gives false.
    return !(height > 1e-8);
}

// The values the reader gives a layer before reading it.
void SetImportedLayerDefaults(SLayer& layer, const SPref& prefs) {
    // Every layer gets these before it is read, so anything the file leaves out for this layer
    // keeps these values. That covers the whole fracture record of an unfractured layer, and the
    // colours, fill and symbol, which this reader never reads.
    layer.FGColor = MakeColor(0, 0, 0);
    layer.BGColor = MakeColor(255, 255, 255);
    layer.FillSize = 1.0;
    layer.SymbolCode = 1;
    layer.SymbolLibrary = prefs.DefaultLibrary;
    layer.Name.clear();
    SFractures& f = layer.Fractures;
    f.Spacing1 = f.Spacing2 = f.Spacing3 = 0.0;
    f.Thickness1 = f.Thickness2 = f.Thickness3 = 0.0;
    f.Number1 = f.Number2 = f.Number3 = 10;
    f.Dispersion = 0.001;
    f.Distribution = 0.0;
    f.uSpacing = "m";
    f.uThickness = "m";
    f.uDispersion = "m2/a";
    f.uDistribution = "m3/kg";
    // No fracture porosity or retardation given.
    f.Porosity = -1.0;
    f.Retardation = -1.0;
}

void ReadFractures(Version6Reader& in, SLayer& layer) {
    SFractures& f = layer.Fractures;
    // The fracture type is the number of sets given, and the blocks below are cumulative: type 2
    // reads sets 1 and 2, type 3 all three, and type 0 or below reads no set but still the
    // dispersion and distribution.
    in.Integer(layer.FractureType);
    in.Rest(95);
    if (layer.FractureType >= 1) {
        // Set 1's units are stored as written and become the target units for sets 2 and 3, so set
        // 1 must be read first.
        in.Pair(f.Spacing1, &f.uSpacing);
        in.Rest();
        in.Pair(f.Thickness1, &f.uThickness);
        in.Rest();
        in.Integer(f.Number1);
        in.Rest();
    }
    // The record holds one spacing unit and one opening unit for all sets: a value of set 2 or 3 written
    // in another unit than set 1's is converted into set 1's.
    const auto inUnitOfSet1 = [&](double& value, const std::string& unitOfSet1) {
        std::string unit;
        // The conversion runs only when Pair reports success; otherwise no conversion is done.
        if (in.Pair(value, &unit)) value = ConvertLengthInto(value, unit, unitOfSet1);
    };
    if (layer.FractureType >= 2) {
        inUnitOfSet1(f.Spacing2, f.uSpacing);
        in.Rest();
        inUnitOfSet1(f.Thickness2, f.uThickness);
        in.Rest();
        in.Integer(f.Number2);
        in.Rest();
    }
    if (layer.FractureType >= 3) {
        inUnitOfSet1(f.Spacing3, f.uSpacing);
        in.Rest();
        inUnitOfSet1(f.Thickness3, f.uThickness);
        in.Rest();
        in.Integer(f.Number3);
        in.Rest();
    }
    // Read for every fractured layer, whatever the number of sets.
    in.Pair(f.Dispersion, &f.uDispersion);
    in.Rest();
    in.Pair(f.Distribution, &f.uDistribution);
    in.Rest();
}

// The waste values of a finite-mass source without a reference height.
void ReadWaste(Version6Reader& in, double& thickness, std::string& uThickness, double& gRate,
               std::string& uGRate, double& density, std::string& uDensity, double& waterContent,
               double& proportion) {
    in.Pair(thickness, &uThickness);
    in.Rest();
    in.Pair(gRate, &uGRate);
    in.Rest();
    in.Pair(density, &uDensity);
    in.Rest();
    // Water content and proportion are plain numbers with no unit, unlike the three pairs before
    // them.
    in.Number(waterContent);
    in.Rest();
    in.Number(proportion);
    in.Rest();
}

// True when any of the three time-variation switches is set. The boundary, variable and sink
// readers use it to decide whether period-by-period values take the place of the fixed ones.
bool ValuesVaryByPeriod(const ModelDocument& doc) {
    return doc.VariableProperties || doc.VariableData.Layers || doc.VariableData.Decay;
}

}  // namespace

// Returns at once without non-linear sorption. Otherwise it reads the iteration count and the
// minimum concentration with its unit into the chosen record.
void ReadSorptionParameters(Version6Reader& in, ModelDocument& doc) {
    SFreundlich* sorption = ChosenSorption(doc);
    if (sorption == nullptr) return;
    in.Integer(sorption->Iterations);
    in.Rest();
    in.Pair(sorption->MinConc, &sorption->uMinConc);
    in.Rest();
}

// The chosen record's coefficient lists must already hold an entry for layer; ReadLayerSection
// sizes them before calling this.
void ReadLayerSorptionValues(Version6Reader& in, ModelDocument& doc, std::size_t layer) {
    SFreundlich* sorption = ChosenSorption(doc);
    if (sorption == nullptr) return;
    in.Number(sorption->Coeff1[layer]);
    in.Number(sorption->Coeff2[layer]);
    in.Rest();
}

int ReadLayerSection(Version6Reader& in, ModelDocument& doc, const SPref& prefs) {
    in.FindSection({"{LAYER DATA}"});
    // The layer count is read with kVersion6MaxSublayers as its upper bound.
    in.Count(doc.GeneralData.nLayers, kVersion6MaxSublayers);
    in.Rest();
    // The sorption parameters sit between the layer count and the fracture question, so they are
    // read before the answer.
    ReadSorptionParameters(in, doc);

    int fractures = 0;
    const std::optional<char> answer = in.Answer();
    // Both cases are accepted here, unlike the per-layer fracture question below.
    if (answer && (*answer == 'Y' || *answer == 'y')) {
        fractures = 1;
        in.Rest();
    } else if (answer && (*answer == 'N' || *answer == 'n')) {
        in.Rest();
    } else if (answer) {
        // Time-varying files leave the question out: the character starts the next value.
        in.GiveBackAnswer();
    }

    // The lists are sized only after nLayers is read, so the layer list and the sorption
    // coefficient lists match the count that was read.
    const auto count = static_cast<std::size_t>(doc.GeneralData.nLayers);
    SizeLayerLists(doc, count);

    // A running total shared by every layer; ReadSublayerCount adds each layer's sublayers to it.
    int sublayers = 0;
    for (std::size_t i = 0; i < count; ++i) {
        SLayer& layer = doc.LayerList[i];
        SetImportedLayerDefaults(layer, prefs);
        in.Rest();  // the heading of the layer
        ReadSublayerCount(in, layer, sublayers);
        in.Rest();
        in.Pair(layer.Thickness, &layer.uThickness);
        in.Rest(80);
        in.Pair(layer.HydroDispCoef, &layer.uHydroDispCoef);
        in.Rest();
        in.Number(layer.Porosity);
        in.Rest();
        in.Pair(layer.DryDensity, &layer.uDryDensity);
        in.Rest();
        in.Pair(layer.DistCoef, &layer.uDistCoef);
        in.Rest();
        bool fractured = false;
        // A layer is asked whether it is fractured only when the model-wide answer was yes, and
        // only an upper-case Y counts. Without the model-wide yes, no layer reads a fracture
        // record.
        if (fractures == 1) {
            fractured = IsYes(in.Answer());
            in.Rest(79);
        }
        if (fractured) ReadFractures(in, layer);
        // The sorption values come last in each layer's block, after any fracture record.
        ReadLayerSorptionValues(in, doc, i);
    }
    // 1 only for a Y or y model answer; N, a given-back character or no answer give 0.
    return fractures;
}

void ReadBoundarySection(Version6Reader& in, ModelDocument& doc) {
    SBoundaryData& b = doc.BoundaryData;
    in.FindSection({"{BOUNDARY CONDITIONS}"});
    // Only types 2 and 3 carry values in this section; any other type reads nothing more.
    in.Integer(b.Top);
    in.Rest(77);
    in.Integer(b.Bottom);
    in.Rest(77);

    // With values varying by period the source values come from the time-varying properties.
    const bool topValues = !ValuesVaryByPeriod(doc);
    if (topValues && b.Top == 2) {
        in.Pair(b.Top2.Conc, &b.Top2.uConc);
        in.Rest();
    }
    if (topValues && b.Top == 3) {
        SBoundaryTop3& t = b.Top3;
        in.Pair(t.Conc, &t.uConc);
        in.Rest();
        in.Pair(t.Rate, &t.uRate);
        in.Rest();
        in.Pair(t.Height, &t.uHeight);
        in.Rest();
        in.Pair(t.Volume, &t.uVolume);
        in.Rest();
        // For example, a height of 0 reads the five waste values, while a height of 2.5 reads
        // none.
        if (NoHeight(t.Height))
            ReadWaste(in, t.Thickness, t.uThickness, t.GRate, t.uGRate, t.Density, t.uDensity, t.WaterContent,
                      t.Proportion);
    }
    // The bottom values are read whatever the time-variation switches say, unlike the top values.
    if (b.Bottom == 2) {
        in.Pair(b.Bottom2.Conc, &b.Bottom2.uConc);
        in.Rest();
    }
    if (b.Bottom == 3) {
        SBoundaryBottom3& o = b.Bottom3;
        in.Pair(o.Length, &o.uLength);
        in.Rest();
        in.Pair(o.Width, &o.uWidth);
        in.Rest();
        in.Pair(o.Thickness, &o.uThickness);
        in.Rest();
        in.Number(o.Porosity);
        in.Rest();
        in.Pair(o.Velocity, &o.uVelocity);
        in.Rest();
    }
}

void ReadDecaySection(Version6Reader& in, ModelDocument& doc) {
    // With decay varying by period, this section is not even searched for.
    if (doc.VariableData.Decay) return;
    in.FindSection({"{DECAY DATA}"});
    const bool decay = IsYes(in.Answer());
    in.Rest();
    if (!decay) return;
    // Only a Y reaches here, so DecayPresent is only ever set true, never cleared.
    doc.DecayPresent = true;
    SDecay& d = doc.DecayData;
    in.Count(d.NRanges, INT_MAX);
    in.Rest();
    // The list is resized to the count that was read, so each range below has its own entry.
    doc.DecayGrpList.resize(static_cast<std::size_t>(d.NRanges));
    for (SDecayGrp& range : doc.DecayGrpList) {
        in.Rest();  // the heading of the range
        in.Pair(range.TopDepth, &range.uTopDepth);
        in.Rest();
        in.Pair(range.BottomDepth, &range.uBottomDepth);
        in.Rest();
        in.Pair(range.HalfLife, &range.uHalfLife);
        in.Rest();
    }
    // The top and bottom questions follow the ranges, each followed by a half-life only on Y.
    // TopDecay and BottomDecay are only ever set true here.
    const bool top = IsYes(in.Answer());
    in.Rest();
    if (top) {
        d.TopDecay = true;
        in.Pair(d.TopHalfLife, &d.uTopHalfLife);
        in.Rest();
    }
    const bool bottom = IsYes(in.Answer());
    in.Rest();
    if (bottom) {
        d.BottomDecay = true;
        in.Pair(d.BottomHalfLife, &d.uBottomHalfLife);
        in.Rest();
    }
}

void ReadProfileSection(Version6Reader& in, ModelDocument& doc) {
    in.FindSection({"{INITIAL CONCENTRATION PROFILE DATA}"});
    const bool profile = IsYes(in.Answer());
    in.Rest(95);
    // Without Y the section ends after the question, and ConcProfile keeps its value.
    if (!profile) return;
    doc.ConcProfile = true;
    SProfile& p = doc.ProfileData;
    in.Pair(p.StartTime, &p.uStartTime);
    in.Rest();
    in.Pair(p.SoilFlux, &p.uSoilFlux);
    in.Rest();
    in.Pair(p.BaseFlux, &p.uBaseFlux);
    in.Rest();
    // The base mass values appear only when the model prints mass in the base.
    if (doc.PrintMassInBase) {
        in.Pair(p.MassInBase, &p.uMassInBase);
        in.Rest();
        in.Pair(p.MassOutBase, &p.uMassOutBase);
        in.Rest();
    }
    const std::optional<char> intervals = in.Answer();
    in.Rest(95);
    in.Count(p.NSubLayers, INT_MAX);
    in.Rest(76);
    doc.ProfileGroupList.resize(static_cast<std::size_t>(p.NSubLayers));
    // The intervals answer comes before the count but is applied after it. The group list is sized
    // even when the answer is missing, and then no group is read.
    if (!intervals) return;
    // Yes: intervals with a top and a bottom depth; No: one concentration from each top depth down.
    const bool withBottom = *intervals == 'Y';
    // Only an upper-case Y selects bottom depths, so a y reads top depths only and sets Uniform to
    // 1.
    p.Uniform = withBottom ? 0 : 1;
    for (SProfileGroup& g : doc.ProfileGroupList) {
        in.Pair(g.TopDepth, &g.uTopDepth);
        in.Rest();
        if (withBottom) {
            in.Pair(g.BottomDepth, &g.uBottomDepth);
            in.Rest();
        }
        in.Pair(g.Conc, &g.uConc);
        in.Rest();
    }
}

void ReadVariableSection(Version6Reader& in, ModelDocument& doc) {
    // Returns at once unless values vary by period; either spelling of the header is searched for.
    if (!ValuesVaryByPeriod(doc)) return;
    SVariable& v = doc.VariableData;
    in.FindSection({"{VARIABLE PROPERTIES DATA}", "{VARIABLE PROPERTY DATA}"});
    const std::optional<char> answer = in.Answer();
    in.Rest();
    const bool increments = IsYesAnyCase(answer);
    // Regular keeps its value when there is no answer. Y or y sets 0 (increments follow); any
    // other answer sets 1.
    if (answer) v.Regular = increments ? 0 : 1;
    // The period count is bounded by kVersion6MaxPeriods.
    in.Count(v.NGroups, kVersion6MaxPeriods);
    in.Rest();
    // With an initial profile, the start time's value is copied from the profile and not read
    // here.
    if (doc.ConcProfile) {
        v.StartTime = doc.ProfileData.StartTime;
    } else {
        in.Pair(v.StartTime, &v.uStartTime);
        in.Rest();
    }
    // Starts at zero because ReadPeriodIncrements adds each period's increments to it.
    v.NIncrements = 0;
    v.Groups.resize(static_cast<std::size_t>(v.NGroups));
    const SBoundaryData& b = doc.BoundaryData;
    for (SVariableGroup& g : v.Groups) {
        in.Pair(g.EndTime, &g.uEndTime);
        in.Rest();
        ReadPeriodIncrements(in, g, v);
        in.Rest();
        in.Pair(g.Conc, &g.uConc);
        in.Rest();
        // With increments, four plain numbers follow the concentration in this fixed order;
        // otherwise all four are set to 0.
        if (increments) {
            for (double* value : {&g.ConcIncr, &g.VelocityIncr, &g.BaseIncr, &g.LeachateIncr}) {
                in.Number(*value);
                in.Rest();
            }
        } else {
            g.ConcIncr = g.VelocityIncr = g.BaseIncr = g.LeachateIncr = 0.0;
        }
        // A finite-mass top gives each period its rate, height and volume; any other top gets
        // zeros with default units.
        if (b.Top == 3) {
            in.Pair(g.RateConc, &g.uRateConc);
            in.Rest();
            in.Pair(g.Height, &g.uHeight);
            in.Rest();
            in.Pair(g.Volume, &g.uVolume);
            in.Rest();
        } else {
            g.RateConc = g.Height = g.Volume = 0.0;
            g.uRateConc = "mg/L/yr";
            g.uHeight = "m";
            g.uVolume = "m/a";
        }
        // Waste values follow only for a finite-mass top whose period height is at or below 1e-8.
        if (b.Top == 3 && NoHeight(g.Height)) {
            ReadWaste(in, g.Thickness, g.uThickness, g.GRate, g.uGRate, g.Density, g.uDensity, g.WaterContent,
                      g.Proportion);
        } else {
            g.Thickness = g.Density = g.Proportion = g.WaterContent = g.GRate = 0.0;
            g.uThickness = "m";
            g.uDensity = "kg/m3";
            g.uGRate = "yr";
        }
        in.Pair(g.Velocity, &g.uVelocity);
        in.Rest();
        in.Pair(g.Dispersion, &g.uDispersion);
        in.Rest();
        // The base velocity is read only for a fixed-outflow bottom.
        if (b.Bottom == 3) {
            in.Pair(g.BaseVelocity, &g.uBaseVelocity);
            in.Rest();
        } else {
            g.BaseVelocity = 0.0;
            g.uBaseVelocity = "m/a";
        }
    }
}

void ReadSinkSection(Version6Reader& in, ModelDocument& doc) {
    const SVariable& v = doc.VariableData;
    // The section is read only when a passive sink, phase change, or layer or decay variation is
    // on.
    if (!(doc.PassiveSink || doc.PhaseChange || v.Layers || v.Decay)) return;
    in.FindSection({"SINK DATA}"});
    SBoundaryBottom3& base = doc.BoundaryData.Bottom3;
    if (doc.BoundaryData.Bottom != 3) {
        // The sinks need the landfill's size even without a fixed-outflow base.
        in.Pair(base.Length, &base.uLength);
        in.Rest();
        in.Pair(base.Width, &base.uWidth);
        in.Rest();
    }
    SizeSinkList(in, doc, ValuesVaryByPeriod(doc));
    for (SSink& sink : doc.SinkList) {
        // Each sink gives its interval count first.
        in.Count(sink.NGroups, INT_MAX);
        in.Rest();
        // Decay varying by period adds per-sink top and bottom questions. A missing answer leaves
        // the flag as it was, and only an upper-case Y sets 1, so a y sets 0.
        if (v.Decay) {
            const std::optional<char> top = in.Answer();
            in.Rest();
            if (IsYes(top)) {
                sink.TopDecay = 1;
                in.Pair(sink.TopHalfLife, &sink.uTopHalfLife);
                in.Rest();
            } else if (top) {
                sink.TopDecay = 0;
            }
            const std::optional<char> bottom = in.Answer();
            in.Rest();
            if (IsYes(bottom)) {
                sink.BottomDecay = 1;
                in.Pair(sink.BottomHalfLife, &sink.uBottomHalfLife);
                in.Rest();
            } else if (bottom) {
                sink.BottomDecay = 0;
            }
        }
        sink.Groups.resize(static_cast<std::size_t>(sink.NGroups));
        for (SSinkGroup& g : sink.Groups) {
            // Every interval reads its depths, velocity and outflow rate. Inflow rate, phase,
            // layer properties and half-life follow only under their switches, in that order.
            in.Rest();  // the heading of the interval
            in.Pair(g.MinDepth, &g.uMinDepth);
            in.Rest();
            in.Pair(g.MaxDepth, &g.uMaxDepth);
            in.Rest();
            in.Pair(g.Velocity, &g.uVelocity);
            in.Rest();
            in.Pair(g.OutRate, &g.uOutRate);
            in.Rest();
            if (doc.InFlow) {
                in.Pair(g.InRate, &g.uInRate);
                in.Rest();
            }
            if (doc.PhaseChange) {
                in.Number(g.Phase);
                in.Rest();
            }
            if (v.Layers) {
                in.Pair(g.Diffusion, &g.uDiffusion);
                in.Rest();
                in.Number(g.Porosity);
                in.Rest();
                in.Pair(g.Density, &g.uDensity);
                in.Rest();
                in.Pair(g.Distribution, &g.uDistribution);
                in.Rest();
            }
            if (v.Decay) {
                in.Pair(g.HalfLife, &g.uHalfLife);
                in.Rest();
            }
        }
    }
}

void ReadLaplaceSection(Version6Reader& in, ModelDocument& doc) {
    in.FindSection({"{LAPLACE TRANSFORM DATA}", "{INTEGRATION DATA}"});
    const std::optional<char> answer = in.Answer();
    in.Rest();
    // Only "N" (use other than the default parameters) is followed by the four values.
    if (!(answer && *answer == 'N')) return;
    SGeneralData& g = doc.GeneralData;
    // All four values are on one line, so a single Rest follows. An absent answer, or an n, leaves
    // TAU, N, SIG and RNU as they were.
    in.Number(g.TAU);
    in.Integer(g.N);
    in.Number(g.SIG);
    in.Number(g.RNU);
    in.Rest();
}

void ReadExecuteSection(Version6Reader& in, ModelDocument& doc) {
    in.FindSection({"{EXECUTE DATA}", "{EXECUTION DATA}"});
    // When a word is read, the unit becomes that word if it is accepted, and the fallback
    // otherwise; when no word is read, the unit keeps its value. For example, ft for depth is
    // kept, while km becomes m.
    const auto readUnit = [&in](std::string& unit, std::initializer_list<std::string_view> accepted,
                                const char* otherwise) {
        std::string word;
        if (in.Word(word)) {
            unit = otherwise;
            for (std::string_view name : accepted)
                if (word == name) unit = word;
        }
        in.Rest();
    };
    readUnit(doc.uTime, {"yr", "day", "hr", "s"}, "yr");
    readUnit(doc.uDepth, {"m", "cm", "ft"}, "m");
    readUnit(doc.uConc, {"mg/L", "mol/m3", "g/L", "kg/m3", "µg/L"}, "mg/L");

    SExecute& e = doc.ExecuteData;
    const std::optional<char> allDepths = in.Answer();
    in.Rest();
    // AllDepths becomes 1 for N or n and 0 for any other answer; with no answer it keeps its
    // value. The depth list is read whenever it is 0.
    if (allDepths) e.AllDepths = *allDepths == 'N' || *allDepths == 'n' ? 1 : 0;
    if (e.AllDepths == 0) {
        in.Count(e.NDepths, INT_MAX);
        in.Rest();
        doc.ExecuteDepthsList.resize(static_cast<std::size_t>(e.NDepths));
        for (SExecuteDepths& depth : doc.ExecuteDepthsList) {
            in.Pair(depth.Depth, &depth.uDepth);
            in.Rest();
        }
    }

    // Starts at 0, so it is 1 only after a yes to the peak search below.
    e.MaxConc = 0;
    // A peak search is offered only without non-linear sorption and with a fixed-outflow base.
    if (doc.SorptionType == 0 && doc.BoundaryData.Bottom == 3) {
        const bool search = IsYesAnyCase(in.Answer());
        in.Rest();
        if (search) {
            e.MaxConc = 1;
            // A model with time-varying properties names its starting period; any other model
            // reads a low and a high time.
            if (doc.VariableProperties) {
                in.Integer(e.StartPeriod);
                in.Rest();
            } else {
                in.Pair(e.LowTime, &e.uLowTime);
                in.Rest();
                in.Pair(e.HighTime, &e.uHighTime);
                in.Rest();
            }
            // Error and MaxTry share one line.
            in.Number(e.Error);
            in.Integer(e.MaxTry);
            in.Rest();
            in.Pair(e.SearchDepth, &e.uDepth);
            in.Rest();
        }
    }

    // Output times are read only without a peak search, and when neither properties nor layers
    // vary by period.
    if (e.MaxConc == 0 && !doc.VariableProperties && !doc.VariableData.Layers) {
        in.Count(e.NTimes, INT_MAX);
        in.Rest(77);
        doc.ExecuteTimesList.resize(static_cast<std::size_t>(e.NTimes));
        for (SExecuteTimes& time : doc.ExecuteTimesList) {
            in.Pair(time.Time, &time.uTime);
            in.Rest();
        }
    }
}

void ReadMonteCarloSection(Version6Reader& in, ModelDocument& doc) {
    if (!doc.MonteCarlo) return;
    in.FindSection({"{MONTE CARLO DATA}"});
    in.Integer(doc.NSim);
    in.Rest();
    in.Count(doc.NVar, INT_MAX);
    in.Rest();
    doc.MonteVarList.resize(static_cast<std::size_t>(doc.NVar));
    for (SMonteVar& var : doc.MonteVarList) {
        // Each variable is cleared first, so any field its code or distribution does not read
        // stays zero.
        var.TimeGroup = var.LayerNo = var.NPoints = 0;
        var.Minimum = var.Mode = var.Maximum = 0.0;
        // The file numbers the variables from 1.
        ReadShiftedInteger(in, var.Code, -1);
        in.Rest();
        // The codes are compared after the shift, so a code 0 here is written as 1 in the file.
        // Codes 0 and 1 read a period only with variable properties, 2 to 4 a layer number, and 5
        // a period; any other code reads nothing here.
        if ((var.Code == 0 || var.Code == 1) && doc.VariableProperties) {
            in.Integer(var.TimeGroup);
            in.Rest(80);
        } else if (var.Code == 2) {
            in.Integer(var.LayerNo);
            in.Rest(80);
        } else if (var.Code == 3 || var.Code == 4) {
            in.Integer(var.LayerNo);
            in.Rest();
        } else if (var.Code == 5) {
            in.Integer(var.TimeGroup);
            in.Rest(80);
        }
        in.Integer(var.Distr);
        in.Rest(80);
        // Distributions 1, 4 and 5 read a minimum and maximum, 2 a minimum, mode and maximum, and
        // 3 a list of value-probability points; any other code reads no parameters.
        if (var.Distr == 1 || var.Distr == 4 || var.Distr == 5) {
            in.Number(var.Minimum);
            in.Number(var.Maximum);
            in.Rest();
        } else if (var.Distr == 2) {
            in.Number(var.Minimum);
            in.Number(var.Mode);
            in.Number(var.Maximum);
            in.Rest();
        } else if (var.Distr == 3) {
            in.Count(var.NPoints, INT_MAX);
            in.Rest(80);
            var.Points.resize(static_cast<std::size_t>(var.NPoints));
            for (SMonteGenPoints& point : var.Points) {
                in.Number(point.Value);
                in.Number(point.Prob);
                in.Rest();
            }
        }
    }
    in.NonNegative(doc.NRange);
    in.Rest(80);
    const std::optional<char> all = in.Answer();
    in.Rest(80);
    // All changes only when an answer is present: true for y or Y, false for any other character.
    if (all) doc.All = *all == 'y' || *all == 'Y';
}

}  // namespace quellix
