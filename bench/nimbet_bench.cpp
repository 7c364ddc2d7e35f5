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
// dock's timer runs them, with caches gone cold. Times are the thread's CPU
// time. A tick counts only if it reached the screen: every label or chart of
// the item (and the tooltip, where shown) was painted by the event loop.
#include "benchhost.h"
#include "roundstats.h"

#include <QApplication>
#include <QFileInfo>
#include <QGSettings>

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
    int cadenceRounds = 30;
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

double threadCpuMicroseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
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
      0.9 },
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
    Spread floor, fresh, reference, freshPerFloor, referencePerFloor, freshPerReference;
};
std::map<std::string, Result> results;
bool failed = false;

void fail(benchmark::State &state, const QString &why)
{
    failed = true;
    state.SkipWithError(qPrintable(why));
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
        BenchHost::settle();
        if (pace == Pace::Cadence) {
            std::this_thread::sleep_for(std::chrono::milliseconds(options.cadenceMs));
            const double start = threadCpuMicroseconds();
            const bool ok = operation();
            *microseconds = threadCpuMicroseconds() - start;
            return ok;
        }
        if (!operation()) // the one before the batch warms what the batch reuses
            return false;
        const double start = threadCpuMicroseconds();
        for (int i = 0; i < options.hotBatch; ++i) {
            if (!operation())
                return false;
        }
        *microseconds = (threadCpuMicroseconds() - start) / options.hotBatch;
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
    QGSettings(QByteArrayLiteral("com.deepin.dde.dock"))
        .set(QStringLiteral("pluginSettings"), QString::fromUtf8(scenario->document));
    std::vector<std::unique_ptr<BenchHost>> hosts;
    hosts.push_back(std::make_unique<BenchHost>(options.plugin));
    if (!options.reference.isEmpty())
        hosts.push_back(std::make_unique<BenchHost>(options.reference));
    for (const auto &host : hosts) {
        QString error;
        if (!host->start(scenario->expected, &error)) {
            fail(state, error);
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
                fail(state, error);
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
    if (results.empty())
        return;
    const bool withReference = !options.reference.isEmpty();
    printf("\nThread CPU time of one operation in microseconds, and ratios taken within each "
           "round:\nmedian [min-max] over the rounds. hot: %d operations back to back; "
           "cadence: one every %d ms.\n",
           options.hotBatch, options.cadenceMs);
    printf("this build: %s\n", qPrintable(options.plugin));
    if (withReference)
        printf("reference:  %s\n", qPrintable(options.reference));
    printf("\n%-40s %22s %22s %19s", "benchmark", "floor (us)", "this build (us)", "x floor");
    if (withReference)
        printf(" %22s %19s %19s %7s", "reference (us)", "ref x floor", "this/reference", "target");
    printf("\n");
    for (const auto &[name, result] : results) {
        char label[64];
        snprintf(label, sizeof label, "%s, %s", result.scenario->label,
                 result.pace == Pace::Hot ? "hot" : "cadence");
        printf("%-40s %22s %22s %19s", label, cell(result.floor, "%.1f").c_str(),
               cell(result.fresh, "%.1f").c_str(), cell(result.freshPerFloor, "%.2f").c_str());
        if (withReference) {
            std::string verdict;
            const double target = result.scenario->cadenceTarget;
            if (result.pace == Pace::Cadence && target > 0) {
                char text[32];
                snprintf(text, sizeof text, "%.2f %s", target,
                         result.freshPerReference.median <= target ? "met" : "MISSED");
                verdict = text;
            }
            printf(" %22s %19s %19s %7s", cell(result.reference, "%.1f").c_str(),
                   cell(result.referencePerFloor, "%.2f").c_str(),
                   cell(result.freshPerReference, "%.2f").c_str(), verdict.c_str());
        }
        printf("\n");
    }
    printf("\nChecked: ");
    const char *separator = "";
    for (const auto &[name, result] : results) {
        printf("%s%s %d ticks, %lld paint events", separator, name.c_str(), result.ticks,
               static_cast<long long>(result.paints));
        separator = "; ";
    }
    printf(". Every tick painted each label or chart of the item (and the shown tooltip).\n");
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
        if (key == "--plugin")
            options.plugin = QString::fromLocal8Bit(value);
        else if (key == "--reference")
            options.reference = QString::fromLocal8Bit(value);
        else if (key == "--cadence_ms")
            ok = number("cadence_ms", value, 100, &options.cadenceMs);
        else if (key == "--hot_rounds")
            ok = number("hot_rounds", value, 1, &options.hotRounds);
        else if (key == "--hot_batch")
            ok = number("hot_batch", value, 1, &options.hotBatch);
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

void usage()
{
    printf("Own options (the others are Google Benchmark's):\n"
           "  --plugin=FILE         plug-in module under test (default: this build's)\n"
           "  --reference=FILE      a second module, timed in the same rounds\n"
           "  --cadence_ms=N        idle pause before each cadence operation (default 100, "
           "at least 100)\n"
           "  --cadence_rounds=N    rounds of the cadence benchmarks (default 30)\n"
           "  --hot_rounds=N        rounds of the hot benchmarks (default 40)\n"
           "  --hot_batch=N         operations per batch in a hot round (default 20)\n");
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
