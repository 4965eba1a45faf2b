// The content of the depth, time and flux charts and of the distribution charts, and what they share:
// the chart's set-up, the curves' colours and the axis titles with their units.
#include "results/charts/ChartBuilders.h"

#include "model/records/Preferences.h"
#include "model/records/ModelDocument.h"
#include "model/units/Units.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>

namespace quellix {

namespace {

constexpr int kHorizontalMigration = 1;  // SGeneralData::ModelType

// A value as the charts write it in titles and marks: 15 significant digits, "." as separator.
std::string ValueText(double value) {
    return FormatNumber(value);
}

// The expected-value line of a distribution chart: general format with 5 significant digits and an
// exponent of at least two digits written with a capital "E" ("1.2346E+05").
std::string ExpectedValueText(double value) {
    std::string text = FormatG(value, 5);
    const std::size_t e = text.find('e');
    if (e != std::string::npos) text[e] = 'E';
    return text;
}

ChartContent Refused(int view, std::string caption, std::string text) {
    ChartContent content;
    content.View = view;
    content.Refusal = ChartNotice{std::move(caption), std::move(text)};
    return content;
}

// The most depths any time of a data set holds.
std::size_t MostDepths(const SOutput& set) {
    std::size_t most = 0;
    for (const SOutputTime& t : set.Times) most = std::max(most, t.Depths.size());
    return most;
}

// The depth that titles curve j of a data set on the time chart: depth j of the first time that holds one.
double DepthOfCurve(const SOutput& set, std::size_t j) {
    for (const SOutputTime& t : set.Times) {
        if (j < t.Depths.size()) return t.Depths[j].depth;
    }
    return 0.0;
}

// The depths that title a data set's curves on the time chart, as text: with the fewest significant
// figures at which the texts of all its different depths differ, at least 6 (so that a depth such as
// 1.5 is never rounded to tell it from 0.5) and at most 17, which tells any two doubles apart. With
// more figures than the depths need, a computed depth such as 1/900 m fills the legend with noise.
std::vector<std::string> DepthTexts(const std::vector<double>& depths) {
    constexpr int kFewestFigures = 6;
    constexpr int kAllFigures = 17;
    std::set<double> distinct;
    for (double d : depths) {
        if (std::isfinite(d)) distinct.insert(d);
    }
    int figures = kFewestFigures;
    for (; figures < kAllFigures; ++figures) {
        std::set<std::string> texts;
        for (double d : distinct) texts.insert(FormatG(d, figures));
        if (texts.size() == distinct.size()) break;
    }
    std::vector<std::string> texts;
    for (double d : depths) texts.push_back(FormatG(d, figures));
    return texts;
}

// The depths of the curves of a data set on the time chart: depth j of the first time that holds one.
std::vector<double> CurveDepths(const SOutput& set) {
    std::vector<double> depths;
    for (std::size_t j = 0; j < MostDepths(set); ++j) depths.push_back(DepthOfCurve(set, j));
    return depths;
}

void AddSeries(ChartData& chart, ChartSeries series) {
    if (!series.Points.empty()) chart.Series.push_back(std::move(series));
}

// One curve of a data set on the depth chart: the concentration at each depth of one time, in depth order.
ChartSeries DepthCurve(const SOutputTime& time, std::string title, TColor color, bool marks) {
    ChartSeries series;
    series.Title = std::move(title);
    series.Color = color;
    series.MarksVisible = marks;
    for (const SOutputDepth& d : time.Depths) series.Points.push_back({d.conc, d.depth, ValueText(d.conc)});
    return series;
}

// One curve of a data set on the time chart: the concentration at depth j of each time that holds it.
ChartSeries TimeCurve(const SOutput& set, std::size_t j, std::string title, TColor color, bool marks) {
    ChartSeries series;
    series.Title = std::move(title);
    series.Color = color;
    series.MarksVisible = marks;
    series.Points.reserve(set.Times.size());
    for (const SOutputTime& t : set.Times) {
        if (j >= t.Depths.size()) continue;
        series.Points.push_back({t.Time, t.Depths[j].conc, ValueText(t.Depths[j].conc)});
    }
    return series;
}

bool HasDistributionResults(const ModelDocument& model) {
    return model.MonteCarlo || model.SensitivityAnalysis;
}

// A distribution chart: one untitled curve per list element through the middles of its classes, at the
// class probability. The data test looks at element 0 only, as the expected-value line does.
struct DistributionChart {
    int View = 0;
    std::vector<const std::vector<SMonteDistribution>*> Distributions;
    std::string ExpectedLine;
    std::string BottomTitle;
    std::string RefusalText;
};

ChartContent DistributionContent(const ModelDocument& model, const SPref& prefs, const DistributionChart& d) {
    if (d.Distributions.empty() || d.Distributions.front()->size() < 2) {
        return Refused(d.View, "Warning - Not Enough Data", d.RefusalText);
    }
    ChartContent content;
    content.View = d.View;
    ChartData& chart = content.Chart;
    chart = CommonChartSetUp(model, prefs);
    chart.TitleLines.push_back("");
    chart.TitleLines.push_back(d.ExpectedLine);
    chart.Bottom.Title = d.BottomTitle;
    chart.Left.Title = "Probability";
    chart.Left.Inverted = false;
    chart.LegendVisible = false;
    for (std::size_t k = 0; k < d.Distributions.size(); ++k) {
        ChartSeries series;
        series.Color = SeriesColor(prefs, k);
        series.MarksVisible = prefs.PointsVisible;
        for (const SMonteDistribution& c : *d.Distributions[k]) {
            series.Points.push_back({(c.minValue + c.maxValue) * 0.5, c.prob, ValueText(c.prob)});
        }
        AddSeries(chart, std::move(series));
    }
    FitAxesToContent(chart);
    return content;
}

// A concentration unit as a mass per volume: the mass as a power of ten of grams (or of moles) and
// the volume as a power of ten of cubic metres.
struct ConcParts {
    const char* Unit;
    const char* Amount;  // "g" or "mol"
    int AmountPower;
    int VolumePower;
};
constexpr ConcParts kConcParts[] = {
    {"kg/m3", "g", 3, 0},  {"g/L", "g", 0, -3},   {"mg/L", "g", -3, -3},
    {"µg/L", "g", -6, -3}, {"ug/L", "g", -6, -3}, {"mol/m3", "mol", 0, 0},
};

// The decimal length units as powers of ten of metres.
struct LengthPower {
    const char* Unit;
    int Power;
};
constexpr LengthPower kLengthPowers[] = {{"m", 0}, {"cm", -2}, {"mm", -3}, {"µm", -6}, {"um", -6}};

// The prefix of 10^power of a gram or a mole, where there is a usual one.
const char* AmountPrefix(int power, bool plainMicro) {
    switch (power) {
        case -9:
            return "n";
        case -6:
            return plainMicro ? "u" : "\u00B5";
        case -3:
            return "m";
        case 0:
            return "";
        case 3:
            return "k";
        default:
            return nullptr;
    }
}

}  // namespace

std::string MassUnitText(const std::string& conc, const std::string& length, int lengthPower) {
    const std::string product = conc + "\u00B7" + length + (lengthPower == 3 ? "\u00B3" : "");
    const ConcParts* parts = nullptr;
    for (const ConcParts& c : kConcParts) {
        if (conc == c.Unit) parts = &c;
    }
    const LengthPower* len = nullptr;
    for (const LengthPower& l : kLengthPowers) {
        if (length == l.Unit) len = &l;
    }
    if (parts == nullptr || len == nullptr || (lengthPower != 1 && lengthPower != 3)) return product;
    // c [10^a amount / 10^v m³] x l³ [10^3p m³] = 10^(a + 3p - v) amount, per l^(3 - lengthPower).
    const int power = parts->AmountPower + 3 * len->Power - parts->VolumePower;
    const bool plainMicro = conc.front() == 'u' || length.front() == 'u';
    const char* prefix = AmountPrefix(power, plainMicro);
    if (prefix == nullptr) return product;
    const std::string amount = std::string(prefix) + parts->Amount;
    return lengthPower == 3 ? amount : amount + "/" + length + "\u00B2";
}

TColor SeriesColor(const SPref& prefs, std::size_t number) {
    if (number < prefs.SeriesColors.size()) return prefs.SeriesColors[number];
    // Hue h in degrees at saturation 0.8; the value alternates between 0.9 and 0.6 so that neighbours
    // in hue differ in lightness as well.
    const std::size_t k = number - prefs.SeriesColors.size();
    const double h = std::fmod(static_cast<double>(k) * 137.50776405, 360.0);
    const double v = k % 2 == 0 ? 0.9 : 0.6;
    const double s = 0.8;
    const double c = v * s;
    const double x = c * (1.0 - std::abs(std::fmod(h / 60.0, 2.0) - 1.0));
    const double m = v - c;
    double r = 0.0, g = 0.0, b = 0.0;
    switch (static_cast<int>(h / 60.0)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    const auto byte = [m](double part) { return static_cast<std::uint8_t>(std::lround((part + m) * 255.0)); };
    return MakeColor(byte(r), byte(g), byte(b));
}

std::string FluxAxisTitle(const ModelDocument& model) {
    const ResultUnitNames results = ResultUnits(model);
    const WorkingUnits units = SetWorkingUnits(results.uDepth, results.uTime, results.uConc);
    if (model.PrintMassInBase) return "Mass (" + MassUnitText(units.ConcUnit, units.LengthUnit, 3) + ")";
    return "Cumulative Mass per Area (" + MassUnitText(units.ConcUnit, units.LengthUnit, 1) + ")";
}

std::string DepthAxisTitle(const ModelDocument& model) {
    const char* name = model.GeneralData.ModelType == kHorizontalMigration ? "Distance (" : "Depth (";
    return name + ResultUnits(model).uDepth + ")";
}

std::optional<ChartNotice> ResultsOfAnotherAnalysis(const ModelDocument& model, const std::string& ordinaryChart,
                                                    const std::string& distributionChart) {
    // A Monte Carlo or sensitivity run leaves its distributions and only the sampled results of its
    // first simulation in OutputData; an ordinary run leaves OutputData and no distributions.
    const bool distributionsHeld = !model.MonteDepthResultList.empty() || !model.MonteVarResultList.empty();
    const bool ordinaryHeld = !distributionsHeld && !model.OutputData.Times.empty();
    const std::string caption = "Warning - Model Results Need to be Recalculated";
    if (HasDistributionResults(model)) {
        if (!ordinaryHeld) return std::nullopt;
        return ChartNotice{caption,
                           "The results are those of a run without a Monte Carlo simulation or a sensitivity "
                           "analysis, which the model now asks for. Run the model again to display " +
                               distributionChart + "."};
    }
    if (!distributionsHeld) return std::nullopt;
    return ChartNotice{caption,
                       "The results are those of a Monte Carlo simulation or a sensitivity analysis, which the "
                       "model no longer asks for. Run the model again to display " +
                           ordinaryChart + "."};
}

ChartData CommonChartSetUp(const ModelDocument& model, const SPref& prefs) {
    ChartData chart;
    chart.View3D = prefs.Graph3D;
    chart.Gradient = prefs.Gradient;
    chart.StartColor = prefs.StartColor;
    chart.EndColor = prefs.EndColor;
    chart.TitleFont = prefs.TitleFont;
    chart.AxisFont = prefs.AxisFont;
    chart.TitleLines.push_back(model.GeneralData.Title);
    if (model.ResultsStale) chart.StaleNotice = kStaleResultsNotice;
    chart.LegendVisible = prefs.ShowLegend;
    return chart;
}

ChartContent DepthGraphContent(const ModelDocument& model, const SPref& prefs) {
    // Every title names the units the results were computed in, which comparison sets share.
    const ResultUnitNames units = ResultUnits(model);
    if (auto notice = ResultsOfAnotherAnalysis(model, "the Concentration versus Depth graph",
                                               "the Distribution of Peak Concentration")) {
        return Refused(kDepthView, std::move(notice->Caption), std::move(notice->Text));
    }
    if (HasDistributionResults(model)) {
        DistributionChart d;
        d.View = kDepthView;
        for (const SMonteDepthResult& r : model.MonteDepthResultList)
            d.Distributions.push_back(&r.PeakConcDistr);
        if (!model.MonteDepthResultList.empty()) {
            d.ExpectedLine = "Expected Max. Conc. = " +
                             ExpectedValueText(model.MonteDepthResultList.front().expectedMaxConc) + " " +
                             units.uConc;
        }
        d.BottomTitle = "Concentration (" + units.uConc + ")";
        d.RefusalText =
            "There must be at least two data ranges and concentrations to display the Distribution of Peak "
            "Concentration.";
        return DistributionContent(model, prefs, d);
    }

    const SOutput& run = model.OutputData;
    if (MostDepths(run) < 2) {
        return Refused(kDepthView, "Warning - Not Enough Depths",
                       "There must be at least two depths to display the Concentration versus Depth graph.");
    }
    ChartContent content;
    content.View = kDepthView;
    ChartData& chart = content.Chart;
    chart = CommonChartSetUp(model, prefs);
    chart.Bottom.Title = "Concentration (" + units.uConc + ")";
    chart.Left.Title = DepthAxisTitle(model);
    chart.Left.Inverted = true;

    // The run's curves take colours 0, 1, ...; the curve of time k of comparison set s takes colour
    // n + s + k, n being the run's number of curves.
    const std::size_t n = run.Times.size();
    for (std::size_t i = 0; i < n; ++i) {
        const SOutputTime& t = run.Times[i];
        AddSeries(chart, DepthCurve(t, ValueText(t.Time) + " " + units.uTime, SeriesColor(prefs, i),
                                    prefs.PointsVisible));
    }
    // Comparison sets are drawn in depth order like the run: sorting a profile by concentration would
    // make one that rises and falls with depth zigzag.
    for (std::size_t s = 0; s < model.ImportedOutputList.size(); ++s) {
        const SOutput& set = model.ImportedOutputList[s];
        for (std::size_t k = 0; k < set.Times.size(); ++k) {
            const SOutputTime& t = set.Times[k];
            AddSeries(chart, DepthCurve(t, set.uTime + " " + ValueText(t.Time) + " " + units.uTime,
                                        SeriesColor(prefs, n + s + k), prefs.PointsVisible));
        }
    }
    FitAxesToContent(chart);
    return content;
}

ChartContent TimeGraphContent(const ModelDocument& model, const SPref& prefs) {
    // Every title names the units the results were computed in, which comparison sets share.
    const ResultUnitNames units = ResultUnits(model);
    if (auto notice = ResultsOfAnotherAnalysis(model, "the Concentration versus Time graph",
                                               "the Distribution of the Time of Peak Concentration")) {
        return Refused(kTimeView, std::move(notice->Caption), std::move(notice->Text));
    }
    if (HasDistributionResults(model)) {
        DistributionChart d;
        d.View = kTimeView;
        for (const SMonteDepthResult& r : model.MonteDepthResultList) {
            d.Distributions.push_back(&r.TimePeakConcDistr);
        }
        if (!model.MonteDepthResultList.empty()) {
            d.ExpectedLine = "Expected Time of Max. Conc. = " +
                             ExpectedValueText(model.MonteDepthResultList.front().timeExpectedMaxConc) + " " +
                             units.uTime;
        }
        d.BottomTitle = "Time (" + units.uTime + ")";
        d.RefusalText =
            "There must be at least two data ranges and times to display the Distribution of Peak "
            "Concentration.";
        return DistributionContent(model, prefs, d);
    }

    const SOutput& run = model.OutputData;
    if (run.Times.size() < 2) {
        return Refused(kTimeView, "Warning - Not Enough Times",
                       "There must be at least two Times to display the Concentration versus Time graph.");
    }
    ChartContent content;
    content.View = kTimeView;
    ChartData& chart = content.Chart;
    chart = CommonChartSetUp(model, prefs);
    chart.Bottom.Title = "Time (" + units.uTime + ")";
    chart.Left.Title = "Concentration (" + units.uConc + ")";
    chart.Left.Inverted = false;

    // The depths of each data set are written with the figures that tell them apart; the sets are told
    // apart by their names.
    const std::vector<std::string> runDepths = DepthTexts(CurveDepths(run));
    const std::size_t n = runDepths.size();
    for (std::size_t j = 0; j < n; ++j) {
        AddSeries(chart, TimeCurve(run, j, runDepths[j] + " " + units.uDepth, SeriesColor(prefs, j),
                                   prefs.PointsVisible));
    }
    for (std::size_t s = 0; s < model.ImportedOutputList.size(); ++s) {
        const SOutput& set = model.ImportedOutputList[s];
        const std::vector<std::string> depths = DepthTexts(CurveDepths(set));
        for (std::size_t j = 0; j < depths.size(); ++j) {
            AddSeries(chart, TimeCurve(set, j, set.uTime + " " + depths[j] + " " + units.uDepth,
                                       SeriesColor(prefs, n + s + j), prefs.PointsVisible));
        }
    }
    FitAxesToContent(chart);
    return content;
}

ChartContent VariableDistributionContent(const ModelDocument& model, const SPref& prefs) {
    DistributionChart d;
    d.View = kColorGridView;
    for (const SMonteVarResult& r : model.MonteVarResultList) d.Distributions.push_back(&r.VarDistr);
    if (!model.MonteVarResultList.empty()) {
        d.ExpectedLine =
            "Expected Variable Value = " +
            ExpectedValueText(static_cast<double>(model.MonteVarResultList.front().expectedValue));
    }
    d.BottomTitle = "Variable Value";
    d.RefusalText =
        "There must be at least two data ranges and concentrations to display the Distribution of Peak "
        "Concentration.";
    return DistributionContent(model, prefs, d);
}

ChartContent FluxGraphContent(const ModelDocument& model, const SPref& prefs) {
    // The axes name the units the results were computed in.
    const ResultUnitNames units = ResultUnits(model);
    if (auto notice =
            ResultsOfAnotherAnalysis(model, "the Flux versus Time graph", "the Flux versus Time graph")) {
        return Refused(kFluxView, std::move(notice->Caption), std::move(notice->Text));
    }
    const SOutput& run = model.OutputData;
    if (run.Times.size() < 2) {
        return Refused(kFluxView, "Warning - Not Enough Times",
                       "There must be at least two Times to display the Flux versus Time graph.");
    }
    ChartContent content;
    content.View = kFluxView;
    ChartData& chart = content.Chart;
    chart = CommonChartSetUp(model, prefs);
    chart.Left.Title = FluxAxisTitle(model);
    chart.Left.Inverted = false;
    chart.Bottom.Title = "Time (" + units.uTime + ")";

    ChartSeries top;
    top.Title = "Top";
    top.Color = SeriesColor(prefs, 0);
    top.MarksVisible = false;  // whatever the preference
    ChartSeries base;
    base.Title = "Base";
    base.Color = SeriesColor(prefs, 1);
    base.MarksVisible = prefs.PointsVisible;
    for (const SOutputTime& t : run.Times) {
        top.Points.push_back({t.Time, t.TopFlux, ValueText(t.TopFlux)});
        base.Points.push_back({t.Time, t.BaseFlux, ValueText(t.BaseFlux)});
    }
    AddSeries(chart, std::move(top));
    AddSeries(chart, std::move(base));
    FitAxesToContent(chart);
    return content;
}

}  // namespace quellix
