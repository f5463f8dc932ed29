#include "client/features/review/compare_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTest>
#include <algorithm>

#include "client/features/common/expandable_text.h"
#include "client/features/review/components/completions_card.h"
#include "client/features/review/review_fixture.h"
#include "framework/platform/paginator.h"
#include "framework/platform/text_editing_controller.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "framework/widgets/containers.h"

namespace {

using framework::Json;
using testing_support::waitUntil;

class CompareScreenTest : public testing_support::ReviewTest {
protected:
    client::CompareScreen* open(qint64 tableId = 1001) {
        router->go(QStringLiteral("/records/compare/%1/12").arg(tableId));
        auto* screen = page<client::CompareScreen>();
        EXPECT_NE(screen, nullptr);
        if (screen) {
            EXPECT_TRUE(waitUntil([screen] { return screen->datasets().size() == 3; }));
        }
        return screen;
    }

    // Opens the first dataset and waits for its settings and completions.
    client::CompareScreen* openDataset() {
        auto* screen = open();
        if (!screen) return nullptr;
        screen->selectDataset(0);
        EXPECT_TRUE(waitUntil([screen] {
            return screen->settings() && screen->completions() && screen->completions()->result &&
                   !screen->completions()->result->isEmpty();
        }));
        return screen;
    }

    // The completions whose cards show, each card scrolled into view in turn.
    static QSet<qint64> cardsThroughGrid(client::CompareScreen* screen) {
        QSet<qint64> ids;
        framework::VirtualMasonryGrid* grid = screen->cardGrid();
        grid->relayout();
        for (int item = 0; item < grid->itemCount(); ++item) {
            grid->scrollToItem(item);
            for (auto* card : screen->findChildren<client::CompletionsCard*>()) {
                if (grid->itemOfWidget(card) >= 0) ids.insert(card->completion().id);
            }
        }
        grid->scrollToItem(0);
        return ids;
    }
    static client::CompletionsCard* cardOf(client::CompareScreen* screen, qint64 id) {
        framework::VirtualMasonryGrid* grid = screen->cardGrid();
        grid->relayout();
        grid->scrollToItem(grid->itemOfKey(QString::number(id)));
        QWidget* live = grid->liveWidget(QString::number(id));
        return live ? live->findChild<client::CompletionsCard*>() : nullptr;
    }

    // A training frame as the node sends it, with its author.
    static void train(Json map) {
        if (!map.empty()) map["author"] = Json{{"id", 1}};
        framework::Application::emit(QStringLiteral("onSocketMsg_12"),
                                     QVariant::fromValue(framework::SocketData{12110, 0, map}));
    }
};

TEST_F(CompareScreenTest, ADatasetShowsItsSettingsAndCompletions) {
    auto* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(appStore->showNavBar());
    EXPECT_EQ(screen->completionsArea()->currentIndex(), 0) << "暂无数据 before a dataset";
    EXPECT_FALSE(screen->buildButton()->isVisible());

    screen->selectDataset(0);
    ASSERT_TRUE(waitUntil([screen] { return screen->settings() && screen->completions(); }));
    EXPECT_EQ(screen->temperature()->text(), "1.0");
    EXPECT_FALSE(screen->systemPrompt()->text().isEmpty());
    ASSERT_EQ(screen->modelChecks().size(), 3);
    EXPECT_FALSE(screen->modelChecks()[0]->isChecked());
    EXPECT_EQ(screen->completionsArea()->currentIndex(), 1);
    EXPECT_EQ(screen->paginator()->pageCount(), 3) << "20 completions, 9 a page";
    EXPECT_EQ(cardsThroughGrid(screen).size(), 9);
    EXPECT_TRUE(screen->buildButton()->isVisible());
    savePicture("compare_screen");

    screen->paginator()->setCurrentPage(0);
    const qsizetype before =
        server->requestsTo(QStringLiteral("/workbench/gptCompletionsPage")).size();
    QMetaObject::invokeMethod(screen->paginator(), "pageChanged", Q_ARG(int, 2));
    ASSERT_TRUE(waitUntil([screen] { return screen->completions()->page.current == 3; }));
    EXPECT_EQ(screen->completions()->result->size(), 2);
    EXPECT_EQ(server->requestsTo(QStringLiteral("/workbench/gptCompletionsPage")).size(),
              before + 1);
}

// A dataset reached with Tab shows the ring round its whole entry, not at its corners only.
TEST_F(CompareScreenTest, TheFocusedDatasetShowsItsRingAlongItsEdges) {
    auto* screen = open();
    ASSERT_NE(screen, nullptr);
    QPushButton* dataset = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dataset = screen->findChild<QPushButton*>(QStringLiteral("dataset"));
        return dataset && dataset->isVisible() && !dataset->size().isEmpty();
    }));
    window->activateWindow();
    screen->setFocus();
    const QImage before = dataset->grab().toImage();
    dataset->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([dataset] { return dataset->hasFocus(); }));
    const QImage after = dataset->grab().toImage();
    ASSERT_EQ(before.size(), after.size());
    const int midY = after.height() / 2;
    const int midX = after.width() / 2;
    EXPECT_NE(before.pixel(1, midY), after.pixel(1, midY)) << "left edge";
    EXPECT_NE(before.pixel(midX, 1), after.pixel(midX, 1)) << "top edge";
}

// A dataset chosen from the keyboard keeps the focus, and Tab then walks the side column in
// reading order to the build button: the column, made after the page, had come after the cards.
TEST_F(CompareScreenTest, TabWalksTheSideColumnInReadingOrderAfterADatasetIsChosen) {
    auto* screen = open();
    ASSERT_NE(screen, nullptr);
    QPushButton* first = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        first = screen->findChild<QPushButton*>(QStringLiteral("dataset"));
        return first && first->isVisible();
    }));
    window->activateWindow();
    first->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([first] { return first->hasFocus(); }));
    QTest::keyClick(first, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([this, screen] {
        return screen->settings() && screen->completions() && dio->dio().requestsInFlight() == 0;
    }));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName(), QStringLiteral("dataset"));
    EXPECT_EQ(focused->property("datasetIndex").toInt(), 0);

    QList<QWidget*> expected;
    for (auto* b : screen->findChildren<QPushButton*>(QStringLiteral("dataset"))) {
        if (b->property("datasetIndex").toInt() > 0) expected << b;
    }
    std::sort(expected.begin(), expected.end(), [](QWidget* a, QWidget* b) {
        return a->property("datasetIndex").toInt() < b->property("datasetIndex").toInt();
    });
    for (QCheckBox* check : screen->modelChecks()) expected << check;
    ASSERT_EQ(expected.size(), 2 + 3);
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // the temperature
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // the system prompt
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(screen->buildButton() == QApplication::focusWidget() ||
                screen->buildButton()->isAncestorOf(QApplication::focusWidget()))
        << QApplication::focusWidget()->metaObject()->className();
}

TEST_F(CompareScreenTest, TheBuildChecksPromptTemperatureAndModelsInOrder) {
    auto* screen = openDataset();
    ASSERT_NE(screen, nullptr);
    const struct {
        const char* prompt;
        const char* temperature;
        bool model;
        const char* toast;  // nullptr: accepted
    } cases[] = {
        {"", "0.5", true, "请输入系统提示语"},
        {"p", "", true, "请输入模型温度：0-1"},
        {"p", "abc", true, "请输入模型温度：0-1"},
        {"p", "nan", true, "请输入模型温度：0-1"},
        {"p", "inf", true, "请输入模型温度：0-1"},
        {"p", "1.5", true, "模型温度范围0-1"},
        {"p", "2", true, "模型温度范围0-1"},
        {"p", "-0.1", true, "模型温度范围0-1"},
        {"p", "0", false, "请选择模型"},
        {"p", "0", true, nullptr},
        {"p", "1", true, nullptr},
    };
    for (const auto& c : cases) {
        toasts->toasts.clear();
        screen->systemPrompt()->setText(QString::fromUtf8(c.prompt));
        screen->temperature()->setText(QString::fromUtf8(c.temperature));
        screen->modelChecks()[1]->setChecked(c.model);
        screen->startBuild();
        if (c.toast) {
            EXPECT_EQ(toasts->toasts, QStringList({QString::fromUtf8(c.toast)}))
                << c.prompt << " / " << c.temperature;
        } else {
            EXPECT_TRUE(toasts->toasts.isEmpty()) << c.temperature;
        }
    }
}

TEST_F(CompareScreenTest, ProgressFramesOfTheSelectedNodeDriveTheControl) {
    auto* screen = openDataset();
    ASSERT_NE(screen, nullptr);
    const qint64 node = screen->datasets()[0].nodeId;
    train(Json::object());
    train(Json{{"type", 406},
               {"id", " "},
               {"nodeId", node + 1},
               {"success", 1},
               {"fail", 0},
               {"total", 5}});
    EXPECT_TRUE(screen->buildButton()->isVisible()) << "another dataset's node";

    train(Json{
        {"type", 406}, {"id", 7}, {"nodeId", node}, {"success", 3}, {"fail", 1}, {"total", 10}});
    EXPECT_FALSE(screen->buildButton()->isVisible());
    EXPECT_TRUE(screen->progressLabel()->isVisible());
    EXPECT_EQ(screen->progressLabel()->text(), "正在构建：4/10 失败1个");

    const qsizetype before =
        server->requestsTo(QStringLiteral("/workbench/gptCompletionsPage")).size();
    train(Json{{"type", 406}, {"nodeId", node}, {"success", 9}, {"fail", 1}, {"total", 10}});
    EXPECT_TRUE(screen->buildButton()->isVisible());
    ASSERT_TRUE(waitUntil([this, before] {
        return server->requestsTo(QStringLiteral("/workbench/gptCompletionsPage")).size() ==
               before + 1;
    }));
    EXPECT_EQ(
        server->requestsTo(QStringLiteral("/workbench/gptCompletionsPage")).last().body["current"],
        1)
        << "the finished build reloads the first page";
}

TEST_F(CompareScreenTest, CardsRateCommentAndColourTheirScores) {
    auto* screen = openDataset();
    ASSERT_NE(screen, nullptr);
    screen->cardGrid()->relayout();  // the cards in view
    const auto cards = screen->findChildren<client::CompletionsCard*>();
    ASSERT_GE(cards.size(), 2);
    QStringList scoreColours;
    for (auto* card : cards) {
        const auto* score = card->findChild<QLabel*>(QStringLiteral("score"));
        ASSERT_NE(score, nullptr);
        scoreColours.append(score->styleSheet());
        const bool green = score->styleSheet().contains("#ff00ff00");
        EXPECT_EQ(green, card->completion().score >= 1) << card->completion().score;
    }
    auto* card = cards.first();
    const qint64 id = card->completion().id;
    QTest::mouseClick(card->goodButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([card] { return card->completion().good == 1; }));
    EXPECT_EQ(server->requestsTo(QStringLiteral("/user/addComment")).last().body["tableId"], id);

    QTest::mouseClick(card->commentButton(), Qt::LeftButton);
    EXPECT_TRUE(card->completion().commentsExpanded);
    ASSERT_TRUE(waitUntil([this] {
        return !server->requestsTo(QStringLiteral("/user/queryComments")).isEmpty();
    })) << "opening comments without a list loads them";
    ASSERT_TRUE(waitUntil([card] { return card->completion().comments.has_value(); }));
    EXPECT_EQ(card->completion().comments->size(), 1) << "the thumb's comment";
}

TEST_F(CompareScreenTest, ACardScrolledAwayAndBackKeepsItsRatingCommentsAndSelection) {
    auto* screen = openDataset();
    ASSERT_NE(screen, nullptr);
    framework::VirtualMasonryGrid* grid = screen->cardGrid();
    const qint64 first = screen->completions()->result->first().id;
    const qint64 last = screen->completions()->result->last().id;
    auto* card = cardOf(screen, first);
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card->goodButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([card] { return card->completion().good == 1; }));
    QTest::mouseClick(card->commentButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([card] { return card->completion().comments.has_value(); }));
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, 5));
    QApplication::processEvents();

    grid->scrollToItem(grid->itemOfKey(QString::number(last)));
    ASSERT_EQ(grid->liveWidget(QString::number(first)), nullptr)
        << "the first card left the live window";
    card = cardOf(screen, first);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->completion().good, 1);
    EXPECT_TRUE(card->completion().commentsExpanded);
    EXPECT_EQ(card->completion().comments->size(), 1);
    auto* frame = qobject_cast<framework::CommonContainer*>(card->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->decoration().borderColor,
              framework::CommonContainer::decorationFor({.selected = true}).borderColor)
        << "the tapped card stays selected";
}

TEST(ExpandableTextTest, CutsAfterItsLinesAndExpandsWithTheLink) {
    client::ExpandableText text(QString(400, u'字'), 2);
    text.resize(200, 100);
    EXPECT_TRUE(text.isCut());
    EXPECT_EQ(text.linkText(), "展开");
    const int collapsed = text.heightForWidth(200);
    QTest::mouseClick(&text, Qt::LeftButton, {}, text.linkRect().center());
    EXPECT_TRUE(text.isExpanded());
    EXPECT_EQ(text.linkText(), "收起");
    EXPECT_GT(text.heightForWidth(200), collapsed * 3);

    client::ExpandableText shortText(QStringLiteral("短"), 1,
                                     {QStringLiteral("更多"), QStringLiteral("收回")});
    shortText.resize(200, 40);
    EXPECT_FALSE(shortText.isCut());
    EXPECT_TRUE(shortText.linkText().isEmpty());
    shortText.setText(QString(300, u'字'));
    EXPECT_EQ(shortText.linkText(), "更多") << "measured again for the new text";
}

}  // namespace
