// The CSV preview's parse of a large file: every row is read and counted, 200 are kept.
#include <benchmark/benchmark.h>

#include <QString>

#include "velmora/widgets/resource/csv_preview_data.h"

namespace {

// About 100 bytes a row, with a quoted field holding a comma in every tenth row.
QString csvText(int rows) {
    QString text = QStringLiteral("subject_id,visit,score_a,score_b,note,site,date\n");
    text.reserve(qsizetype(rows) * 100);
    for (int i = 0; i < rows; ++i) {
        text += QStringLiteral("S%1,%2,%3.25,%4,")
                    .arg(i, 7, 10, QChar(u'0'))
                    .arg(i % 12)
                    .arg(i % 97)
                    .arg(i % 53);
        text += i % 10 == 0 ? QStringLiteral("\"seen twice, fine\"")
                            : QStringLiteral("no remarks at all");
        text +=
            QStringLiteral(",site-%1,2026-12-%2\n").arg(i % 7).arg(1 + i % 28, 2, 10, QChar(u'0'));
    }
    return text;
}

void BM_CsvPreviewParse(benchmark::State& state) {
    const QString text = csvText(int(state.range(0)));
    for (auto _ : state) {
        velmora::CsvPreviewData data = velmora::CsvPreviewData::parse(text);
        benchmark::DoNotOptimize(data.totalRows);
    }
    // Bytes of the file as UTF-8 (all ASCII here), the figure a file size is given in.
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_CsvPreviewParse)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
