// The composer's work per keystroke while a mention list is open: the query filtered over the
// workspace's files (the first eight matches) and the pop-up list rebuilt and placed above the
// field, offscreen in a 1280 × 800 window.
#include <benchmark/benchmark.h>

#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "velmora/widgets/input/composer_triggers.h"
#include "velmora/widgets/input/widgets/composer_popup_list.h"

namespace {

void BM_FileMentionKeystroke(benchmark::State& state) {
    QList<velmora::WorkspaceFile> files;
    QList<QString> names;
    for (int i = 0; i < state.range(0); ++i) {
        velmora::WorkspaceFile file;
        file.name = QStringLiteral("%1_report_%2.md").arg(i % 7 ? "data" : "Summary").arg(i);
        file.path = QStringLiteral("/home/user/workspace/projects/study/") + file.name;
        files << file;
        names << file.name;
    }
    QWidget window;
    window.resize(1280, 800);
    auto* column = new QVBoxLayout(&window);
    column->addStretch(1);
    auto* field = new QPlainTextEdit(&window);
    field->setFixedHeight(40);
    column->addWidget(field);
    velmora::MentionFileOverlay list([](const velmora::WorkspaceFile&) {}, &window);
    window.show();
    const QStringList queries{"s", "su", "sum", "summ", "summa", "summar", "summary"};
    int k = 0;
    for (auto _ : state) {
        const QString query = queries[k++ % queries.size()];
        QList<velmora::WorkspaceFile> shown;
        for (const int i : velmora::firstNameMatches(names, query)) shown << files[i];
        list.setFiles(shown);
        list.placeAbove(field);
        benchmark::DoNotOptimize(list.geometry());
    }
}
BENCHMARK(BM_FileMentionKeystroke)->Arg(100)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
