#include "widgets/markdown/custom/markdown_custom_renderer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>

#include "../markdown_test_theme.h"
#include "framework/theme/app_theme.h"
#include "picture_output.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "widgets/markdown/custom/mermaid_diagrams.h"
#include "widgets/markdown/custom/tex_typesetter.h"
#include "widgets/markdown/markdown_flow.h"
#include "widgets/markdown/markdown_layout.h"

namespace {

using testing_support::waitUntil;
using widgets::MarkdownCustomRenderer;
using widgets::MarkdownHit;
using widgets::MarkdownLayout;
using widgets::MarkdownObjectRequest;

class MarkdownCustomRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        typesetter = new widgets::TexTypesetter;
        diagrams = new widgets::MermaidDiagrams;
        renderer = new MarkdownCustomRenderer(*typesetter, *diagrams);
    }
    static void TearDownTestSuite() {
        delete std::exchange(renderer, nullptr);
        delete std::exchange(diagrams, nullptr);
        delete std::exchange(typesetter, nullptr);
    }

    // A layout at 600 px, with or without the renderer.
    static std::unique_ptr<MarkdownLayout> layoutOf(const QString& markdown, bool rendered = true) {
        auto layout = std::make_unique<MarkdownLayout>();
        layout->setObjectRenderer(rendered ? renderer : nullptr);
        layout->setTheme(lightMarkdownTheme());
        layout->setContent(markdown);
        layout->layout(600);
        return layout;
    }

    // Waits for `condition`, then lets the layouts take what arrived.
    template <class Condition>
    static bool settle(Condition condition) {
        const bool held = waitUntil(condition, std::chrono::seconds(60));
        waitUntil([] { return false; }, std::chrono::milliseconds(20));
        return held;
    }

    static MarkdownObjectRequest inlineFormula(const QString& source) {
        return {MarkdownObjectRequest::Kind::InlineFormula, source, lightMarkdownTheme().bodyStyle,
                lightMarkdownTheme()};
    }

    static std::optional<QPointF> findHit(const MarkdownLayout& layout, MarkdownHit::Kind kind) {
        for (qreal y = 0; y < layout.height(); y += 2)
            for (qreal x = 0; x < layout.width(); x += 2)
                if (layout.hitAt({x, y}).kind == kind) return QPointF(x, y);
        return std::nullopt;
    }

    static inline widgets::TexTypesetter* typesetter = nullptr;
    static inline widgets::MermaidDiagrams* diagrams = nullptr;
    static inline MarkdownCustomRenderer* renderer = nullptr;
};

TEST_F(MarkdownCustomRendererTest, FormulasArriveInTheLayoutAndAFailingOneStaysItsSource) {
    const QString markdown = QStringLiteral(
        "Inline \\(\\frac{a}{b} + x^2\\) in a line, a broken \\(\\frac{a\\) stays text.\n\n"
        "\\[\\int_0^1 \\sum_{k=1}^{n} \\frac{x^k}{k!}\\,dx\\]\n\nAfter.");
    auto layout = layoutOf(markdown);
    const qreal placeholderHeight = layout->height();
    QSignalSpy ready(renderer, &widgets::MarkdownObjectRenderer::objectReady);
    ASSERT_TRUE(settle([&] { return ready.size() == 2; })) << "the two formulas that parse";
    EXPECT_GT(layout->height(), placeholderHeight + 10) << "the display formula is taller";
    const QImage rendered = renderedLayout(*layout);
    testing_support::savePicture(rendered, QStringLiteral("layout_with_formulas"));
    EXPECT_NE(rendered, renderedLayout(*layoutOf(markdown, false)));

    // The broken formula alone looks exactly as it does without any renderer: its source.
    const QString broken = QStringLiteral("a broken \\(\\frac{a\\) stays text.");
    auto brokenLayout = layoutOf(broken);
    const widgets::TexRequest tex = widgets::TexRequest::of(
        QStringLiteral("\\frac{a"), lightMarkdownTheme().bodyStyle, framework::AppTheme::tokens());
    ASSERT_TRUE(settle([&] { return typesetter->formula(tex) != nullptr; }));
    EXPECT_EQ(renderer->object(inlineFormula(QStringLiteral("\\frac{a"))), nullptr);
    EXPECT_EQ(renderedLayout(*brokenLayout), renderedLayout(*layoutOf(broken, false)));
}

TEST_F(MarkdownCustomRendererTest, AFlowchartIsDrawnAndASequenceDiagramKeepsTheCodePanel) {
    const QString flowchart = QStringLiteral(
        "Flow:\n\n```mermaid\ngraph LR\n  A[开始] --> B{检查}\n  B -->|通过| C((结束))\n"
        "  B -.->|重试| A\n```\n\nEnd.");
    auto layout = layoutOf(flowchart);
    EXPECT_TRUE(findHit(*layout, MarkdownHit::Kind::CopyButton))
        << "the code panel stands in while the layout runs";
    EXPECT_TRUE(settle([&] { return !findHit(*layout, MarkdownHit::Kind::CopyButton); }))
        << "the diagram replaced it";
    testing_support::savePicture(renderedLayout(*layout), QStringLiteral("layout_with_flowchart"));

    const QString sequence = QStringLiteral(
        "```mermaid\nsequenceDiagram\n  Alice->>Bob: Hello\n  Bob-->>Alice: Hi\n```");
    auto fallback = layoutOf(sequence);
    settle([] { return true; });
    const std::optional<QPointF> copy = findHit(*fallback, MarkdownHit::Kind::CopyButton);
    ASSERT_TRUE(copy) << "the code panel titled mermaid, copyable";
    EXPECT_EQ(fallback->hitAt(*copy).code,
              QStringLiteral("sequenceDiagram\n  Alice->>Bob: Hello\n  Bob-->>Alice: Hi\n"));
    testing_support::savePicture(renderedLayout(*fallback),
                                 QStringLiteral("layout_sequence_diagram_fallback"));
}

TEST_F(MarkdownCustomRendererTest, AStreamedDiagramIsLaidOutOnlyOnceItsFenceCloses) {
    QSignalSpy ready(diagrams, &widgets::MermaidDiagrams::diagramReady);
    const QString open = QStringLiteral("```mermaid\ngraph TD\n  X1 --> Y1\n  Y1 --> Z1");
    auto layout = layoutOf(open);
    waitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(ready.size(), 0) << "an open fence is never parsed or laid out";
    EXPECT_TRUE(findHit(*layout, MarkdownHit::Kind::CopyButton));
    layout->setContent(open + QStringLiteral("\n```"));
    layout->layout(600);
    ASSERT_TRUE(settle([&] { return ready.size() == 1; }));
    EXPECT_FALSE(findHit(*layout, MarkdownHit::Kind::CopyButton));
}

TEST_F(MarkdownCustomRendererTest, WithoutAnEngineEveryFormulaShowsItsSourceAfterOneWarning) {
    testing_support::LogCapture log;
    widgets::TexTypesetter broken(QStringLiteral(":/no/such/bundle.js"));
    MarkdownCustomRenderer sources(broken, *diagrams);
    const QString markdown = QStringLiteral("A \\(x^2\\) and \\(y_1\\).\n\n\\[\\frac{a}{b}\\]");
    auto layout = std::make_unique<MarkdownLayout>();
    layout->setObjectRenderer(&sources);
    layout->setTheme(lightMarkdownTheme());
    layout->setContent(markdown);
    layout->layout(600);
    const widgets::TexRequest tex = widgets::TexRequest::of(
        QStringLiteral("x^2"), lightMarkdownTheme().bodyStyle, framework::AppTheme::tokens());
    ASSERT_TRUE(settle([&] { return broken.formula(tex) != nullptr; }));
    EXPECT_EQ(renderedLayout(*layout), renderedLayout(*layoutOf(markdown, false)));
    EXPECT_EQ(log.lines().filter(QStringLiteral("cannot load")).size(), 1);
}

}  // namespace
