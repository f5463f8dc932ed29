#include "agent/studio/resource_screen.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "framework/components/nav_content_item_card.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "models/api/agent_api.h"
#include "models/api/item_config_api.h"
#include "models/api/resource_api.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

framework::NavContentNodeData entry(qint64 jsonId, qint64 tableType) {
    framework::NavContentNodeData e;
    e.jsonId = jsonId;
    e.tableType = tableType;
    return e;
}

models::StudioResource resource(qint64 jsonId, qint64 flowType) {
    models::StudioResource r;
    r.jsonId = jsonId;
    r.flowType = flowType;
    return r;
}

TEST(ResourceScreenTest, AttachedEntriesAreMarkedByJsonIdAndFlowType) {
    framework::NavCategory category;
    category.list = {entry(12, 25), entry(12, 26), entry(12, 41),
                     entry(12, 29), entry(12, 0),  entry(13, 25)};
    const QList<framework::NavCategory> categories{category};
    struct Case {
        QList<models::StudioResource> resources;
        QList<bool> marks;
    };
    const QList<Case> cases = {
        // Table types 25, 26 and 41 all give flow type 39.
        {{resource(12, 39)}, {true, true, true, false, false, false}},
        {{resource(12, 1)}, {false, false, false, true, false, false}},   // 29 gives 1
        {{resource(12, 5)}, {false, false, false, false, false, false}},  // no table type gives 5
        {{}, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        const QList<QList<bool>> marks =
            agent::ResourceScreen::markAttached(categories, c.resources);
        ASSERT_EQ(marks.size(), 1);
        EXPECT_EQ(marks.front(), c.marks);
    }
}

class ResourceScreenStandInTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        services = {std::make_shared<models::ItemConfigApi>(dioClient),
                    std::make_shared<models::ResourceApi>(dioClient)};
    }
    agent::ResourceScreen::Services services;
};

TEST_F(ResourceScreenStandInTest, TheLibraryMarksEntriesOfEveryTableTypeOfTheAttachedFlow) {
    agent::ResourceScreen screen(services, 1, {resource(12, 39)}, 1);
    screen.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.categories().isEmpty(); }, 10000));
    qsizetype agentCategory = -1;
    for (qsizetype i = 0; i < screen.categories().size(); ++i) {
        if (screen.categories()[i].nodeType == 39) agentCategory = i;
    }
    ASSERT_GE(agentCategory, 0);
    // Table types 25, 26, 29 and 41 of json id 12: all but 29 give flow type 39.
    EXPECT_EQ(screen.selected()[agentCategory], (QList<bool>{true, true, false, true}));
}

TEST_F(ResourceScreenStandInTest, AnEntrysCardAttachesItAndOnlyThatCardIsMadeAgain) {
    // The demo account's own seeded agent (type 4).
    const QList<models::StudioAgent> agents =
        testing_support::runTask(models::AgentApi(dioClient).queryStudioAgentsByProject(-1, 1));
    qint64 own = -1;
    for (const models::StudioAgent& a : agents) {
        if (a.type == 4) own = a.id;
    }
    ASSERT_GT(own, 0);
    agent::ResourceScreen screen(services, own, {}, 1);
    screen.resize(900, 700);
    screen.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.categories().isEmpty(); }, 10000));
    auto* tabs = screen.findChild<QTabWidget*>(QStringLiteral("resourceTabs"));
    ASSERT_NE(tabs, nullptr);
    // The first entry that can be attached: one with a table type.
    int category = -1;
    int chosen = -1;
    for (int i = 0; i < screen.categories().size() && category < 0; ++i) {
        const auto& list = screen.categories()[i].list;
        for (int j = 0; j < list.size() && category < 0; ++j) {
            if (list[j].jsonId && list[j].tableType) {
                category = i;
                chosen = j;
            }
        }
    }
    ASSERT_GE(category, 0);
    tabs->setCurrentIndex(category);
    auto* grid = tabs->currentWidget()->findChild<framework::VirtualMasonryGrid*>();
    ASSERT_NE(grid, nullptr);
    grid->relayout();
    const auto cardOf = [grid](int entry) {
        QWidget* live = grid->liveWidget(QString::number(entry));
        return live ? live->findChild<framework::NavContentItemCard*>() : nullptr;
    };
    grid->scrollToItem(chosen);
    auto* first = cardOf(chosen);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->actionButton(), nullptr);
    EXPECT_EQ(first->actionButton()->text(), QStringLiteral("添加"));
    const int other = chosen > 0 ? chosen - 1 : chosen + 1;
    auto* kept = other < screen.categories()[category].list.size() ? cardOf(other) : nullptr;
    QTest::mouseClick(first->actionButton(), Qt::LeftButton);
    grid->relayout();
    ASSERT_NE(cardOf(chosen), nullptr);
    EXPECT_FALSE(cardOf(chosen)->isEnabled()) << "inactive while its request runs";
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.selected()[category][chosen]; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* now = cardOf(chosen);
            return now && now->isEnabled() && now->actionButton()->text() == QStringLiteral("移除");
        },
        10000));
    if (kept) {
        EXPECT_EQ(cardOf(other), kept) << "the other cards are kept";
    }
}

TEST_F(ResourceScreenStandInTest, EveryCardFitsItsColumnWithItsButtonWhole) {
    // As wide as the bench's dialog: four columns narrower than a card's 320.
    agent::ResourceScreen screen(services, 1, {resource(12, 39)}, 1);
    screen.resize(1264, 640);
    screen.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.categories().isEmpty(); }, 10000));
    auto* tabs = screen.findChild<QTabWidget*>(QStringLiteral("resourceTabs"));
    ASSERT_NE(tabs, nullptr);
    for (int c = 0; c < tabs->count(); ++c) {
        tabs->setCurrentIndex(c);
        auto* grid = tabs->currentWidget()->findChild<framework::VirtualMasonryGrid*>();
        if (!grid) continue;
        ASSERT_TRUE(QTest::qWaitFor([grid] { return grid->width() > 1000; }, 5000));
        grid->relayout();
        for (int e = 0; e < screen.categories()[c].list.size(); ++e) {
            QWidget* cell = grid->liveWidget(QString::number(e));
            if (!cell) continue;
            auto* card = cell->findChild<framework::NavContentItemCard*>();
            ASSERT_NE(card, nullptr);
            const QRect inCell(card->mapTo(cell, QPoint(0, 0)), card->size());
            EXPECT_TRUE(cell->rect().contains(inCell))
                << "category " << c << " entry " << e << ": card " << inCell.width()
                << " wide in a column of " << cell->width();
            QPushButton* button = card->actionButton();
            ASSERT_NE(button, nullptr);
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
            const QRect buttonInCell(button->mapTo(cell, QPoint(0, 0)), button->size());
            EXPECT_TRUE(cell->rect().contains(buttonInCell)) << button->text().toStdString();
        }
    }
}

}  // namespace
