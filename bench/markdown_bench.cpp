#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>

#ifdef WORKSTATION_HAVE_MD4C
#include <md4c.h>
#endif

#include "framework/theme/research_theme.h"
#include "widgets/markdown/markdown_component.h"
#include "widgets/markdown/markdown_layout.h"

namespace {

using widgets::GptMarkdownConfig;
using widgets::GptMarkdownThemeData;
using widgets::MarkdownComponent;

constexpr qsizetype answerSize = 57 * 1024;

const GptMarkdownThemeData& theme() {
    static const GptMarkdownThemeData t =
        GptMarkdownThemeData::fromTheme(framework::themeTokens(framework::Brightness::Light));
    return t;
}

// One section of a model answer; `n` varies the numbers so no two sections are equal.
QString answerSection(int n) {
    return QStringLiteral(
               "## Section %1: results and method\n\n"
               "The measured value rises with **load %1** and falls with *temperature*; see "
               "[the report](https://example.com/report/%1) and the source 【3†source】[%1]. "
               "Inline math \\(x_%1 = \\frac{a}{b} + c^2\\) holds, `code_%1()` runs, and "
               "~~old claim~~ is gone.\n\n"
               "- first point with **bold** text and a formula \\(e^{i\\pi} + 1 = 0\\)\n"
               "- second point with `inline code` and *emphasis*\n"
               "  - nested point %1\n"
               "1. ordered step one\n"
               "2. ordered step two with [a link](https://example.com/%1)\n\n"
               "| Name | Value | Unit |\n| --- | :---: | ---: |\n| alpha | %1 | m |\n"
               "| beta | 2.5 | s |\n| gamma | **7** | kg |\n\n"
               "```cpp\nint f%1(int x) {\n    return x * %1;\n}\n```\n\n"
               "\\[\n\\int_0^%1 x^2 \\, dx = \\frac{%1^3}{3}\n\\]\n\n"
               "> A quoted remark about section %1 with *style*.\n\n")
        .arg(n);
}

// A deterministic model answer of about 57 KB: mixed sections and one mermaid diagram. Each
// `variant` numbers its sections apart from the others', so no line of one is a line of another
// (code lines are laid out once per process and text).
QString modelAnswer(int variant = 0) {
    QString s = QStringLiteral("# Analysis\n\n");
    for (int n = 1; s.size() < answerSize; ++n) {
        s += answerSection(variant * 10000 + n);
        if (n == 3)
            s += QStringLiteral(
                "```mermaid\ngraph TD\n  A[Start] --> B{Check}\n  B -->|yes| C[Done]\n"
                "  B -->|no| A\n```\n\n");
    }
    return s;
}

// One line of `unit` repeated to about 57 KB.
QString repeatedLine(const QString& unit) { return unit.repeated(answerSize / unit.size()); }

void parse(benchmark::State& state, const QString& text) {
    const GptMarkdownConfig config{theme().bodyStyle};
    for (auto _ : state) {
        QList<widgets::InlineSpan> spans = MarkdownComponent::generate(theme(), text, config, true);
        benchmark::DoNotOptimize(spans);
    }
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(QChar)));
}

void BM_MarkdownParse_Answer(benchmark::State& state) { parse(state, modelAnswer()); }
BENCHMARK(BM_MarkdownParse_Answer)->Unit(benchmark::kMillisecond);

void BM_MarkdownParse_Pathological(benchmark::State& state, const char16_t* unit) {
    parse(state, repeatedLine(QString::fromUtf16(unit)));
}
BENCHMARK_CAPTURE(BM_MarkdownParse_Pathological, strike, u"~~a ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownParse_Pathological, source_bracket, u"【[")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownParse_Pathological, display_tex, u"\\[a")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarkdownParse_Pathological, bold, u"**a ")->Unit(benchmark::kMillisecond);

// Parse and layout of the whole answer at 760 pixels, formulas as their placeholders; each
// iteration an answer the process has not laid out before. Only the parse and layout are timed:
// making the empty layout and freeing the laid-out one are not.
void BM_MarkdownRender_Cold(benchmark::State& state) {
    int variant = 0;
    for (auto _ : state) {
        const QString answer = modelAnswer(++variant);
        widgets::MarkdownLayout layout;
        layout.setTheme(theme());
        QElapsedTimer timer;
        timer.start();
        layout.setContent(answer);
        layout.layout(760);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        benchmark::DoNotOptimize(layout.height());
    }
}
BENCHMARK(BM_MarkdownRender_Cold)->UseManualTime()->Unit(benchmark::kMillisecond);

#ifdef WORKSTATION_HAVE_MD4C
// The same answer through md4c (parse only, CommonMark with tables): for scale, the dialects
// differ.
void BM_MarkdownParse_Md4c(benchmark::State& state) {
    const QByteArray answer = modelAnswer().toUtf8();
    MD_PARSER parser{};
    parser.flags = MD_FLAG_TABLES | MD_FLAG_STRIKETHROUGH | MD_FLAG_LATEXMATHSPANS;
    parser.enter_block = [](MD_BLOCKTYPE, void*, void*) { return 0; };
    parser.leave_block = [](MD_BLOCKTYPE, void*, void*) { return 0; };
    parser.enter_span = [](MD_SPANTYPE, void*, void*) { return 0; };
    parser.leave_span = [](MD_SPANTYPE, void*, void*) { return 0; };
    parser.text = [](MD_TEXTTYPE, const MD_CHAR*, MD_SIZE size, void* count) {
        *static_cast<MD_SIZE*>(count) += size;
        return 0;
    };
    for (auto _ : state) {
        MD_SIZE count = 0;
        md_parse(answer.constData(), MD_SIZE(answer.size()), &parser, &count);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_MarkdownParse_Md4c)->Unit(benchmark::kMillisecond);
#endif

// The laid-out answer laid out again at another width: three widths in turn, one more than the
// layout keeps, so each is laid out anew.
void BM_MarkdownRender_Relayout(benchmark::State& state) {
    widgets::MarkdownLayout layout;
    layout.setTheme(theme());
    layout.setContent(modelAnswer());
    layout.layout(760);
    const qreal widths[] = {640, 700, 760};
    int next = 0;
    for (auto _ : state) {
        next = (next + 1) % 3;
        layout.layout(widths[next]);
        benchmark::DoNotOptimize(layout.height());
    }
}
BENCHMARK(BM_MarkdownRender_Relayout)->Unit(benchmark::kMillisecond);

// The answer streamed in chunks of 8 characters, `chunks` chunks per update (a chat's update
// batches the chunks that arrived since its last frame; 4 is a frame of 100 ms, about 32
// characters), each update generating and laying out at 760 pixels on the UI thread and, with
// `measuredAt`, measuring at that width too (a host that measures at one width and paints at
// another, as a bubble with padding does). The iteration's time is the sum of the updates (making
// the empty layout and freeing the full one are not timed); max_update_ms is the longest single
// update of the last stream (the first warms the font caches).
void streamAnswer(benchmark::State& state, qsizetype chunks, qreal measuredAt) {
    const qsizetype step = 8 * chunks;
    double longest = 0;
    qsizetype updates = 0;
    int variant = 0;
    for (auto _ : state) {
        const QString answer = modelAnswer(++variant);
        widgets::MarkdownLayout layout;
        layout.setTheme(theme());
        layout.layout(760);
        updates = 0;
        longest = 0;
        qint64 total = 0;
        QElapsedTimer timer;
        for (qsizetype at = 0; at < answer.size(); at += step) {
            const QStringView chunk =
                QStringView(answer).sliced(at, std::min(step, answer.size() - at));
            timer.start();
            layout.appendContent(chunk);
            if (measuredAt > 0) benchmark::DoNotOptimize(layout.heightAt(measuredAt));
            const qint64 spent = timer.nsecsElapsed();
            total += spent;
            longest = std::max(longest, spent / 1e6);
            ++updates;
        }
        state.SetIterationTime(double(total) / 1e9);
        benchmark::DoNotOptimize(layout.height());
    }
    state.counters["max_update_ms"] = longest;
    state.counters["updates"] = double(updates);
}

void BM_MarkdownRender_Stream(benchmark::State& state) { streamAnswer(state, state.range(0), 0); }
BENCHMARK(BM_MarkdownRender_Stream)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_MarkdownRender_StreamTwoWidths(benchmark::State& state) { streamAnswer(state, 1, 800); }
BENCHMARK(BM_MarkdownRender_StreamTwoWidths)->UseManualTime()->Unit(benchmark::kMillisecond);

// Hostile answers laid out whole at 760 pixels: a line of `state.range(0)` KiB with no place
// to break (arg 1) or a fence of that many KiB in lines of 64 characters (arg 2).
void BM_MarkdownRender_Hostile(benchmark::State& state) {
    const qsizetype size = state.range(0) * 1024;
    QString answer;
    if (state.range(1) == 1) {
        answer = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789").repeated(size / 36);
    } else {
        const QString line = QString(63, u'x') + u'\n';
        answer = QStringLiteral("```\n") + line.repeated(size / 64) + QStringLiteral("```\n");
    }
    for (auto _ : state) {
        widgets::MarkdownLayout layout;
        layout.setTheme(theme());
        layout.setContent(answer);
        layout.layout(760);
        benchmark::DoNotOptimize(layout.height());
    }
}
BENCHMARK(BM_MarkdownRender_Hostile)
    ->ArgNames({"KiB", "shape"})
    ->ArgsProduct({{64, 1024}, {1, 2}})
    ->Unit(benchmark::kMillisecond);

// The no-break line of 1 MiB streamed in chunks of 64 characters: max_update_ms is the longest
// update.
void BM_MarkdownRender_StreamLongLine(benchmark::State& state) {
    const QString answer =
        QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789").repeated(1024 * 1024 / 36);
    double longest = 0;
    for (auto _ : state) {
        widgets::MarkdownLayout layout;
        layout.setTheme(theme());
        layout.layout(760);
        longest = 0;
        qint64 total = 0;
        QElapsedTimer timer;
        for (qsizetype at = 0; at < answer.size(); at += 64) {
            timer.start();
            layout.appendContent(
                QStringView(answer).sliced(at, std::min<qsizetype>(64, answer.size() - at)));
            const qint64 spent = timer.nsecsElapsed();
            total += spent;
            longest = std::max(longest, spent / 1e6);
        }
        state.SetIterationTime(double(total) / 1e9);
    }
    state.counters["max_update_ms"] = longest;
}
BENCHMARK(BM_MarkdownRender_StreamLongLine)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What a streamed chunk repaints of a rounded panel: the bottom 80 pixels (its last lines and
// bottom corners) of a 200-line code block or a 60-row table laid out at 760 pixels, painted
// into a 760 x 800 window picture at a device pixel ratio of `dpr` with the strip as the
// painter's clip, as a widget's paint event has it. Making the picture and a first paint, which
// caches the glyphs, are not timed.
void BM_MarkdownPaint_PanelStrip(benchmark::State& state) {
    const bool table = state.range(0) != 0;
    const qreal dpr = qreal(state.range(1));
    QString text;
    if (table) {
        text = QStringLiteral("| Name | Value | Unit |\n| --- | :---: | ---: |\n");
        for (int i = 0; i < 60; ++i) text += QStringLiteral("| row %1 | %1.5 | m |\n").arg(i);
    } else {
        text = QStringLiteral("```cpp\n");
        for (int i = 0; i < 200; ++i)
            text += QStringLiteral("    int value%1 = compute(%1) * factor;\n").arg(i);
        text += QStringLiteral("```\n");
    }
    widgets::MarkdownLayout layout;
    layout.setTheme(theme());
    layout.setContent(text);
    layout.layout(760);
    QImage window(QSize(760, 800) * dpr, QImage::Format_ARGB32_Premultiplied);
    window.setDevicePixelRatio(dpr);
    window.fill(Qt::white);
    const QPointF origin(0, 760 - layout.height());
    const QRectF strip(0, 680, 760, 80);
    const auto paint = [&] {
        QPainter painter(&window);
        painter.setClipRect(strip);
        layout.paint(painter, origin, strip);
    };
    paint();  // the glyphs cached
    for (auto _ : state) paint();
}
BENCHMARK(BM_MarkdownPaint_PanelStrip)
    ->ArgNames({"table", "dpr"})
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
