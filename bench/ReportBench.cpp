// The report of large results as the model window shows it: the report view shown (offscreen), the
// report written into it and laid out to its end. "MonteCarlo" is a 1000-simulation Monte Carlo model
// with 20 output depths and its raw results listed (1000 tables of 20 rows); "ResultRows" a run of n
// result rows (n / 100 output times at 100 depths) in one table, for the growth of the time with the
// rows; "DocumentOnly" writes those rows into a document that no view shows, which leaves out the
// layout.
//
// "MonteCarloDoubleLiner" is the same with 43 depths at 3 output times in each table.
//
// Counters: shown_ms, the time until ShowReport returns with the report's first part in the view (a long
// report is written whole on a thread of its own and laid out while the event loop runs); painted_ms,
// the time until the view has painted it (the first paint the user sees); whole_ms,
// the time until the whole report is shown; stall_ms, the longest time the event loop did not run, as
// a timer of 10 ms sees it, from the start of ShowReport to the end of the layout.
//
// "SavePdf" saves the double liner's report as PDF (some 3,600 Letter pages) as the PDF button does,
// with its progress told (its time is the whole save): pages, the pages written; stall_ms, the longest
// time between two turns of the event loop; copy_ms, layout_ms, paint_ms and file_ms, the time of each
// stage of the save (the copy of the document for the pages, its layout, the pages painted, the file
// written), and <stage>_stall_ms the longest time between two turns in it.
//
// "SaveText" saves the same report as HTML (odt:0) or OpenDocument (odt:1): stall_ms and copy_ms,
// write_ms (the text written on the writer thread), file_ms with their <stage>_stall_ms as above;
// one_call_ms, the time the text takes in one call on the window's thread, as the save made it before.
#include "model/records/ModelDocument.h"
#include "results/report/ReportBuilder.h"
#include "results/report/forms/ReportDocumentWriter.h"
#include "results/report/forms/ReportView.h"
#include "tests/support/PaintWatch.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace quellix {
namespace {

ModelDocument ResultRows(int rows) {
    constexpr int kDepths = 100;
    ModelDocument model;
    model.GeneralData.Title = "Report benchmark";
    model.uTime = "yr";
    model.uDepth = "m";
    model.uConc = "mg/L";
    SOutput& out = model.OutputData;
    out.nDepths = kDepths;
    out.nTimes = rows / kDepths;
    for (int i = 0; i < out.nTimes; ++i) {
        SOutputTime t;
        t.Time = 10.0 * (i + 1);
        for (int j = 0; j < kDepths; ++j) t.Depths.push_back({0.05 * j, 1000.0 / (1 + i + j)});
        out.Times.push_back(std::move(t));
    }
    return model;
}

// 1000 simulations with their raw results listed: at each of `times` output times the concentrations
// at `depths` depths, one table per simulation.
ModelDocument MonteCarlo(int depths, int times) {
    constexpr int kSimulations = 1000;
    ModelDocument model = ResultRows(0);
    model.MonteCarlo = true;
    model.All = true;
    model.NSim = kSimulations;
    model.NVar = 1;
    model.NRange = 10;
    SMonteVar velocity;
    velocity.Code = 0;
    velocity.Distr = 1;
    velocity.Minimum = 0.01;
    velocity.Maximum = 0.03;
    model.MonteVarList = {velocity};
    SMonteResult& raw = model.MonteResultData;
    for (int d = 0; d < depths; ++d) raw.Depth.push_back(0.25 * d);
    for (int s = 0; s < kSimulations; ++s) {
        std::vector<double> simulationTimes;
        std::vector<std::vector<double>> simulationConcs;
        for (int t = 0; t < times; ++t) {
            simulationTimes.push_back(100.0 * (t + 1) + s);
            std::vector<double> conc;
            for (int d = 0; d < depths; ++d) conc.push_back(500.0 / (1 + s + d + t));
            simulationConcs.push_back(std::move(conc));
        }
        raw.Time.push_back(std::move(simulationTimes));
        raw.Value.push_back({0.01 + 0.00002 * s});
        raw.Conc.push_back(std::move(simulationConcs));
    }
    return model;
}

using test::PaintWatch;

void Show(benchmark::State& state, const ModelDocument& model) {
    ReportView view;
    view.resize(900, 700);
    view.show();
    QCoreApplication::processEvents();
    double shown = 0;
    double painted = 0;
    double whole = 0;
    double stall = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        qint64 longest = 0;
        QTimer probe;
        probe.setInterval(10);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.restart());
        });
        QElapsedTimer clock;
        clock.start();
        sinceTick.start();
        probe.start();
        PaintWatch paints(*view.TextView().viewport());
        view.ShowReport(model);
        shown = static_cast<double>(clock.elapsed());
        while (!paints.Painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        painted = static_cast<double>(clock.elapsed());
        while (!view.ReportComplete()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        whole = static_cast<double>(clock.elapsed());
        // The layout goes on in steps on a timer of its own, until the whole document is laid out.
        QAbstractTextDocumentLayout* layout = view.Document().documentLayout();
        while (!QAbstractEventDispatcher::instance()->registeredTimers(layout).isEmpty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        probe.stop();
        longest = std::max(longest, sinceTick.elapsed());
        stall = static_cast<double>(longest);
    }
    state.counters["shown_ms"] = shown;
    state.counters["painted_ms"] = painted;
    state.counters["whole_ms"] = whole;
    state.counters["stall_ms"] = stall;
}

void BM_ReportDocumentOnly(benchmark::State& state) {
    const ModelDocument model = ResultRows(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QTextDocument document;
        ReportDocumentWriter writer(document);
        ListOutput(model, writer);
    }
}
BENCHMARK(BM_ReportDocumentOnly)->Arg(12500)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReportMonteCarlo(benchmark::State& state) {
    Show(state, MonteCarlo(20, 1));
}
BENCHMARK(BM_ReportMonteCarlo)->Unit(benchmark::kMillisecond)->Iterations(1);

// The raw results of a double liner: 43 output depths at 3 times in each of the 1000 tables.
void BM_ReportMonteCarloDoubleLiner(benchmark::State& state) {
    Show(state, MonteCarlo(43, 3));
}
BENCHMARK(BM_ReportMonteCarloDoubleLiner)->Unit(benchmark::kMillisecond)->Iterations(1);

// A report saved as the save buttons do it, with its progress told as the progress window is (the
// event loop runs between steps): the longest time between two turns of the event loop in all, and the
// time and the longest such time of each of the stages named (unnamed ones count in all alone).
struct TimedSave {
    std::vector<std::pair<ReportView::PrintStage, std::string>> Stages;
    std::vector<double> Time = std::vector<double>(Stages.size());
    std::vector<double> Stall = std::vector<double>(Stages.size());
    double Longest = 0;
    double Pages = 0;  // the pages told

    ReportView::WriteResult Run(const QTextDocument& document, const QString& file, ReportFileFormat format) {
        QElapsedTimer sinceTick;
        QElapsedTimer sinceStage;
        qint64 longest = 0;
        std::size_t current = Stages.size();
        sinceTick.start();
        sinceStage.start();
        const ReportView::Progress progress = [&](ReportView::PrintStage stage, qint64, qint64 total) {
            QCoreApplication::processEvents();
            const qint64 gap = sinceTick.restart();
            longest = std::max(longest, gap);
            if (stage == ReportView::PrintStage::Pages) Pages = static_cast<double>(total);
            std::size_t index = 0;
            while (index < Stages.size() && Stages[index].first != stage) ++index;
            if (index == Stages.size()) return true;
            if (index != current) {
                if (current < Stages.size()) Time[current] = static_cast<double>(sinceStage.restart());
                current = index;
            }
            Stall[index] = std::max(Stall[index], static_cast<double>(gap));
            return true;
        };
        const ReportView::WriteResult result =
            ReportView::WriteReport(document, QFile::encodeName(file).toStdString(), format, progress);
        if (current < Stages.size()) Time[current] = static_cast<double>(sinceStage.elapsed());
        Longest = static_cast<double>(std::max(longest, sinceTick.elapsed()));
        return result;
    }

    void Count(benchmark::State& state) const {
        state.counters["stall_ms"] = Longest;
        for (std::size_t i = 0; i < Stages.size(); ++i) {
            state.counters[Stages[i].second + "_ms"] = Time[i];
            state.counters[Stages[i].second + "_stall_ms"] = Stall[i];
        }
    }
};

void BM_ReportSavePdf(benchmark::State& state) {
    QTextDocument document;
    {
        ReportDocumentWriter writer(document);
        ListOutput(MonteCarlo(43, 3), writer);
    }
    const QString file = QDir::temp().filePath(QStringLiteral("quellix_report_bench.pdf"));
    TimedSave save{{{ReportView::PrintStage::Copy, "copy"},
                    {ReportView::PrintStage::Layout, "layout"},
                    {ReportView::PrintStage::Pages, "paint"},
                    {ReportView::PrintStage::File, "file"}}};
    for (auto _ : state) {
        if (save.Run(document, file, ReportFileFormat::Pdf) != ReportView::WriteResult::Written)
            state.SkipWithError("the PDF was not written");
    }
    QFile::remove(file);
    state.counters["pages"] = save.Pages;
    save.Count(state);
}
BENCHMARK(BM_ReportSavePdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same report saved as HTML (range 0) or OpenDocument (range 1), as the HTML and ODT buttons do.
void BM_ReportSaveText(benchmark::State& state) {
    const bool html = state.range(0) == 0;
    QTextDocument document;
    {
        ReportDocumentWriter writer(document);
        ListOutput(MonteCarlo(43, 3), writer);
    }
    const QString file = QDir::temp().filePath(html ? QStringLiteral("quellix_report_bench.html")
                                                    : QStringLiteral("quellix_report_bench.odt"));
    const ReportFileFormat format = html ? ReportFileFormat::Html : ReportFileFormat::OpenDocument;
    // The stages told: the copy, the text written on its thread, the file.
    TimedSave save{{{ReportView::PrintStage::Copy, "copy"},
                    {ReportView::PrintStage::Write, "write"},
                    {ReportView::PrintStage::File, "file"}}};
    double oneCall = 0;
    for (auto _ : state) {
        if (save.Run(document, file, format) != ReportView::WriteResult::Written)
            state.SkipWithError("the report was not written");
        // The text made in one call on this thread, as the save made it before: the time the window
        // stood still then (besides the file).
        QElapsedTimer clock;
        clock.start();
        if (html) {
            benchmark::DoNotOptimize(document.toHtml().toUtf8());
        } else {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QTextDocumentWriter(&buffer, "ODF").write(&document);
            benchmark::DoNotOptimize(bytes);
        }
        oneCall = static_cast<double>(clock.elapsed());
    }
    QFile::remove(file);
    save.Count(state);
    state.counters["one_call_ms"] = oneCall;
}
BENCHMARK(BM_ReportSaveText)->ArgName("odt")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReportResultRows(benchmark::State& state) {
    Show(state, ResultRows(static_cast<int>(state.range(0))));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReportResultRows)
    ->RangeMultiplier(2)
    ->Range(12500, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity();

}  // namespace
}  // namespace quellix
