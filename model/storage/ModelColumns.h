/*
 * Each record type gets a constexpr array of column-name and field-pointer pairs, and two
 * templates carry values between those fields and a Dataset. ReadColumns and WriteColumns walk a
 * list in array order and call the Dataset getter or setter that matches the field's C++ type, a
 * choice made at compile time. Only scalar fields of the record itself are listed, so vectors and
 * nested structs (SLayer::Fractures, Groups, Points and the like) each need their own list and a
 * caller that loops over their rows. Output and OutputTimes also have prefix spans, so a
 * comparison set reads and writes fewer columns than a run's own results.
 */
#pragma once

// Which record field each value column of the model tables stores: one list per record, used by the
// readers and by the writers alike, so a column is named in one place only. Row-number columns
// (LayerNumber, SinkNum, ...) and the columns a writer sets to fixed values are not in these lists;
// the writers set them and the readers never read them back.

#include "model/records/Color.h"
#include "model/records/ModelDocument.h"
#include "model/storage/ModelTables.h"
#include "platform/Dataset.h"

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace quellix::storage {

// The six alternatives are the only field types a list can name. A field of another type, such as
// the std::uint8_t members of SPrefFont, matches no alternative, so its Column fails to compile.
// If a new alternative is added here without its own branch in both templates, it falls into the
// final else branch. That branch reads it through GetDouble narrowed to float and writes it
// through SetDouble, and it compiles without warning for most arithmetic types.
template <class Record>
using FieldOf = std::variant<int Record::*, double Record::*, bool Record::*, std::string Record::*,
                             TColor Record::*, float Record::*>;

// A value column and the field of Record it stores; the field's type picks the accessor (colours
// are int columns, the one float is kept in a double column).
template <class Record>
struct Column {
    // A string_view does not own its text. Every list here uses string literals, which live for
    // the whole program, and any new entry built from a runtime string must outlive the list. The
    // name is handed unchanged to each Dataset getter and setter, so it must match the table's
    // column name exactly.
    std::string_view name;
    // A pointer to member can only address a direct member of Record, not a member of a member.
    // That is why SLayer's fracture data has its own list over SFractures rather than entries in
    // kLayerColumns. Which alternative this holds is fixed by the type of the member named at the
    // initializer.
    FieldOf<Record> field;
};

// The columns parameter wraps Record in std::type_identity_t, which keeps it out of template
// deduction, so Record is deduced from the record argument alone. A constexpr array such as
// kLayerColumns can then be passed as it stands and converted to the span. Without this, deduction
// from a plain array against std::span would fail. Only the listed fields are assigned; every
// other field of record keeps the value it had before the call.
template <class Record>
void ReadColumns(const Dataset& rows, std::span<const Column<std::type_identity_t<Record>>> columns,
                 Record& record) {
    // Columns are read in list order, one getter call per entry. A list that names the same field
    // twice leaves it with the value of the later column.
    for (const Column<Record>& column : columns) {
        // std::visit calls the generic lambda with whichever pointer-to-member alternative the
        // entry holds, and the lambda is instantiated once for each of the six alternatives. The
        // branches below therefore have to be if constexpr. With a plain if, every assignment
        // would have to compile for every field type, and assigning GetText's result to an int
        // field would not.
        std::visit(
            [&](auto member) {
                // Dereferencing the member pointer on the non-const record gives an lvalue
                // reference to the field itself, so assigning to value writes straight into
                // record. T is the field's own type, and it selects the getter.
                auto& value = record.*member;
                using T = std::remove_reference_t<decltype(value)>;
                // Colours are held in int columns and converted by ColorValue, which is given the
                // whole Dataset and the column name. The float case reads a double and narrows it:
                // a stored 0.100000001490116 becomes 0.1f again, and a stored 0.1 also rounds to
                // 0.1f. SMonteVarResult::expectedValue is the only float field in these lists.
                if constexpr (std::is_same_v<T, int>)
                    value = rows.GetInt(column.name);
                else if constexpr (std::is_same_v<T, double>)
                    value = rows.GetDouble(column.name);
                else if constexpr (std::is_same_v<T, bool>)
                    value = rows.GetBool(column.name);
                else if constexpr (std::is_same_v<T, std::string>)
                    value = rows.GetText(column.name);
                else if constexpr (std::is_same_v<T, TColor>)
                    value = ColorValue(rows, column.name);
                else
                    value = static_cast<float>(rows.GetDouble(column.name));
            },
            column.field);
    }
}

// This mirrors ReadColumns with the same lists, so a field is written under the same column name
// it is read from. It calls one setter per listed entry and sets no other column of rows.
// Row-number columns and any fixed-value columns must be set by the caller around this call.
// type_identity_t serves the same purpose here as in ReadColumns: it lets a constexpr array be
// passed directly.
template <class Record>
void WriteColumns(Dataset& rows, std::span<const Column<std::type_identity_t<Record>>> columns,
                  const Record& record) {
    // Values are set in list order. With the same field listed twice, both columns are written
    // from the one value.
    for (const Column<Record>& column : columns) {
        // As in ReadColumns, each alternative gets its own instantiation of the lambda, which is
        // why the branches use if constexpr.
        std::visit(
            [&](auto member) {
                // The field is bound through a const reference, so decltype gives const T&.
                // std::remove_cvref_t strips the const as well as the reference.
                // remove_reference_t alone, as ReadColumns uses, would leave const int here, and
                // is_same_v<const int, int> is false. Every field would then drop to the final
                // else branch and be written with SetDouble.
                const auto& value = record.*member;
                using T = std::remove_cvref_t<decltype(value)>;
                // TColor goes through ColorColumn to become the int the column holds, and it is
                // read back through ColorValue, so the two helpers must stay inverse to each
                // other. A float widens exactly: 0.1f is written as 0.100000001490116, not as 0.1.
                if constexpr (std::is_same_v<T, int>)
                    rows.SetInt(column.name, value);
                else if constexpr (std::is_same_v<T, double>)
                    rows.SetDouble(column.name, value);
                else if constexpr (std::is_same_v<T, bool>)
                    rows.SetBool(column.name, value);
                else if constexpr (std::is_same_v<T, std::string>)
                    rows.SetText(column.name, value);
                else if constexpr (std::is_same_v<T, TColor>)
                    rows.SetInt(column.name, ColorColumn(value));
                else
                    rows.SetDouble(column.name, static_cast<double>(value));
            },
            column.field);
    }
}

// General: the twelve fields of SGeneralData.
inline constexpr Column<SGeneralData> kGeneralColumns[] = {
    {"Title", &SGeneralData::Title},       {"ModelType", &SGeneralData::ModelType},
    {"nLayers", &SGeneralData::nLayers},   {"Fractures", &SGeneralData::Fractures},
    {"Velocity", &SGeneralData::Velocity}, {"uVelocity", &SGeneralData::uVelocity},
    {"TAU", &SGeneralData::TAU},           {"N", &SGeneralData::N},
    {"SIG", &SGeneralData::SIG},           {"RNU", &SGeneralData::RNU},
    {"MaxDepth", &SGeneralData::MaxDepth}, {"uMaxDepth", &SGeneralData::uMaxDepth}};

// DataMain: the eighteen switches and units of the model window.
inline constexpr Column<ModelDocument> kDataMainColumns[] = {
    {"MaxThicknessSpecified", &ModelDocument::MaxThicknessSpecified},
    {"MaxThickness", &ModelDocument::MaxThickness},
    {"PrintMassInBase", &ModelDocument::PrintMassInBase},
    {"SinkEntered", &ModelDocument::SinkEntered},
    {"uTime", &ModelDocument::uTime},
    {"uDepth", &ModelDocument::uDepth},
    {"uConc", &ModelDocument::uConc},
    {"DecayPresent", &ModelDocument::DecayPresent},
    {"ConcProfile", &ModelDocument::ConcProfile},
    {"SorptionType", &ModelDocument::SorptionType},
    {"VariableProperties", &ModelDocument::VariableProperties},
    {"PhaseChange", &ModelDocument::PhaseChange},
    {"InFlow", &ModelDocument::InFlow},
    {"PassiveSink", &ModelDocument::PassiveSink},
    {"MonteCarlo", &ModelDocument::MonteCarlo},
    {"SensitivityAnalysis", &ModelDocument::SensitivityAnalysis},
    {"LandfillType", &ModelDocument::LandfillType},
    {"LayerNum", &ModelDocument::LayerNum}};

// Layers (row number LayerNumber): SLayer without its fracture data.
inline constexpr Column<SLayer> kLayerColumns[] = {{"NSubLayer", &SLayer::NSubLayer},
                                                   {"Thickness", &SLayer::Thickness},
                                                   {"uThickness", &SLayer::uThickness},
                                                   {"DryDensity", &SLayer::DryDensity},
                                                   {"uDryDensity", &SLayer::uDryDensity},
                                                   {"Porosity", &SLayer::Porosity},
                                                   {"HydroDispCoef", &SLayer::HydroDispCoef},
                                                   {"uHydroDispCoef", &SLayer::uHydroDispCoef},
                                                   {"DistCoef", &SLayer::DistCoef},
                                                   {"uDistCoef", &SLayer::uDistCoef},
                                                   {"Name", &SLayer::Name},
                                                   {"SymbolLibrary", &SLayer::SymbolLibrary},
                                                   {"SymbolCode", &SLayer::SymbolCode},
                                                   {"FGColor", &SLayer::FGColor},
                                                   {"BGColor", &SLayer::BGColor},
                                                   {"FillSize", &SLayer::FillSize},
                                                   {"FractureType", &SLayer::FractureType},
                                                   {"c1", &SLayer::c1},
                                                   {"c2", &SLayer::c2}};

// Fractures (row number LayerNumber): SLayer::Fractures of every layer.
inline constexpr Column<SFractures> kFractureColumns[] = {{"Spacing1", &SFractures::Spacing1},
                                                          {"Thickness1", &SFractures::Thickness1},
                                                          {"Number1", &SFractures::Number1},
                                                          {"Spacing2", &SFractures::Spacing2},
                                                          {"Thickness2", &SFractures::Thickness2},
                                                          {"Number2", &SFractures::Number2},
                                                          {"Spacing3", &SFractures::Spacing3},
                                                          {"Thickness3", &SFractures::Thickness3},
                                                          {"Number3", &SFractures::Number3},
                                                          {"Dispersion", &SFractures::Dispersion},
                                                          {"Distribution", &SFractures::Distribution},
                                                          {"Porosity", &SFractures::Porosity},
                                                          {"Retardation", &SFractures::Retardation},
                                                          {"uSpacing", &SFractures::uSpacing},
                                                          {"uThickness", &SFractures::uThickness},
                                                          {"uDispersion", &SFractures::uDispersion},
                                                          {"uDistribution", &SFractures::uDistribution}};

// Boundary: the two type codes.
inline constexpr Column<SBoundaryData> kBoundaryColumns[] = {{"Top", &SBoundaryData::Top},
                                                             {"Bottom", &SBoundaryData::Bottom}};

// BoundaryTop with Top 2, and BoundaryBottom with Bottom 2.
inline constexpr Column<SBoundaryTop2> kTop2Columns[] = {{"Conc", &SBoundaryTop2::Conc},
                                                         {"uConc", &SBoundaryTop2::uConc}};
// These are the same two column names as kTop2Columns, bound to a different record type. The list
// passed to ReadColumns or WriteColumns decides which record the Conc and uConc columns fill, not
// the table they belong to. With Bottom 3 the same BoundaryBottom table is served by
// kBottom3Columns instead, which leaves these two columns untouched.
inline constexpr Column<SBoundaryBottom2> kBottom2Columns[] = {{"Conc", &SBoundaryBottom2::Conc},
                                                               {"uConc", &SBoundaryBottom2::uConc}};

// BoundaryTop with Top 3: every column.
inline constexpr Column<SBoundaryTop3> kTop3Columns[] = {{"Conc", &SBoundaryTop3::Conc},
                                                         {"uConc", &SBoundaryTop3::uConc},
                                                         {"Rate", &SBoundaryTop3::Rate},
                                                         {"Height", &SBoundaryTop3::Height},
                                                         {"Volume", &SBoundaryTop3::Volume},
                                                         {"GRate", &SBoundaryTop3::GRate},
                                                         {"Thickness", &SBoundaryTop3::Thickness},
                                                         {"Proportion", &SBoundaryTop3::Proportion},
                                                         {"Density", &SBoundaryTop3::Density},
                                                         {"WaterContent", &SBoundaryTop3::WaterContent},
                                                         {"RSG", &SBoundaryTop3::RSG},
                                                         {"uRate", &SBoundaryTop3::uRate},
                                                         {"uHeight", &SBoundaryTop3::uHeight},
                                                         {"uVolume", &SBoundaryTop3::uVolume},
                                                         {"uGRate", &SBoundaryTop3::uGRate},
                                                         {"uThickness", &SBoundaryTop3::uThickness},
                                                         {"uDensity", &SBoundaryTop3::uDensity},
                                                         {"uRSG", &SBoundaryTop3::uRSG}};

// BoundaryBottom with Bottom 3: the columns from Width to FillSize (Conc and uConc stay empty).
inline constexpr Column<SBoundaryBottom3> kBottom3Columns[] = {
    {"Width", &SBoundaryBottom3::Width},           {"Length", &SBoundaryBottom3::Length},
    {"Thickness", &SBoundaryBottom3::Thickness},   {"Porosity", &SBoundaryBottom3::Porosity},
    {"Velocity", &SBoundaryBottom3::Velocity},     {"uWidth", &SBoundaryBottom3::uWidth},
    {"uLength", &SBoundaryBottom3::uLength},       {"uThickness", &SBoundaryBottom3::uThickness},
    {"uVelocity", &SBoundaryBottom3::uVelocity},   {"SymbolLibrary", &SBoundaryBottom3::SymbolLibrary},
    {"SymbolCode", &SBoundaryBottom3::SymbolCode}, {"FGColor", &SBoundaryBottom3::FGColor},
    {"BGColor", &SBoundaryBottom3::BGColor},       {"FillSize", &SBoundaryBottom3::FillSize}};

// Decay.
inline constexpr Column<SDecay> kDecayColumns[] = {{"NRanges", &SDecay::NRanges},
                                                   {"TopDecay", &SDecay::TopDecay},
                                                   {"BottomDecay", &SDecay::BottomDecay},
                                                   {"TopHalfLife", &SDecay::TopHalfLife},
                                                   {"BottomHalfLife", &SDecay::BottomHalfLife},
                                                   {"uTopHalfLife", &SDecay::uTopHalfLife},
                                                   {"uBottomHalfLife", &SDecay::uBottomHalfLife}};

// DecayGroup (row number RangeNumber).
inline constexpr Column<SDecayGrp> kDecayGroupColumns[] = {
    {"TopDepth", &SDecayGrp::TopDepth},         {"BottomDepth", &SDecayGrp::BottomDepth},
    {"HalfLife", &SDecayGrp::HalfLife},         {"uTopDepth", &SDecayGrp::uTopDepth},
    {"uBottomDepth", &SDecayGrp::uBottomDepth}, {"uHalfLife", &SDecayGrp::uHalfLife}};

// Profile.
inline constexpr Column<SProfile> kProfileColumns[] = {
    {"StartTime", &SProfile::StartTime},     {"SoilFlux", &SProfile::SoilFlux},
    {"BaseFlux", &SProfile::BaseFlux},       {"Uniform", &SProfile::Uniform},
    {"NSubLayers", &SProfile::NSubLayers},   {"MassInBase", &SProfile::MassInBase},
    {"MassOutBase", &SProfile::MassOutBase}, {"uStartTime", &SProfile::uStartTime},
    {"uSoilFlux", &SProfile::uSoilFlux},     {"uBaseFlux", &SProfile::uBaseFlux},
    {"uMassInBase", &SProfile::uMassInBase}, {"uMassOutBase", &SProfile::uMassOutBase}};

// ProfileGroup (row number IntervalNumber).
inline constexpr Column<SProfileGroup> kProfileGroupColumns[] = {
    {"TopDepth", &SProfileGroup::TopDepth},
    {"BottomDepth", &SProfileGroup::BottomDepth},
    {"Conc", &SProfileGroup::Conc},
    {"uTopDepth", &SProfileGroup::uTopDepth},
    {"uBottomDepth", &SProfileGroup::uBottomDepth},
    {"uConc", &SProfileGroup::uConc}};

// Sorption: the scalars of FreundlichData or LangmuirData (SorptionCoeff is written entry by entry).
inline constexpr Column<SFreundlich> kSorptionColumns[] = {{"Iterations", &SFreundlich::Iterations},
                                                           {"MinConc", &SFreundlich::MinConc},
                                                           {"uMinConc", &SFreundlich::uMinConc}};

// Variable: SVariable without its periods.
inline constexpr Column<SVariable> kVariableColumns[] = {
    {"Regular", &SVariable::Regular},     {"NGroups", &SVariable::NGroups},
    {"StartTime", &SVariable::StartTime}, {"NIncrements", &SVariable::NIncrements},
    {"Layers", &SVariable::Layers},       {"Decay", &SVariable::Decay},
    {"NSink", &SVariable::NSink},         {"uStartTime", &SVariable::uStartTime}};

// VariableGroup (row number TimePeriod).
inline constexpr Column<SVariableGroup> kVariableGroupColumns[] = {
    {"EndTime", &SVariableGroup::EndTime},
    {"Increments", &SVariableGroup::Increments},
    {"Conc", &SVariableGroup::Conc},
    {"ConcIncr", &SVariableGroup::ConcIncr},
    {"VelocityIncr", &SVariableGroup::VelocityIncr},
    {"BaseIncr", &SVariableGroup::BaseIncr},
    {"LeachateIncr", &SVariableGroup::LeachateIncr},
    {"RateConc", &SVariableGroup::RateConc},
    {"Height", &SVariableGroup::Height},
    {"Volume", &SVariableGroup::Volume},
    {"Velocity", &SVariableGroup::Velocity},
    {"Dispersion", &SVariableGroup::Dispersion},
    {"BaseVelocity", &SVariableGroup::BaseVelocity},
    {"GRate", &SVariableGroup::GRate},
    {"Thickness", &SVariableGroup::Thickness},
    {"Density", &SVariableGroup::Density},
    {"WaterContent", &SVariableGroup::WaterContent},
    {"Proportion", &SVariableGroup::Proportion},
    {"uEndTime", &SVariableGroup::uEndTime},
    {"uStartTime", &SVariableGroup::uStartTime},
    {"uConc", &SVariableGroup::uConc},
    {"uVelocity", &SVariableGroup::uVelocity},
    {"uRateConc", &SVariableGroup::uRateConc},
    {"uHeight", &SVariableGroup::uHeight},
    {"uVolume", &SVariableGroup::uVolume},
    {"uDispersion", &SVariableGroup::uDispersion},
    {"uBaseVelocity", &SVariableGroup::uBaseVelocity},
    {"uGRate", &SVariableGroup::uGRate},
    {"uThickness", &SVariableGroup::uThickness},
    {"uDensity", &SVariableGroup::uDensity}};

// Sink (row number SinkNum): SSink without its groups. The decay columns hold fixed values unless
// the time-varying decay switch is set (see the writer).
inline constexpr Column<SSink> kSinkColumns[] = {{"NGroups", &SSink::NGroups},
                                                 {"TopDecay", &SSink::TopDecay},
                                                 {"TopHalfLife", &SSink::TopHalfLife},
                                                 {"BottomDecay", &SSink::BottomDecay},
                                                 {"BottomHalfLife", &SSink::BottomHalfLife},
                                                 {"uTopHalfLife", &SSink::uTopHalfLife},
                                                 {"uBottomHalfLife", &SSink::uBottomHalfLife}};

// SinkGroup (row numbers SinkNum, GroupNum). Inflow, layer and decay columns hold fixed values when
// their switches are off (see the writer).
inline constexpr Column<SSinkGroup> kSinkGroupColumns[] = {{"MinDepth", &SSinkGroup::MinDepth},
                                                           {"MaxDepth", &SSinkGroup::MaxDepth},
                                                           {"Velocity", &SSinkGroup::Velocity},
                                                           {"OutRate", &SSinkGroup::OutRate},
                                                           {"Phase", &SSinkGroup::Phase},
                                                           {"uMinDepth", &SSinkGroup::uMinDepth},
                                                           {"uMaxDepth", &SSinkGroup::uMaxDepth},
                                                           {"uVelocity", &SSinkGroup::uVelocity},
                                                           {"uOutRate", &SSinkGroup::uOutRate},
                                                           {"InRate", &SSinkGroup::InRate},
                                                           {"uInRate", &SSinkGroup::uInRate},
                                                           {"Diffusion", &SSinkGroup::Diffusion},
                                                           {"Porosity", &SSinkGroup::Porosity},
                                                           {"Density", &SSinkGroup::Density},
                                                           {"Distribution", &SSinkGroup::Distribution},
                                                           {"uDiffusion", &SSinkGroup::uDiffusion},
                                                           {"uDensity", &SSinkGroup::uDensity},
                                                           {"uDistribution", &SSinkGroup::uDistribution},
                                                           {"HalfLife", &SSinkGroup::HalfLife},
                                                           {"uHalfLife", &SSinkGroup::uHalfLife}};

// Execute.
inline constexpr Column<SExecute> kExecuteColumns[] = {{"MaxConc", &SExecute::MaxConc},
                                                       {"LowTime", &SExecute::LowTime},
                                                       {"HighTime", &SExecute::HighTime},
                                                       {"StartPeriod", &SExecute::StartPeriod},
                                                       {"Error", &SExecute::Error},
                                                       {"MaxTry", &SExecute::MaxTry},
                                                       {"SearchDepth", &SExecute::SearchDepth},
                                                       {"AllDepths", &SExecute::AllDepths},
                                                       {"NTimes", &SExecute::NTimes},
                                                       {"NDepths", &SExecute::NDepths},
                                                       {"uMaxConc", &SExecute::uMaxConc},
                                                       {"uLowTime", &SExecute::uLowTime},
                                                       {"uHighTime", &SExecute::uHighTime},
                                                       {"uDepth", &SExecute::uDepth}};

// ExecuteDepths (row number curDepth) and ExecuteTimes (row number curTime).
inline constexpr Column<SExecuteDepths> kExecuteDepthColumns[] = {{"Depth", &SExecuteDepths::Depth},
                                                                  {"uDepth", &SExecuteDepths::uDepth}};
// Here each time row carries its own unit text, unlike OutputTimes, whose unit is held once per
// set in SOutput::uTime.
inline constexpr Column<SExecuteTimes> kExecuteTimeColumns[] = {{"Time", &SExecuteTimes::Time},
                                                                {"uTime", &SExecuteTimes::uTime}};

// Monte: the four Monte Carlo scalars of the model window.
inline constexpr Column<ModelDocument> kMonteColumns[] = {{"NSim", &ModelDocument::NSim},
                                                          {"NVar", &ModelDocument::NVar},
                                                          {"NRange", &ModelDocument::NRange},
                                                          {"All", &ModelDocument::All}};

// MonteVar (row number VarNum): SMonteVar without its points.
inline constexpr Column<SMonteVar> kMonteVarColumns[] = {
    {"Code", &SMonteVar::Code},           {"Distr", &SMonteVar::Distr},     {"NPoints", &SMonteVar::NPoints},
    {"TimeGroup", &SMonteVar::TimeGroup}, {"LayerNo", &SMonteVar::LayerNo}, {"Minimum", &SMonteVar::Minimum},
    {"Mode", &SMonteVar::Mode},           {"Maximum", &SMonteVar::Maximum}};

// MonteGenPoints (row numbers VarNum, PointNum).
inline constexpr Column<SMonteGenPoints> kMonteGenPointColumns[] = {{"Value", &SMonteGenPoints::Value},
                                                                    {"Prob", &SMonteGenPoints::Prob}};

// MonteDepthResults (row number DepthNum): SMonteDepthResult without its distributions.
inline constexpr Column<SMonteDepthResult> kMonteDepthResultColumns[] = {
    {"depth", &SMonteDepthResult::depth},
    {"expectedMaxConc", &SMonteDepthResult::expectedMaxConc},
    {"timeExpectedMaxConc", &SMonteDepthResult::timeExpectedMaxConc}};

// MonteDistrResults (row numbers ResultNum, Type, DistributionNum): one class.
inline constexpr Column<SMonteDistribution> kMonteDistributionColumns[] = {
    {"minValue", &SMonteDistribution::minValue}, {"maxValue", &SMonteDistribution::maxValue},
    {"numOccur", &SMonteDistribution::numOccur}, {"prob", &SMonteDistribution::prob},
    {"cumProb", &SMonteDistribution::cumProb},   {"expectedValue", &SMonteDistribution::expectedValue}};

// MonteVarSumResults: VarNum is the row's position and is read back into SMonteVarResult::VarNum.
inline constexpr Column<SMonteVarResult> kMonteVarSumColumns[] = {
    {"expectedValue", &SMonteVarResult::expectedValue}};

// Landfill: the header of SLandfill.
inline constexpr Column<SLandfill> kLandfillColumns[] = {{"Title", &SLandfill::Title},
                                                         {"Units", &SLandfill::Units},
                                                         {"pGeomembrane", &SLandfill::pGeomembrane},
                                                         {"sGeomembrane", &SLandfill::sGeomembrane},
                                                         {"pLiner", &SLandfill::pLiner},
                                                         {"sLiner", &SLandfill::sLiner},
                                                         {"fAquitard", &SLandfill::fAquitard},
                                                         {"fAquifer", &SLandfill::fAquifer}};

// LandfillSource.
inline constexpr Column<SSource> kSourceColumns[] = {{"Type", &SSource::Type},
                                                     {"Conc", &SSource::Conc},
                                                     {"UnitsConc", &SSource::UnitsConc},
                                                     {"Thickness", &SSource::Thickness},
                                                     {"UnitsThickness", &SSource::UnitsThickness},
                                                     {"Length", &SSource::Length},
                                                     {"UnitsLength", &SSource::UnitsLength},
                                                     {"Infiltration", &SSource::Infiltration},
                                                     {"UnitsInfiltration", &SSource::UnitsInfiltration},
                                                     {"Density", &SSource::Density},
                                                     {"UnitsDensity", &SSource::UnitsDensity},
                                                     {"Percent", &SSource::Percent}};

// LandfillHead.
inline constexpr Column<SHead> kHeadColumns[] = {
    {"Landfill", &SHead::Landfill},   {"UnitsLandfill", &SHead::UnitsLandfill},
    {"Secondary", &SHead::Secondary}, {"UnitsSecondary", &SHead::UnitsSecondary},
    {"Aquifer", &SHead::Aquifer},     {"UnitsAquifer", &SHead::UnitsAquifer}};

// LandfillSGM (row number SGM): one geomembrane.
inline constexpr Column<SGM> kGeomembraneColumns[] = {{"Sublayers", &SGM::Sublayers},
                                                      {"Thickness", &SGM::Thickness},
                                                      {"UnitsThickness", &SGM::UnitsThickness},
                                                      {"Conductivity", &SGM::Conductivity},
                                                      {"UnitsConductivity", &SGM::UnitsConductivity},
                                                      {"Diffusion", &SGM::Diffusion},
                                                      {"UnitsDiffusion", &SGM::UnitsDiffusion},
                                                      {"Name", &SGM::Name},
                                                      {"SymbolLibrary", &SGM::SymbolLibrary},
                                                      {"SymbolCode", &SGM::SymbolCode},
                                                      {"FGColor", &SGM::FGColor},
                                                      {"BGColor", &SGM::BGColor},
                                                      {"FillSize", &SGM::FillSize},
                                                      {"Phase", &SGM::Phase},
                                                      {"Contact", &SGM::Contact},
                                                      {"LeakageMethod", &SGM::LeakageMethod},
                                                      {"Permeation", &SGM::Permeation},
                                                      {"HoleType", &SGM::HoleType},
                                                      {"HoleSize", &SGM::HoleSize},
                                                      {"UnitsHoleSize", &SGM::UnitsHoleSize},
                                                      {"HoleLength", &SGM::HoleLength},
                                                      {"UnitsHoleLength", &SGM::UnitsHoleLength},
                                                      {"HoleWidth", &SGM::HoleWidth},
                                                      {"UnitsHoleWidth", &SGM::UnitsHoleWidth},
                                                      {"NumHoles", &SGM::NumHoles},
                                                      {"UnitsNumHoles", &SGM::UnitsNumHoles},
                                                      {"Theta", &SGM::Theta},
                                                      {"UnitsTheta", &SGM::UnitsTheta},
                                                      {"CFLAG", &SGM::CFLAG},
                                                      {"KOM", &SGM::KOM},
                                                      {"UnitsKOM", &SGM::UnitsKOM},
                                                      {"Wrinkles", &SGM::Wrinkles},
                                                      {"NumWrinkles", &SGM::NumWrinkles},
                                                      {"UnitsNumWrinkles", &SGM::UnitsNumWrinkles},
                                                      {"WrinkleWidth", &SGM::WrinkleWidth},
                                                      {"UnitsWrinkleWidth", &SGM::UnitsWrinkleWidth},
                                                      {"WrinkleSpacing", &SGM::WrinkleSpacing},
                                                      {"UnitsWrinkleSpacing", &SGM::UnitsWrinkleSpacing},
                                                      {"WrinkleLength", &SGM::WrinkleLength},
                                                      {"UnitsWrinkleLength", &SGM::UnitsWrinkleLength},
                                                      {"WrinkleRadius", &SGM::WrinkleRadius},
                                                      {"UnitsWrinkleRadius", &SGM::UnitsWrinkleRadius}};

// LandfillLayer (row numbers LinerType, LinerNumber): a liner, the collection layer or the aquitard,
// without Phase, which only the "Collection" row holds.
inline constexpr Column<SLandfillLayer> kLandfillLayerColumns[] = {
    {"Sublayers", &SLandfillLayer::Sublayers},
    {"Thickness", &SLandfillLayer::Thickness},
    {"UnitsThickness", &SLandfillLayer::UnitsThickness},
    {"Porosity", &SLandfillLayer::Porosity},
    {"Density", &SLandfillLayer::Density},
    {"UnitsDensity", &SLandfillLayer::UnitsDensity},
    {"Conductivity", &SLandfillLayer::Conductivity},
    {"UnitsConductivity", &SLandfillLayer::UnitsConductivity},
    {"Diffusion", &SLandfillLayer::Diffusion},
    {"UnitsDiffusion", &SLandfillLayer::UnitsDiffusion},
    {"Distribution", &SLandfillLayer::Distribution},
    {"UnitsDistribution", &SLandfillLayer::UnitsDistribution},
    {"Name", &SLandfillLayer::Name},
    {"SymbolLibrary", &SLandfillLayer::SymbolLibrary},
    {"SymbolCode", &SLandfillLayer::SymbolCode},
    {"FGColor", &SLandfillLayer::FGColor},
    {"BGColor", &SLandfillLayer::BGColor},
    {"FillSize", &SLandfillLayer::FillSize}};

// LandfillAquifer.
inline constexpr Column<SAquifer> kAquiferColumns[] = {{"Thickness", &SAquifer::Thickness},
                                                       {"UnitsThickness", &SAquifer::UnitsThickness},
                                                       {"Velocity", &SAquifer::Velocity},
                                                       {"UnitsVelocity", &SAquifer::UnitsVelocity},
                                                       {"Porosity", &SAquifer::Porosity},
                                                       {"Name", &SAquifer::Name},
                                                       {"SymbolLibrary", &SAquifer::SymbolLibrary},
                                                       {"SymbolCode", &SAquifer::SymbolCode},
                                                       {"FGColor", &SAquifer::FGColor},
                                                       {"BGColor", &SAquifer::BGColor},
                                                       {"FillSize", &SAquifer::FillSize}};

// Output: a run's own results; of a comparison set only the first three are stored (uTime holding
// the set's name).
inline constexpr Column<SOutput> kOutputColumns[] = {
    {"nTimes", &SOutput::nTimes},   {"nDepths", &SOutput::nDepths},
    {"uTime", &SOutput::uTime},     {"uDepth", &SOutput::uDepth},
    {"uConc", &SOutput::uConc},     {"nSearchAttempts", &SOutput::nSearchAttempts},
    {"preTime", &SOutput::preTime}, {"preConc", &SOutput::preConc},
    {"excTime", &SOutput::excTime}, {"excConc", &SOutput::excConc}};
// This span covers all ten entries of kOutputColumns, for the last run's own results.
inline constexpr std::span<const Column<SOutput>> kOwnOutputColumns{kOutputColumns};
// This span covers only the first three entries: nTimes, nDepths and uTime, which holds the set's
// name. It depends on the array's order. Moving uTime past index 2, or inserting an entry before
// it, changes which columns a comparison set stores, and an existing set would be read with
// another meaning. Reading a comparison set through this span leaves uDepth, uConc and the search
// fields at whatever values the record already had.
inline constexpr std::span<const Column<SOutput>> kImportedOutputColumns{kOutputColumns, 3};

// OutputTimes (row number TimeNumber); of a comparison set only Time is stored.
inline constexpr Column<SOutputTime> kOutputTimeColumns[] = {
    {"Time", &SOutputTime::Time}, {"TopFlux", &SOutputTime::TopFlux}, {"BaseFlux", &SOutputTime::BaseFlux}};
// This span covers all three columns: the time and both fluxes of a run's own result times.
inline constexpr std::span<const Column<SOutputTime>> kOwnOutputTimeColumns{kOutputTimeColumns};
// This span covers only index 0, Time, so a comparison set stores no fluxes. Read through this
// span, TopFlux and BaseFlux keep the values the record had before, which is 0 for a freshly
// constructed SOutputTime. Keep Time first in kOutputTimeColumns, or this span would pick up a
// flux column instead.
inline constexpr std::span<const Column<SOutputTime>> kImportedOutputTimeColumns{kOutputTimeColumns, 1};

// OutputDepths (row numbers TimeNumber, DepthNumber), every column for both kinds of set.
inline constexpr Column<SOutputDepth> kOutputDepthColumns[] = {{"depth", &SOutputDepth::depth},
                                                               {"conc", &SOutputDepth::conc}};

}  // namespace quellix::storage
