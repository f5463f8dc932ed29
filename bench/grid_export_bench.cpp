// The data screen's grid export: a grid of 5,000 rows by 200 columns (the five fixed columns and
// 195 data columns, a tenth of the cells missing, some rows mostly empty) written to the
// workbook with the completeness filter at 50 %, as the export does it on its worker.
#include <benchmark/benchmark.h>

#include "client/features/export/user/grid_export.h"

namespace {

constexpr int kRows = 5000;
constexpr int kColumns = 200;

const client::GridSnapshot& grid() {
    static const client::GridSnapshot g = [] {
        client::GridSnapshot out;
        for (int c = 0; c < kColumns; ++c) out.titles.append(QStringLiteral("第%1题").arg(c));
        for (int r = 0; r < kRows; ++r) {
            QStringList row;
            row.reserve(kColumns);
            for (int c = 0; c < kColumns; ++c) {
                const bool missing = (r % 7 == 0 && c > 20) || (r * 31 + c) % 10 == 0;
                row.append(missing ? QStringLiteral("-") : QStringLiteral("答案%1").arg(r + c));
            }
            out.rows.append(row);
        }
        return out;
    }();
    return g;
}

void BM_GridWorkbook(benchmark::State& state) {
    const client::GridSnapshot& g = grid();
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = client::buildGridWorkbook(g, 50).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
    state.counters["cells"] = double(kRows) * kColumns;
}
BENCHMARK(BM_GridWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
