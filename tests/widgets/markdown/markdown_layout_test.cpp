#include "widgets/markdown/markdown_layout.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "framework/theme/research_theme.h"
#include "markdown_test_theme.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "widgets/markdown/drisk_markdown.h"
#include "widgets/markdown/markdown_object_renderer.h"

namespace {

using widgets::MarkdownHit;
using widgets::MarkdownLayout;

// Pictures go into the build tree, beside the test binary.
QString savePicture(const QImage& image, const QString& name) {
    const QString path =
        QCoreApplication::applicationDirPath() + u'/' + name + QStringLiteral(".png");
    image.save(path);
    return path;
}

std::unique_ptr<MarkdownLayout> laidOut(const QString& markdown, qreal width = 600) {
    auto layout = std::make_unique<MarkdownLayout>();
    layout->setTheme(lightMarkdownTheme());
    layout->setContent(markdown);
    layout->layout(width);
    return layout;
}

// The first point, scanning rows then columns, where the layout shows `kind`.
std::optional<QPointF> findHit(const MarkdownLayout& layout, MarkdownHit::Kind kind,
                               QRectF area = {}) {
    if (area.isEmpty()) area = QRectF(0, 0, layout.width(), layout.height());
    for (qreal y = area.top(); y < area.bottom(); y += 2)
        for (qreal x = area.left(); x < area.right(); x += 2)
            if (layout.hitAt({x, y}).kind == kind) return QPointF(x, y);
    return std::nullopt;
}

TEST(MarkdownLayoutTest, SampleAnswerRenders) {
    auto layout = laidOut(QStringLiteral(
        "# Title\n\nSome **bold** and *italic* text with `code` and a [link](https://x.org) "
        "and a source [2] and \\(x^2\\) inline.\n\n- one\n- two\n  - nested\n1. first\n2. "
        "second\n\n"
        "[x] done\n(x) radio\n\n> a quote\n> more\n\n---\n\n```cpp\nint main() { return 0; "
        "}\n```\n\n"
        "| a | b |\n|:-|-:|\n| 1 | 2 |\n| 3 | 4 |\n\n> [!TIP] Hint\n> body text\n"));
    savePicture(renderedLayout(*layout), QStringLiteral("markdown_sample"));
    EXPECT_GT(layout->height(), 400);
    EXPECT_TRUE(findHit(*layout, MarkdownHit::Kind::Link));
}

QColor pixel(const QImage& image, QPointF at) { return image.pixelColor(at.toPoint()); }

TEST(MarkdownLayoutTest, LinksTakeTheHoverColourAndTapsReachOnlyTheHandler) {
    widgets::DriskMarkdown view;
    view.layoutObject().setTheme(lightMarkdownTheme());
    view.setContent(QStringLiteral("See [the report](https://example.com/r) now."));
    view.resize(400, view.heightForWidth(400));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    std::vector<std::pair<QString, QString>> taps;
    const std::optional<QPointF> link = findHit(view.layoutObject(), MarkdownHit::Kind::Link);
    ASSERT_TRUE(link);
    // No handler: a tap does nothing.
    QTest::mouseClick(&view, Qt::LeftButton, {}, link->toPoint());
    view.setOnLinkTap(
        [&](const QString& url, const QString& title) { taps.emplace_back(url, title); });
    QTest::mouseMove(&view, link->toPoint());
    EXPECT_EQ(view.layoutObject().hoveredLinkUrl(), QStringLiteral("https://example.com/r"));
    EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&view, Qt::LeftButton, {}, link->toPoint());
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].first, QStringLiteral("https://example.com/r"));
    EXPECT_EQ(taps[0].second, QStringLiteral("the report"));
    // A press on the link released elsewhere is no tap.
    QTest::mousePress(&view, Qt::LeftButton, {}, link->toPoint());
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(taps.size(), 1u);
    QTest::mouseMove(&view, QPoint(2, 2));
    EXPECT_TRUE(view.layoutObject().hoveredLinkUrl().isEmpty());
}

TEST(MarkdownLayoutTest, TheCopyButtonCopiesTheCodeAndShowsCopiedForItsDuration) {
    auto layout = laidOut(QStringLiteral("```python\nprint('```')\n```"), 420);
    layout->copiedDuration = std::chrono::milliseconds(150);
    const std::optional<QPointF> button = findHit(*layout, MarkdownHit::Kind::CopyButton);
    ASSERT_TRUE(button);
    EXPECT_EQ(layout->hitAt(*button).code, QStringLiteral("print('```')\n"));
    const QImage before = renderedLayout(*layout);
    layout->mousePress(*button, Qt::LeftButton);
    layout->mouseRelease(*button, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("print('```')\n"));
    EXPECT_TRUE(layout->isCopied(0));
    const QImage copied = renderedLayout(*layout);
    savePicture(copied, QStringLiteral("markdown_code_copied"));
    EXPECT_FALSE(copied == before);
    // A second press within the duration: the label turns back with the first press's reset.
    QTest::qWait(80);
    layout->mousePress(*button, Qt::LeftButton);
    layout->mouseRelease(*button, Qt::LeftButton);
    EXPECT_TRUE(testing_support::waitUntil([&] { return !layout->isCopied(0); },
                                           std::chrono::milliseconds(120)));
    EXPECT_TRUE(renderedLayout(*layout) == before);
}

TEST(MarkdownLayoutTest, ACodeLineIsDrawnInItsOwnThemesCodeFont) {
    // A line laid out for one code font is not taken for another font of the same family and size.
    const auto rendered = [](int weight, bool italic) {
        widgets::GptMarkdownThemeData theme = lightMarkdownTheme();
        theme.codeStyle.weight = weight;
        theme.codeStyle.italic = italic;
        MarkdownLayout layout;
        layout.setTheme(theme);
        layout.setContent(QStringLiteral("```\nint weight = 1;\n```"));
        layout.layout(400);
        return renderedLayout(layout);
    };
    const QImage regular = rendered(400, false);
    EXPECT_NE(rendered(700, false), regular);
    EXPECT_NE(rendered(400, true), regular);
    EXPECT_EQ(rendered(400, false), regular);
}

TEST(MarkdownLayoutTest, ACodePanelScrollsSidewaysByShiftWheelAndDrag) {
    auto layout =
        laidOut(QStringLiteral("```\n") + QString(400, u'x') + QStringLiteral("\n```"), 300);
    const std::optional<QPointF> body = findHit(*layout, MarkdownHit::Kind::CodeBody);
    ASSERT_TRUE(body);
    EXPECT_FALSE(layout->wheel(*body, QPoint(0, -120), Qt::NoModifier));
    EXPECT_TRUE(layout->wheel(*body, QPoint(0, -120), Qt::ShiftModifier));
    EXPECT_EQ(layout->codeScroll(0), 60);
    for (int i = 0; i < 200; ++i) layout->wheel(*body, QPoint(0, -120), Qt::ShiftModifier);
    const qreal limit = layout->codeScroll(0);
    EXPECT_GT(limit, 1000);
    EXPECT_LT(limit, 400 * 12);
    layout->mousePress(*body, Qt::LeftButton);
    layout->mouseMove(*body + QPointF(100, 0));
    layout->mouseRelease(*body + QPointF(100, 0), Qt::LeftButton);
    EXPECT_EQ(layout->codeScroll(0), limit - 100);
    // A panel that fits does not take the wheel.
    auto narrow = laidOut(QStringLiteral("```\nshort\n```"), 300);
    EXPECT_FALSE(narrow->wheel(*findHit(*narrow, MarkdownHit::Kind::CodeBody), QPoint(0, -120),
                               Qt::ShiftModifier));
}

// `count` lines of `length` characters each in a fence.
QString fence(int count, int length) {
    QString code;
    for (int i = 0; i < count; ++i)
        code += QString::number(i).rightJustified(length, u'x', true) + u'\n';
    return QStringLiteral("```\n") + code + QStringLiteral("```");
}

// How far the panel's body scrolls sideways.
qreal scrollExtent(MarkdownLayout& layout) {
    const std::optional<QPointF> body = findHit(layout, MarkdownHit::Kind::CodeBody);
    if (!body) return -1;
    for (int i = 0; i < 2000; ++i) layout.wheel(*body, QPoint(0, -120), Qt::ShiftModifier);
    return layout.codeScroll(0);
}

// Before: every line of a fence was laid out, each as long as it was (a 10 MB fence took 9 GB).
// A panel shows a bounded number of lines of a bounded length, "…" marking what it leaves out,
// and its copy button still copies all of the code.
TEST(MarkdownLayoutTest, AHugeFenceShowsABoundedPartMarkedAndCopiesAllOfIt) {
    const auto capped = laidOut(fence(20000, 8), 400);
    EXPECT_EQ(capped->height(), laidOut(fence(5000, 8), 400)->height());
    EXPECT_GT(capped->height(), laidOut(fence(2999, 8), 400)->height());
    const std::optional<QPointF> button = findHit(*capped, MarkdownHit::Kind::CopyButton);
    ASSERT_TRUE(button);
    EXPECT_EQ(capped->hitAt(*button).code.size(), 20000 * 9);

    auto longLine = laidOut(fence(1, 100000), 400);
    auto shorterLine = laidOut(fence(1, 2000), 400);
    const qreal extent = scrollExtent(*longLine);
    EXPECT_GT(extent, 1000);
    EXPECT_EQ(extent, scrollExtent(*shorterLine));
    EXPECT_EQ(longLine->hitAt(*findHit(*longLine, MarkdownHit::Kind::CopyButton)).code.size(),
              100001);

    // Streamed past the cap, the panel keeps what it shows.
    MarkdownLayout streamed;
    streamed.setTheme(lightMarkdownTheme());
    streamed.layout(400);
    const QString text = fence(3200, 8);
    for (qsizetype at = 0; at < text.size(); at += 997) streamed.appendContent(text.mid(at, 997));
    EXPECT_EQ(streamed.height(), capped->height());
    EXPECT_EQ(streamed.hitAt(*button).code, text.mid(4, text.size() - 7));
}

TEST(MarkdownLayoutTest, ATableIsStripedAndAlignsItsColumns) {
    const widgets::GptMarkdownThemeData& t = lightMarkdownTheme();
    auto layout = laidOut(QStringLiteral("| name | score |\n|:-|-:|\n| a | [1](https://a.org) |\n"
                                         "| b | [2](https://b.org) |\n| c | [3](https://c.org) |"),
                          400);
    const QImage image = renderedLayout(*layout);
    savePicture(image, QStringLiteral("markdown_table"));
    // Rows from the top: header, then body rows by their index in the text: 2 tinted, 3 plain,
    // 4 tinted. The links in the right column stand at its right edge.
    std::vector<qreal> linkRows;
    bool onLink = false;
    for (qreal y = 0; y < layout->height(); y += 1) {
        const bool link = layout->hitAt({382, y}).kind == MarkdownHit::Kind::Link;
        if (link && !onLink) linkRows.push_back(y);
        onLink = link;
    }
    ASSERT_EQ(linkRows.size(), 3u);
    EXPECT_EQ(layout->hitAt({210 + 14 + 3, linkRows[0] + 4}).kind, MarkdownHit::Kind::None);
    EXPECT_EQ(pixel(image, {100, 8}), t.tableHeaderBackgroundColor);
    EXPECT_EQ(pixel(image, {300, linkRows[0] - 6}), t.tableStripeColor);
    EXPECT_EQ(pixel(image, {300, linkRows[1] - 6}), t.tableBackgroundColor);
    EXPECT_EQ(pixel(image, {300, linkRows[2] - 6}), t.tableStripeColor);
}

TEST(MarkdownLayoutTest, ABodyCellOfOnlyAnAlignmentMarkIsLeftEmpty) {
    const auto table = [](const QString& cell) {
        return renderedLayout(
            *laidOut(QStringLiteral("| a | b |\n|-|-|\n| %1 | x |\n").arg(cell), 400));
    };
    const QImage empty = table(QString());
    const std::pair<const char*, bool> cases[] = {
        {"--", true}, {":--", true}, {"--:", true}, {":---:", true}, {"-", false},
        {":", false}, {"::", false}, {":-", false}, {"-a-", false},  {"--x", false},
    };
    for (const auto& [cell, hidden] : cases)
        EXPECT_EQ(table(QString::fromLatin1(cell)) == empty, hidden) << cell;
}

TEST(MarkdownLayoutTest, TheFourCalloutsShowTheirKindsAndOtherMarkersStayQuotes) {
    const widgets::GptMarkdownThemeData& t = lightMarkdownTheme();
    const QString kinds[] = {QStringLiteral("NOTE"), QStringLiteral("TIP"),
                             QStringLiteral("WARNING"), QStringLiteral("IMPORTANT")};
    const QColor accents[] = {t.noteColor, t.tipColor, t.warningColor, t.importantColor};
    QString markdown;
    for (const QString& kind : kinds)
        markdown += QStringLiteral("> [!%1] A title\n> The body of the %1 callout.\n\n").arg(kind);
    markdown += QStringLiteral("> [!CAUTION] not a kind\n");
    auto layout = laidOut(markdown, 480);
    const QImage image = renderedLayout(*layout);
    savePicture(image, QStringLiteral("markdown_callouts"));
    // Each callout's header holds its accent colour; the last box is an ordinary quote.
    std::vector<int> boxTops;
    for (int y = 0; y < image.height(); ++y) {
        const QColor c = image.pixelColor(470, y);
        if ((c == t.calloutBackgroundColor || c == t.quoteBackgroundColor) &&
            (boxTops.empty() || image.pixelColor(470, y - 1) != c))
            boxTops.push_back(y);
    }
    ASSERT_EQ(boxTops.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(image.pixelColor(470, boxTops[i] + 2), t.calloutBackgroundColor) << i;
        int accentPixels = 0;
        for (int y = boxTops[i]; y < boxTops[i] + 32; ++y)
            for (int x = 0; x < 120; ++x) accentPixels += image.pixelColor(x, y) == accents[i];
        EXPECT_GT(accentPixels, 20) << kinds[i].toStdString();
    }
    EXPECT_EQ(image.pixelColor(470, boxTops[4] + 2), t.quoteBackgroundColor);
}

TEST(MarkdownLayoutTest, AnImageOutsideHttpShowsTheErrorPlaceholderAtItsGivenSize) {
    auto plain = laidOut(QStringLiteral("text"), 500);
    for (const QString& address :
         {QStringLiteral("file:///etc/hostname"), QStringLiteral("data:image/png;base64,AAAA"),
          QStringLiteral("picture.png")}) {
        auto layout = laidOut(QStringLiteral("![300x200](%1)").arg(address), 500);
        EXPECT_GE(layout->height(), 200) << address.toStdString();
        EXPECT_LT(layout->height(), 200 + plain->height()) << address.toStdString();
        const QImage image = renderedLayout(*layout);
        // The error placeholder fills its box with the surface colour of the theme.
        EXPECT_NE(image.pixelColor(150, int(layout->height()) - 20), QColor(Qt::white));
        EXPECT_EQ(image.pixelColor(400, int(layout->height()) - 20), QColor(Qt::white));
    }
}

// Formulas and diagrams that are ready only when the test says so.
class ScriptedObjects final : public widgets::MarkdownObjectRenderer {
public:
    QHash<QString, std::shared_ptr<const widgets::MarkdownObject>> ready;
    QStringList asked;
    std::shared_ptr<const widgets::MarkdownObject> object(
        const widgets::MarkdownObjectRequest& request) override {
        asked << request.source;
        return ready.value(request.key());
    }
    void finish(const widgets::MarkdownObjectRequest& request, QSizeF size) {
        ready.insert(request.key(), std::make_shared<SolidMarkdownObject>(size, Qt::red));
        Q_EMIT objectReady(request.key());
    }
};

// The pixels of `image` in exactly `color`.
int pixelsOf(const QImage& image, const QColor& color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == color;
    return n;
}

TEST(MarkdownLayoutTest, AFormulaThatArrivesLaterLaysOutOnlyItsLineAgain) {
    ScriptedObjects objects;
    MarkdownLayout layout;
    layout.setObjectRenderer(&objects);
    layout.setTheme(lightMarkdownTheme());
    layout.setContent(QStringLiteral("first line\n\nthe sum \\(a+b\\) here\n\nlast line"));
    layout.layout(500);
    ASSERT_EQ(objects.asked, QStringList{QStringLiteral("a+b")});
    const qreal before = layout.height();
    QSignalSpy changed(&layout, &MarkdownLayout::layoutChanged);
    widgets::MarkdownObjectRequest request{widgets::MarkdownObjectRequest::Kind::InlineFormula,
                                           QStringLiteral("a+b"), lightMarkdownTheme().bodyStyle,
                                           lightMarkdownTheme()};
    objects.finish(request, QSizeF(80, 60));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(objects.asked.size(), 2);
    EXPECT_GT(layout.height(), before + 20);
    EXPECT_EQ(pixelsOf(renderedLayout(layout), Qt::red), 80 * 60);
}

// A table laid out again keeps its rows of text; a row whose formula arrives is laid out anew.
TEST(MarkdownLayoutTest, AFormulaInATableCellThatArrivesLaterIsDrawnInItsCell) {
    ScriptedObjects objects;
    MarkdownLayout layout;
    layout.setObjectRenderer(&objects);
    layout.setTheme(lightMarkdownTheme());
    layout.setContent(QStringLiteral("| a | b |\n|---|---|\n| one | two |\n| \\(a+b\\) | x |"));
    layout.layout(500);
    ASSERT_EQ(objects.asked, QStringList{QStringLiteral("a+b")});
    widgets::MarkdownObjectRequest request{
        widgets::MarkdownObjectRequest::Kind::InlineFormula, QStringLiteral("a+b"),
        lightMarkdownTheme().tableCellStyle, lightMarkdownTheme()};
    objects.finish(request, QSizeF(40, 20));
    EXPECT_EQ(objects.asked.size(), 2);
    EXPECT_EQ(pixelsOf(renderedLayout(layout), Qt::red), 40 * 20);
}

TEST(MarkdownLayoutTest, AMermaidFenceIsACodePanelUntilClosedAndDrawn) {
    ScriptedObjects objects;
    MarkdownLayout layout;
    layout.setObjectRenderer(&objects);
    layout.setTheme(lightMarkdownTheme());
    layout.layout(500);
    layout.setContent(QStringLiteral("``` Mermaid \ngraph TD\n  A --> B"));
    EXPECT_TRUE(objects.asked.isEmpty());  // open: not asked
    ASSERT_TRUE(findHit(layout, MarkdownHit::Kind::CopyButton));
    layout.setContent(QStringLiteral("``` Mermaid \ngraph TD\n  A --> B\n```"));
    ASSERT_EQ(objects.asked.size(), 1);
    widgets::MarkdownObjectRequest request{
        widgets::MarkdownObjectRequest::Kind::Diagram, objects.asked[0], {}, lightMarkdownTheme()};
    objects.finish(request, QSizeF(900, 300));
    EXPECT_FALSE(findHit(layout, MarkdownHit::Kind::CopyButton));
    // Scaled down to the width inside its box.
    EXPECT_LT(layout.height(), 300);
}

TEST(MarkdownLayoutTest, ALayoutAtAnotherWidthLooksLikeAFreshLayoutAtThatWidth) {
    // Paragraphs that wrap at every width, short lines that fit all of them, an italic line
    // end, a table, list rows, a formula placeholder and a code panel that scrolls when narrow.
    const QString markdown = QStringLiteral(
        "A paragraph long enough to wrap at each of the widths tried here, with **bold** and "
        "*italic* runs, a [link](https://x.org), a source [3] and \\(a + b\\) inline.\n\n"
        "short line\n\nends in *italic f*\n\n- one\n- two with more words in it\n\n"
        "| Name | Value |\n| --- | ---: |\n| alpha | 1 |\n| a longer cell that wraps | 2 |\n\n"
        "```\nint x = 1;\nreturn a_code_line_long_enough_to_scroll(x);\n```\n");
    auto layout = laidOut(markdown, 700);
    for (const qreal width : {520.0, 700.0, 180.0, 90.0, 700.0}) {
        layout->layout(width);
        const auto fresh = laidOut(markdown, width);
        ASSERT_EQ(layout->height(), fresh->height()) << "width " << width;
        EXPECT_EQ(scrolledToTheEnd(*layout), scrolledToTheEnd(*fresh)) << "width " << width;
        EXPECT_TRUE(renderedLayout(*layout) == renderedLayout(*fresh)) << "width " << width;
    }
}

// The view's height at another width is measured without laying out again what it paints: the
// width painted, its lines and its look stay, and a streamed piece repaints only its strip.
TEST(MarkdownLayoutTest, AViewMeasuredAtAnotherWidthKeepsWhatItPaints) {
    widgets::DriskMarkdown view;
    view.layoutObject().setTheme(lightMarkdownTheme());
    view.setContent(
        QStringLiteral("# Title\n\nA paragraph that wraps at both widths tried here, "
                       "with **bold** words and a [link](https://x.org).\n\nLast"));
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    MarkdownLayout& layout = view.layoutObject();
    ASSERT_EQ(layout.width(), 400);
    QSignalSpy whole(&layout, &MarkdownLayout::repaintNeeded);
    QSignalSpy region(&layout, &MarkdownLayout::regionRepaintNeeded);
    const qreal at400 = layout.height();
    const int at520 = view.heightForWidth(520);
    EXPECT_EQ(at520, int(std::ceil(laidOut(view.content(), 520)->height())));
    EXPECT_EQ(layout.width(), 400);
    EXPECT_EQ(layout.height(), at400);
    EXPECT_TRUE(whole.isEmpty());
    EXPECT_TRUE(region.isEmpty());

    view.appendContent(QStringLiteral(" paragraph grows"));
    EXPECT_EQ(view.heightForWidth(520), int(std::ceil(laidOut(view.content(), 520)->height())));
    EXPECT_EQ(whole.size(), 0);
    ASSERT_EQ(region.size(), 1);
    EXPECT_GT(region.first().at(0).toRectF().top(), 0);
    EXPECT_TRUE(renderedLayout(layout) == renderedLayout(*laidOut(view.content(), 400)));
}

TEST(MarkdownLayoutTest, EmptyContentHasNoHeightAndLineEndsOfAnyKindRenderAlike) {
    EXPECT_EQ(laidOut(QString())->height(), 0);
    EXPECT_EQ(laidOut(QStringLiteral(" \n\t\r\n "))->height(), 0);
    const QImage unix = renderedLayout(*laidOut(QStringLiteral("a\nb\n\n- c\n- d")));
    EXPECT_TRUE(renderedLayout(*laidOut(QStringLiteral("a\r\nb\r\n\r\n- c\r\n- d"))) == unix);
    EXPECT_TRUE(renderedLayout(*laidOut(QStringLiteral("a\rb\r\r- c\r- d\r\n"))) == unix);
}

TEST(MarkdownLayoutTest, OnlyAFenceNamedMermaidAsksForADiagram) {
    struct Case {
        const char* language;
        bool diagram;
    };
    for (const Case& c : {Case{" Mermaid ", true}, Case{"MERMAID", true}, Case{"mermaidjs", false},
                          Case{"", false}}) {
        ScriptedObjects objects;
        MarkdownLayout layout;
        layout.setObjectRenderer(&objects);
        layout.setTheme(lightMarkdownTheme());
        layout.layout(400);
        layout.setContent(QStringLiteral("```%1\ngraph TD\n```").arg(QLatin1String(c.language)));
        EXPECT_EQ(objects.asked.size(), c.diagram ? 1 : 0) << c.language;
        // Until a diagram arrives every fence is a code panel with its copy button.
        EXPECT_TRUE(findHit(layout, MarkdownHit::Kind::CopyButton)) << c.language;
    }
}

TEST(MarkdownLayoutTest, AThemeChangeRepaintsWithTheNewPalette) {
    auto layout = laidOut(QStringLiteral("```\ncode\n```"), 300);
    const QImage light = renderedLayout(*layout);
    layout->setTheme(widgets::GptMarkdownThemeData::fromTheme(
        framework::themeTokens(framework::Brightness::Dark)));
    const QImage dark = renderedLayout(*layout);
    EXPECT_EQ(pixel(light, {150, 80}), lightMarkdownTheme().codeBackgroundColor);
    EXPECT_EQ(pixel(dark, {150, 80}).rgb(), widgets::GptMarkdownThemeData::fromTheme(
                                                framework::themeTokens(framework::Brightness::Dark))
                                                .codeBackgroundColor.rgb());
}

}  // namespace

namespace {

// A chunk that lays out only the last segment asks to repaint from within it to the lower of the
// two bottoms, and a row that goes on only right of its old text; a chunk while a link is
// hovered, or a new text, asks for everything.
TEST(MarkdownLayoutTest, AStreamedChunkRepaintsOnlyFromTheSegmentsItLaidOutAgain) {
    auto layout =
        laidOut(QStringLiteral("# Title\n\nA first paragraph with [a link](https://x.org)."
                               "\n\nThe last paragraph grows"),
                400);
    QSignalSpy whole(layout.get(), &MarkdownLayout::repaintNeeded);
    QSignalSpy region(layout.get(), &MarkdownLayout::regionRepaintNeeded);
    const qreal heightBefore = layout->height();
    layout->appendContent(QStringLiteral(" and grows"));
    ASSERT_EQ(region.size(), 1);
    EXPECT_EQ(whole.size(), 0);
    const QRectF dirty = region.takeFirst().at(0).toRectF();
    EXPECT_GT(dirty.top(), 0);
    EXPECT_LT(dirty.top(), heightBefore);
    EXPECT_EQ(dirty.bottom(), std::max(heightBefore, layout->height()));
    // The last row went on: the region starts short of where the new text does.
    EXPECT_GT(dirty.left(), 0);
    EXPECT_EQ(dirty.right(), 400);
    // The new text lies inside the region: nothing above it changed.
    const std::optional<QPointF> link = findHit(*layout, MarkdownHit::Kind::Link);
    ASSERT_TRUE(link);
    EXPECT_LT(link->y(), dirty.top());

    layout->mouseMove(*link);
    whole.clear();
    layout->appendContent(QStringLiteral(" further"));
    EXPECT_EQ(whole.size(), 1);
    EXPECT_EQ(region.size(), 0);

    whole.clear();
    layout->setContent(QStringLiteral("Another text"));
    EXPECT_EQ(whole.size(), 1);
    EXPECT_EQ(region.size(), 0);
}

// A chunk that starts short blocks, or changes one, repaints only as far right as what the
// changed lines painted before and paint now may reach; a panel, a table or a quote's ground
// fills the width, so a chunk that reaches one repaints all of it.
TEST(MarkdownLayoutTest, AChunkOfShortLinesRepaintsOnlyAsFarRightAsTheirInk) {
    struct Case {
        const char* name;
        QString text;
        QString chunk;
        bool whole;  // the region takes the layout's width
    };
    const Case cases[] = {
        {"new heading", QStringLiteral("Intro.\n\n"), QStringLiteral("## Step 2\n\n"), false},
        {"short row goes on", QStringLiteral("Intro.\n\nA short"), QStringLiteral(" line"), false},
        {"list row", QStringLiteral("Intro.\n\n- one\n"), QStringLiteral("- two\n"), false},
        {"a long paragraph's rows",
         QStringLiteral("Intro.\n\n") + QStringLiteral("word ").repeated(30),
         QStringLiteral("\n\nend"), true},
        {"code panel", QStringLiteral("Intro.\n\n"), QStringLiteral("```py\nx = 1\n"), true},
        {"table", QStringLiteral("Intro.\n\n"), QStringLiteral("| a | b |\n| --- | --- |\n"), true},
        {"quote", QStringLiteral("Intro.\n\n"), QStringLiteral("> quoted\n"), true},
    };
    for (const Case& c : cases) {
        auto layout = laidOut(c.text, 600);
        QSignalSpy region(layout.get(), &MarkdownLayout::regionRepaintNeeded);
        layout->appendContent(c.chunk);
        ASSERT_FALSE(region.isEmpty()) << c.name;
        QRectF dirty;
        for (const QList<QVariant>& asked : region) dirty |= asked.at(0).toRectF();
        if (c.whole)
            EXPECT_GT(dirty.right(), 560) << c.name;
        else
            EXPECT_LT(dirty.right(), 300) << c.name;
    }
}

// A chunk that grows the last line of a tall code panel, the last row of a long table or of a
// long paragraph, in the first segment or a later one, repaints a strip at the bottom: the rows
// it changed and the corners that moved; a code line that grows in place repaints only its rows
// inside the panel, clear of the corners and the border; a paragraph's last row that goes on
// into a new row, in a paragraph or a list item, repaints that row from where the new words
// start, then the rows below it whole. A new fence title repaints the panel from its top.
TEST(MarkdownLayoutTest, AChunkRepaintsFromTheRowItChangedNotFromItsBlocksTop) {
    QString code = QStringLiteral("```python\n");
    QString table = QStringLiteral("| name | value |\n| --- | ---: |\n");
    for (int i = 0; i < 30; ++i) {
        code += QStringLiteral("value_%1 = compute(%1)\n").arg(i);
        table += QStringLiteral("| row %1 | %1.5 |\n").arg(i);
    }
    const QString paragraph =
        QStringLiteral("Words that wrap over many rows of the layout, again and again. ")
            .repeated(12);
    struct Case {
        const char* name;
        QString text;
        QString chunk;
        qreal strip;  // the most the region may take above the old bottom
        bool inPanel = false;
        bool rowGoesOn = false;  // the last row goes on into a new one
    };
    const Case cases[] = {
        {"code line", code + QStringLiteral("last ="), QStringLiteral(" 1 + 2"), 80, true},
        {"new code line", code, QStringLiteral("x = 1\n"), 80},
        {"table row", table + QStringLiteral("| last | 1"), QStringLiteral("2 |"), 80},
        {"new table row", table, QStringLiteral("| new | 3 |\n"), 80},
        {"paragraph row", paragraph, QStringLiteral("more words"), 40, false, true},
        {"list item row", QStringLiteral("- ") + paragraph, QStringLiteral("more words"), 40, false,
         true},
    };
    for (const Case& c : cases) {
        for (const QString& before : {QString(), QStringLiteral("An opening paragraph.\n\n")}) {
            auto layout = laidOut(before + c.text, 500);
            QSignalSpy whole(layout.get(), &MarkdownLayout::repaintNeeded);
            QSignalSpy region(layout.get(), &MarkdownLayout::regionRepaintNeeded);
            const qreal heightBefore = layout->height();
            layout->appendContent(c.chunk);
            ASSERT_EQ(whole.size(), 0) << c.name;
            ASSERT_EQ(region.size(), c.rowGoesOn ? 2 : 1) << c.name;
            QRectF dirty;
            for (const QList<QVariant>& asked : region) dirty |= asked.at(0).toRectF();
            if (c.rowGoesOn) {
                const QRectF row = region.at(0).at(0).toRectF();
                const QRectF below = region.at(1).at(0).toRectF();
                EXPECT_GT(row.left(), 100) << c.name;
                EXPECT_EQ(row.bottom(), below.top()) << c.name;
                EXPECT_EQ(below.left(), 0) << c.name;
                // As far right as the rows' words reach, which is nearly all of it.
                EXPECT_GT(below.width(), 400) << c.name;
                EXPECT_LE(below.width(), 500) << c.name;
            }
            EXPECT_GT(dirty.top(), heightBefore - c.strip) << c.name << " after " << before.size();
            if (c.inPanel) {
                EXPECT_EQ(layout->height(), heightBefore) << c.name;
                EXPECT_LT(dirty.bottom(), heightBefore - 12) << c.name;
                EXPECT_GT(dirty.left(), 2) << c.name;
                EXPECT_LT(dirty.right(), 300) << c.name;
            } else {
                EXPECT_EQ(dirty.bottom(), std::max(heightBefore, layout->height())) << c.name;
            }
        }
    }
    auto layout = laidOut(QStringLiteral("Intro.\n\n```py\nx = 1\ny = 2\n"), 500);
    const qreal panelTop = findHit(*layout, MarkdownHit::Kind::CopyButton)->y();
    layout->setContent(QStringLiteral("Intro.\n\n```python\nx = 1\ny = 2\n"));
    QSignalSpy region(layout.get(), &MarkdownLayout::regionRepaintNeeded);
    layout->setContent(QStringLiteral("Intro.\n\n```python3\nx = 1\ny = 2\n"));
    ASSERT_EQ(region.size(), 1);
    EXPECT_LE(region.takeFirst().at(0).toRectF().top(), panelTop - 10);
}

// Painted in a strip, a long paragraph, a tall code panel and a table show inside it what a
// whole painting shows there, through the panels' rounded corners and straight sides, in light
// and dark palettes (whose borders are translucent), and paint nothing outside it.
TEST(MarkdownLayoutTest, ALayoutPaintedInAStripShowsThereWhatAWholePaintingShows) {
    QString code;
    QString rows;
    for (int i = 0; i < 30; ++i) {
        code += QStringLiteral("value_%1 = compute(%1)\n").arg(i);
        rows += QStringLiteral("| row %1 | %1.5 |\n").arg(i);
    }
    const QString paragraph = QStringLiteral(
                                  "A paragraph that wraps over many lines, with **bold** words and "
                                  "[a link](https://x.org) in it. ")
                                  .repeated(8);
    const QString text = paragraph + QStringLiteral("\n\n```python\n") + code +
                         QStringLiteral("```\n\n| name | value |\n| --- | ---: |\n") + rows;
    for (const framework::Brightness brightness :
         {framework::Brightness::Light, framework::Brightness::Dark}) {
        auto layout = std::make_unique<MarkdownLayout>();
        layout->setTheme(
            widgets::GptMarkdownThemeData::fromTheme(framework::themeTokens(brightness)));
        layout->setContent(text);
        layout->layout(500);
        const QImage whole = renderedLayout(*layout);
        const int height = whole.height();
        // Strips through the middle of each panel, across a corner, a few rows at an edge.
        for (const QRect strip :
             {QRect(0, 200, 500, 40), QRect(0, height - 300, 500, 90), QRect(30, 10, 300, 80),
              QRect(0, height - 12, 500, 12), QRect(0, 60, 500, 3), QRect(0, 0, 500, height / 2)}) {
            QImage part(whole.size(), QImage::Format_ARGB32);
            part.fill(Qt::magenta);
            {
                QPainter painter(&part);
                painter.fillRect(strip, Qt::white);
                layout->paint(painter, QPointF(0, 0), strip);
            }
            int wrong = 0;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < whole.width(); ++x) {
                    const QRgb want =
                        strip.contains(x, y) ? whole.pixel(x, y) : QColor(Qt::magenta).rgba();
                    const QRgb got = part.pixel(x, y);
                    wrong += qAbs(qRed(want) - qRed(got)) > 1 ||
                             qAbs(qGreen(want) - qGreen(got)) > 1 ||
                             qAbs(qBlue(want) - qBlue(got)) > 1;
                }
            }
            EXPECT_EQ(wrong, 0) << "strip " << strip.y() << "+" << strip.height() << " of "
                                << height << ", dark "
                                << (brightness == framework::Brightness::Dark);
        }
    }
}

}  // namespace
