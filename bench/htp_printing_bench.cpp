// Lays out and writes the drawing-report printout: A4 and Letter, 2 and 10 pages, with and
// without a 4000 × 3000 drawing; and a cached layout painted again, as the preview does after
// the drawing switch is turned back. Reports the PDF size.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

#include "widgets/visual/htp_print_document.h"

namespace {

widgets::HtpPrintContent contentFor(const QPageLayout& layout, int pages, bool drawing) {
    widgets::HtpPrintContent c;
    c.reportId = 9101;
    c.createTime = 1'700'000'000'000;
    c.surveyUrl = QStringLiteral("https://survey.example/htp");
    models::CategoryItemData number;
    number.key = QStringLiteral("htpUserNumber");
    number.text = QStringLiteral("编号");
    number.value = "HTP2024001";
    c.entries = {number};
    c.numberEntry = number;
    if (drawing) {
        c.picture = QImage(4000, 3000, QImage::Format_RGB32);
        c.picture.fill(Qt::white);
        QPainter p(&c.picture);
        p.setPen(QPen(Qt::black, 20));
        p.drawEllipse(1000, 500, 2000, 2000);
    }
    QStringList lines;
    for (int i = 0;; ++i) {
        lines << QStringLiteral("第%1段：房屋完整，门窗开放，树木挺拔，人物比例协调。").arg(i);
        c.reportText = lines.join(u'\n');
        if (widgets::HtpPrintDocument(c, layout).pageCount() >= pages) break;
    }
    return c;
}

void BM_Printout(benchmark::State& state) {
    const bool letter = state.range(0) == 1;
    const int pages = int(state.range(1));
    const bool drawing = state.range(2) == 1;
    const QPageLayout layout =
        letter ? widgets::HtpPrintDocument::letterLayout() : widgets::HtpPrintDocument::a4Layout();
    const widgets::HtpPrintContent content = contentFor(layout, pages, drawing);
    qint64 bytes = 0;
    int counted = 0;
    for (auto _ : state) {
        const widgets::HtpPrintDocument doc(content, layout);
        const QByteArray pdf = doc.pdf();
        bytes = pdf.size();
        counted = doc.pageCount();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["pdf_kB"] = double(bytes) / 1024;
    state.counters["pages"] = counted;
}
BENCHMARK(BM_Printout)
    ->ArgsProduct({{0, 1}, {2, 10}, {0, 1}})
    ->ArgNames({"letter", "pages", "drawing"})
    ->Unit(benchmark::kMillisecond);

// The preview after the switch is turned back: the kept layout painted onto a fresh page.
void BM_CachedPreviewPaint(benchmark::State& state) {
    const QPageLayout layout = widgets::HtpPrintDocument::a4Layout();
    const widgets::HtpPrintDocument doc(contentFor(layout, 2, false), layout);
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        doc.paint(writer);
    }
}
BENCHMARK(BM_CachedPreviewPaint)->Unit(benchmark::kMillisecond);

}  // namespace
