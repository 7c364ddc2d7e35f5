// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What one tick costs the dock, painting included, against the floor the
// kernel sets: opening, reading and closing the three counter files without
// parsing them. The plug-in is loaded as a module, as the dock loads it, and
// can be loaded a second time from another build (--reference), so that two
// builds are timed side by side in one run.
//
// Each benchmark runs in rounds. A round times the floor and each build once,
// in an order that rotates from round to round, and every ratio is taken
// within its round, so that a machine that gets busier or quieter moves both
// sides of a ratio alike. "hot" times a batch of operations back to back;
// "cadence" times single operations with an idle pause before each, as the
// dock's timer runs them, with caches gone cold: before each one a buffer
// larger than the last-level cache is walked, as the rest of the desktop does
// between two ticks of the dock. Times are the process's CPU time, so that
// the work Qt hands to its own threads (the X connection's reader) counts.
//
// A tick counts only if it reached the screen: every label or chart of the
// item (and the tooltip, where shown) was painted by the event loop.
//
// Both modules live in one process, each loaded without adding its symbols to
// the global scope, so each build runs its own code; only what the toolchain
// makes unique process-wide (function-local statics of inline functions, such
// as Qt's metatype ids) is shared, and that is data both sides agree on.
#include "benchenvironment.h"
#include "benchhost.h"
#include "dockkey.h"
#include "roundstats.h"

#include <QApplication>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Options
{
    QString plugin = QStringLiteral(NIMBET_PLUGIN_PATH);
    QString reference;
    int cadenceMs = 100;
    int hotRounds = 40;
    int hotBatch = 20;
    int cadenceRounds = 60;
    int evictMb = 64;
};
Options options;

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

double cpuMicroseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// Walks a buffer larger than the last-level cache, writing each line, so that
// what a tick touches has to come from memory again.
void evictCaches()
{
    static std::vector<unsigned char> buffer;
    if (options.evictMb <= 0)
        return;
    buffer.resize(size_t(options.evictMb) << 20);
    for (size_t i = 0; i < buffer.size(); i += 64)
        ++buffer[i];
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
}

enum class Pace { Hot, Cadence };

struct Scenario
{
    const char *name;
    const char *label;
    const char *document;
    BenchHost::Expected expected;
    double cadenceTarget; // most this build may cost against the reference, 0 for none
};

const Scenario scenarios[] = {
    { "TextMode",
      "tick, text mode",
      R"({"nimbet":{"chartModeCheckBox":0}})",
      { 2, 0, false },
      0.75 },
    { "ChartModeWithRepaint",
      "tick, chart mode, 3 charts",
      R"({"nimbet":{"chartModeCheckBox":1,"cpuChartCheckBox":1,"memChartCheckBox":1,)"
      R"("netChartCheckBox":1}})",
      { 0, 3, false },
      0.8 },
    { "TooltipVisible",
      "tick, text mode, tooltip shown",
      R"({"nimbet":{"chartModeCheckBox":0}})",
      { 2, 0, true },
      0 },
};

// One benchmark's figures, in microseconds per operation and as ratios.
struct Result
{
    const Scenario *scenario = nullptr;
    Pace pace = Pace::Hot;
    int rounds = 0;
    int ticks = 0;
    qint64 paints = 0;
    qint64 tooltipChanges = 0;
    Spread floor, fresh, reference, freshPerFloor, referencePerFloor, freshPerReference;
};
std::map<std::string, Result> results;
std::map<std::string, std::string> errors; // why a benchmark failed
std::vector<std::string> order;            // as registered
bool failed = false;

void fail(benchmark::State &state, const std::string &name, const QString &why)
{
    failed = true;
    errors[name] = why.toStdString();
    state.SkipWithError(qPrintable(why));
}

std::string labelOf(const Result &result)
{
    return std::string(result.scenario->label) + (result.pace == Pace::Hot ? ", hot" : ", cadence");
}

// The floor and the builds under test, timed one operation (or one batch) at a time.
class Variants
{
public:
    explicit Variants(std::vector<std::unique_ptr<BenchHost>> hosts)
        : hosts(std::move(hosts))
    { }
    size_t count() const { return hosts.size() + 1; }

    // Microseconds of one operation of variant index (0 is the floor).
    bool time(size_t index, Pace pace, double *microseconds, QString *error)
    {
        const auto operation = [&]() -> bool {
            if (index == 0) {
                readCounterFiles();
                return true;
            }
            return hosts[index - 1]->tick(error);
        };
        if (pace == Pace::Cadence) {
            std::this_thread::sleep_for(std::chrono::milliseconds(options.cadenceMs));
            BenchHost::settle();
            evictCaches();
            const double start = cpuMicroseconds();
            const bool ok = operation();
            *microseconds = cpuMicroseconds() - start;
            return ok;
        }
        BenchHost::settle();
        if (!operation()) // the one before the batch warms what the batch reuses
            return false;
        const double start = cpuMicroseconds();
        for (int i = 0; i < options.hotBatch; ++i) {
            if (!operation())
                return false;
        }
        *microseconds = (cpuMicroseconds() - start) / options.hotBatch;
        return true;
    }

    std::vector<std::unique_ptr<BenchHost>> hosts;
};

std::vector<double> ratios(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> result;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        result.push_back(b[i] > 0 ? a[i] / b[i] : 0);
    return result;
}

void runTicks(benchmark::State &state, const std::string &name, const Scenario *scenario, Pace pace)
{
    DockKey().setBytes(scenario->document);
    std::vector<std::unique_ptr<BenchHost>> hosts;
    hosts.push_back(std::make_unique<BenchHost>(options.plugin));
    if (!options.reference.isEmpty())
        hosts.push_back(std::make_unique<BenchHost>(options.reference));
    for (const auto &host : hosts) {
        QString error;
        if (!host->start(scenario->expected, &error)) {
            fail(state, name, error);
            return;
        }
    }
    Variants variants(std::move(hosts));

    std::vector<std::vector<double>> times(variants.count());
    size_t round = 0;
    for (auto _ : state) {
        for (size_t step = 0; step < variants.count(); ++step) {
            const size_t index = (round + step) % variants.count();
            double microseconds = 0;
            QString error;
            if (!variants.time(index, pace, &microseconds, &error)) {
                fail(state, name, error);
                return;
            }
            times[index].push_back(microseconds);
        }
        state.SetIterationTime(times[1].back() / 1e6);
        ++round;
    }

    Result result;
    result.scenario = scenario;
    result.pace = pace;
    result.rounds = int(round);
    for (const auto &host : variants.hosts) {
        result.ticks += host->ticks();
        result.paints += host->paints();
        result.tooltipChanges += host->tooltipChanges();
    }
    result.floor = spreadOf(times[0]);
    result.fresh = spreadOf(times[1]);
    result.freshPerFloor = spreadOf(ratios(times[1], times[0]));
    if (variants.count() > 2) {
        result.reference = spreadOf(times[2]);
        result.referencePerFloor = spreadOf(ratios(times[2], times[0]));
        result.freshPerReference = spreadOf(ratios(times[1], times[2]));
        state.counters["x_reference"] = result.freshPerReference.median;
    }
    state.counters["floor_us"] = result.floor.median;
    state.counters["x_floor"] = result.freshPerFloor.median;
    results[name] = result;
}

std::string cell(const Spread &spread, const char *format)
{
    if (!spread.valid)
        return "";
    char text[64];
    const std::string pattern = std::string(format) + " [" + format + "-" + format + "]";
    snprintf(text, sizeof text, pattern.c_str(), spread.median, spread.min, spread.max);
    return text;
}

void printTable()
{
    if (results.empty() && errors.empty())
        return;
    const bool withReference = !options.reference.isEmpty();
    printf("\nCPU time of one operation in microseconds, and ratios taken within each "
           "round:\nmedian [min-max] over the rounds. hot: %d operations back to back; "
           "cadence: one every %d ms, %d MB walked before each.\n",
           options.hotBatch, options.cadenceMs, options.evictMb);
    printf("this build: %s\n", qPrintable(options.plugin));
    if (withReference)
        printf("reference:  %s\n", qPrintable(options.reference));
    printf("\n%-40s %22s %22s %19s", "benchmark", "floor (us)", "this build (us)", "x floor");
    if (withReference)
        printf(" %22s %19s %19s", "reference (us)", "ref x floor", "this/reference");
    printf("\n");
    for (const std::string &name : order) {
        const auto found = results.find(name);
        if (found == results.end() && errors.count(name) == 0)
            continue; // filtered out
        if (found == results.end()) {
            printf("%-40s failed: %s\n", name.c_str(), errors[name].c_str());
            continue;
        }
        const Result &result = found->second;
        printf("%-40s %22s %22s %19s", labelOf(result).c_str(), cell(result.floor, "%.1f").c_str(),
               cell(result.fresh, "%.1f").c_str(), cell(result.freshPerFloor, "%.2f").c_str());
        if (withReference)
            printf(" %22s %19s %19s", cell(result.reference, "%.1f").c_str(),
                   cell(result.referencePerFloor, "%.2f").c_str(),
                   cell(result.freshPerReference, "%.2f").c_str());
        printf("\n");
    }

    printf("\nVerdicts:\n");
    for (const std::string &name : order) {
        const auto found = results.find(name);
        if (found == results.end() && errors.count(name) == 0)
            continue; // filtered out
        if (found == results.end()) {
            printf("  FAILED  %s: %s\n", name.c_str(), errors[name].c_str());
            continue;
        }
        const Result &result = found->second;
        printf("  checked %s: %d ticks, %lld paint events, each tick painted every watched "
               "widget",
               labelOf(result).c_str(), result.ticks, static_cast<long long>(result.paints));
        if (result.scenario->expected.tooltip)
            printf(" (the tooltip on the %lld ticks that changed its lines)",
                   static_cast<long long>(result.tooltipChanges));
        printf("\n");
    }
    for (const std::string &name : order) {
        const auto found = results.find(name);
        if (found == results.end() || found->second.pace != Pace::Cadence
            || found->second.scenario->cadenceTarget <= 0)
            continue;
        const Result &result = found->second;
        const double target = result.scenario->cadenceTarget;
        if (!withReference) {
            printf("  -       %s: target at most %.2f x a reference build; none given "
                   "(--reference, or NIMBET_BENCH_REF for scripts/bench.sh)\n",
                   labelOf(result).c_str(), target);
            continue;
        }
        printf("  %-7s %s: %s x reference, target at most %.2f\n",
               result.freshPerReference.median <= target ? "met" : "MISSED",
               labelOf(result).c_str(), cell(result.freshPerReference, "%.2f").c_str(), target);
    }
}

// Takes this program's own options out of the arguments, leaving the rest
// to Google Benchmark. False, with a message, on a bad one.
bool takeOptions(std::vector<char *> *args, QString *message)
{
    const auto number = [message](const char *name, const char *value, int minimum, int *target) {
        char *end = nullptr;
        const long parsed = std::strtol(value, &end, 10);
        if (!*value || *end || parsed < minimum || parsed > 1000000) {
            *message = QStringLiteral("--%1 takes a whole number from %2, not \"%3\"")
                           .arg(QLatin1String(name))
                           .arg(minimum)
                           .arg(QLatin1String(value));
            return false;
        }
        *target = int(parsed);
        return true;
    };
    std::vector<char *> kept;
    for (char *arg : *args) {
        const char *value = std::strchr(arg, '=');
        const std::string key = value ? std::string(arg, value - arg) : std::string(arg);
        value = value ? value + 1 : "";
        bool ok = true;
        // QPluginLoader looks for a relative name among the library paths, not here.
        if (key == "--plugin")
            options.plugin = QFileInfo(QString::fromLocal8Bit(value)).absoluteFilePath();
        else if (key == "--reference")
            options.reference = QFileInfo(QString::fromLocal8Bit(value)).absoluteFilePath();
        else if (key == "--cadence_ms")
            ok = number("cadence_ms", value, 100, &options.cadenceMs);
        else if (key == "--hot_rounds")
            ok = number("hot_rounds", value, 1, &options.hotRounds);
        else if (key == "--hot_batch")
            ok = number("hot_batch", value, 1, &options.hotBatch);
        else if (key == "--evict_mb")
            ok = number("evict_mb", value, 0, &options.evictMb);
        else if (key == "--cadence_rounds")
            ok = number("cadence_rounds", value, 1, &options.cadenceRounds);
        else
            kept.push_back(arg);
        if (!ok)
            return false;
    }
    *args = kept;
    // One library loaded twice is one library: the two sides would be one.
    if (!options.reference.isEmpty()
        && QFileInfo(options.reference).canonicalFilePath()
            == QFileInfo(options.plugin).canonicalFilePath()) {
        *message = QStringLiteral("--reference names the same file as --plugin");
        return false;
    }
    return true;
}

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform says for every relayout that it cannot pass size
// hints on to a window manager; that drowns the table and tells nothing.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    defaultHandler(type, context, message);
}

void usage()
{
    printf("Own options (the others are Google Benchmark's):\n"
           "  --plugin=FILE         plug-in module under test (default: this build's)\n"
           "  --reference=FILE      a second module, timed in the same rounds\n"
           "  --cadence_ms=N        idle pause before each cadence operation (default 100, "
           "at least 100)\n"
           "  --cadence_rounds=N    rounds of the cadence benchmarks (default 60)\n"
           "  --evict_mb=N          MB walked before each cadence operation to evict the "
           "caches (default 64, 0 for none)\n"
           "  --hot_rounds=N        rounds of the hot benchmarks (default 40)\n"
           "  --hot_batch=N         operations per batch in a hot round (default 20)\n");
}

} // namespace

int main(int argc, char **argv)
{
    isolateBenchEnvironment();
    defaultHandler = qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);

    std::vector<char *> args(argv, argv + argc);
    for (char *arg : args) {
        if (std::strcmp(arg, "--help") == 0)
            usage();
    }
    QString message;
    if (!takeOptions(&args, &message)) {
        fprintf(stderr, "nimbet-bench: %s\n", qPrintable(message));
        return 2;
    }

    for (const Scenario &scenario : scenarios) {
        for (const Pace pace : { Pace::Hot, Pace::Cadence }) {
            const std::string name = std::string("BM_Tick_") + scenario.name
                + (pace == Pace::Hot ? "/hot" : "/cadence");
            order.push_back(name);
            benchmark::RegisterBenchmark(name.c_str(), runTicks, name, &scenario, pace)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond)
                ->Iterations(pace == Pace::Hot ? options.hotRounds : options.cadenceRounds);
        }
    }

    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    printTable();
    benchmark::Shutdown();
    if (failed)
        fprintf(stderr, "nimbet-bench: a benchmark did not do what it names (see above)\n");
    return failed ? 1 : 0;
}
