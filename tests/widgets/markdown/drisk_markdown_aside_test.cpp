#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <memory>

#include "markdown_test_theme.h"
#include "widgets/markdown/drisk_markdown.h"
#include "widgets/markdown/markdown_aside_painter.h"
#include "widgets/markdown/markdown_link_object.h"
#include "widgets/markdown/markdown_object_renderer.h"

namespace {

using widgets::DriskMarkdown;
using widgets::MarkdownAsidePainter;

constexpr int kViewWidth = 460;
constexpr int kGap = 20;

// A solid box for every link.
class LinkBox final : public widgets::MarkdownLinkObject {
public:
    QSizeF size() const override { return {36, 18}; }
    qreal baseline() const override { return 18; }
    void paint(QPainter& painter, const QRectF& rect, bool) const override {
        painter.fillRect(rect, Qt::darkGreen);
    }
};

// Every formula as a box as wide as its source is long.
class FormulaBoxes final : public widgets::MarkdownObjectRenderer {
public:
    std::shared_ptr<const widgets::MarkdownObject> object(
        const widgets::MarkdownObjectRequest& request) override {
        return std::make_shared<SolidMarkdownObject>(QSizeF(6.0 * request.source.size(), 22),
                                                     Qt::darkRed);
    }
};

// The same text streamed into two views side by side on white, the left one painting its
// growth aside, the right one painting everything itself, each as tall as it says it is. The
// views fill their own white background, or (`givenGround`) stand on the window's, which the left
// one is given as its ground.
struct TwoViews {
    QWidget window;
    DriskMarkdown* aside = new DriskMarkdown(&window);
    DriskMarkdown* own = new DriskMarkdown(&window);
    FormulaBoxes formulas;
    int answers = 0;      // pictures the left view's worker painted
    bool behind = false;  // the left view's layout was ever behind its text
    // Set: each view moves up as it grows to keep its end at the window's foot, before what grew
    // is painted, as a conversation that keeps its end does.
    bool keepEnds = false;

    explicit TwoViews(bool withObjects, bool givenGround = false, int windowHeight = 1000) {
        window.resize(2 * kViewWidth + kGap, windowHeight);
        QPalette white = window.palette();
        white.setColor(QPalette::Window, Qt::white);
        window.setPalette(white);
        window.setAutoFillBackground(true);
        own->move(kViewWidth + kGap, 0);
        for (DriskMarkdown* view : {aside, own}) {
            view->layoutObject().setTheme(lightMarkdownTheme());
            view->setAutoFillBackground(!givenGround);
            view->resize(kViewWidth, 1);
            if (withObjects) {
                view->layoutObject().setObjectRenderer(&formulas);
                view->setLinkBuilder(
                    [](const widgets::InlineSpan&, const QString&, const framework::TextStyle&) {
                        return std::make_shared<LinkBox>();
                    });
            } else {
                view->layoutObject().setObjectRenderer(nullptr);
            }
        }
        aside->setPaintsGrowthAside(true,
                                    givenGround ? std::optional<QColor>(Qt::white) : std::nullopt);
        window.show();
    }

    void resizeToTheirHeights() {
        for (DriskMarkdown* view : {aside, own}) {
            view->resize(kViewWidth, std::max(1, view->heightForWidth(kViewWidth)));
            if (keepEnds) view->move(view->x(), std::min(0, window.height() - view->height()));
        }
    }

    // Through the frames that paint what came and the worker's answers, each view taking the
    // height it asks for, until nothing waits.
    void settle() {
        for (int round = 0; round < 3; ++round) {
            if (auto* painter = aside->findChild<MarkdownAsidePainter*>();
                painter && !painter->property("counted").toBool()) {
                painter->setProperty("counted", true);
                QObject::connect(
                    painter, &MarkdownAsidePainter::painted,
                    [this](quint64, const QImage& image) { answers += !image.isNull(); });
                QObject::connect(painter, &MarkdownAsidePainter::grown,
                                 [this](quint64, const widgets::MarkdownAsideGrowth& growth) {
                                     answers += !growth.image.isNull();
                                 });
            }
            QCoreApplication::sendPostedEvents();
            ASSERT_TRUE(MarkdownAsidePainter::waitUntilIdle());
            QCoreApplication::sendPostedEvents();
            resizeToTheirHeights();
            QCoreApplication::sendPostedEvents();
        }
    }

    // One piece into both.
    void stream(QStringView piece) {
        for (DriskMarkdown* view : {aside, own}) view->appendContent(piece);
        behind = behind || aside->layoutObject().content().size() < aside->content().size();
        resizeToTheirHeights();
        settle();
    }

    // What the window shows of each view, from the screen.
    std::pair<QImage, QImage> shown() const {
        const QImage all = window.screen()
                               ->grabWindow(window.winId())
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
        const int height = std::min(aside->height(), window.height());
        return {all.copy(0, 0, kViewWidth, height),
                all.copy(kViewWidth + kGap, 0, kViewWidth, height)};
    }
};

// A panel's antialiased corner painted in another clip may round by a level.
constexpr int kLevels = 1;

struct AsideCase {
    const char* name;
    QString text;
    bool withObjects;
    bool givenGround;
    QString viewFont;  // a family the views are given; empty: the application's font
    int piece = 7;
    int windowHeight = 1000;
    // The views keep their ends at the window's foot, as a chat that follows the answer does:
    // after each piece's frame, or in it, before what grew is painted.
    enum class Follow { no, afterFrame, inFrame } follow = Follow::no;
};

QString mixedAnswer() {
    QString code;
    for (int i = 0; i < 8; ++i) code += QStringLiteral("value_%1 = compute(%1, 2.5)\n").arg(i);
    QString rows;
    for (int i = 0; i < 5; ++i) rows += QStringLiteral("| 第 %1 组 | %1.25 | 正常 |\n").arg(i);
    return QStringLiteral(
               "## 睡眠分析 Sleep\n\n受试者的睡眠质量在第二周明显改善，入睡时间缩短，"
               "夜间醒来的次数减少。The measured value rises with load.\n\n"
               "- 第一点：**深睡** 比例上升\n- 第二点：`REM` 稳定\n\n> 引用的结论。\n\n"
               "```python\n") +
           code + QStringLiteral("```\n\n| 分组 | 数值 | 状态 |\n| --- | :---: | ---: |\n") + rows +
           QStringLiteral("\n最后一段，说明结果的意义与局限。\n");
}

// Through every piece of a streamed answer, the view that paints its growth on the worker shows
// what the one that paints it itself shows, once the worker's pictures are in (a panel's
// antialiased corner painted in another clip may round by a level), and so does a whole repaint
// once the stream is done: paragraphs whose last row goes on, a list, a quote, a code panel and a
// table growing line by line, over the view's own background or over a ground it is given, and
// an answer long enough that the view's own layout takes the text in batches, also while the
// views move up to keep their ends in sight and what grew below comes into view (after the
// frame that painted the growth, or in it, before it paints). Lines with a
// formula or a link that the renderer and the link builder draw paint on the UI thread, and look
// the same as well.
TEST(DriskMarkdownAsideTest, AGrowthPaintedAsideShowsWhatTheViewWouldPaintItself) {
    // Longer than the batches in which the view's layout takes the text.
    QString longAnswer = mixedAnswer();
    for (int i = 0; i < 10; ++i) {
        longAnswer += QStringLiteral("\n第 %1 段：").arg(i);
        for (int k = 0; k < 8; ++k)
            longAnswer += QStringLiteral(
                "受试者的睡眠质量在第二周明显改善，入睡时间缩短，夜间醒来的次数减少，白天更好。");
        longAnswer += u'\n';
    }
    longAnswer += mixedAnswer();
    const AsideCase cases[] = {
        {"mixed answer", mixedAnswer(), false, false, {}},
        {"mixed answer on a given ground", mixedAnswer(), false, true, {}},
        {"source badges in a view's own font",
         QStringLiteral(
             "结论见 [1]，另见 [2] 与 [3]。\n\n第二段引用 [12] 的说明。\n\n结尾 [4]。\n"),
         false, false, QStringLiteral("JetBrains Mono")},
        {"formulas and links",
         QStringLiteral("先看公式 $a^2+b^2$ 的含义，再看 [来源](https://example.org) 的说明。\n\n"
                        "普通的一段话，没有公式，也没有链接，只有文字。\n\n$$\\sum_i x_i$$\n\n"
                        "结尾的文字。\n"),
         true,
         false,
         {}},
        {"a long answer in batches", longAnswer, false, false, {}, 53, 6400},
        {"a long answer followed at its end",
         longAnswer,
         false,
         false,
         {},
         53,
         500,
         AsideCase::Follow::afterFrame},
        {"a long answer kept at its end",
         longAnswer,
         false,
         false,
         {},
         53,
         500,
         AsideCase::Follow::inFrame},
    };
    for (const AsideCase& c : cases) {
        TwoViews views(c.withObjects, c.givenGround, c.windowHeight);
        views.keepEnds = c.follow == AsideCase::Follow::inFrame;
        if (!c.viewFont.isEmpty()) {
            for (DriskMarkdown* view : {views.aside, views.own})
                view->setFont(QFont(c.viewFont, 15));
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&views.window)) << c.name;
        for (qsizetype at = 0; at < c.text.size(); at += c.piece) {
            views.stream(QStringView(c.text).mid(at, c.piece));
            if (c.follow == AsideCase::Follow::afterFrame) {
                // What grew below the window comes into it as the views move up.
                for (DriskMarkdown* view : {views.aside, views.own})
                    view->move(view->x(), std::min(0, c.windowHeight - view->height()));
                QCoreApplication::sendPostedEvents();
            }
            ASSERT_EQ(views.aside->height(), views.own->height())
                << c.name << " after " << at + c.piece << " characters";
            const auto [aside, own] = views.shown();
            ASSERT_EQ(unlikePixels(aside, own, 0, aside.height(), kLevels), 0)
                << c.name << " after " << at + c.piece << " characters";
        }
        EXPECT_GT(views.answers, 0) << c.name;
        // Not one repaint per piece: the view's layout waited for the worker's pictures.
        EXPECT_TRUE(views.behind) << c.name;
        if (c.follow == AsideCase::Follow::no) {
            ASSERT_LT(views.aside->height(), c.windowHeight) << c.name;
        }
        views.aside->setPaintsGrowthAside(false);
        views.settle();
        EXPECT_EQ(views.aside->layoutObject().content(), c.text) << c.name;
        views.aside->repaint();
        const auto [aside, own] = views.shown();
        EXPECT_EQ(unlikePixels(aside, own, 0, aside.height(), kLevels), 0)
            << c.name << ", painted whole";
    }
}

// Pieces that come faster than the worker answers: a piece comes after the worker painted the
// strips before it and before that picture is taken, or two pieces are asked for before either
// picture is taken. What a picture shows stays true above the pieces that came after its ask,
// so the view shows the answer up to them instead of keeping its old look until the stream
// pauses, and once the worker is done it shows all of it.
TEST(DriskMarkdownAsideTest, PiecesComingWhileAPictureIsOnItsWayShowTheAnswerAboveThem) {
    for (const int piecesPerRound : {1, 2}) {
        TwoViews views(false);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&views.window));
        views.stream(QStringLiteral("第 1 段，流式回答的开头。"));
        auto* painter = views.aside->findChild<MarkdownAsidePainter*>();
        ASSERT_NE(painter, nullptr);
        int piece = 1;
        int settled = 0;  // what stands above the row the round's last piece uncovers
        for (int round = 0; round < 4; ++round) {
            for (int i = 0; i < piecesPerRound; ++i) {
                // The worker answers every ask made so far; its pictures wait to be taken.
                ASSERT_TRUE(MarkdownAsidePainter::waitUntilIdle());
                settled = views.own->height() - 1;
                const QString text = QStringLiteral("\n\n第 %1 段，又一段文字。").arg(++piece);
                for (DriskMarkdown* view : {views.aside, views.own}) {
                    view->appendContent(text);
                    view->resize(kViewWidth, view->heightForWidth(kViewWidth));
                }
                // All but the round's last piece are asked for before any picture is taken.
                if (i + 1 < piecesPerRound)
                    QCoreApplication::sendPostedEvents(views.aside, QEvent::MetaCall);
            }
            QCoreApplication::sendPostedEvents(painter, QEvent::MetaCall);
            QCoreApplication::sendPostedEvents(views.aside, QEvent::MetaCall);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            const auto [aside, own] = views.shown();
            ASSERT_EQ(unlikePixels(aside, own, 0, std::min(settled, aside.height()), kLevels), 0)
                << piecesPerRound << " piece(s) a round, above piece " << piece;
        }
        ASSERT_TRUE(MarkdownAsidePainter::waitUntilIdle());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        const auto [aside, own] = views.shown();
        EXPECT_EQ(unlikePixels(aside, own, 0, aside.height(), kLevels), 0)
            << piecesPerRound << " piece(s) a round";
    }
}

// Views go away with strips still on the worker: the answers are dropped, nothing is touched
// after it is gone, and later views are served.
TEST(DriskMarkdownAsideTest, AViewDestroyedWhileItsStripIsPaintedLeavesTheWorkerServing) {
    for (int round = 0; round < 3; ++round) {
        auto views = std::make_unique<TwoViews>(false);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&views->window));
        views->aside->appendContent(mixedAnswer());
        views->aside->resize(kViewWidth, views->aside->heightForWidth(kViewWidth));
        QCoreApplication::sendPostedEvents();
        views.reset();
        ASSERT_TRUE(MarkdownAsidePainter::waitUntilIdle());
        QCoreApplication::sendPostedEvents();
    }
    TwoViews views(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&views.window));
    views.stream(QStringLiteral("一段新的文字。"));
    views.stream(QStringLiteral("\n\n又一段。"));
    const auto [aside, own] = views.shown();
    EXPECT_EQ(unlikePixels(aside, own, 0, aside.height(), kLevels), 0);
    EXPECT_GT(views.answers, 0);
}

}  // namespace

// What the view's own layout does while the worker paints a growing answer: a mouse moving over
// the answer and a theme given to it while the layout is behind bring the layout up to the
// text, and the stream goes on looking as the view that paints itself looks.
TEST(DriskMarkdownAsideTest, AGrowingAnswerTouchedOrRethemedIsLaidOutHereAndGoesOn) {
    widgets::GptMarkdownThemeData tinted = lightMarkdownTheme();
    tinted.canvasColor = QColor(0xF4, 0xF0, 0xE8);
    tinted.tableBackgroundColor = QColor(0xE8, 0xF0, 0xF4);
    const QString text = mixedAnswer();
    for (const bool byTheme : {false, true}) {
        TwoViews views(false);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&views.window));
        const qsizetype half = text.size() / 2;
        for (qsizetype at = 0; at < half; at += 11) views.stream(QStringView(text).mid(at, 11));
        ASSERT_LT(views.aside->layoutObject().content().size(), views.aside->content().size());
        if (byTheme) {
            for (DriskMarkdown* view : {views.aside, views.own})
                view->layoutObject().setTheme(tinted);
        } else {
            QTest::mouseMove(views.aside, QPoint(kViewWidth / 2, views.aside->height() / 2));
            EXPECT_EQ(views.aside->layoutObject().content(), views.aside->content());
        }
        views.settle();
        EXPECT_EQ(views.aside->layoutObject().content(), views.aside->content()) << byTheme;
        for (qsizetype at = half; at < text.size(); at += 11) {
            views.stream(QStringView(text).mid(at, 11));
            const auto [aside, own] = views.shown();
            ASSERT_EQ(unlikePixels(aside, own, 0, aside.height(), kLevels), 0)
                << (byTheme ? "a theme" : "a mouse") << ", after " << at + 11 << " characters";
        }
    }
}

// A host turns painting aside off with the stream's last piece, before the worker has shown the
// pieces before it: the view shows them all, its layout takes the whole text and the copy goes,
// also when the worker declines the last picture (a link the view draws itself).
TEST(DriskMarkdownAsideTest, AStreamEndingBeforeTheWorkerShowedItEndsWhenItHas) {
    const struct {
        QString text;
        bool withObjects;
    } cases[] = {
        {mixedAnswer(), false},
        {mixedAnswer() + QStringLiteral("\n见 [来源](https://example.org)"), true},
    };
    for (const auto& c : cases) {
        TwoViews views(c.withObjects);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&views.window));
        const qsizetype last = c.text.size() - 9;
        for (qsizetype at = 0; at < last; at += 23)
            views.stream(QStringView(c.text).mid(at, std::min<qsizetype>(23, last - at)));
        views.aside->appendContent(QStringView(c.text).mid(last, 4));
        QCoreApplication::sendPostedEvents(views.aside, QEvent::MetaCall);
        views.aside->setPaintsGrowthAside(false);
        views.aside->appendContent(QStringView(c.text).mid(last + 4));
        views.own->appendContent(QStringView(c.text).mid(last));
        EXPECT_NE(views.aside->findChild<MarkdownAsidePainter*>(), nullptr) << c.withObjects;
        views.settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(views.aside->findChild<MarkdownAsidePainter*>(), nullptr) << c.withObjects;
        EXPECT_EQ(views.aside->layoutObject().content(), c.text);
        const auto [aside, own] = views.shown();
        EXPECT_EQ(unlikePixels(aside, own, 0, aside.height(), kLevels), 0) << c.withObjects;
        ASSERT_EQ(views.aside->height(), views.own->height());
    }
}
