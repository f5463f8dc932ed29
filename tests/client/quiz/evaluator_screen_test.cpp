// The quiz evaluator against the stand-in's catalogue: the questionnaires of the first tab, the
// local filter of the category tabs, and "立即开始" opening the task card route.
#include "client/quiz/evaluator/evaluator_screen.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/config/config.h"
#include "framework/platform/router.h"
#include "models/api/item_config_api.h"
#include "models/stores/item_store.h"
#include "support/auth_store_fixture.h"
#include "support/run_task.h"

namespace {

using testing_support::waitUntil;

class EvaluatorScreenTest : public testing_support::AuthStoreTest {
protected:
    void SetUp() override {
        AuthStoreTest::SetUp();
        loginDemo();
        items = std::make_shared<models::ItemStore>();
        itemApi = std::make_shared<models::ItemConfigApi>(dio);
    }

    QStringList titles(int tab) const {
        QStringList out;
        for (const auto& entry : screenContents().value(tab)) out << entry.text;
        return out;
    }
    QList<QList<framework::NavContentNodeData>> screenContents() const {
        return evaluator ? evaluator->contents() : QList<QList<framework::NavContentNodeData>>{};
    }

    std::shared_ptr<models::ItemStore> items;
    std::shared_ptr<models::ItemConfigApi> itemApi;
    client::EvaluatorScreen* evaluator = nullptr;
};

TEST_F(EvaluatorScreenTest, ShowsTheQuestionnairesAndStartsOneOnTheTaskCardRoute) {
    QVariant opened;
    QString openedAt;
    framework::Router router(framework::RouterConfig{
        .routes = {framework::Route{.path = "/evaluator",
                                    .builder =
                                        [this](const framework::RouteState&) {
                                            evaluator = new client::EvaluatorScreen(items, itemApi);
                                            return evaluator;
                                        }},
                   framework::Route{.path = "/subject/detail/card/:tableType/:tplId",
                                    .builder =
                                        [&](const framework::RouteState& state) {
                                            opened = state.extra;
                                            openedAt = state.path;
                                            return new QLabel("card");
                                        }}},
        .initialLocation = "/evaluator"});
    QWidget window;
    window.resize(1280, 800);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(router.navigator());
    window.show();

    ASSERT_TRUE(waitUntil([&] { return !titles(0).isEmpty(); }));
    EXPECT_EQ(titles(0), (QStringList{"演示问卷", "本地演示问卷", "媒体演示问卷"}));
    EXPECT_TRUE(titles(1).isEmpty());
    EXPECT_EQ(server->requestsTo("/item/queryConfigResources/1/0").size(), 1);

    // A category tab filters locally: the questionnaires are Chinese, not English.
    evaluator->onTabChange(2);
    EXPECT_TRUE(titles(0).isEmpty());
    evaluator->onTabChange(1);
    EXPECT_EQ(titles(0).size(), 3);
    EXPECT_EQ(server->requestsTo("/item/queryConfigResources/1/0").size(), 1);

    QPushButton* start = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        start = evaluator->findChild<QPushButton*>(QStringLiteral("evaluatorStart"));
        return start != nullptr;
    }));
    start->click();
    ASSERT_TRUE(waitUntil([&] { return !openedAt.isEmpty(); }));
    EXPECT_EQ(openedAt, "/subject/detail/card/15/9001");
    EXPECT_EQ(opened.toMap().value("productLine").toInt(), framework::Config::productLine);
}

}  // namespace
