// The writers of the model tables: each appends, in list order, the rows of its tables for one model
// number whose rows have just been deleted (SaveModel runs them inside its transaction). They read the
// model document and never change it; where a column holds a fixed value, only the row holds it.
//
// Each table is opened once as the (empty) selection of the model and every row is appended through
// it, nested rows right after their parent's row; the rows and their order are those of a selection
// opened per parent. The dataset prepares its INSERT once, so a table of many rows costs one compile.

#include "model/storage/ModelColumns.h"
#include "model/storage/ModelNumbers.h"
#include "model/storage/ModelTables.h"
#include "model/storage/SchemaUpgrade.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quellix::storage {

namespace {

// Starts a new row under a key (the model number, or a comparison set's key).
void BeginRow(Dataset& rows, std::int64_t key) {
    rows.Insert();
    rows.SetInt("ModelID", key);
}

// The rows a list writes when a stored count says how many there are: never more than the list holds,
// whatever the count says, and none for a negative count.
std::size_t RowsToWrite(int count, std::size_t size) {
    return count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), size);
}

// A one-row table.
template <class Record>
void WriteOneRow(Database& db, std::string_view table, int modelId,
                 std::span<const Column<std::type_identity_t<Record>>> columns, const Record& record) {
    ModelRows rows(db, table, modelId);
    BeginRow(rows, modelId);
    WriteColumns(rows, columns, record);
    rows.Post();
}

// A table of one list, with the row-number column numberColumn.
template <class Record>
void WriteList(Database& db, std::string_view table, int modelId, std::string_view numberColumn,
               std::span<const Column<std::type_identity_t<Record>>> columns, const std::vector<Record>& list,
               std::size_t count) {
    ModelRows rows(db, table, modelId);
    for (std::size_t i = 0; i < count; ++i) {
        BeginRow(rows, modelId);
        rows.SetInt(numberColumn, static_cast<std::int64_t>(i));
        WriteColumns(rows, columns, list[i]);
        rows.Post();
    }
}

template <class Record>
void WriteList(Database& db, std::string_view table, int modelId, std::string_view numberColumn,
               std::span<const Column<std::type_identity_t<Record>>> columns,
               const std::vector<Record>& list) {
    WriteList(db, table, modelId, numberColumn, columns, list, list.size());
}

// One output data set under its key: the run's own results with every column, or a comparison set
// with its name, counts, times and depth-concentration pairs only. nTimes says how many times are
// written, nDepths how many depths of each time of the run's own results (they match the lists in a
// sound record; a count beyond its list is cut short). A comparison set's times may hold different
// numbers of depths (typed or imported so), and each keeps all of its own; its nDepths is stored as
// the largest of them.
void WriteOutputSet(Dataset& output, Dataset& times, Dataset& depths, std::int64_t key, const SOutput& set,
                    bool ownResults) {
    BeginRow(output, key);
    WriteColumns(output, ownResults ? kOwnOutputColumns : kImportedOutputColumns, set);
    if (!ownResults) {
        // The reader takes at most nDepths depths a time: a comparison set stores the most any of
        // its times holds, so that every point is read back.
        std::size_t most = 0;
        for (const SOutputTime& time : set.Times) most = std::max(most, time.Depths.size());
        output.SetInt("nDepths", std::max<std::int64_t>(set.nDepths, static_cast<std::int64_t>(most)));
    }
    output.Post();
    const std::size_t timeCount = RowsToWrite(set.nTimes, set.Times.size());
    for (std::size_t t = 0; t < timeCount; ++t) {
        const SOutputTime& time = set.Times[t];
        BeginRow(times, key);
        times.SetInt("TimeNumber", static_cast<std::int64_t>(t));
        WriteColumns(times, ownResults ? kOwnOutputTimeColumns : kImportedOutputTimeColumns, time);
        times.Post();
        const std::size_t depthCount =
            ownResults ? RowsToWrite(set.nDepths, time.Depths.size()) : time.Depths.size();
        for (std::size_t d = 0; d < depthCount; ++d) {
            BeginRow(depths, key);
            depths.SetInt("TimeNumber", static_cast<std::int64_t>(t));
            depths.SetInt("DepthNumber", static_cast<std::int64_t>(d));
            WriteColumns(depths, kOutputDepthColumns, time.Depths[d]);
            depths.Post();
        }
    }
}

// The classes of one distribution of a Monte Carlo result.
void WriteDistribution(Dataset& rows, int modelId, std::size_t result, std::string_view type,
                       const std::vector<SMonteDistribution>& classes) {
    for (std::size_t k = 0; k < classes.size(); ++k) {
        BeginRow(rows, modelId);
        rows.SetInt("ResultNum", static_cast<std::int64_t>(result));
        rows.SetText("Type", type);
        rows.SetInt("DistributionNum", static_cast<std::int64_t>(k));
        WriteColumns(rows, kMonteDistributionColumns, classes[k]);
        rows.Post();
    }
}

// One row of LandfillLayer.
void WriteLandfillLayer(Dataset& rows, int modelId, std::string_view type, int number,
                        const SLandfillLayer& layer, bool withPhase) {
    BeginRow(rows, modelId);
    rows.SetText("LinerType", type);
    rows.SetInt("LinerNumber", number);
    WriteColumns(rows, kLandfillLayerColumns, layer);
    if (withPhase) rows.SetDouble("Phase", layer.Phase);
    rows.Post();
}

}  // namespace

void WriteGeneral(Database& db, int modelId, const ModelDocument& doc) {
    WriteOneRow(db, "General", modelId, kGeneralColumns, doc.GeneralData);
}

void WriteDataMain(Database& db, int modelId, const ModelDocument& doc) {
    ModelRows rows(db, "DataMain", modelId);
    UpgradeResultsStaleColumn(db, rows);
    BeginRow(rows, modelId);
    WriteColumns(rows, kDataMainColumns, doc);
    rows.SetBool("ResultsStale", doc.ResultsStale);
    rows.Post();
}

void WriteLayers(Database& db, int modelId, const ModelDocument& doc) {
    // A Layers row and a Fractures row for every layer, fractured or not.
    ModelRows layers(db, "Layers", modelId);
    ModelRows fractures(db, "Fractures", modelId);
    for (std::size_t i = 0; i < doc.LayerList.size(); ++i) {
        const SLayer& layer = doc.LayerList[i];
        BeginRow(layers, modelId);
        layers.SetInt("LayerNumber", static_cast<std::int64_t>(i));
        WriteColumns(layers, kLayerColumns, layer);
        layers.Post();
        BeginRow(fractures, modelId);
        fractures.SetInt("LayerNumber", static_cast<std::int64_t>(i));
        WriteColumns(fractures, kFractureColumns, layer.Fractures);
        fractures.Post();
    }
}

void WriteBoundary(Database& db, int modelId, const ModelDocument& doc) {
    const SBoundaryData& b = doc.BoundaryData;
    WriteOneRow(db, "Boundary", modelId, kBoundaryColumns, b);
    // A variant row only for the codes that have one (top 2 and 3, bottom 2 and 3).
    if (b.Top == 2)
        WriteOneRow(db, "BoundaryTop", modelId, kTop2Columns, b.Top2);
    else if (b.Top == 3)
        WriteOneRow(db, "BoundaryTop", modelId, kTop3Columns, b.Top3);
    if (b.Bottom == 2)
        WriteOneRow(db, "BoundaryBottom", modelId, kBottom2Columns, b.Bottom2);
    else if (b.Bottom == 3)
        WriteOneRow(db, "BoundaryBottom", modelId, kBottom3Columns, b.Bottom3);
}

void WriteDecay(Database& db, int modelId, const ModelDocument& doc) {
    WriteOneRow(db, "Decay", modelId, kDecayColumns, doc.DecayData);
    WriteList(db, "DecayGroup", modelId, "RangeNumber", kDecayGroupColumns, doc.DecayGrpList);
}

void WriteProfile(Database& db, int modelId, const ModelDocument& doc) {
    WriteOneRow(db, "Profile", modelId, kProfileColumns, doc.ProfileData);
    WriteList(db, "ProfileGroup", modelId, "IntervalNumber", kProfileGroupColumns, doc.ProfileGroupList);
}

void WriteSorption(Database& db, int modelId, const ModelDocument& doc) {
    const SFreundlich* sorption = nullptr;
    if (doc.SorptionType == 4)
        sorption = &doc.FreundlichData;
    else if (doc.SorptionType == 8)
        sorption = &doc.LangmuirData;
    if (sorption == nullptr) return;
    WriteOneRow(db, "Sorption", modelId, kSorptionColumns, *sorption);
    // One row per entry of Coeff1; an entry that uCoeff or Coeff2 lacks (the lists should be of equal
    // length) stays empty in the row rather than being read past the end of its list.
    ModelRows rows(db, "SorptionCoeff", modelId);
    for (std::size_t k = 0; k < sorption->Coeff1.size(); ++k) {
        BeginRow(rows, modelId);
        rows.SetInt("LayerNumber", static_cast<std::int64_t>(k));
        rows.SetDouble("Coeff1", sorption->Coeff1[k]);
        if (k < sorption->uCoeff.size()) rows.SetText("uCoeff", sorption->uCoeff[k]);
        if (k < sorption->Coeff2.size()) rows.SetDouble("Coeff2", sorption->Coeff2[k]);
        rows.Post();
    }
}

void WriteVariable(Database& db, int modelId, const ModelDocument& doc) {
    const SVariable& variable = doc.VariableData;
    WriteOneRow(db, "Variable", modelId, kVariableColumns, variable);
    // The first NGroups periods, fewer when the list is shorter.
    WriteList(db, "VariableGroup", modelId, "TimePeriod", kVariableGroupColumns, variable.Groups,
              RowsToWrite(variable.NGroups, variable.Groups.size()));
}

void WriteSink(Database& db, int modelId, const ModelDocument& doc) {
    // Values that only time-varying decay, time-varying layer properties or inflow give a meaning to
    // are stored as fixed values while their switch is off.
    const bool varyingDecay = doc.VariableData.Decay;
    const bool varyingLayers = doc.VariableData.Layers;
    const bool inflow = doc.InFlow;
    ModelRows sinks(db, "Sink", modelId);
    ModelRows groups(db, "SinkGroup", modelId);
    for (std::size_t i = 0; i < doc.SinkList.size(); ++i) {
        const SSink& sink = doc.SinkList[i];
        BeginRow(sinks, modelId);
        sinks.SetInt("SinkNum", static_cast<std::int64_t>(i));
        WriteColumns(sinks, kSinkColumns, sink);
        if (!varyingDecay) {
            sinks.SetInt("TopDecay", 0);
            sinks.SetDouble("TopHalfLife", 0.0);
            sinks.SetInt("BottomDecay", 0);
            sinks.SetDouble("BottomHalfLife", 0.0);
            sinks.SetText("uTopHalfLife", "yr");
            sinks.SetText("uBottomHalfLife", "yr");
        }
        sinks.Post();
        for (std::size_t g = 0; g < sink.Groups.size(); ++g) {
            BeginRow(groups, modelId);
            groups.SetInt("SinkNum", static_cast<std::int64_t>(i));
            groups.SetInt("GroupNum", static_cast<std::int64_t>(g));
            WriteColumns(groups, kSinkGroupColumns, sink.Groups[g]);
            if (!inflow) {
                groups.SetDouble("InRate", 0.0);
                groups.SetText("uInRate", "m/a");
            }
            if (!varyingLayers) {
                groups.SetDouble("Diffusion", 0.02);
                groups.SetDouble("Porosity", 0.3);
                groups.SetDouble("Density", 1.9);
                groups.SetDouble("Distribution", 0.0);
                groups.SetText("uDiffusion", "m2/a");
                groups.SetText("uDensity", "g/cm3");
                groups.SetText("uDistribution", "cm3/g");
            }
            if (!varyingDecay) {
                groups.SetDouble("HalfLife", 0.0);
                groups.SetText("uHalfLife", "yr");
            }
            groups.Post();
        }
    }
}

void WriteOutput(Database& db, int modelId, const ModelDocument& doc) {
    ModelRows output(db, "Output", modelId);
    ModelRows times(db, "OutputTimes", modelId);
    ModelRows depths(db, "OutputDepths", modelId);
    // The model's own row also when it has no results.
    WriteOutputSet(output, times, depths, modelId, doc.OutputData, true);
    // Comparison sets under their keys; sets beyond the twentieth are not stored.
    const std::size_t sets = std::min<std::size_t>(doc.ImportedOutputList.size(), kMaxImportedSets);
    for (std::size_t k = 0; k < sets; ++k)
        WriteOutputSet(output, times, depths, ImportedSetKey(modelId, static_cast<int>(k) + 1),
                       doc.ImportedOutputList[k], false);
}

void WriteExecute(Database& db, int modelId, const ModelDocument& doc) {
    WriteOneRow(db, "Execute", modelId, kExecuteColumns, doc.ExecuteData);
    WriteList(db, "ExecuteDepths", modelId, "curDepth", kExecuteDepthColumns, doc.ExecuteDepthsList);
    WriteList(db, "ExecuteTimes", modelId, "curTime", kExecuteTimeColumns, doc.ExecuteTimesList);
}

void WriteMonte(Database& db, int modelId, const ModelDocument& doc) {
    WriteOneRow(db, "Monte", modelId, kMonteColumns, doc);
    {
        ModelRows variables(db, "MonteVar", modelId);
        ModelRows points(db, "MonteGenPoints", modelId);
        for (std::size_t i = 0; i < doc.MonteVarList.size(); ++i) {
            const SMonteVar& variable = doc.MonteVarList[i];
            BeginRow(variables, modelId);
            variables.SetInt("VarNum", static_cast<std::int64_t>(i));
            WriteColumns(variables, kMonteVarColumns, variable);
            variables.Post();
            for (std::size_t p = 0; p < variable.Points.size(); ++p) {
                BeginRow(points, modelId);
                points.SetInt("VarNum", static_cast<std::int64_t>(i));
                points.SetInt("PointNum", static_cast<std::int64_t>(p));
                WriteColumns(points, kMonteGenPointColumns, variable.Points[p]);
                points.Post();
            }
        }
    }
    WriteMonteResults(db, modelId, doc);
}

void WriteMonteResults(Database& db, int modelId, const ModelDocument& doc) {
    const SMonteResult& raw = doc.MonteResultData;
    if (doc.All) {
        // One row per simulation, output time and depth, each index running to the size of its own
        // list; then one per simulation and variable. These tables hold the most rows of a model: each
        // is written by one INSERT compiled once and run for every row, rather than through a dataset,
        // which would also keep every row it posts.
        {
            PreparedStatement insert(
                db,
                "INSERT INTO \"MonteResults\" (\"ModelID\", \"SimNum\", \"TimeNum\", "
                "\"DepthNum\", \"Conc\") VALUES (:ModelID, :SimNum, :TimeNum, :DepthNum, :Conc)");
            insert.SetInt(1, modelId);
            for (std::size_t s = 0; s < raw.Conc.size(); ++s) {
                insert.SetInt(2, static_cast<std::int64_t>(s));
                for (std::size_t t = 0; t < raw.Conc[s].size(); ++t) {
                    insert.SetInt(3, static_cast<std::int64_t>(t));
                    for (std::size_t d = 0; d < raw.Conc[s][t].size(); ++d) {
                        insert.SetInt(4, static_cast<std::int64_t>(d));
                        insert.SetDouble(5, raw.Conc[s][t][d]);
                        insert.Run();
                    }
                }
            }
        }
        {
            PreparedStatement insert(db,
                                     "INSERT INTO \"MonteVarResults\" (\"ModelID\", \"SimNum\", \"VarNum\", "
                                     "\"Value\") VALUES (:ModelID, :SimNum, :VarNum, :Value)");
            insert.SetInt(1, modelId);
            for (std::size_t s = 0; s < raw.Value.size(); ++s) {
                insert.SetInt(2, static_cast<std::int64_t>(s));
                for (std::size_t v = 0; v < raw.Value[s].size(); ++v) {
                    insert.SetInt(3, static_cast<std::int64_t>(v));
                    insert.SetDouble(4, raw.Value[s][v]);
                    insert.Run();
                }
            }
        }
    }
    ModelRows classes(db, "MonteDistrResults", modelId);
    {
        ModelRows rows(db, "MonteDepthResults", modelId);
        for (std::size_t i = 0; i < doc.MonteDepthResultList.size(); ++i) {
            const SMonteDepthResult& depth = doc.MonteDepthResultList[i];
            BeginRow(rows, modelId);
            rows.SetInt("DepthNum", static_cast<std::int64_t>(i));
            WriteColumns(rows, kMonteDepthResultColumns, depth);
            rows.Post();
            WriteDistribution(classes, modelId, i, "peakConc", depth.PeakConcDistr);
            WriteDistribution(classes, modelId, i, "timePeakConc", depth.TimePeakConcDistr);
        }
    }
    {
        // VarNum holds the row's position, whatever the record's VarNum says.
        ModelRows rows(db, "MonteVarSumResults", modelId);
        for (std::size_t i = 0; i < doc.MonteVarResultList.size(); ++i) {
            const SMonteVarResult& variable = doc.MonteVarResultList[i];
            BeginRow(rows, modelId);
            rows.SetInt("VarNum", static_cast<std::int64_t>(i));
            WriteColumns(rows, kMonteVarSumColumns, variable);
            rows.Post();
            WriteDistribution(classes, modelId, i, "varDistr", variable.VarDistr);
        }
    }
}

void WriteLandfill(Database& db, int modelId, const ModelDocument& doc) {
    // Written for every model type but 0, whatever the presence switches say.
    const SLandfill& landfill = doc.LandfillData;
    WriteOneRow(db, "Landfill", modelId, kLandfillColumns, landfill);
    WriteOneRow(db, "LandfillSource", modelId, kSourceColumns, landfill.Source);
    WriteOneRow(db, "LandfillHead", modelId, kHeadColumns, landfill.Head);
    {
        // A file of an older version gets the column Sublayers before the rows are written.
        ModelRows rows(db, "LandfillSGM", modelId);
        UpgradeSublayersColumn(db, rows);
        for (std::size_t g = 0; g < landfill.Geomembrane.size(); ++g) {
            BeginRow(rows, modelId);
            rows.SetInt("SGM", static_cast<std::int64_t>(g));
            WriteColumns(rows, kGeomembraneColumns, landfill.Geomembrane[g]);
            rows.Post();
        }
    }
    {
        ModelRows rows(db, "LandfillLayer", modelId);
        UpgradeSublayersColumn(db, rows);
        // Phase is stored for the collection layer only.
        WriteLandfillLayer(rows, modelId, "Liner", 0, landfill.Liner[0], false);
        WriteLandfillLayer(rows, modelId, "Liner", 1, landfill.Liner[1], false);
        WriteLandfillLayer(rows, modelId, "Collection", 0, landfill.Collection, true);
        WriteLandfillLayer(rows, modelId, "Aquitard", 0, landfill.Aquitard, false);
    }
    WriteOneRow(db, "LandfillAquifer", modelId, kAquiferColumns, landfill.Aquifer);
}

}  // namespace quellix::storage
