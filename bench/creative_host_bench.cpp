// The card-workflow workbench on the largest form (64 cards): the controller's share of a title
// keystroke (a new revision and the restarted debounce), the whole keystroke on the workbench page
// (the revision, the card list and the tools-JSON view compiled again) and the debounced local
// save (canonical text and the preferences write) that follows a pause in typing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <memory>

#include "agent_benches/creative/shell/creative_bench_workspace_shell.h"
#include "client/features/creative/kernel/creative_workbench_controller.h"
#include "client/features/creative/research_creative_workbench_page.h"
#include "creative_spec_fixtures.h"
#include "framework/data/sharedpref/preference_store.h"
#include "support/keyring_double.h"
#include "support/run_task.h"

namespace {

using client::CreativeWorkbenchController;
using testing_support::runTask;

struct Bench {
    QTemporaryDir dir;
    std::shared_ptr<framework::PreferenceStore> preferences =
        runTask(framework::PreferenceStore::open(
            dir.filePath("prefs"), {}, std::make_shared<testing_support::KeyringDouble>()));
    // No cloud call is made: the services stay empty.
    CreativeWorkbenchController controller{
        client::ResearchCreativeCloudServices{},
        client::CreativeWorkbenchContext{7, "account:7:supervisor_7", "1.4.0"},
        client::SharedPreferencesCreativeLocalDraftStore(preferences)};
};

void BM_TitleKeystrokeOnLargestForm(benchmark::State& state) {
    Bench bench;
    agent_benches::CreativeSpec spec = agent_benches::creative_fixtures::largestForm();
    bench.controller.replace(spec);
    qint64 keystroke = 0;
    for (auto _ : state) {
        spec.title = QStringLiteral("表单 %1").arg(++keystroke % 1000);
        bench.controller.replace(spec);
        benchmark::DoNotOptimize(bench.controller.editor().current());
    }
}
BENCHMARK(BM_TitleKeystrokeOnLargestForm)->Unit(benchmark::kMicrosecond);

void BM_PageTitleKeystrokeOnLargestForm(benchmark::State& state) {
    Bench bench;
    client::ResearchCreativeWorkbenchInputs inputs;
    inputs.context = {7, "account:7:supervisor_7", "1.4.0"};
    const agent_benches::CreativeSpec spec = agent_benches::creative_fixtures::largestForm();
    inputs.runSnapshot =
        framework::Json{{"spec", QString::fromUtf8(spec.canonicalJson())}, {"revision", 1}};
    // No cloud call is made while typing.
    client::ResearchCreativeWorkbenchPage page({nullptr, bench.preferences}, std::move(inputs));
    page.resize(1280, 800);
    page.show();
    while (page.isLoading()) QApplication::processEvents();
    auto* field = page.findChild<QLineEdit*>(QStringLiteral("creativeTitleField"));
    page.tabs()->setCurrentIndex(1);
    QApplication::processEvents();
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(field, &key);
        if (field->text().size() > 200) field->setText(QStringLiteral("表单"));
    }
}
BENCHMARK(BM_PageTitleKeystrokeOnLargestForm)->Unit(benchmark::kMillisecond);

void BM_DebouncedLocalSaveOfLargestForm(benchmark::State& state) {
    Bench bench;
    bench.controller.replace(agent_benches::creative_fixtures::largestForm());
    for (auto _ : state) runTask(bench.controller.saveLocal());
}
BENCHMARK(BM_DebouncedLocalSaveOfLargestForm)->Unit(benchmark::kMicrosecond);

}  // namespace
