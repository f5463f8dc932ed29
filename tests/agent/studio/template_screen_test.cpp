#include "agent/studio/template_screen.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "models/api/template_api.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "widgets/markdown/drisk_markdown.h"

namespace {

using framework::Json;
using testing_support::runTask;
using testing_support::waitUntil;

class TemplateScreenTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        api = std::make_shared<models::TemplateApi>(dioClient);
        intakeId = runTask(api->queryStudioTemplatesByType(-1, 1, 1)).front().id;
    }
    std::unique_ptr<agent::TemplateScreen> open(bool owner) {
        auto screen = std::make_unique<agent::TemplateScreen>(intakeId, api,
                                                              [owner](qint64) { return owner; });
        screen->resize(1280, 800);
        screen->show();
        EXPECT_TRUE(waitUntil([&] { return screen->nodes().size() == 12; }));
        return screen;
    }
    Json storedDocument() {
        const auto sent = server->requestsTo("/workbench/updateStudioTemplateNodes");
        return sent.isEmpty() ? Json() : Json::parse(sent.last().body["nodes"].get<std::string>());
    }

    std::shared_ptr<models::TemplateApi> api;
    qint64 intakeId = 0;
};

TEST_F(TemplateScreenTest, NodesShowWithRenderedPromptsAndEditsOnlyForTheOwner) {
    auto viewer = open(false);
    EXPECT_FALSE(viewer->findChildren<widgets::DriskMarkdown*>().isEmpty());
    EXPECT_TRUE(
        viewer->findChildren<QPushButton*>(QStringLiteral("templateNodeTitleEdit")).isEmpty());
    EXPECT_EQ(viewer->findChild<QPushButton*>(QStringLiteral("templateStatus")), nullptr);

    auto owner = open(true);
    ASSERT_EQ(owner->findChildren<QPushButton*>(QStringLiteral("templateNodeTitleEdit")).size(),
              12);
    EXPECT_NE(owner->findChild<QPushButton*>(QStringLiteral("templateStatus")), nullptr);
}

TEST_F(TemplateScreenTest, RapidEditsLeaveTheLastDocumentStoredAndUnknownKindsUnchanged) {
    auto screen = open(true);
    const Json unknownBefore = models::ChatNodeInfo::listToJson(screen->nodes())[11];
    for (int i = 1; i <= 10; ++i) {
        screen->editNode(
            0, [i](models::BaseNodeData& d) { d.text = QStringLiteral("标题%1").arg(i); });
    }
    ASSERT_TRUE(waitUntil([&] { return screen->pendingSaves() == 0; }));
    const auto sent = server->requestsTo("/workbench/updateStudioTemplateNodes");
    ASSERT_EQ(sent.size(), 10);
    for (int i = 0; i < 10; ++i) {
        const Json doc = Json::parse(sent[i].body["nodes"].get<std::string>());
        EXPECT_EQ(doc[0]["info"]["text"], QStringLiteral("标题%1").arg(i + 1).toStdString())
            << "saves arrive in the order of the edits";
    }
    const QList<models::ChatNodeInfo> stored = runTask(api->queryStudioTemplateNodes(intakeId));
    EXPECT_EQ(stored[0].info->text, QStringLiteral("标题10"));
    EXPECT_EQ(models::ChatNodeInfo::listToJson(stored)[11], unknownBefore);
}

TEST_F(TemplateScreenTest, ARefusedDecisionIdKeepsTheDialogAndAnIntegerIsSaved) {
    auto screen = open(true);
    auto* edit = screen->findChild<QPushButton*>(QStringLiteral("templateDecisionEdit"));
    ASSERT_NE(edit, nullptr);
    for (const auto& [text, stays] : {std::pair{"12a", true}, std::pair{"42", false}}) {
        edit = screen->findChild<QPushButton*>(QStringLiteral("templateDecisionEdit"));
        edit->click();
        auto* field = screen->window()->findChild<QPlainTextEdit*>(QStringLiteral("textEditField"));
        ASSERT_NE(field, nullptr);
        field->setPlainText(QString::fromLatin1(text));
        screen->window()->findChild<QPushButton*>(QStringLiteral("textEditSubmit"))->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(screen->window()->findChild<QPlainTextEdit*>(QStringLiteral("textEditField")) !=
                      nullptr,
                  stays)
            << text;
        if (stays)
            screen->window()->findChild<QPushButton*>(QStringLiteral("textEditClose"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ASSERT_TRUE(waitUntil([&] { return screen->pendingSaves() == 0; }));
    EXPECT_EQ(server->requestsTo("/workbench/updateStudioTemplateNodes").size(), 1);
    EXPECT_EQ(storedDocument()[1]["info"]["decisionId"], 42);
}

}  // namespace
