#include "velmora/widgets/citation/citation_aware_markdown.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>

#include "framework/widgets/bottom_sheet_overlay.h"
#include "velmora/widgets/citation/citation_badge.h"
#include "velmora/widgets/citation/citation_preview_sheet.h"

namespace {

using velmora::CitationAwareMarkdown;
using velmora::CitationPreviewSheet;
using velmora::CitationRef;
using widgets::InlineSpan;
using widgets::MarkdownHit;

const QString cited = QStringLiteral(
    "结论见 [^2]，另见 [docs](x)。\n\n## 数据来源\n"
    "[^2]: `docs/a.md` | L3-7 | 第一段摘录\n");

// The first point of the layout that is a link to `url`.
std::optional<QPointF> linkAt(const widgets::MarkdownLayout& layout, const QString& url) {
    for (qreal y = 0; y < layout.height(); y += 2)
        for (qreal x = 0; x < layout.width(); x += 2) {
            const MarkdownHit hit = layout.hitAt({x, y});
            if (hit.kind == MarkdownHit::Kind::Link && hit.url == url) return QPointF(x, y);
        }
    return std::nullopt;
}

CitationPreviewSheet* sheetOf(const CitationAwareMarkdown& view) {
    return view.previewSheet() ? qobject_cast<CitationPreviewSheet*>(view.previewSheet()->content())
                               : nullptr;
}

TEST(CitationAwareMarkdownTest, ATextWithoutSourcesRendersAsWrittenAndItsLinksDoNothing) {
    QWidget window;
    window.resize(600, 400);
    auto* view = new CitationAwareMarkdown(&window);
    view->setMarkdown(QStringLiteral("See [docs](https://example.com) and [^1]."));
    view->resize(580, view->heightForWidth(580));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(view->citations().isEmpty());
    EXPECT_EQ(view->content(), QStringLiteral("See [docs](https://example.com) and [^1]."));
    const std::optional<QPointF> link = linkAt(view->layoutObject(), "https://example.com");
    ASSERT_TRUE(link);
    QTest::mouseClick(view, Qt::LeftButton, {}, link->toPoint());
    EXPECT_EQ(view->previewSheet(), nullptr);
}

TEST(CitationAwareMarkdownTest, BadgesShowTheFootnoteNumberAndOrdinaryLinksTheirTarget) {
    InlineSpan label = InlineSpan::placeholder(InlineSpan::Kind::Link, {});
    label.children = {InlineSpan::run(QStringLiteral("²"), {})};
    const auto badge = std::dynamic_pointer_cast<const velmora::CitationBadge>(
        CitationAwareMarkdown::_linkObject(label, QStringLiteral("cite:2"), {}));
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->label(), QStringLiteral("2"));
    label.children = {InlineSpan::run(QStringLiteral("docs"), {})};
    const auto plain = std::dynamic_pointer_cast<const velmora::CitationPlainLink>(
        CitationAwareMarkdown::_linkObject(label, QStringLiteral("x"), {}));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->text(), QStringLiteral("x"));
    // A host whose label run has text of its own shows that text.
    const auto own =
        std::dynamic_pointer_cast<const velmora::CitationBadge>(CitationAwareMarkdown::_linkObject(
            InlineSpan::run(QStringLiteral("n"), {}), QStringLiteral("cite:2"), {}));
    EXPECT_EQ(own->label(), QStringLiteral("n"));
}

TEST(CitationAwareMarkdownTest, TappingABadgeOpensItsSourceAndOtherTargetsNothing) {
    QWidget window;
    window.resize(700, 600);
    auto* view = new CitationAwareMarkdown(&window);
    view->setMarkdown(cited);
    view->resize(680, view->heightForWidth(680));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(view->content().contains(QStringLiteral("数据来源")));

    for (const QString& target :
         {QStringLiteral("x"), QStringLiteral("cite:abc"), QStringLiteral("cite:9")}) {
        view->_handleLinkTap(target);
        EXPECT_EQ(view->previewSheet(), nullptr) << target.toStdString();
    }
    // The ordinary link is drawn, hit and tapped, and opens nothing.
    const std::optional<QPointF> plain = linkAt(view->layoutObject(), "x");
    ASSERT_TRUE(plain);
    QTest::mouseClick(view, Qt::LeftButton, {}, plain->toPoint());
    EXPECT_EQ(view->previewSheet(), nullptr);

    const std::optional<QPointF> badge = linkAt(view->layoutObject(), "cite:2");
    ASSERT_TRUE(badge);
    QTest::mouseClick(view, Qt::LeftButton, {}, badge->toPoint());
    CitationPreviewSheet* sheet = sheetOf(*view);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("数据来源 [2]"));
    EXPECT_EQ(sheet->fileLabel()->text(), QStringLiteral("a.md · 第 3-7 行"));
    EXPECT_EQ(sheet->excerptLabel()->text(), QStringLiteral("第一段摘录"));
    EXPECT_EQ(sheet->excerptLabel()->textFormat(), Qt::PlainText);
    // It opens at 40 % of the window, can be dragged up to 85 % and closes when dragged down.
    framework::BottomSheetOverlay* overlay = view->previewSheet();
    EXPECT_DOUBLE_EQ(overlay->share(), 0.4);
    overlay->dragTo(0.95);
    EXPECT_DOUBLE_EQ(overlay->share(), 0.85);
    overlay->dragTo(0.1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->previewSheet() == nullptr; }, 2000));
}

TEST(CitationPreviewSheetTest, TheHeaderNamesTheFileAndRangeAndThePathCopiesWhole) {
    struct Case {
        QString path;
        std::optional<velmora::LineRange> range;
        QString line;
    };
    const Case cases[] = {
        {QStringLiteral("docs/a.md"), velmora::LineRange{3, 7}, QStringLiteral("a.md · 第 3-7 行")},
        {QStringLiteral("docs/a.md"), velmora::LineRange{5, 5}, QStringLiteral("a.md · 第 5 行")},
        {QStringLiteral("docs/a.md"), std::nullopt, QStringLiteral("a.md")},
        {QStringLiteral("notes.md"), std::nullopt, QStringLiteral("notes.md")},
    };
    for (const Case& c : cases) {
        const CitationRef citation{1, c.path, c.range, {}};
        EXPECT_EQ(CitationPreviewSheet::fileLine(citation), c.line) << c.path.toStdString();
    }
    CitationPreviewSheet sheet(CitationRef{4, QStringLiteral("docs/deep/a.md"), std::nullopt, {}});
    sheet.resize(400, 300);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QTest::mouseClick(sheet.pathLabel(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("docs/deep/a.md"));
    // An empty excerpt: the caption over an empty box.
    EXPECT_TRUE(sheet.excerptLabel()->text().isEmpty());
    EXPECT_TRUE(sheet.excerptLabel()->isVisible());
    const QList<QLabel*> labels = sheet.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](QLabel* l) { return l->text() == QStringLiteral("AI 摘录："); }));
}

// Appending chunk by chunk ends where one setMarkdown of the whole text does, whether the
// sources heading arrives whole in one chunk or split across several, and at every step.
TEST(CitationAwareMarkdownTest, AStreamedTextEndsAsTheWholeTextWithItsCitations) {
    const QString text = QStringLiteral("前言\n\n") + cited;
    for (const qsizetype size : {1, 3, 7, 64}) {
        CitationAwareMarkdown streamed;
        CitationAwareMarkdown whole;
        for (qsizetype at = 0; at < text.size(); at += size) {
            streamed.appendMarkdown(QStringView(text).sliced(at, std::min(size, text.size() - at)));
            whole.setMarkdown(streamed.markdown());
            ASSERT_EQ(streamed.markdown(), text.first(std::min(at + size, text.size())));
            ASSERT_EQ(streamed.content(), whole.content()) << "chunk " << size << " at " << at;
            ASSERT_EQ(streamed.citations().isEmpty(), whole.citations().isEmpty());
        }
        EXPECT_FALSE(streamed.citations().isEmpty());
        EXPECT_FALSE(streamed.content().contains(QStringLiteral("数据来源")));
    }
}

}  // namespace
