// Readers of the older layout of version-6 input files: no section headers and no unit names. The
// values follow one another in a fixed order, several to a line, and every dimensional value is in a
// unit the program chooses (a default unit of the preferences or a fixed one).

#include "model/records/Preferences.h"
#include "model/records/Color.h"
#include "model/version6/Version6Sections.h"

#include <climits>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace quellix {

namespace {

bool IsYes(const std::optional<char>& answer) {
    return answer && *answer == 'Y';
}

bool IsYesAnyCase(const std::optional<char>& answer) {
    return answer && (*answer == 'Y' || *answer == 'y');
}

// The values the reader gives a layer before reading it, with the units of this layout. The fracture
// porosity and retardation are left as they are.
void SetOlderLayerDefaults(SLayer& layer, const SPref& prefs) {
    layer.FGColor = MakeColor(0, 0, 0);
    layer.BGColor = MakeColor(255, 255, 255);
    layer.FillSize = 1.0;
    layer.SymbolCode = 1;
    layer.SymbolLibrary = prefs.DefaultLibrary;
    layer.Name.clear();
    layer.uThickness = prefs.DefaultThicknessUnits;
    layer.uDryDensity = prefs.DefaultDryDensityUnits;
    layer.uHydroDispCoef = prefs.DefaultHydroDispUnits;
    layer.uDistCoef = "m3/kg";
    SFractures& f = layer.Fractures;
    f.Spacing1 = f.Spacing2 = f.Spacing3 = 0.0;
    f.Thickness1 = f.Thickness2 = f.Thickness3 = 0.0;
    f.Number1 = f.Number2 = f.Number3 = 10;
    f.Dispersion = 0.001;
    f.Distribution = 0.0;
    f.uSpacing = prefs.DefaultThicknessUnits;
    f.uThickness = prefs.DefaultThicknessUnits;
    f.uDispersion = prefs.DefaultHydroDispUnits;
    f.uDistribution = "m3/kg";
}

// Reads nothing when ChosenSorption gives no record; otherwise the iteration count and the minimum
// concentration share one line, dropped with the default 90-byte buffer.
void ReadOldSorptionParameters(Version6Reader& in, ModelDocument& doc) {
    SFreundlich* sorption = ChosenSorption(doc);
    if (sorption == nullptr) return;
    in.Integer(sorption->Iterations);
    in.Number(sorption->MinConc);
    in.Rest();
}

// Coeff1 and Coeff2 are indexed by layer without a check, so each must already hold at least layer
// + 1 elements when a layer's values are read.
void ReadOldLayerSorptionValues(Version6Reader& in, ModelDocument& doc, std::size_t layer) {
    SFreundlich* sorption = ChosenSorption(doc);
    if (sorption == nullptr) return;
    in.Number(sorption->Coeff1[layer]);
    in.Number(sorption->Coeff2[layer]);
    in.Rest(90);
}

// The fracture type tells how many sets the line holds, and sets absent from the file copy the
// first set. For example, type 2 reads sets 1 and 2 and gives set 3 the values of set 1. Any type
// other than 1 to 3 reads nothing and leaves the defaults.
void ReadOldFractureSets(Version6Reader& in, SLayer& layer) {
    SFractures& f = layer.Fractures;
    switch (layer.FractureType) {
        case 1:
            in.Number(f.Spacing1);
            in.Number(f.Thickness1);
            in.Integer(f.Number1);
            in.Rest(60);
            // One set in the file stands for all three: each set takes its spacing, thickness and
            // number.
            f.Spacing2 = f.Spacing3 = f.Spacing1;
            f.Thickness2 = f.Thickness3 = f.Thickness1;
            f.Number2 = f.Number3 = f.Number1;
            break;
        case 2:
            in.Number(f.Spacing1);
            in.Number(f.Thickness1);
            in.Number(f.Spacing2);
            in.Number(f.Thickness2);
            in.Integer(f.Number1);
            in.Integer(f.Number2);
            in.Rest(52);
            f.Spacing3 = f.Spacing1;
            f.Thickness3 = f.Thickness1;
            f.Number3 = f.Number1;
            break;
        case 3:
            in.Number(f.Spacing1);
            in.Number(f.Thickness1);
            in.Number(f.Spacing2);
            in.Number(f.Thickness2);
            in.Number(f.Spacing3);
            in.Number(f.Thickness3);
            in.Integer(f.Number1);
            in.Integer(f.Number2);
            in.Integer(f.Number3);
            in.Rest(38);
            break;
        default:
            break;
    }
}

// Returns 1 when the opening question says some layers are fractured, else 0; ReadOlderLayout uses
// this to skip the concentration profile.
int ReadOldLayers(Version6Reader& in, ModelDocument& doc, const SPref& prefs) {
    int fractures = 0;
    // An answer of Y/y or N/n takes up a whole line; any other character belongs to the first
    // layer's values.
    const std::optional<char> answer = in.Answer();
    if (answer && (*answer == 'Y' || *answer == 'y')) {
        fractures = 1;
        in.Rest(90);
    } else if (answer && (*answer == 'N' || *answer == 'n')) {
        in.Rest(90);
    } else if (answer) {
        // Time-varying files leave the question out: the character starts the first layer.
        in.GiveBackAnswer();
    }

    const auto count = static_cast<std::size_t>(doc.GeneralData.nLayers);
    SizeLayerLists(doc, count);

    // The running total of sublayers, shared by every ReadSublayerCount call over all layers.
    int sublayers = 0;
    for (std::size_t i = 0; i < count; ++i) {
        SLayer& layer = doc.LayerList[i];
        SetOlderLayerDefaults(layer, prefs);
        bool fractured = false;
        // Only when fractures were announced does each layer begin with its own answer line, and
        // only an upper-case Y marks it fractured.
        if (fractures == 1) {
            fractured = IsYes(in.Answer());
            in.Rest(79);
        }
        // An unfractured layer holds its five properties and its sublayer count on one line and
        // gets fracture type 0.
        if (!fractured) {
            layer.FractureType = 0;
            in.Number(layer.HydroDispCoef);
            in.Number(layer.Porosity);
            in.Number(layer.DistCoef);
            in.Number(layer.DryDensity);
            in.Number(layer.Thickness);
            ReadSublayerCount(in, layer, sublayers);
            in.Rest(28);
        } else {
            in.Number(layer.Thickness);
            ReadSublayerCount(in, layer, sublayers);
            in.Rest(65);
            in.Integer(layer.FractureType);
            in.Rest(79);
            ReadOldFractureSets(in, layer);
            in.Number(layer.Fractures.Dispersion);
            in.Number(layer.Fractures.Distribution);
            in.Rest(56);
            in.Number(layer.HydroDispCoef);
            in.Number(layer.Porosity);
            in.Number(layer.DistCoef);
            in.Number(layer.DryDensity);
            in.Rest(32);
        }
        // Sorption values follow every layer, fractured or not.
        ReadOldLayerSorptionValues(in, doc, i);
    }
    return fractures;
}

// Returns true when the block began with the radioactive decay line.
bool ReadOldBoundary(Version6Reader& in, ModelDocument& doc, const SPref& prefs) {
    SBoundaryData& b = doc.BoundaryData;
    float first = 0.0f;
    // The first value is either the decay constant or the top boundary code, so it is read as a
    // number before the rest of the line decides which.
    const bool haveFirst = in.SingleNumber(first);
    // Taken before Rest moves on, so a top code that does not fit an int is reported at the line
    // that holds it.
    const int firstLine = in.LineNumber();
    std::string rest;
    // Keeps up to 76 bytes of the rest of the line to look for the decay label.
    in.Rest(77, &rest);

    bool decayLine = false;
    if (haveFirst && rest.find("XLAM : Radioactive Decay") != std::string::npos) {
        // The number is the decay constant XLAM: one range over the whole column, decaying at the top
        // and at the base too, with the half-life ln 2 / XLAM (no decay for XLAM of 0 or below).
        decayLine = true;
        // The range reaches the base of the whole column; for layers 2 and 3 thick, BottomDepth is
        // 5.
        double column = 0.0;
        for (const SLayer& layer : doc.LayerList) column += layer.Thickness;
        // For example, XLAM 0.1 gives a half-life of about 6.93.
        const double halfLife = first > 0.0f ? std::numbers::ln2 / static_cast<double>(first) : 0.0;
        doc.DecayData.NRanges = 1;
        doc.DecayGrpList.resize(1);
        SDecayGrp& range = doc.DecayGrpList[0];
        range.TopDepth = 0.0;
        range.BottomDepth = column;
        // The layers' thicknesses are in the default thickness unit.
        range.uTopDepth = prefs.DefaultThicknessUnits;
        range.uBottomDepth = prefs.DefaultThicknessUnits;
        range.HalfLife = halfLife;
        doc.DecayPresent = true;
        doc.DecayData.TopDecay = true;
        doc.DecayData.BottomDecay = true;
        doc.DecayData.TopHalfLife = halfLife;
        doc.DecayData.BottomHalfLife = halfLife;
        // After the decay line the top boundary code has a line of its own.
        in.Integer(b.Top);
        in.Rest(77);
    } else if (haveFirst) {
        // The top boundary code, written as a number and truncated ("2.7" is 2).
        if (!(std::fabs(first) < 2147483648.0f)) {
            // Values of magnitude 2^31 or more would not fit the int, so they stop the reader at
            // the number's own line.
            in.FailAtLine(Version6StopReason::UnreadableValue, firstLine);
        } else {
            b.Top = static_cast<int>(first);
        }
    }

    // The bottom code always has its own line, whichever way the top code came.
    in.Integer(b.Bottom);
    in.Rest(77);
    // With variable properties the top values come from the first period in ReadOldVariable, so
    // the file has no lines for them here.
    if (!doc.VariableProperties && b.Top == 2) {
        in.Number(b.Top2.Conc);
        in.Rest(68);
    }
    if (!doc.VariableProperties && b.Top == 3) {
        in.Number(b.Top3.Conc);
        in.Rest(68);
        in.Number(b.Top3.Rate);
        in.Number(b.Top3.Height);
        in.Number(b.Top3.Volume);
        in.Rest(54);
    }
    // The bottom values are read whether or not the properties vary.
    if (b.Bottom == 2) {
        in.Number(b.Bottom2.Conc);
        in.Rest(68);
    }
    if (b.Bottom == 3) {
        in.Number(b.Bottom3.Length);
        in.Number(b.Bottom3.Width);
        in.Rest(66);
        in.Number(b.Bottom3.Thickness);
        in.Number(b.Bottom3.Porosity);
        in.Number(b.Bottom3.Velocity);
        in.Rest(54);
    }
    return decayLine;
}

// Ranges, intervals and the like that sizing adds to a list take the units of the list's first
// element, which holds the new-model defaults: the older layout gives no units of its own for them.
template <typename Element>
void ResizeWithUnitsOfFirst(std::vector<Element>& list, std::size_t count, const Element& unitsFrom) {
    const std::size_t before = list.size();
    // A smaller count only shrinks the list, and the loop then adds nothing.
    list.resize(count);
    for (std::size_t i = before; i < count; ++i) {
        // Each new element copies every field of unitsFrom, then has its values zeroed so that
        // only the units remain.
        Element element = unitsFrom;
        element.TopDepth = element.BottomDepth = 0.0;
        // HalfLife and Conc are zeroed only for element types that have those members.
        if constexpr (requires { element.HalfLife; }) element.HalfLife = 0.0;
        if constexpr (requires { element.Conc; }) element.Conc = 0.0;
        list[i] = element;
    }
}

// Runs only when the boundary block had no decay line; an answer other than Y leaves the decay
// data untouched.
void ReadOldDecay(Version6Reader& in, ModelDocument& doc) {
    const bool decay = IsYes(in.Answer());
    in.Rest(79);
    if (!decay) return;
    doc.DecayPresent = true;
    SDecay& d = doc.DecayData;
    // The count is checked against the room left in the file, so a huge count stops the reader
    // instead of sizing a huge list.
    in.Count(d.NRanges, INT_MAX);
    in.Rest(60);
    // A copy is taken before the resize, because a reference to front() could dangle once resize
    // reallocates.
    const SDecayGrp units = doc.DecayGrpList.empty() ? SDecayGrp{} : doc.DecayGrpList.front();
    ResizeWithUnitsOfFirst(doc.DecayGrpList, static_cast<std::size_t>(d.NRanges), units);
    // Every range, both the ones already there and the ones just added, is overwritten from the
    // file.
    for (SDecayGrp& range : doc.DecayGrpList) {
        in.Number(range.TopDepth);
        in.Number(range.BottomDepth);
        in.Number(range.HalfLife);
        in.Rest(40);
    }
    // The top and bottom questions each take a line, and a half-life line follows only a Y.
    const bool top = IsYes(in.Answer());
    in.Rest(79);
    if (top) {
        d.TopDecay = true;
        in.Number(d.TopHalfLife);
        in.Rest(79);
    }
    const bool bottom = IsYes(in.Answer());
    in.Rest(79);
    if (bottom) {
        d.BottomDecay = true;
        in.Number(d.BottomHalfLife);
        in.Rest(79);
    }
}

void ReadOldProfile(Version6Reader& in, ModelDocument& doc) {
    SProfile& p = doc.ProfileData;
    // A copy is taken for the same reason as in ReadOldDecay: resizing may move the first element.
    const SProfileGroup units = doc.ProfileGroupList.empty() ? SProfileGroup{} : doc.ProfileGroupList.front();
    // The first interval's values stand in the line of the profile's own values.
    SProfileGroup first = units;
    const bool profile = IsYes(in.Answer());
    in.Rest(79);
    if (profile) {
        doc.ConcProfile = true;
        in.Count(p.NSubLayers, INT_MAX);
        in.Rest(76);
        in.Number(p.StartTime);
        in.Number(first.TopDepth);
        in.Number(first.Conc);
        in.Number(p.SoilFlux);
        in.Number(p.BaseFlux);
        in.Number(p.MassInBase);
        in.Number(p.MassOutBase);
        // The line ends right after the seventh number.
        in.Rest(1);
    }
    // The sizing and the interval lines below run whether or not the answer was Y, with NSubLayers
    // as it stands then.
    ResizeWithUnitsOfFirst(doc.ProfileGroupList, static_cast<std::size_t>(p.NSubLayers), units);
    // For NSubLayers 3, the profile line gives interval 0, and two more lines give intervals 1 and
    // 2.
    if (!doc.ProfileGroupList.empty()) doc.ProfileGroupList.front() = first;
    for (std::size_t i = 1; i < doc.ProfileGroupList.size(); ++i) {
        in.Number(doc.ProfileGroupList[i].TopDepth);
        in.Number(doc.ProfileGroupList[i].Conc);
        in.Rest(41);
    }
    // Uniform is set to 1 in every case.
    p.Uniform = 1;
}

void ReadOldVariable(Version6Reader& in, ModelDocument& doc, const SPref& prefs) {
    // Only files with variable properties hold this block.
    if (!doc.VariableProperties) return;
    SVariable& v = doc.VariableData;
    const std::optional<char> answer = in.Answer();
    in.Rest(79);
    // Y or y means every period carries an increments line; Regular then becomes 0, any other
    // answer 1.
    const bool increments = IsYesAnyCase(answer);
    // A stopped reader gives no answer, and Regular keeps its value.
    if (answer) v.Regular = increments ? 0 : 1;
    in.Count(v.NGroups, kVersion6MaxPeriods);
    in.Rest(79);
    // With a concentration profile the start time is the profile's own, and the file has no line
    // for it.
    if (doc.ConcProfile) {
        v.StartTime = doc.ProfileData.StartTime;
    } else {
        in.Number(v.StartTime);
        in.Rest(79);
    }
    // NIncrements starts from 0 before the periods; ReadPeriodIncrements receives v with each
    // group.
    v.NIncrements = 0;
    v.Groups.resize(static_cast<std::size_t>(v.NGroups));
    SBoundaryData& b = doc.BoundaryData;
    for (SVariableGroup& g : v.Groups) {
        g.uEndTime = prefs.DefaultTime;
        g.uGRate = prefs.DefaultTime;
        g.uConc = prefs.DefaultConc;
        g.uHeight = prefs.DefaultDepth;
        g.uThickness = prefs.DefaultDepth;
        g.uDensity = prefs.DefaultDryDensityUnits;
        g.uDispersion = prefs.DefaultHydroDispUnits;
        g.uVelocity = "m/a";
        g.uBaseVelocity = "m/a";
        g.uVolume = "m/a";
        g.uRateConc = "mg/L/yr";
        g.Proportion = g.Thickness = g.Density = g.WaterContent = g.GRate = 0.0;

        // The end time, the period's increments and the concentration share one line.
        in.Number(g.EndTime);
        ReadPeriodIncrements(in, g, v);
        in.Number(g.Conc);
        in.Rest(62);
        if (increments) {
            in.Number(g.ConcIncr);
            in.Number(g.VelocityIncr);
            in.Number(g.BaseIncr);
            in.Number(g.LeachateIncr);
            in.Rest(42);
        } else {
            g.ConcIncr = g.VelocityIncr = g.BaseIncr = g.LeachateIncr = 0.0;
        }
        // A top code of 3 adds a line with the rate, height and volume; otherwise they are zeroed.
        if (b.Top == 3) {
            in.Number(g.RateConc);
            in.Number(g.Height);
            in.Number(g.Volume);
            in.Rest(54);
        } else {
            g.RateConc = g.Height = g.Volume = 0.0;
        }
        // A bottom code of 3 adds the base velocity to the velocity line; otherwise it is zeroed.
        if (b.Bottom == 3) {
            in.Number(g.Velocity);
            in.Number(g.Dispersion);
            in.Number(g.BaseVelocity);
            in.Rest(54);
        } else {
            in.Number(g.Velocity);
            in.Number(g.Dispersion);
            in.Rest(59);
            g.BaseVelocity = 0.0;
        }
    }

    // The first period also gives the boundary values.
    if (v.Groups.empty()) return;
    const SVariableGroup& first = v.Groups.front();
    // For example, with top code 2 the boundary concentration becomes the first period's
    // concentration, in the first period's unit.
    if (b.Top == 2) {
        b.Top2.Conc = first.Conc;
        b.Top2.uConc = first.uConc;
    } else if (b.Top == 3) {
        b.Top3.Conc = first.Conc;
        b.Top3.uConc = first.uConc;
        b.Top3.Rate = first.RateConc;
        b.Top3.uRate = first.uRateConc;
        b.Top3.Height = first.Height;
        b.Top3.uHeight = first.uHeight;
        b.Top3.Volume = first.Volume;
        b.Top3.uVolume = first.uVolume;
    }
    if (b.Bottom == 3) {
        b.Bottom3.Velocity = first.BaseVelocity;
        b.Bottom3.uVelocity = first.uBaseVelocity;
    }
}

void ReadOldSink(Version6Reader& in, ModelDocument& doc, const SPref& prefs) {
    // Only files with a passive sink hold this block.
    if (!doc.PassiveSink) return;
    // With bottom code 3 the length and width were already read in ReadOldBoundary, so only other
    // codes put them here.
    if (doc.BoundaryData.Bottom != 3) {
        in.Number(doc.BoundaryData.Bottom3.Length);
        in.Number(doc.BoundaryData.Bottom3.Width);
        in.Rest(66);
    }
    SizeSinkList(in, doc, doc.VariableProperties);
    for (SSink& sink : doc.SinkList) {
        in.Count(sink.NGroups, INT_MAX);
        in.Rest(79);
        sink.Groups.resize(static_cast<std::size_t>(sink.NGroups));
        for (SSinkGroup& g : sink.Groups) {
            in.Number(g.MinDepth);
            in.Number(g.MaxDepth);
            in.Number(g.Velocity);
            // With inflow each group line also holds the in rate before the out rate.
            if (doc.InFlow) {
                in.Number(g.InRate);
                in.Number(g.OutRate);
                in.Rest(33);
            } else {
                in.Number(g.OutRate);
                in.Rest(29);
            }
            // The units are fixed or taken from the preferences, since the file gives none.
            g.uMinDepth = prefs.DefaultDepth;
            g.uMaxDepth = prefs.DefaultDepth;
            g.uVelocity = "m/a";
            g.uInRate = "m/a";
            g.uOutRate = "m/a";
            g.uDiffusion = prefs.DefaultHydroDispUnits;
            g.uDensity = prefs.DefaultDryDensityUnits;
            g.uDistribution = "cm3/g";
            g.uHalfLife = prefs.DefaultTime;
        }
    }
}

// Only an upper-case N brings the line with TAU, N, SIG and RNU; any other answer keeps the
// current values.
void ReadOldLaplace(Version6Reader& in, ModelDocument& doc) {
    const std::optional<char> answer = in.Answer();
    in.Rest(90);
    if (!(answer && *answer == 'N')) return;
    SGeneralData& g = doc.GeneralData;
    in.Number(g.TAU);
    in.Integer(g.N);
    in.Number(g.SIG);
    in.Number(g.RNU);
    in.Rest(90);
}

void ReadOldExecute(Version6Reader& in, ModelDocument& doc, bool decayLine) {
    SExecute& e = doc.ExecuteData;
    // Execution units follow the document's own concentration, time and depth units.
    e.uMaxConc = doc.uConc;
    e.uLowTime = doc.uTime;
    e.uHighTime = doc.uTime;
    e.uDepth = doc.uDepth;

    const std::optional<char> allDepths = in.Answer();
    in.Rest(90);
    // N or n sets AllDepths to 1 and leaves out the depth list; any other character sets 0 and
    // brings the count and the depths. A stopped reader keeps AllDepths as it was.
    if (allDepths) e.AllDepths = *allDepths == 'N' || *allDepths == 'n' ? 1 : 0;
    if (e.AllDepths == 0) {
        in.Count(e.NDepths, INT_MAX);
        in.Rest(90);
        doc.ExecuteDepthsList.resize(static_cast<std::size_t>(e.NDepths));
        // Several depths may stand on one line.
        for (SExecuteDepths& depth : doc.ExecuteDepthsList) {
            in.Number(depth.Depth);
            depth.uDepth = doc.uDepth;
        }
    }

    e.MaxConc = 0;
    // The search question stands only with no sorption and a bottom code of 3, and not when a
    // decay line and variable properties come together.
    if ((!decayLine || !doc.VariableProperties) && doc.SorptionType == 0 && doc.BoundaryData.Bottom == 3) {
        const bool search = IsYesAnyCase(in.Answer());
        in.Rest(79);
        if (search) {
            e.MaxConc = 1;
            // With variable properties the search starts at a period; without them it spans a time
            // window.
            if (doc.VariableProperties) {
                in.Integer(e.StartPeriod);
                in.Rest(80);
            } else {
                in.Number(e.LowTime);
                in.Number(e.HighTime);
                in.Rest(56);
            }
            in.Number(e.Error);
            in.Integer(e.MaxTry);
            in.Rest(64);
            // After a decay line the search depth has no line.
            if (!decayLine) {
                in.Number(e.SearchDepth);
                in.Rest(80);
            }
        }
    }

    // The output times are listed only when there is no search and the properties do not vary.
    if (e.MaxConc == 0 && !doc.VariableProperties) {
        in.Count(e.NTimes, INT_MAX);
        in.Rest(77);
        doc.ExecuteTimesList.resize(static_cast<std::size_t>(e.NTimes));
        for (SExecuteTimes& time : doc.ExecuteTimesList) {
            in.Number(time.Time);
            time.uTime = doc.uTime;
        }
    }
}

void ReadOldMonteCarlo(Version6Reader& in, ModelDocument& doc) {
    // Only Monte Carlo files hold this block.
    if (!doc.MonteCarlo) return;
    in.Integer(doc.NSim);
    in.Rest(70);
    in.Count(doc.NVar, INT_MAX);
    in.Rest(70);
    doc.MonteVarList.resize(static_cast<std::size_t>(doc.NVar));
    for (SMonteVar& var : doc.MonteVarList) {
        // The file numbers the variables from 1.
        ReadShiftedInteger(in, var.Code, -1);
        in.Rest(80);
        var.TimeGroup = 0;
        var.LayerNo = 0;
        // The variable code decides the extra line. Codes 0 and 1 take a period, only with
        // variable properties; code 2 takes a layer; codes 3 and 4 take a layer under a 70-byte
        // buffer; code 5 takes a period; any other code takes no line.
        if ((var.Code == 0 || var.Code == 1) && doc.VariableProperties) {
            in.Integer(var.TimeGroup);
            in.Rest(80);
        } else if (var.Code == 2) {
            in.Integer(var.LayerNo);
            in.Rest(80);
        } else if (var.Code == 3 || var.Code == 4) {
            in.Integer(var.LayerNo);
            in.Rest(70);
        } else if (var.Code == 5) {
            in.Integer(var.TimeGroup);
            in.Rest(80);
        }
        // This layout numbers the distributions from 0.
        ReadShiftedInteger(in, var.Distr, 1);
        in.Rest(80);
        // Distributions 1, 4 and 5 take a minimum and a maximum, 2 adds a mode between them, and 3
        // takes a list of value and probability points; any other code reads no values.
        if (var.Distr == 1 || var.Distr == 4 || var.Distr == 5) {
            in.Number(var.Minimum);
            in.Number(var.Maximum);
            in.Rest(70);
            var.NPoints = 0;
            var.Mode = 0.0;
        } else if (var.Distr == 2) {
            in.Number(var.Minimum);
            in.Number(var.Mode);
            in.Number(var.Maximum);
            in.Rest(60);
            var.NPoints = 0;
        } else if (var.Distr == 3) {
            var.Minimum = var.Mode = var.Maximum = 0.0;
            in.Count(var.NPoints, INT_MAX);
            in.Rest(80);
            var.Points.resize(static_cast<std::size_t>(var.NPoints));
            for (SMonteGenPoints& point : var.Points) {
                in.Number(point.Value);
                in.Number(point.Prob);
                in.Rest(70);
            }
        }
    }
    // NRange is only checked to be 0 or more, because none of its elements are in the file.
    in.NonNegative(doc.NRange);
    in.Rest(80);
    const std::optional<char> all = in.Answer();
    in.Rest(80);
    // Y or y sets All, any other character clears it, and a stopped reader leaves it unchanged.
    if (all) doc.All = *all == 'y' || *all == 'Y';
}

}  // namespace

// The order is fixed by the file and by what each step needs. The layers come before the boundary,
// whose decay range sums their thicknesses. The boundary codes decide which lines the variable,
// sink and execute blocks hold. The decay line replaces the decay block, and fractured files have
// no profile. The result is the fractures flag from ReadOldLayers.
int ReadOlderLayout(Version6Reader& in, ModelDocument& doc, const SPref& prefs) {
    ReadOldSorptionParameters(in, doc);
    const int fractures = ReadOldLayers(in, doc, prefs);
    const bool decayLine = ReadOldBoundary(in, doc, prefs);
    if (!decayLine) ReadOldDecay(in, doc);
    if (fractures == 0) ReadOldProfile(in, doc);
    ReadOldVariable(in, doc, prefs);
    ReadOldSink(in, doc, prefs);
    ReadOldLaplace(in, doc);
    ReadOldExecute(in, doc, decayLine);
    ReadOldMonteCarlo(in, doc);
    return fractures;
}

}  // namespace quellix
