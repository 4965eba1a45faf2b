// The sections of the report on the model's input, apart from the time-varying properties and the
// passive sinks.
#include "results/report/ReportBuilder.h"

#include "model/units/UnitNotes.h"
#include "results/report/ReportNumbers.h"
#include "results/report/ReportTable.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quellix {
namespace {

// Model type 1 is horizontal migration: its layers and its waste have a width instead of a thickness.
constexpr int kHorizontalMigration = 1;
// The two SorptionType values that ListNonLinearSorption reports. Any other value writes no
// sorption section.
constexpr int kFreundlich = 4;
constexpr int kLangmuir = 8;

// The layer cell of the layer tables: the layer's name, or its number from 1 when it has none.
std::string LayerCell(const SLayer& layer, std::size_t index) {
    // For example, an unnamed third layer (index 2) shows as "3".
    return layer.Name.empty() ? ReportI(static_cast<int>(index + 1)) : layer.Name;
}

std::string Element(const std::vector<double>& values, std::size_t index) {
    // An index past the end gives an empty cell rather than a read past the list.
    return index < values.size() ? ReportG(values[index]) : std::string();
}

// An initial-profile unit that is empty or "none" is taken from the first interval of the column.
const std::string& ProfileUnit(const std::string& own, const std::string& first) {
    // Returns a reference to one of its arguments, so both strings must outlive the result. For
    // example, own "none" with first "m" gives "m".
    return own.empty() || own == "none" ? first : own;
}

}  // namespace

void ReportBuilder::ListOptionNotes() {
    Writer.NewParagraph();
    Writer.SetAttribute(ReportAttribute::Bold);
    // Both option notes can appear together, each under the bold attribute set above.
    if (Model.VariableProperties) {
        Write("\n\n THE VARIABLE VELOCITY AND/OR CONCENTRATION OPTION HAS BEEN USED");
        Write(
            "\n NOTE THAT THE ACCURACY OF THE CALCULATIONS WITH THIS OPTION WILL DEPEND ON THE NUMBER OF "
            "SUBLAYERS USED\n");
    }
    if (Model.PassiveSink) {
        Write("\n\n THE PASSIVE SINK OPTION HAS BEEN USED");
        Write("\n NOTE : THE USER IS RESPONSIBLE FOR ENSURING THAT VELOCITY ");
        Write("\n        CHANGES ARE CONSISTENT WITH THE PASSIVE SINK\n");
    }
    // The single Darcy velocity is listed only when neither option is used. The label stays bold
    // and the value switches to Normal.
    if (!Model.VariableProperties && !Model.PassiveSink) {
        Write("\n\n THE DARCY VELOCITY (Flux) THROUGH THE LAYERS  Va = ");
        Write(ReportAttribute::Normal,
              ReportValue(Model.GeneralData.Velocity, " ", Model.GeneralData.uVelocity));
    }
}

void ReportBuilder::ListLayerProperties() {
    const std::vector<SLayer>& layers = Model.LayerList;
    Writer.NewParagraph();
    Writer.SetAttribute(ReportAttribute::Heading);
    Writer.SetAlignment(ReportAlignment::Left);
    Write("\n\n Layer Properties \n");

    ReportTable table(Writer);
    // Every layer gets a row, and an empty layer list gives only the closing row. Only the header
    // of column 1 depends on the model type; its cells always show layer.Thickness.
    table.Begin("Layer", 100, 100,
                {"Layer", Model.GeneralData.ModelType == kHorizontalMigration ? "Width" : "Thickness",
                 "Number of Sublayers", "Coefficient of Hydrodynamic Dispersion", "Matrix Porosity",
                 "Distributon Coefficient", "Dry Density"});
    // All seven cells are set on every row, so no ClearTexts is needed here, unlike in the
    // fracture tables.
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const SLayer& layer = layers[i];
        table.SetText(0, LayerCell(layer, i));
        table.SetText(1, ReportValue(layer.Thickness, " ", layer.uThickness));
        table.SetText(2, ReportI(layer.NSubLayer));
        table.SetText(3, ReportValue(layer.HydroDispCoef, " ", layer.uHydroDispCoef));
        table.SetText(4, ReportG(layer.Porosity));
        table.SetText(5, ReportValue(layer.DistCoef, " ", layer.uDistCoef));
        table.SetText(6, ReportValue(layer.DryDensity, " ", layer.uDryDensity));
        table.AddRow();
    }
    table.AddClosingRow();
    table.End(100, 100);

    // The two fracture tables are written only when the model has fractures.
    if (!Model.GeneralData.Fractures) return;

    Writer.NewParagraph();
    Writer.SetAttribute(ReportAttribute::Heading);
    Writer.SetAlignment(ReportAlignment::Left);
    table.Begin(
        "Fractures", 100, 100,
        {"Layer", "Fracture\nSpacing\n1", "Opening\nSize\n1", "Number\n\n1", "Fracture\nSpacing\n2",
         "Opening\nSize\n2", "Number\n\n2", "Fracture\nSpacing\n3", "Opening\nSize\n3", "Number\n\n3"});
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const SLayer& layer = layers[i];
        const SFractures& f = layer.Fractures;
        // Clearing first keeps a layer with fewer fracture sets from showing the previous layer's
        // cells in its empty columns.
        table.ClearTexts();
        table.SetText(0, LayerCell(layer, i));
        const double spacing[] = {f.Spacing1, f.Spacing2, f.Spacing3};
        const double opening[] = {f.Thickness1, f.Thickness2, f.Thickness3};
        const int number[] = {f.Number1, f.Number2, f.Number3};
        // FractureType is capped at 3 sets, and each set fills three columns. For example,
        // FractureType 2 fills columns 1 to 6 and leaves 7 to 9 empty. Zero or negative fills
        // none.
        const int sets = std::min(layer.FractureType, 3);
        for (int k = 0; k < sets; ++k) {
            table.SetText(1 + 3 * k, ReportValue(spacing[k], " ", f.uSpacing));
            table.SetText(2 + 3 * k, ReportValue(opening[k], " ", f.uThickness));
            table.SetText(3 + 3 * k, ReportI(number[k]));
        }
        // A layer without fractures gets no row. Its name cell is cleared again at the next layer.
        if (layer.FractureType > 0) table.AddRow();
    }
    table.AddClosingRow();
    table.End(100, 100);

    Writer.NewParagraph();
    Writer.SetAttribute(ReportAttribute::Heading);
    Writer.SetAlignment(ReportAlignment::Left);
    table.Begin("Fractures 2", 100, 100,
                {"Layer", "Dispersion Coefficient in Fractures", "Distribution Coefficient in Fractures",
                 "Fracture Porosity", "Retardation Coefficient in Matrix"});
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const SLayer& layer = layers[i];
        const SFractures& f = layer.Fractures;
        table.ClearTexts();
        table.SetText(0, LayerCell(layer, i));
        // A layer without fractures is skipped before any of its values are set and gets no row.
        if (layer.FractureType <= 0) continue;
        table.SetText(1, ReportValue(f.Dispersion, " ", f.uDispersion));
        table.SetText(2, ReportValue(f.Distribution, " ", f.uDistribution));
        // A negative fracture porosity means that neither it nor the retardation is given.
        if (f.Porosity >= 0.0) {
            table.SetText(3, ReportE(f.Porosity, 5));
            table.SetText(4, ReportE(f.Retardation, 5));
        }
        table.AddRow();
    }
    table.AddClosingRow();
    table.End(100, 100);
}

void ReportBuilder::ListNonLinearSorption() {
    // Only Freundlich and Langmuir sorption have a section; every other SorptionType writes
    // nothing here.
    if (Model.SorptionType != kFreundlich && Model.SorptionType != kLangmuir) return;
    const bool freundlich = Model.SorptionType == kFreundlich;
    // Both isotherms keep their data in the same record type, so the code below serves both.
    const SFreundlich& data = freundlich ? Model.FreundlichData : Model.LangmuirData;

    Writer.NewParagraph();
    Writer.SetAttribute(ReportAttribute::Heading);
    Writer.SetAlignment(ReportAlignment::Left);
    // The Langmuir heading ends with one more blank line than the Freundlich one.
    Write(freundlich ? "\n Non-Linear Sorption \n" : "\n Non-Linear Sorption \n\n");
    Writer.SetAttribute(ReportAttribute::Bold);
    Writer.SetAlignment(ReportAlignment::Left);
    Write("\n     Maximum Number of Iterations = " + ReportI(data.Iterations));
    // Bold stays set from the line before, so these parameter lines and the isotherm formula are
    // all bold.
    Write("\n     Minimum Reference Concentration = " + ReportValue(data.MinConc, " ", data.uMinConc));
    Write(freundlich ? "\n     Freundlich Sorption Isotherm S = K * c^E\n"
                     : "\n     Langmuir Sorption Isotherm S = (S * b * c) / (1 + b * c)\n");
    // The unit c is taken in, which is mg/L in most models whatever their concentration unit.
    Write("     " + (freundlich ? FreundlichUnitNote(Model.uConc) : LangmuirUnitNote(Model.uConc)) + "\n");

    ReportTable table(Writer);
    if (freundlich) {
        table.Begin("Freundlich Layer Data", 60, 60, {"Layer", "K", "E"});
    } else {
        table.Begin("Langmuir Layer Data", 60, 60, {"Layer", "S", "B"});
    }
    // One row per layer; a coefficient list shorter than the layer list leaves its cells empty.
    for (std::size_t i = 0; i < Model.LayerList.size(); ++i) {
        // The row label is always the layer number from 1, never the layer's name as in the layer
        // tables.
        table.SetText(0, ReportI(static_cast<int>(i + 1)));
        table.SetText(1, Element(data.Coeff1, i));
        table.SetText(2, Element(data.Coeff2, i));
        table.AddRow();
    }
    table.AddClosingRow();
    table.End(100, 100);
}

void ReportBuilder::ListBoundaryConditions() {
    // Only top values 1 to 3 and bottom values 1 to 4 write a line. Any other value leaves just
    // the heading.
    const SBoundaryData& b = Model.BoundaryData;
    Writer.NewParagraph();
    Writer.SetAttribute(ReportAttribute::Heading);
    Writer.SetAlignment(ReportAlignment::Left);
    Write("\n Boundary Conditions \n\n");

    Writer.SetAttribute(ReportAttribute::Bold);
    Writer.SetAlignment(ReportAlignment::Left);
    switch (b.Top) {
        case 1:
            Write("\n    Zero Flux\n\n");
            break;
        case 2:
            Write("\n    Contant Concentration\n");
            // The source concentration line is left out when variable properties are used.
            if (!Model.VariableProperties) {
                Write(ReportAttribute::Normal, "          Source Concentration = " +
                                                   ReportValue(b.Top2.Conc, " ", b.Top2.uConc) + "\n");
            }
            break;
        case 3: {
            Write("\n    Finite Mass Top Boundary\n");
            // Under variable properties, a finite-mass top writes only its heading line.
            if (Model.VariableProperties) break;
            const SBoundaryTop3& t = b.Top3;
            // The lambdas call Write without an attribute, so they inherit the Normal set just
            // below.
            const auto line = [this](std::string_view label, double value, std::string_view unit) {
                Write(std::string(label) + ReportValue(value, " ", unit) + "\n");
            };
            const auto plain = [this](std::string_view label, double value) {
                Write(std::string(label) + ReportG(value) + "\n");
            };
            Writer.SetAttribute(ReportAttribute::Normal);
            line("          Initial Concentration = ", t.Conc, t.uConc);
            // Every run reads the rate of increase of a finite-mass source, so it is always listed.
            line("          Rate of Increase = ", t.Rate, t.uRate);
            line("          Volume of Leachate Collected = ", t.Volume, t.uVolume);
            line(Model.GeneralData.ModelType == kHorizontalMigration ? "          Width of Waste = "
                                                                     : "          Thickness of Waste = ",
                 t.Thickness, t.uThickness);
            line("          Waste Density = ", t.Density, t.uDensity);
            plain("          Proportion of Mass = ", t.Proportion);
            // A water content or conversion half-life of zero or less is not listed at all.
            if (t.WaterContent > 0.0) plain("          Volumetric Water Content = ", t.WaterContent);
            if (t.GRate > 0.0) line("          Conversion Rate Half Life = ", t.GRate, t.uGRate);
            line("          Reference Height of Leachate = ", t.Height, t.uHeight);
            break;
        }
        default:
            break;
    }

    // Bold is set again because the top boundary case may have left Normal in force.
    Writer.SetAttribute(ReportAttribute::Bold);
    Writer.SetAlignment(ReportAlignment::Left);
    switch (b.Bottom) {
        case 1:
            Write("\n    Zero Flux Bottom Boundary\n\n");
            break;
        case 2:
            Write("\n    Contant Concentration Bottom Boundary\n");
            Write(ReportAttribute::Normal, "          Base Concentration = " +
                                               ReportValue(b.Bottom2.Conc, " ", b.Bottom2.uConc) + "\n");
            break;
        case 3: {
            const SBoundaryBottom3& o = b.Bottom3;
            Write("\n    Fixed Outflow Bottom Boundary\n");
            Writer.SetAttribute(ReportAttribute::Normal);
            Write("          Landfill Length = " + ReportValue(o.Length, " ", o.uLength) + "\n");
            Write("          Landfill Width = " + ReportValue(o.Width, " ", o.uWidth) + "\n");
            Write("          Base Thickness = " + ReportValue(o.Thickness, " ", o.uThickness) + "\n");
            Write("          Base Porosity = " + ReportG(o.Porosity) + "\n");
            // The outflow velocity is left out under variable properties, like the top source
            // concentration.
            if (!Model.VariableProperties)
                Write("          Base Outflow Velocity = " + ReportValue(o.Velocity, " ", o.uVelocity) +
                      "\n");
            break;
        }
        case 4:
            Write("\n    Infinite Thickness Bottom Boundary\n\n");
            break;
        default:
            break;
    }
}

void ReportBuilder::ListDecay() {
    // The section, including its table and both half-lives, appears only when decay is present.
    // Its heading is not started with NewParagraph as the other sections are.
    if (!Model.DecayPresent) return;
    const SDecay& d = Model.DecayData;
    Writer.SetAlignment(ReportAlignment::Left);
    Write(ReportAttribute::Heading, "\n\n RADIOACTIVE OR BIOLOGICAL DECAY\n");
    Writer.SetAlignment(ReportAlignment::Left);
    Write(ReportAttribute::Bold, "\n\n First Order Radioactive or Biological Decay Depth Ranges\n");

    ReportTable table(Writer);
    table.Begin("Radioactive Decay", 60, 60, {"Minimum Depth\n", "Maximum Depth\n", "Half Life\n"});
    // There is one row per depth range, and an empty list gives only the closing row.
    for (const SDecayGrp& range : Model.DecayGrpList) {
        table.SetText(0, ReportValue(range.TopDepth, "  ", range.uTopDepth));
        table.SetText(1, ReportValue(range.BottomDepth, "  ", range.uBottomDepth));
        table.SetText(2, ReportValue(range.HalfLife, "  ", range.uHalfLife));
        table.AddRow();
    }
    table.AddClosingRow();
    table.End(100, 100);

    Writer.NewParagraph();
    Writer.ResetAttribute();
    Writer.SetAlignment(ReportAlignment::Left);
    // The source and base half-lives are each listed only when their own flag is set.
    if (d.TopDecay) {
        Write(ReportAttribute::Normal, "\nRadioactive or Biological Decay Source Half Life = " +
                                           ReportValue(d.TopHalfLife, "  ", d.uTopHalfLife) + "\n");
    }
    if (d.BottomDecay) {
        Write(ReportAttribute::Normal, "\nRadioactive or Biological Decay Base Half Life = " +
                                           ReportValue(d.BottomHalfLife, "  ", d.uBottomHalfLife) + "\n");
    }
}

void ReportBuilder::ListInitialProfile() {
    if (!Model.ConcProfile) return;
    const SProfile& p = Model.ProfileData;
    Writer.SetAlignment(ReportAlignment::Left);
    Write(ReportAttribute::Heading, "\n\n INITIAL CONCENTRATION PROFILE\n");
    Writer.SetAttribute(ReportAttribute::Normal);
    Write("\n\n          Time = " + ReportValue(p.StartTime, " ", p.uStartTime) + "\n");
    Write("          Flux into Soil = " + ReportValue(p.SoilFlux, " ", p.uSoilFlux) + "\n");
    Write("          Flux into Base = " + ReportValue(p.BaseFlux, " ", p.uBaseFlux) + "\n");
    // The mass lines appear only when the model asks for mass in the base to be printed.
    if (Model.PrintMassInBase) {
        Write("          Mass into Base = " + ReportValue(p.MassInBase, " ", p.uMassInBase) + "\n");
        Write("          Mass out of Base = " + ReportValue(p.MassOutBase, " ", p.uMassOutBase) + "\n");
    }

    ReportTable table(Writer);
    table.Begin("Initial Concentration Profile", 60, 60, {"Top Depth", "Bottom Depth", "Concentration"});
    const std::vector<SProfileGroup>& groups = Model.ProfileGroupList;
    for (const SProfileGroup& g : groups) {
        // front() is read only inside the loop, so it is never taken of an empty group list.
        const SProfileGroup& first = groups.front();
        // A group whose unit is empty or "none" shows the first group's unit. For example, a
        // second group with uConc "none" and a first with "mg/L" shows its concentration in mg/L.
        table.SetText(0, ReportValue(g.TopDepth, "  ", ProfileUnit(g.uTopDepth, first.uTopDepth)));
        table.SetText(1, ReportValue(g.BottomDepth, "  ", ProfileUnit(g.uBottomDepth, first.uBottomDepth)));
        table.SetText(2, ReportValue(g.Conc, "  ", ProfileUnit(g.uConc, first.uConc)));
        table.AddRow();
    }
    table.AddClosingRow();
    table.End(100, 100);
}

void ReportBuilder::ListLaplaceParameters() {
    // This section is always written, whatever the options.
    const SGeneralData& g = Model.GeneralData;
    Writer.NewParagraph();
    Writer.ResetAttribute();
    Writer.SetAttribute(ReportAttribute::Heading);
    Writer.SetAlignment(ReportAlignment::Center);
    Write("\n Laplace Transform Parameters \n\n");
    Writer.SetAttribute(ReportAttribute::Bold);
    Writer.SetAlignment(ReportAlignment::Left);
    // Each piece sets its own attribute, so labels alternate bold and values normal on one line.
    // Only the last value ends it with a newline.
    Write(ReportAttribute::Bold, "     TAU = ");
    Write(ReportAttribute::Normal, ReportG(g.TAU));
    Write(ReportAttribute::Bold, "     N = ");
    Write(ReportAttribute::Normal, ReportI(g.N));
    Write(ReportAttribute::Bold, "     SIG = ");
    Write(ReportAttribute::Normal, ReportG(g.SIG));
    Write(ReportAttribute::Bold, "     RNU = ");
    Write(ReportAttribute::Normal, ReportG(g.RNU) + "\n");
}

}  // namespace quellix
