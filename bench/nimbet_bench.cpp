// What one tick costs the dock, against the floor the kernel sets: opening,
// reading and closing the three counter files without parsing them. Prints a
// table of medians with each tick figure as a ratio to that floor.
#include "nimbetplugin.h"
#include "nulldock.h"
#include "pluginproxyinterface.h"

#include <QApplication>
#include <QGSettings>
#include <QMetaMethod>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const QString documentKey = QStringLiteral("pluginSettings");
const QString itemKey = QStringLiteral("nimbet");

// The same reads a tick makes, without the parsing: one line of /proc/stat,
// /proc/meminfo up to the swap line, all of /proc/net/dev.
void readCounterFiles()
{
    char line[1024];
    FILE *file = fopen("/proc/stat", "r");
    if (file) {
        benchmark::DoNotOptimize(fgets(line, 1023, file));
        fclose(file);
    }
    file = fopen("/proc/meminfo", "r");
    if (file) {
        while (fgets(line, 1023, file) && strncmp(line, "SwapFree:", 9) != 0) { }
        fclose(file);
    }
    file = fopen("/proc/net/dev", "r");
    if (file) {
        while (fgets(line, 1023, file)) { }
        fclose(file);
    }
    benchmark::ClobberMemory();
}

// A plug-in started on the shared settings document given, as the dock starts it.
struct Plugin
{
    explicit Plugin(const QString &document)
    {
        QGSettings("com.deepin.dde.dock").set(documentKey, document);
        plugin.init(&dock);
        refresh = plugin.metaObject()->method(plugin.metaObject()->indexOfMethod("refreshInfo()"));
        tick(); // the first tick reports averages since boot; measure the steady state
    }
    ~Plugin() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void tick() { refresh.invoke(&plugin, Qt::DirectConnection); }
    QWidget *item() { return plugin.itemWidget(itemKey); }

    NullDock dock;
    NimbetPlugin plugin;
    QMetaMethod refresh;
};

const QString textMode = QStringLiteral(R"({"nimbet":{"chartModeCheckBox":0}})");
const QString chartMode = QStringLiteral(
    R"({"nimbet":{"chartModeCheckBox":1,"cpuChartCheckBox":1,"memChartCheckBox":1,"netChartCheckBox":1}})");

void BM_Floor_ReadCounterFiles(benchmark::State &state)
{
    for (auto _ : state)
        readCounterFiles();
}

void BM_Tick_TextMode(benchmark::State &state)
{
    Plugin p(textMode);
    for (auto _ : state)
        p.tick();
}

void BM_Tick_ChartModeWithRepaint(benchmark::State &state)
{
    Plugin p(chartMode);
    p.item()->show();
    for (auto _ : state) {
        p.tick();
        p.item()->repaint();
    }
}

void BM_Tick_TooltipVisible(benchmark::State &state)
{
    Plugin p(textMode);
    p.plugin.itemTipsWidget(itemKey)->show();
    for (auto _ : state)
        p.tick();
}

void BM_ToHumanRead(benchmark::State &state)
{
    quint64 value = 123456789;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NimbetPlugin::toHumanRead(value, "B"));
        value += 4099;
    }
}

void BM_TooltipText(benchmark::State &state)
{
    Plugin p(textMode);
    for (auto _ : state)
        benchmark::DoNotOptimize(p.plugin.itemTipsWidget(itemKey));
}

void BM_WriteConfig36Entries(benchmark::State &state)
{
    Plugin p(QStringLiteral(R"({"dde-network":{"wired":true}})"));
    Settings settings;
    p.plugin.readConfig(&settings);
    for (auto _ : state)
        p.plugin.writeConfig(&settings);
}

BENCHMARK(BM_Floor_ReadCounterFiles);
BENCHMARK(BM_Tick_TextMode);
BENCHMARK(BM_Tick_ChartModeWithRepaint);
BENCHMARK(BM_Tick_TooltipVisible);
BENCHMARK(BM_ToHumanRead);
BENCHMARK(BM_TooltipText);
BENCHMARK(BM_WriteConfig36Entries);

// Collects the medians while the console reporter prints its usual lines.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime()
                    / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians; // microseconds
};

void printTable(const std::map<std::string, double> &medians)
{
    const auto floorIt = medians.find("BM_Floor_ReadCounterFiles");
    const double floor = floorIt == medians.end() ? 0 : floorIt->second;
    struct Row
    {
        const char *name;
        const char *label;
        double target; // ratio to the floor, 0 for none
    };
    const Row rows[] = {
        { "BM_Floor_ReadCounterFiles", "floor: read the three counter files", 0 },
        { "BM_Tick_TextMode", "tick, text mode, tooltip hidden", 1.25 },
        { "BM_Tick_ChartModeWithRepaint", "tick, chart mode, 3 charts + repaint", 1.5 },
        { "BM_Tick_TooltipVisible", "tick, text mode, tooltip visible", 0 },
        { "BM_ToHumanRead", "toHumanRead", 0 },
        { "BM_TooltipText", "tooltip text build", 0 },
        { "BM_WriteConfig36Entries", "writeConfig, 36 entries, GSettings", 0 },
    };
    printf("\n%-40s %12s %9s %8s %s\n", "measurement", "median (us)", "x floor", "target", "");
    for (const Row &row : rows) {
        const auto it = medians.find(row.name);
        if (it == medians.end())
            continue;
        const bool isTick
            = std::strncmp(row.name, "BM_Tick", 7) == 0 || it->first == floorIt->first;
        const double ratio = floor > 0 ? it->second / floor : 0;
        char target[16] = "";
        if (row.target > 0)
            snprintf(target, sizeof target, "%.2f", row.target);
        const char *verdict = row.target <= 0 ? "" : ratio <= row.target ? "met" : "MISSED";
        if (isTick)
            printf("%-40s %12.2f %9.2f %8s %s\n", row.label, it->second, ratio, target, verdict);
        else
            printf("%-40s %12.2f %9s %8s\n", row.label, it->second, "", "");
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings go to an in-memory copy of the dock's schema, never the user's.
    qputenv("GSETTINGS_BACKEND", "memory");
    qputenv("GSETTINGS_SCHEMA_DIR", NIMBET_BENCH_SCHEMA_DIR);
    QApplication app(argc, argv);

    std::vector<char *> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=9";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, { repetitions.data(), aggregates.data() });
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printTable(reporter.medians);
    benchmark::Shutdown();
    return 0;
}
