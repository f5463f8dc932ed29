// The work of the search tools: walking a tree of 2,000 files in 40 folders and rewriting the
// matches of a grouped expression on 10,000 lines (both on a worker), and deciding under the
// default rules whether each of 2,000 files may be read (on the UI thread).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include "velmora/core/permission/permission_gate.h"
#include "velmora/core/tool/tools/file_tree_walk.h"
#include "velmora/core/tool/tools/regex_replacement.h"
#include "velmora/stores/permission_store.h"

namespace {

void BM_WalkTwoThousandFiles(benchmark::State& state) {
    QTemporaryDir root;
    for (int folder = 0; folder < 40; ++folder) {
        const QString path = root.filePath(QStringLiteral("d%1/sub").arg(folder));
        QDir().mkpath(path);
        for (int file = 0; file < 50; ++file) {
            QFile out(path + QStringLiteral("/f%1.md").arg(file));
            if (out.open(QIODevice::WriteOnly)) out.write("x");
        }
    }
    for (auto _ : state) {
        velmora::FileTreeWalk walk = velmora::walkFileTree(root.path());
        benchmark::DoNotOptimize(walk);
    }
}
BENCHMARK(BM_WalkTwoThousandFiles)->Unit(benchmark::kMillisecond);

void BM_ReplaceGroupsOnTenThousandLines(benchmark::State& state) {
    QStringList lines;
    for (int i = 0; i < 10000; ++i)
        lines.append(QStringLiteral("width: %1px; height: %2px;").arg(i).arg(i * 2));
    QRegularExpression expression(QStringLiteral("(\\d+)px"));
    expression.optimize();
    const QString replacement = QStringLiteral("${1}em");
    for (auto _ : state) {
        for (const QString& line : lines) {
            QString replaced = velmora::replaceRegexMatches(line, expression, replacement);
            benchmark::DoNotOptimize(replaced);
        }
    }
}
BENCHMARK(BM_ReplaceGroupsOnTenThousandLines)->Unit(benchmark::kMillisecond);

void BM_ReadDecisionsForTwoThousandFiles(benchmark::State& state) {
    velmora::PermissionStore store;
    const velmora::PermissionGate gate(&store);
    QStringList targets;
    for (int i = 0; i < 2000; ++i)
        targets.append(QStringLiteral("d%1/sub/f%2.md").arg(i % 40).arg(i));
    for (auto _ : state) {
        QStringList allowed = gate.allowedOnly(QStringLiteral("read"), targets);
        benchmark::DoNotOptimize(allowed);
    }
}
BENCHMARK(BM_ReadDecisionsForTwoThousandFiles)->Unit(benchmark::kMillisecond);

}  // namespace
