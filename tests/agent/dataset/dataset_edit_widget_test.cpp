#include "agent/dataset/dataset_edit_widget.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include "models/api/dataset_api.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "widgets/studio/dataset_card.h"

namespace {

class DatasetEditWidgetTest : public testing_support::NetworkTest {};

TEST_F(DatasetEditWidgetTest, InitialCodesSelectAndAPressTogglesAndReports) {
    struct Case {
        QString initial;
        QString pressed;
        QStringList before;
        QString reported;
    };
    const QList<Case> cases = {
        {"a,b", "b", {"a", "b"}, "a"},
        {"a", "c", {"a"}, "a,c"},
        {"", "a", {}, "a"},
        {"a", "a", {"a"}, ""},
    };
    for (const Case& c : cases) {
        QStringList reports;
        agent::DatasetEditWidget picker(nullptr, c.initial,
                                        [&](const QString& codes) { reports.append(codes); });
        EXPECT_EQ(picker.selectedCodes(), c.before) << c.initial.toStdString();
        picker.toggle(c.pressed);
        EXPECT_EQ(reports, QStringList{c.reported}) << c.initial.toStdString();
    }
}

TEST_F(DatasetEditWidgetTest, TheStandInsDatasetsShowWithTheirButtons) {
    login();
    auto api = std::make_shared<models::DatasetApi>(dioClient);
    const QList<models::StudioDataset> all = testing_support::runTask(api->queryStudioDatasets());
    ASSERT_FALSE(all.isEmpty());
    QString last;
    agent::DatasetEditWidget picker(api, all.front().code, [&](const QString& c) { last = c; });
    picker.show();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !picker.datasets().isEmpty(); }));
    const QList<widgets::DatasetCard*> cards = picker.findChildren<widgets::DatasetCard*>();
    ASSERT_EQ(cards.size(), all.size());
    EXPECT_EQ(cards.front()->button()->text(), QStringLiteral("移除"));
    cards.front()->button()->click();
    EXPECT_EQ(last, QString());
}

}  // namespace
