// Reader of the companion landfill file (.fil) of a version-6 input file: the data of the liner
// editors, one value at the start of each line, every dimensional value followed by a line with an
// integer unit code.

#include "model/version6/Version6Sections.h"

#include "platform/TextEncoding.h"

#include <span>
#include <string>
#include <string_view>

namespace quellix {

namespace {

// The unit names of one kind of value by code: codes 0 to size - 2 index the list, every other code
// (negative ones included) gives the last name.
using UnitCodes = std::span<const std::string_view>;

constexpr std::string_view kHoleArea[] = {"m2", "cm2", "in2"};
constexpr std::string_view kHoleLength[] = {"m", "cm", "mm", "ft", "in"};
constexpr std::string_view kHoleDensity[] = {"hectare", "acre"};
constexpr std::string_view kHead[] = {"m", "ft"};
constexpr std::string_view kPrimaryGeomembraneThickness[] = {"mil", "mm", "m", "ft"};
constexpr std::string_view kLayerThickness[] = {"m", "cm", "mm", "ft"};
constexpr std::string_view kConductivity[] = {"m/s", "cm/s", "ft/day", "gal/day/ft2"};
constexpr std::string_view kDiffusion[] = {"m2/a", "m2/s", "cm2/s", "ft2/s"};
constexpr std::string_view kDensity[] = {"kg/m3", "g/cm3", "slug/ft3"};
constexpr std::string_view kDistribution[] = {"mL/g", "m3/kg"};
constexpr std::string_view kAquiferVelocity[] = {"m/a", "m/s", "cm/s", "ft/a", "ft/day", "gal/day/ft2"};
constexpr std::string_view kSourceConc[] = {"mg/L", "µg/L"};
constexpr std::string_view kSourceLength[] = {"m", "ft"};
constexpr std::string_view kInfiltration[] = {"m/a", "ft/a", "in/day"};
constexpr std::string_view kSourceDensity[] = {"kg/m3", "g/cm3"};

std::string_view UnitName(UnitCodes codes, int code) {
    if (code >= 0 && static_cast<std::size_t>(code) + 1 < codes.size())
        return codes[static_cast<std::size_t>(code)];
    return codes.back();
}

void ReadInteger(Version6Reader& in, int& value) {
    in.Integer(value);
    in.Rest();
}

void ReadNumber(Version6Reader& in, double& value) {
    in.Number(value);
    in.Rest();
}

// The unit code on the line after a value.
void ReadUnit(Version6Reader& in, std::string& unit, UnitCodes codes) {
    int code = 0;
    if (in.Integer(code)) unit = UnitName(codes, code);
    in.Rest();
}

void ReadValueAndUnit(Version6Reader& in, double& value, std::string& unit, UnitCodes codes) {
    ReadNumber(in, value);
    ReadUnit(in, unit, codes);
}

// A clay liner, the collection layer or the aquitard.
void ReadClayLinerBlock(Version6Reader& in, SLandfillLayer& layer) {
    ReadValueAndUnit(in, layer.Thickness, layer.UnitsThickness, kLayerThickness);
    ReadNumber(in, layer.Porosity);
    ReadValueAndUnit(in, layer.Density, layer.UnitsDensity, kDensity);
    ReadValueAndUnit(in, layer.Conductivity, layer.UnitsConductivity, kConductivity);
    ReadValueAndUnit(in, layer.Diffusion, layer.UnitsDiffusion, kDiffusion);
    ReadValueAndUnit(in, layer.Distribution, layer.UnitsDistribution, kDistribution);
}

}  // namespace

void ReadLandfillFile(Version6Reader& in, ModelDocument& doc) {
    SLandfill& lf = doc.LandfillData;
    // The whole first line is the title; a longer line keeps what fitted.
    std::string title;
    const bool readable = in.Good();
    in.Rest(95, &title);
    if (readable) lf.Title = Windows1252ToUtf8(title);
    // Older input files keep their flags in the title.
    if (doc.GeneralData.Title.find("#SINK") != std::string::npos) doc.PassiveSink = true;

    ReadInteger(in, doc.LandfillType);
    ReadInteger(in, lf.Units);
    ReadInteger(in, lf.pGeomembrane);
    ReadInteger(in, lf.pLiner);
    ReadInteger(in, lf.sGeomembrane);
    ReadInteger(in, lf.sLiner);
    ReadInteger(in, lf.fAquitard);
    ReadInteger(in, lf.fAquifer);
    // Kinds 1 and 2 are edited in the single-liner editor, every other in the double-liner editor.
    doc.GeneralData.ModelType = doc.LandfillType == 1 || doc.LandfillType == 2 ? 4 : 3;

    SGM& primary = lf.Geomembrane[0];
    if (doc.LandfillType == 2) {
        ReadInteger(in, primary.Permeation);
        ReadInteger(in, primary.Contact);
        ReadInteger(in, primary.HoleType);
        ReadValueAndUnit(in, primary.HoleSize, primary.UnitsHoleSize, kHoleArea);
        ReadValueAndUnit(in, primary.HoleLength, primary.UnitsHoleLength, kHoleLength);
        ReadValueAndUnit(in, primary.HoleWidth, primary.UnitsHoleWidth, kHoleLength);
        ReadValueAndUnit(in, primary.NumHoles, primary.UnitsNumHoles, kHoleDensity);
    }
    ReadValueAndUnit(in, lf.Head.Landfill, lf.Head.UnitsLandfill, kHead);
    ReadValueAndUnit(in, lf.Head.Secondary, lf.Head.UnitsSecondary, kHead);
    ReadValueAndUnit(in, lf.Head.Aquifer, lf.Head.UnitsAquifer, kHead);
    if (lf.pGeomembrane == 1) {
        ReadValueAndUnit(in, primary.Thickness, primary.UnitsThickness, kPrimaryGeomembraneThickness);
        ReadValueAndUnit(in, primary.Conductivity, primary.UnitsConductivity, kConductivity);
        ReadValueAndUnit(in, primary.Diffusion, primary.UnitsDiffusion, kDiffusion);
    }
    if (lf.pLiner == 1) ReadClayLinerBlock(in, lf.Liner[0]);
    if (doc.LandfillType == 3) ReadClayLinerBlock(in, lf.Collection);
    if (lf.sGeomembrane == 1) {
        SGM& secondary = lf.Geomembrane[1];
        ReadValueAndUnit(in, secondary.Thickness, secondary.UnitsThickness, kLayerThickness);
        ReadValueAndUnit(in, secondary.Conductivity, secondary.UnitsConductivity, kConductivity);
        ReadValueAndUnit(in, secondary.Diffusion, secondary.UnitsDiffusion, kDiffusion);
    }
    if (lf.sLiner == 1) ReadClayLinerBlock(in, lf.Liner[1]);
    if (lf.fAquitard == 1) ReadClayLinerBlock(in, lf.Aquitard);
    if (lf.fAquifer == 1) {
        // The porosity stands between the thickness and the velocity.
        ReadValueAndUnit(in, lf.Aquifer.Thickness, lf.Aquifer.UnitsThickness, kLayerThickness);
        ReadNumber(in, lf.Aquifer.Porosity);
        ReadNumber(in, lf.Aquifer.Velocity);
        ReadUnit(in, lf.Aquifer.UnitsVelocity, kAquiferVelocity);
    }

    SSource& source = lf.Source;
    ReadInteger(in, source.Type);
    ReadValueAndUnit(in, source.Conc, source.UnitsConc, kSourceConc);
    ReadValueAndUnit(in, source.Length, source.UnitsLength, kSourceLength);
    if (source.Type == 1) {
        ReadValueAndUnit(in, source.Thickness, source.UnitsThickness, kSourceLength);
        ReadValueAndUnit(in, source.Infiltration, source.UnitsInfiltration, kInfiltration);
        ReadValueAndUnit(in, source.Density, source.UnitsDensity, kSourceDensity);
        ReadNumber(in, source.Percent);
    }
}

}  // namespace quellix
