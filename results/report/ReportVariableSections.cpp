// The sections of the report on the time-dependent input: the periods of the time-varying properties,
// the depth intervals of the sinks by period and increment, and the passive sinks.
//
// Sinks are taken from SinkList in order, one per increment of every period (period and increment
// from 0). The stored counts (VariableData.NGroups, each period's Increments, each sink's NGroups) are
// trusted only as far as the lists hold entries: periods beyond VariableData.Groups and intervals
// beyond a sink's Groups are not listed, and the walk over the increments ends where SinkList ends.
#include "results/report/ReportBuilder.h"

#include "model/units/UnitNotes.h"
#include "results/report/ReportNumbers.h"
#include "results/report/ReportTable.h"

#include <string>
#include <vector>

namespace quellix {
namespace {

std::string PeriodIncrement(std::size_t period, int increment) {
    return ReportI(static_cast<int>(period + 1)) + " / " + ReportI(increment + 1);
}

bool HasFiniteMassValues(const SVariableGroup& g) {
    return g.Thickness > 0.0 || g.GRate > 0.0 || g.Proportion > 0.0 || g.Density > 0.0 ||
           g.WaterContent > 0.0;
}

}  // namespace

void ReportBuilder::ListTimeVaryingProperties() {
    const SVariable& v = Model.VariableData;
    const std::size_t periods = Held(v.NGroups, v.Groups.size());
    ReportTable table(Writer);

    if (Model.VariableProperties) {
        Writer.NewParagraph();
        Writer.ResetAttribute();
        Writer.SetAlignment(ReportAlignment::Left);
        Write(ReportAttribute::Heading, "\n\n VARIATION IN PROPERTIES WITH TIME:\n");
        Write(ReportAttribute::Bold, "\n\n TIME PERIODS WITH THE SAME SOURCE AND VELOCITY\n");

        table.Begin("Time Varying Properties Table1", 60, 60,
                    {"Period", "Start Time", "No. of\n Steps", "Time Step", "Source Conc", "Rate of Change",
                     "Height of Leachate", "Volume Collected"});
        double start = v.StartTime;  // each period starts where the one before it ended
        for (std::size_t p = 0; p < periods; ++p) {
            const SVariableGroup& g = v.Groups[p];
            table.SetText(0, ReportI(static_cast<int>(p + 1)));
            table.SetText(1, ReportValue(start, "  ", g.uEndTime));
            table.SetText(2, ReportI(g.Increments));
            // A period without steps has no time step; its cell stays empty.
            table.SetText(3, g.Increments > 0
                                 ? ReportValue((g.EndTime - start) / g.Increments, "  ", g.uEndTime)
                                 : std::string());
            table.SetText(4, ReportValue(g.Conc, "  ", g.uConc));
            table.SetText(5, ReportG(g.RateConc));
            table.SetText(6, ReportValue(g.Height, "  ", g.uHeight));
            table.SetText(7, ReportValue(g.Volume, "  ", g.uVolume));
            table.AddRow();
            start = g.EndTime;
        }
        table.AddClosingRow();
        table.End(100, 100);

        bool finiteMass = false;
        for (std::size_t p = 0; p < periods; ++p) finiteMass = finiteMass || HasFiniteMassValues(v.Groups[p]);
        if (finiteMass) {
            table.Begin("Time Varying Properties Table2", 60, 60,
                        {"Period\n", "Waste Thickness", "Generation Rate", "Proportion Mass",
                         "Apparent Density", "Volumetric W/C"});
            for (std::size_t p = 0; p < periods; ++p) {
                const SVariableGroup& g = v.Groups[p];
                table.SetText(0, ReportI(static_cast<int>(p + 1)));
                table.SetText(1, ReportValue(g.Thickness, "  ", g.uThickness));
                table.SetText(2, ReportValue(g.GRate, "  ", g.uGRate));
                table.SetText(3, ReportG(g.Proportion));
                table.SetText(4, ReportValue(g.Density, "  ", g.uDensity));
                table.SetText(5, ReportG(g.WaterContent));
                table.AddRow();
            }
            table.AddClosingRow();
            table.End(100, 100);
        }

        table.Begin("Time Varying Properties Table3", 60, 60,
                    {"Period", "Start Time", "End Time", "Darcy Velocity", "Dispersivity", "Base Velocity"});
        start = v.StartTime;
        for (std::size_t p = 0; p < periods; ++p) {
            const SVariableGroup& g = v.Groups[p];
            table.SetText(0, ReportI(static_cast<int>(p + 1)));
            table.SetText(1, ReportValue(start, "  ", g.uEndTime));
            table.SetText(2, ReportValue(g.EndTime, "  ", g.uEndTime));
            table.SetText(3, ReportValue(g.Velocity, "  ", g.uVelocity));
            table.SetText(4, ReportValue(g.Dispersion, "  ", g.uDispersion));
            table.SetText(5, ReportValue(g.BaseVelocity, "  ", g.uBaseVelocity));
            table.AddRow();
            start = g.EndTime;
        }
        table.AddClosingRow();
        table.End(100, 100);
    }

    // The depth intervals of every sink when layer properties or decay vary, also with the
    // time-varying option off.
    if (!v.Layers && !v.Decay) return;
    Write(ReportAttribute::Bold, "\n\n TIME PERIODS WITH VARIABLE DECAY AND LAYERS\n");
    std::vector<std::string> headers = {"Time Period / Increment", "Minimum Depth", "Maximum Depth"};
    if (v.Layers) {
        for (const char* header :
             {"Diffusion Coefficient", "Porosity", "Density", "Distribution Coefficient"})
            headers.emplace_back(header);
    }
    if (v.Decay) headers.emplace_back("Half-Life");
    table.Begin("Interval Table4", 60, 60, headers);

    const std::vector<SSink>& sinks = Model.SinkList;
    std::size_t next = 0;  // index in SinkList of the sink of the next increment
    for (std::size_t p = 0; p < periods; ++p) {
        const int increments = v.Groups[p].Increments;
        for (int k = 0; k < increments && next < sinks.size(); ++k) {
            const SSink& sink = sinks[next++];
            const std::size_t intervals = Held(sink.NGroups, sink.Groups.size());
            for (std::size_t i = 0; i < intervals; ++i) {
                const SSinkGroup& g = sink.Groups[i];
                int column = 0;
                table.SetText(column++, i == 0 ? PeriodIncrement(p, k) : std::string());
                table.SetText(column++, ReportValue(g.MinDepth, "  ", g.uMinDepth));
                table.SetText(column++, ReportValue(g.MaxDepth, "  ", g.uMaxDepth));
                if (v.Layers) {
                    table.SetText(column++, ReportValue(g.Diffusion, "  ", g.uDiffusion));
                    table.SetText(column++, ReportG(g.Porosity));
                    table.SetText(column++, ReportValue(g.Density, "  ", g.uDensity));
                    table.SetText(column++, ReportValue(g.Distribution, "  ", g.uDistribution));
                }
                if (v.Decay) table.SetText(column++, ReportValue(g.HalfLife, "  ", g.uHalfLife));
                table.AddRow();
            }
            table.ClearTexts();
            table.AddRow();
        }
        if (p + 1 < periods) {
            table.ClearTexts();
            table.AddRow();
        }
    }
    table.AddClosingRow();
    table.End(100, 100);
}

void ReportBuilder::ListVelocitySinkProfile() {
    if (!Model.PassiveSink) return;
    const bool variable = Model.VariableProperties;
    const SVariable& v = Model.VariableData;

    Writer.NewParagraph();
    Writer.SetAlignment(ReportAlignment::Left);
    Write(ReportAttribute::Heading, "\n\n VELOCITY AND SINK PROFILE:\n");

    std::vector<std::string> headers = {"Time Period", "Minimum Depth", "Maximum Depth", "Vertical Velocity",
                                        "Horizontal Outflow"};
    if (Model.PhaseChange) headers.emplace_back("Phase Parameter\n");
    if (Model.InFlow) headers.emplace_back("Rate of InFlow");
    ReportTable table(Writer);
    table.Begin("Passive Sink Table", 60, 60, headers);

    // Under time-varying properties an interval's velocity and rates are factors of the period's Darcy
    // velocity, which the run takes without their unit texts; they are printed as the bare numbers.
    const auto velocityOrFactor = [variable](double value, const std::string& unit) {
        return variable ? ReportG(value) : ReportValue(value, "  ", unit);
    };
    // Without time-varying properties the model has one sink, the first of the list.
    const std::size_t periods = variable ? Held(v.NGroups, v.Groups.size()) : 1;
    const std::vector<SSink>& sinks = Model.SinkList;
    std::size_t next = 0;  // index in SinkList of the sink of the next increment
    for (std::size_t p = 0; p < periods; ++p) {
        table.ClearTexts();
        const int increments = variable ? v.Groups[p].Increments : 1;
        for (int k = 0; k < increments && next < sinks.size(); ++k) {
            const SSink& sink = sinks[next++];
            const std::size_t intervals = Held(sink.NGroups, sink.Groups.size());
            for (std::size_t i = 0; i < intervals; ++i) {
                const SSinkGroup& g = sink.Groups[i];
                int column = 0;
                std::string period;
                if (i == 0) period = variable ? PeriodIncrement(p, k) : ReportI(static_cast<int>(p + 1));
                table.SetText(column++, period);
                table.SetText(column++, ReportValue(g.MinDepth, "  ", g.uMinDepth));
                table.SetText(column++, ReportValue(g.MaxDepth, "  ", g.uMaxDepth));
                table.SetText(column++, velocityOrFactor(g.Velocity, g.uVelocity));
                table.SetText(column++, velocityOrFactor(g.OutRate, g.uOutRate));
                if (Model.PhaseChange) table.SetText(column++, ReportG(g.Phase));
                if (Model.InFlow) table.SetText(column++, velocityOrFactor(g.InRate, g.uInRate));
                table.AddRow();
            }
            // Every sink ends with a bottom line; the last one closes the table.
            table.AddClosingRow();
        }
    }
    table.End(100, 100);
    if (variable) Write(ReportAttribute::Normal, "\n " + std::string(kSinkFactorNote) + "\n");
}

}  // namespace quellix
