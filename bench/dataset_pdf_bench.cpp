// Text extraction of a 300-page PDF (made here with QPdfWriter, 40 lines a page) by the dataset
// import's PDF reader, the step an import of a PDF spends its time in.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include "agent/dataset/scripts/dataset_import_worker.h"

namespace {

QByteArray makePdf(int pages) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    const int step = writer.height() / 44;
    for (int page = 0; page < pages; ++page) {
        if (page > 0) writer.newPage();
        for (int line = 0; line < 40; ++line) {
            painter.drawText(0, step * (line + 2),
                             QStringLiteral("第%1页 第%2行：睡眠卫生是指有助于获得良好睡眠的习惯。")
                                 .arg(page + 1)
                                 .arg(line + 1));
        }
    }
    painter.end();
    return buffer.data();
}

void BM_PdfText(benchmark::State& state) {
    static const QByteArray pdf = makePdf(300);
    qsizetype characters = 0;
    for (auto _ : state) {
        const std::optional<QString> text = agent::DatasetImportWorker::pdfText(pdf);
        characters = text ? text->size() : -1;
    }
    state.counters["characters"] = static_cast<double>(characters);
    state.counters["pdf_bytes"] = static_cast<double>(pdf.size());
}
BENCHMARK(BM_PdfText)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
