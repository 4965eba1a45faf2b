// The readers of the model tables: each fills its part of a model document from the rows of one model
// number, taking the rows in the order they were written and sizing every list by the rows found.

#include "model/storage/ModelColumns.h"
#include "model/storage/ModelNumbers.h"
#include "model/storage/ModelTables.h"
#include "model/storage/SchemaUpgrade.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quellix::storage {

namespace {

// Every row of a one-list table, in the order written, one element each.
template <class Record>
std::vector<Record> ReadList(Database& db, std::string_view table, std::int64_t key,
                             std::span<const Column<std::type_identity_t<Record>>> columns) {
    ModelRows rows(db, table, key);
    std::vector<Record> list(static_cast<std::size_t>(rows.RecordCount()));
    for (Record& record : list) {
        ReadColumns(rows, columns, record);
        rows.Next();
    }
    return list;
}

// The parent (0 to count - 1) that the current row of a nested table belongs to by its row-number
// column, or -1 for none. Walking a model's nested rows once and handing each to its parent gives
// every parent the rows that a selection "column = position" would return, in the same order, without
// one query per parent. A NULL or fractional value matches no position, as it would not in SQL.
std::ptrdiff_t ParentOf(const Dataset& rows, std::string_view column, std::size_t count) {
    if (rows.IsNull(column)) return -1;
    const double value = rows.GetDouble(column);
    if (!(value >= 0.0) || value >= static_cast<double>(count) || value != std::floor(value)) return -1;
    return static_cast<std::ptrdiff_t>(value);
}

// The value of a row-number column as an index from 0: nullopt for NULL, a negative or fractional value
// or one beyond the 32-bit column.
std::optional<std::size_t> RowIndex(const SqlValue& cell) {
    // The writers store integers: those need no conversion.
    if (const auto* integer = std::get_if<std::int64_t>(&cell)) {
        if (*integer < 0 || *integer > 2147483647) return std::nullopt;
        return static_cast<std::size_t>(*integer);
    }
    if (std::holds_alternative<std::monostate>(cell)) return std::nullopt;
    const double value = SqlNumber(cell);
    if (!(value >= 0.0) || value > 2147483647.0 || value != std::floor(value)) return std::nullopt;
    return static_cast<std::size_t>(value);
}

// The tables of the raw Monte Carlo results hold a row per simulation and more: they are read row by row
// through one statement, without a dataset holding every row, and only as far as the simulations go.
std::string SelectRows(std::string_view table, std::string_view columns) {
    return "SELECT " + std::string(columns) + " FROM " + QuoteIdentifier(table) +
           " WHERE \"ModelID\" = :ModelID ORDER BY \"ModelID\", rowid";
}

std::size_t RowCount(Database& db, std::string_view table, int modelId) {
    PreparedStatement count(
        db, "SELECT COUNT(*) FROM " + QuoteIdentifier(table) + " WHERE \"ModelID\" = :ModelID");
    count.SetInt(1, modelId);
    const std::size_t rows = count.Step() ? static_cast<std::size_t>(SqlNumber(count.Value(0))) : 0;
    while (count.Step()) {
    }
    return rows;
}

// Follows the rows of a table written in nested order, the first index outermost and each index from
// 0 (the raw Monte Carlo results: simulation, output time, depth). The extent of each inner index is
// learnt from its first pass and every later row must be the next position of that box, so that the
// rows fill whole, equally long lists; a row out of place, a gap or a repetition ends the walk.
class NestedRows {
  public:
    explicit NestedRows(std::size_t dimensions) : Previous(dimensions), Extent(dimensions) {}

    // Whether `position` is the position after the previous row's (the first row must be all zeros).
    // Runs for every row: it takes the indexes without building a list.
    bool Next(std::initializer_list<std::size_t> position) {
        const std::span<const std::size_t> index(position.begin(), position.size());
        if (!Started) {
            Started = true;
            std::copy(index.begin(), index.end(), Previous.begin());
            return std::all_of(index.begin(), index.end(), [](std::size_t i) { return i == 0; });
        }
        for (std::size_t j = index.size(); j-- > 0;) {
            const bool atEnd = Extent[j] && Previous[j] + 1 == *Extent[j];
            if (!atEnd && index[j] == Previous[j] + 1 &&
                std::equal(index.begin(), index.begin() + static_cast<std::ptrdiff_t>(j), Previous.begin())) {
                std::copy(index.begin(), index.end(), Previous.begin());
                return true;
            }
            // Index j starts again from 0, and the one outside it moves on.
            if (j == 0 || index[j] != 0 || (Extent[j] && !atEnd)) return false;
            if (!Extent[j]) Extent[j] = Previous[j] + 1;
        }
        return false;
    }

    // The number of outermost positions held whole so far (0 before the first row).
    std::size_t Outer() const {
        if (!Started) return 0;
        for (std::size_t j = 1; j < Previous.size(); ++j)
            if (Extent[j] && Previous[j] + 1 != *Extent[j]) return Previous[0];
        return Previous[0] + 1;
    }

  private:
    bool Started = false;
    std::vector<std::size_t> Previous;
    std::vector<std::optional<std::size_t>> Extent;  // of each inner index, once known
};

// One output data set under its key: the run's own results (every column) or a comparison set (its
// name, counts, times and depth-concentration pairs only).
//
// The times are sized by their rows. The writer stores at most nDepths depths per time, so reading
// stops there: depth rows beyond the count (a damaged file may hold millions) are neither fetched nor
// kept.
void ReadOutputSet(Database& db, std::int64_t key, bool ownResults, SOutput& set) {
    ModelRows output(db, "Output", key);
    ReadColumns(output, ownResults ? kOwnOutputColumns : kImportedOutputColumns, set);
    std::vector<SOutputTime> times = ReadList<SOutputTime>(
        db, "OutputTimes", key, ownResults ? kOwnOutputTimeColumns : kImportedOutputTimeColumns);
    const std::int64_t depthCount = std::max(set.nDepths, 0);
    ModelRows depths(db, "OutputDepths", key, static_cast<std::int64_t>(times.size()) * depthCount);
    for (; !depths.Eof(); depths.Next()) {
        const std::ptrdiff_t time = ParentOf(depths, "TimeNumber", times.size());
        if (time < 0) continue;
        std::vector<SOutputDepth>& list = times[static_cast<std::size_t>(time)].Depths;
        if (static_cast<std::int64_t>(list.size()) >= depthCount) continue;
        ReadColumns(depths, kOutputDepthColumns, list.emplace_back());
    }
    set.Times = std::move(times);
}

// The one row of a landfill table that a further selection picks (a geomembrane by SGM, a landfill
// layer by LinerType and LinerNumber).
const std::string kGeomembraneRow =
    "SELECT * FROM \"LandfillSGM\" WHERE \"ModelID\" = :ModelID AND \"SGM\" = :SGM ORDER BY \"ModelID\", "
    "rowid";
const std::string kLandfillLayerRow =
    "SELECT * FROM \"LandfillLayer\" WHERE \"ModelID\" = :ModelID AND \"LinerType\" = :LinerType AND "
    "\"LinerNumber\" = :LinerNumber ORDER BY \"ModelID\", rowid";

}  // namespace

void ReadGeneral(Database& db, int modelId, ModelDocument& doc) {
    // A one-row table is read from its first row; without one every field reads as 0, false or "".
    ModelRows rows(db, "General", modelId);
    ReadColumns(rows, kGeneralColumns, doc.GeneralData);
}

void ReadDataMain(Database& db, int modelId, ModelDocument& doc) {
    // Without a row the switches and units keep the values the document had (the new-model ones).
    ModelRows rows(db, "DataMain", modelId);
    if (rows.RecordCount() > 0) ReadColumns(rows, kDataMainColumns, doc);
    // Without a row, or in a file without the column, nothing says the results are current.
    doc.ResultsStale = rows.RecordCount() == 0 || StoredResultsStale(rows);
}

void ReadLayers(Database& db, int modelId, ModelDocument& doc) {
    // Fractures is taken in step with Layers, row i for layer i; its own row count is not consulted
    // (a missing fracture row reads as zeros).
    ModelRows layers(db, "Layers", modelId);
    ModelRows fractures(db, "Fractures", modelId);
    std::vector<SLayer> list(static_cast<std::size_t>(layers.RecordCount()));
    for (SLayer& layer : list) {
        ReadColumns(layers, kLayerColumns, layer);
        layers.Next();
        ReadColumns(fractures, kFractureColumns, layer.Fractures);
        fractures.Next();
    }
    doc.LayerList = std::move(list);
}

void ReadBoundary(Database& db, int modelId, ModelDocument& doc) {
    SBoundaryData& b = doc.BoundaryData;
    ModelRows boundary(db, "Boundary", modelId);
    ReadColumns(boundary, kBoundaryColumns, b);
    // Only the variant the code selects is stored; the others keep their values.
    ModelRows top(db, "BoundaryTop", modelId);
    if (b.Top == 2)
        ReadColumns(top, kTop2Columns, b.Top2);
    else if (b.Top == 3)
        ReadColumns(top, kTop3Columns, b.Top3);
    ModelRows bottom(db, "BoundaryBottom", modelId);
    if (b.Bottom == 2)
        ReadColumns(bottom, kBottom2Columns, b.Bottom2);
    else if (b.Bottom == 3)
        ReadColumns(bottom, kBottom3Columns, b.Bottom3);
}

void ReadDecay(Database& db, int modelId, ModelDocument& doc) {
    ModelRows decay(db, "Decay", modelId);
    ReadColumns(decay, kDecayColumns, doc.DecayData);
    doc.DecayGrpList = ReadList<SDecayGrp>(db, "DecayGroup", modelId, kDecayGroupColumns);
}

void ReadProfile(Database& db, int modelId, ModelDocument& doc) {
    ModelRows profile(db, "Profile", modelId);
    ReadColumns(profile, kProfileColumns, doc.ProfileData);
    doc.ProfileGroupList = ReadList<SProfileGroup>(db, "ProfileGroup", modelId, kProfileGroupColumns);
}

void ReadSorption(Database& db, int modelId, ModelDocument& doc) {
    SFreundlich* sorption = nullptr;
    if (doc.SorptionType == 4)
        sorption = &doc.FreundlichData;
    else if (doc.SorptionType == 8)
        sorption = &doc.LangmuirData;
    if (sorption == nullptr) return;
    ModelRows scalars(db, "Sorption", modelId);
    ReadColumns(scalars, kSorptionColumns, *sorption);
    ModelRows coefficients(db, "SorptionCoeff", modelId);
    const auto count = static_cast<std::size_t>(coefficients.RecordCount());
    sorption->Coeff1.assign(count, 0.0);
    sorption->uCoeff.assign(count, std::string());
    sorption->Coeff2.assign(count, 0.0);
    for (std::size_t k = 0; k < count; ++k, coefficients.Next()) {
        sorption->Coeff1[k] = coefficients.GetDouble("Coeff1");
        sorption->uCoeff[k] = coefficients.GetText("uCoeff");
        sorption->Coeff2[k] = coefficients.GetDouble("Coeff2");
    }
}

void ReadVariable(Database& db, int modelId, ModelDocument& doc) {
    ModelRows variable(db, "Variable", modelId);
    ReadColumns(variable, kVariableColumns, doc.VariableData);
    doc.VariableData.Groups = ReadList<SVariableGroup>(db, "VariableGroup", modelId, kVariableGroupColumns);
}

void ReadSink(Database& db, int modelId, ModelDocument& doc) {
    std::vector<SSink> sinks = ReadList<SSink>(db, "Sink", modelId, kSinkColumns);
    ModelRows groups(db, "SinkGroup", modelId);
    for (; !groups.Eof(); groups.Next()) {
        const std::ptrdiff_t sink = ParentOf(groups, "SinkNum", sinks.size());
        if (sink < 0) continue;
        ReadColumns(groups, kSinkGroupColumns, sinks[static_cast<std::size_t>(sink)].Groups.emplace_back());
    }
    doc.SinkList = std::move(sinks);
}

void ReadOutput(Database& db, int modelId, ModelDocument& doc) {
    ReadOutputSet(db, modelId, true, doc.OutputData);
    // Comparison sets 1 to 20; a missing set leaves an empty element only below a set that exists.
    std::vector<SOutput> sets;
    for (int number = 1; number <= kMaxImportedSets; ++number) {
        const std::int64_t key = ImportedSetKey(modelId, number);
        bool stored = false;
        {
            ModelRows output(db, "Output", key);
            stored = output.RecordCount() > 0;
        }
        if (!stored) continue;
        sets.resize(static_cast<std::size_t>(number));
        ReadOutputSet(db, key, false, sets.back());
    }
    doc.ImportedOutputList = std::move(sets);
}

void ReadExecute(Database& db, int modelId, ModelDocument& doc) {
    ModelRows execute(db, "Execute", modelId);
    ReadColumns(execute, kExecuteColumns, doc.ExecuteData);
    doc.ExecuteDepthsList = ReadList<SExecuteDepths>(db, "ExecuteDepths", modelId, kExecuteDepthColumns);
    doc.ExecuteTimesList = ReadList<SExecuteTimes>(db, "ExecuteTimes", modelId, kExecuteTimeColumns);
}

bool ReadMonte(Database& db, int modelId, ModelDocument& doc) {
    {
        ModelRows monte(db, "Monte", modelId);
        ReadColumns(monte, kMonteColumns, doc);
    }
    std::vector<SMonteVar> variables = ReadList<SMonteVar>(db, "MonteVar", modelId, kMonteVarColumns);
    {
        ModelRows points(db, "MonteGenPoints", modelId);
        for (; !points.Eof(); points.Next()) {
            const std::ptrdiff_t variable = ParentOf(points, "VarNum", variables.size());
            if (variable < 0) continue;
            ReadColumns(points, kMonteGenPointColumns,
                        variables[static_cast<std::size_t>(variable)].Points.emplace_back());
        }
    }
    doc.MonteVarList = std::move(variables);
    return ReadMonteResults(db, modelId, doc);
}

namespace {

// The raw results of a Monte Carlo analysis as their rows hold them: concentrations by SimNum, TimeNum
// and DepthNum, sampled values by SimNum and VarNum, in the order written. The lists take their sizes
// from the rows themselves, never from a stored count: simulations up to NSim, variables up to NVar;
// rows beyond are not read. False, with `raw` unfinished, when the rows are out of order or hold fewer
// simulations than NSim says (a count that nothing backs is a damaged model).
bool ReadRawMonteResults(Database& db, int modelId, const ModelDocument& doc, SMonteResult& raw) {
    const std::size_t simulations = static_cast<std::size_t>(std::max(doc.NSim, 0));
    const std::size_t variables = static_cast<std::size_t>(std::max(doc.NVar, 0));
    // A table without rows backs any count: a run with no output depths or no variables writes none.
    bool concRows = false, valueRows = false;
    std::size_t concSimulations = 0, valueSimulations = 0;
    {
        // Every simulation needs a row at least: a count beyond the rows is found without reading them.
        const std::size_t count = RowCount(db, "MonteResults", modelId);
        concRows = count > 0;
        if (concRows && simulations > count) return false;
        PreparedStatement rows(db,
                               SelectRows("MonteResults", "\"SimNum\", \"TimeNum\", \"DepthNum\", \"Conc\""));
        rows.SetInt(1, modelId);
        NestedRows order(3);
        while (rows.Step()) {
            const auto s = RowIndex(rows.Value(0)), t = RowIndex(rows.Value(1)), d = RowIndex(rows.Value(2));
            if (!s || !t || !d) return false;
            if (*s >= simulations) break;
            if (!order.Next({*s, *t, *d})) return false;
            // Every simulation after the first has the shape of the first (NestedRows): its lists are
            // given that size up front.
            if (raw.Conc.size() <= *s) {
                raw.Conc.emplace_back();
                if (*s > 0) raw.Conc.back().reserve(raw.Conc[0].size());
            }
            if (raw.Conc[*s].size() <= *t) {
                raw.Conc[*s].emplace_back();
                if (*s > 0 || *t > 0) raw.Conc[*s].back().reserve(raw.Conc[0][0].size());
            }
            raw.Conc[*s][*t].push_back(SqlNumber(rows.Value(3)));
        }
        concSimulations = order.Outer();
        if (concSimulations != raw.Conc.size()) return false;  // the last simulation is not whole
    }
    {
        const std::size_t count = RowCount(db, "MonteVarResults", modelId);
        valueRows = count > 0;
        if (valueRows && simulations > count) return false;
        PreparedStatement rows(db, SelectRows("MonteVarResults", "\"SimNum\", \"VarNum\", \"Value\""));
        rows.SetInt(1, modelId);
        NestedRows order(2);
        while (rows.Step()) {
            const auto s = RowIndex(rows.Value(0)), v = RowIndex(rows.Value(1));
            if (!s || !v) return false;
            if (*s >= simulations) break;
            if (!order.Next({*s, *v})) return false;
            if (raw.Value.size() <= *s) raw.Value.emplace_back();
            if (*v < variables) raw.Value[*s].push_back(SqlNumber(rows.Value(2)));
        }
        valueSimulations = order.Outer();
        if (valueSimulations != raw.Value.size()) return false;
    }
    if ((concRows && concSimulations < simulations) || (valueRows && valueSimulations < simulations))
        return false;

    // Neither the depths nor the times of the raw results are stored. The depths are those of the first
    // output time of the run's own results. The times are rebuilt as simulations × output times (the
    // shape the engine fills), every simulation getting the output times of the run's own results: in a
    // run at the requested times those are the times of every simulation; the peak times of a peak
    // search per simulation are lost. A missing entry reads as 0.
    const std::vector<SOutputTime>& times = doc.OutputData.Times;
    const std::size_t depthCount = raw.Conc.empty() || raw.Conc[0].empty() ? 0 : raw.Conc[0][0].size();
    const std::size_t timeCount = raw.Conc.empty() ? 0 : raw.Conc[0].size();
    raw.Depth.assign(depthCount, 0.0);
    if (!times.empty())
        for (std::size_t d = 0; d < depthCount && d < times[0].Depths.size(); ++d)
            raw.Depth[d] = times[0].Depths[d].depth;
    std::vector<double> outputTimes(timeCount, 0.0);
    for (std::size_t t = 0; t < timeCount && t < times.size(); ++t) outputTimes[t] = times[t].Time;
    raw.Time.assign(raw.Conc.size(), outputTimes);
    return true;
}

}  // namespace

bool ReadMonteResults(Database& db, int modelId, ModelDocument& doc) {
    bool whole = true;
    if (doc.All) {
        SMonteResult raw;
        whole = ReadRawMonteResults(db, modelId, doc, raw);
        // Damaged raw results are dropped whole: the document keeps what it held.
        if (whole) doc.MonteResultData = std::move(raw);
    }

    std::vector<SMonteDepthResult> depths =
        ReadList<SMonteDepthResult>(db, "MonteDepthResults", modelId, kMonteDepthResultColumns);
    std::vector<SMonteVarResult> variables;
    {
        ModelRows rows(db, "MonteVarSumResults", modelId);
        variables.resize(static_cast<std::size_t>(rows.RecordCount()));
        for (SMonteVarResult& variable : variables) {
            variable.VarNum = rows.GetInt("VarNum");
            ReadColumns(rows, kMonteVarSumColumns, variable);
            rows.Next();
        }
    }
    // The classes of every distribution, handed to their result by Type and ResultNum.
    ModelRows classes(db, "MonteDistrResults", modelId);
    for (; !classes.Eof(); classes.Next()) {
        const std::string type = classes.GetText("Type");
        std::vector<SMonteDistribution>* distribution = nullptr;
        if (type == "peakConc" || type == "timePeakConc") {
            const std::ptrdiff_t result = ParentOf(classes, "ResultNum", depths.size());
            if (result < 0) continue;
            SMonteDepthResult& depth = depths[static_cast<std::size_t>(result)];
            distribution = type == "peakConc" ? &depth.PeakConcDistr : &depth.TimePeakConcDistr;
        } else if (type == "varDistr") {
            const std::ptrdiff_t result = ParentOf(classes, "ResultNum", variables.size());
            if (result < 0) continue;
            distribution = &variables[static_cast<std::size_t>(result)].VarDistr;
        } else {
            continue;
        }
        ReadColumns(classes, kMonteDistributionColumns, distribution->emplace_back());
    }
    doc.MonteDepthResultList = std::move(depths);
    doc.MonteVarResultList = std::move(variables);
    return whole;
}

void ReadLandfill(Database& db, int modelId, ModelDocument& doc) {
    SLandfill& landfill = doc.LandfillData;
    {
        ModelRows rows(db, "Landfill", modelId);
        ReadColumns(rows, kLandfillColumns, landfill);
    }
    {
        ModelRows rows(db, "LandfillSource", modelId);
        ReadColumns(rows, kSourceColumns, landfill.Source);
    }
    {
        ModelRows rows(db, "LandfillHead", modelId);
        ReadColumns(rows, kHeadColumns, landfill.Head);
    }
    // Files of older versions lack Sublayers in LandfillSGM and LandfillLayer: the geomembrane and
    // liner selections add it before reading (the rows that existed read it as 0).
    Dataset geomembrane(db, "LandfillSGM", kGeomembraneRow);
    geomembrane.SetParamInt("ModelID", modelId);
    for (int number = 0; number < 2; ++number) {
        geomembrane.SetParamInt("SGM", number);
        geomembrane.Open();
        UpgradeSublayersColumn(db, geomembrane);
        ReadColumns(geomembrane, kGeomembraneColumns, landfill.Geomembrane[static_cast<std::size_t>(number)]);
        geomembrane.Close();
    }
    Dataset layer(db, "LandfillLayer", kLandfillLayerRow);
    layer.SetParamInt("ModelID", modelId);
    layer.SetParamText("LinerType", "Liner");
    for (int number = 0; number < 2; ++number) {
        layer.SetParamInt("LinerNumber", number);
        layer.Open();
        UpgradeSublayersColumn(db, layer);
        // The liners' Phase is not stored; they keep theirs.
        ReadColumns(layer, kLandfillLayerColumns, landfill.Liner[static_cast<std::size_t>(number)]);
        layer.Close();
    }
    layer.SetParamInt("LinerNumber", 0);
    layer.SetParamText("LinerType", "Collection");
    layer.Open();
    // The collection layer's Sublayers is cut toward zero should the column hold a fraction, as the
    // integer accessor does.
    ReadColumns(layer, kLandfillLayerColumns, landfill.Collection);
    landfill.Collection.Phase = layer.GetDouble("Phase");
    layer.Close();
    layer.SetParamText("LinerType", "Aquitard");
    layer.Open();
    ReadColumns(layer, kLandfillLayerColumns, landfill.Aquitard);
    layer.Close();
    {
        ModelRows rows(db, "LandfillAquifer", modelId);
        ReadColumns(rows, kAquiferColumns, landfill.Aquifer);
    }
}

}  // namespace quellix::storage
