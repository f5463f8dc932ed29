// The stage container over real widgets: where body and footer land for each stage, bounded and
// inside scrolling content.
#include "chat/widgets/card/sub_widgets/card_stage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "chat/widgets/card/sub_widgets/title_strip.h"
#include "support/print_to.h"

namespace {

using chat::CardStage;
using chat::CardStageContainer;
using chat::CardStageOptions;

QWidget* box(int height) {
    auto* w = new QWidget;
    w->setMinimumHeight(height);
    return w;
}

TEST(CardStageContainerTest, PlacesBodyAndFooterByStage) {
    const struct {
        CardStage stage;
        CardStageOptions options;
        QRect body, footer;
        int bodyMinimum = 100;
    } cases[] = {
        {CardStage::timeline, {.bodyScrollsItself = true}, {0, 0, 400, 550}, {0, 550, 400, 50}},
        {CardStage::inlineFooter, {.bodyScrollsItself = true}, {0, 0, 400, 100}, {0, 100, 400, 50}},
        // Without a reserved height the footer lies over the end of the body.
        {CardStage::anchoredFooter,
         {.bodyScrollsItself = true},
         {0, 0, 400, 600},
         {0, 550, 400, 50}},
        {CardStage::anchoredFooter,
         {.anchoredFooterHeight = 140, .bodyScrollsItself = true},
         {0, 0, 400, 460},
         {0, 460, 400, 140}},
        // The whole height reserved: the card fills the stage, the body gets none.
        {CardStage::anchoredFooter,
         {.anchoredFooterHeight = 600, .bodyScrollsItself = true},
         {0, 0, 400, 0},
         {0, 0, 400, 600},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(chat::cardStageName(c.stage).toStdString());
        CardStageContainer container(c.stage, box(c.bodyMinimum), box(50), c.options);
        container.resize(400, 600);
        container.show();
        EXPECT_EQ(container.body()->geometry(), c.body);
        EXPECT_EQ(container.footer()->geometry(), c.footer);
    }
}

TEST(CardStageContainerTest, InScrollingContentEveryStageIsBodyThenFooter) {
    for (CardStage stage :
         {CardStage::timeline, CardStage::inlineFooter, CardStage::anchoredFooter}) {
        SCOPED_TRACE(chat::cardStageName(stage).toStdString());
        CardStageContainer container(
            stage, box(100), box(50),
            {.anchoredFooterHeight = 140, .bodyScrollsItself = true, .unboundedHeight = true});
        EXPECT_EQ(container.heightForWidth(400), 150);
        container.resize(400, 150);
        container.show();
        EXPECT_EQ(container.body()->geometry(), QRect(0, 0, 400, 100));
        EXPECT_EQ(container.footer()->geometry(), QRect(0, 100, 400, 50));
    }
}

TEST(CardStageContainerTest, WrapsTheBodyUnlessItScrollsItselfAndFadesTheFooter) {
    CardStageContainer wrapped(CardStage::timeline, box(2000), box(50), {.footerOpacity = 0});
    wrapped.resize(400, 600);
    wrapped.show();
    ASSERT_TRUE(wrapped.bodyScrollArea());
    EXPECT_EQ(wrapped.bodyScrollArea()->widget(), wrapped.body());
    EXPECT_EQ(wrapped.bodySlot()->geometry(), QRect(0, 0, 400, 550));
    EXPECT_EQ(wrapped.footerOpacity(), 0);
    wrapped.setFooterOpacity(0.5);
    EXPECT_DOUBLE_EQ(wrapped.footerOpacity(), 0.5);
    // A settled footer paints on its own again, and a new fade puts the effect back.
    wrapped.setFooterOpacity(1);
    EXPECT_EQ(wrapped.footer()->graphicsEffect(), nullptr);
    EXPECT_EQ(wrapped.footerOpacity(), 1);
    wrapped.setFooterOpacity(0.2);
    EXPECT_NE(wrapped.footer()->graphicsEffect(), nullptr);

    CardStageContainer direct(CardStage::timeline, box(10), nullptr, {.bodyScrollsItself = true});
    EXPECT_FALSE(direct.bodyScrollArea());
    EXPECT_EQ(direct.body()->parentWidget(), &direct);
    direct.resize(300, 200);
    direct.show();
    EXPECT_EQ(direct.body()->geometry(), QRect(0, 0, 300, 200));

    EXPECT_EQ(chat::TitleStrip("今天心情如何？").text(), "今天心情如何？");
}

// Tab walks from the control before the stage to the footer's: a scrolled body that the footer
// covers whole (an expanded card) is no stop where nothing shows, while one in view still is.
TEST(CardStageContainerTest, TabPassesAScrolledBodyTheFooterCoversWhole) {
    const struct {
        const char* name;
        std::optional<double> reserved;
        bool bodyIsAStop;
    } cases[] = {{"footer over the whole stage", 600, false}, {"body in view", 100, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* before = new QPushButton(QStringLiteral("前"));
        auto* next = new QPushButton(QStringLiteral("下一步"));
        auto* stage = new CardStageContainer(CardStage::anchoredFooter, box(50), next,
                                             {.anchoredFooterHeight = c.reserved});
        stage->setFixedSize(400, 600);
        column->addWidget(before);
        column->addWidget(stage);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(),
                  c.bodyIsAStop ? static_cast<QWidget*>(stage->bodyScrollArea()) : next);
    }
}

// A card whose scrolled body grows after it is shown (a picture that learns its size) is laid
// out again by the stage that holds it as a footer.
TEST(CardStageContainerTest, AScrolledBodyThatGrowsReachesTheOuterStage) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    QWidget* content = box(100);
    column->addWidget(content);
    auto* card = new CardStageContainer(CardStage::anchoredFooter, body, box(40), {});
    CardStageContainer outer(CardStage::anchoredFooter, box(10), card, {});
    outer.resize(400, 700);
    outer.show();
    QApplication::processEvents();
    const int before = card->height();
    content->setMinimumHeight(400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return card->height() > before + 250; }, 2000))
        << card->height();
    QApplication::processEvents();
    EXPECT_GE(card->bodyScrollArea()->height(), body->height()) << card->height();
}

// A frame that paints a ground of its own under what it holds, as the card frame does.
class PaintedGround : public QWidget {
public:
    static constexpr QColor kGround{255, 0, 255};

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kGround); }
};

// The timeline keeps the bar's room either way, so its body keeps its width; the bar itself
// shows only while the body overflows, and its empty room shows the body's ground.
TEST(CardStageContainerTest, TheTimelinesScrollBarShowsOnlyWhenTheBodyOverflows) {
    PaintedGround frame;
    QWidget* body = box(100);
    auto* stage = new CardStageContainer(CardStage::timeline, body, box(50), {}, &frame);
    stage->resize(400, 600);
    frame.resize(400, 600);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QScrollArea* scroll = stage->bodyScrollArea();
    ASSERT_TRUE(scroll);
    QScrollBar* bar = scroll->verticalScrollBar();
    const int room = stage->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
    QApplication::processEvents();
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(scroll->viewport()->width(), 400 - room);
    const QImage shown = frame.grab().toImage();
    EXPECT_EQ(shown.pixelColor(400 - room / 2, 100), shown.pixelColor(10, 100));
    EXPECT_NE(shown.pixelColor(400 - room / 2, 100), PaintedGround::kGround);

    body->setMinimumHeight(2000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0; }, 2000));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(scroll->viewport()->width(), 400 - room);

    body->setMinimumHeight(100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() == 0; }, 2000));
    EXPECT_FALSE(bar->isVisible());
}

TEST(CardStageContainerTest, ReconfiguringSwapsTheFooterAndKeepsTheScrolledBody) {
    QWidget* first = box(50);
    const std::unique_ptr<QWidget> second(box(120));
    CardStageContainer stage(CardStage::timeline, box(2000), first, {.footerOpacity = 0});
    stage.resize(400, 600);
    stage.show();
    QWidget* body = stage.body();
    stage.bodyScrollArea()->verticalScrollBar()->setValue(300);

    stage.reconfigure(CardStage::anchoredFooter, second.get(), {.anchoredFooterHeight = 200});
    EXPECT_EQ(stage.stage(), CardStage::anchoredFooter);
    EXPECT_EQ(stage.body(), body);
    EXPECT_EQ(stage.bodyScrollArea()->verticalScrollBar()->value(), 300);
    EXPECT_EQ(stage.footer(), second.get());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->geometry(), QRect(0, 400, 400, 200));
    EXPECT_EQ(stage.bodySlot()->geometry(), QRect(0, 0, 400, 400));
    // The replaced footer is handed back, not deleted: its owner decides.
    const std::unique_ptr<QWidget> released(first);
    EXPECT_EQ(first->parentWidget(), nullptr);
    EXPECT_TRUE(first->isHidden());
    EXPECT_EQ(first->graphicsEffect(), nullptr);

    // The footer stays; a new opacity reaches it.
    stage.reconfigure(CardStage::anchoredFooter, second.get(), {.footerOpacity = 0.25});
    EXPECT_DOUBLE_EQ(stage.footerOpacity(), 0.25);
    stage.reconfigure(CardStage::timeline, nullptr, {});
    EXPECT_EQ(stage.footer(), nullptr);
    EXPECT_EQ(stage.bodySlot()->geometry(), QRect(0, 0, 400, 600));
}

}  // namespace
