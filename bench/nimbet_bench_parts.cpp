// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The cost of parts of the plug-in that run outside a tick or inside one:
// formatting a size, building the tooltip's text, storing every setting.
// Linked against this build's code, so these have no reference to compare
// with; the ticks, which do, are nimbet-bench's.
#include "benchenvironment.h"
#include "dockkey.h"
#include "nimbetplugin.h"
#include "nulldock.h"
#include "tipswidget.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

const QString itemKey = QStringLiteral("nimbet");

// A plug-in started on the shared settings document given, as the dock starts it.
struct Plugin
{
    explicit Plugin(const QString &document)
    {
        DockKey().setText(document);
        plugin.init(&dock);
    }
    ~Plugin() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    NullDock dock;
    NimbetPlugin plugin;
};

void BM_ToHumanRead(benchmark::State &state)
{
    quint64 value = 123456789;
    QString text;
    for (auto _ : state) {
        benchmark::DoNotOptimize(text = NimbetPlugin::toHumanRead(value, "B"));
        value += 4099;
    }
    if (text.isEmpty())
        state.SkipWithError("toHumanRead gave nothing");
}

void BM_TooltipText(benchmark::State &state)
{
    Plugin p(QStringLiteral(R"({"nimbet":{"chartModeCheckBox":0}})"));
    QWidget *tips = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(tips = p.plugin.itemTipsWidget(itemKey));
    // The text is built into the tooltip; one without its lines built nothing.
    const auto *widget = qobject_cast<Dock::TipsWidget *>(tips);
    if (!widget || widget->textList().size() < 5
        || !widget->textList().constFirst().startsWith(QLatin1String("CPU:")))
        state.SkipWithError("the tooltip did not get its lines");
}

void BM_WriteConfigAllEntries(benchmark::State &state)
{
    Plugin p(QStringLiteral(R"({"dde-network":{"wired":true}})"));
    Settings settings;
    p.plugin.readConfig(&settings);
    if (settings.size() != NimbetPlugin::settingCount) {
        state.SkipWithError("readConfig did not give all the settings");
        return;
    }
    for (auto _ : state)
        p.plugin.writeConfig(&settings);
}

BENCHMARK(BM_ToHumanRead);
BENCHMARK(BM_TooltipText);
BENCHMARK(BM_WriteConfigAllEntries);

} // namespace

int main(int argc, char **argv)
{
    isolateBenchEnvironment();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
