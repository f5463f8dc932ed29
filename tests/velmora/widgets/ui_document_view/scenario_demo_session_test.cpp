#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "models/api/session_api.h"
#include "scenario_widget_queries.h"
#include "support/auth_store_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/toast_recorder.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/records/chat_message.h"
#include "velmora/stores/server_session_codec.h"
#include "velmora/widgets/chat_panel/chat_bubble_rules.h"
#include "velmora/widgets/ui_document_view/renderer/scenario_ui_renderer.h"

namespace {

using framework::Json;
using scenario_test::buttonWithText;
using scenario_test::labelTexts;
using testing_support::runTask;

// The demo account's stored demo session as the chat restores it from the stand-in.
class ScenarioDemoSessionTest : public testing_support::AuthStoreTest {
protected:
    QList<velmora::ChatMessage> restoredAnswers(
        const QString& title = QStringLiteral("随访仪表盘演示")) {
        loginDemo();
        models::SessionApi sessions(dio);
        const auto page = runTask(sessions.querySessionPage(
            store->userId(), -1, 1, models::SessionApi::kAgentChatTableType));
        std::optional<models::UserSession> demo;
        for (const models::UserSession& s : page.result.value_or(QList<models::UserSession>()))
            if (s.title == title) demo = s;
        if (!demo) {
            ADD_FAILURE() << "the session is not on the history sheet's first page";
            return {};
        }
        const velmora::Session session = velmora::ServerSessionCodec::toSession(*demo, demo->uuid);
        QList<velmora::ChatMessage> answers;
        for (const velmora::SessionMessage& m : session.messages) {
            if (m.role != u"assistant") continue;
            velmora::ChatMessage message;
            message.id = m.id;
            message.role = m.role;
            message.content = m.content;
            message.metadata = m.metadata;
            answers.append(message);
        }
        return answers;
    }
};

TEST_F(ScenarioDemoSessionTest, EveryAnswerIsRoutedToItsPanel) {
    const QList<velmora::ChatMessage> answers = restoredAnswers();
    const struct {
        const char* what;
        const char* panel;
        bool productPreview;
    } expected[] = {{"dashboard preview", "velmora::ScenarioSduiDocumentView", true},
                    {"dashboard workbench", "velmora::ScenarioSduiDocumentView", false},
                    {"top tabs", "velmora::ScenarioSduiDocumentView", true},
                    {"blocked", "velmora::ScenarioUiValidationFailurePanel", true},
                    {"module-bound", "velmora::ScenarioModuleRuntimeErrorPanel", true},
                    {"legacy", "velmora::ScenarioUiPanel", true},
                    {"failed", "velmora::ScenarioUiPanel", true}};
    ASSERT_EQ(answers.size(), std::ssize(expected));
    for (qsizetype i = 0; i < answers.size(); ++i) {
        const auto& want = expected[i];
        const auto context = velmora::scenarioUiContext(answers[i]);
        ASSERT_TRUE(context) << want.what;
        EXPECT_EQ(context->isProductPreview(), want.productPreview) << want.what;
        std::unique_ptr<QWidget> view(
            velmora::ScenarioUiRendererRegistry::build(nullptr, *context));
        ASSERT_NE(view, nullptr) << want.what;
        EXPECT_STREQ(view->metaObject()->className(), want.panel) << want.what;
        const bool drawn = QByteArray(want.panel) == "velmora::ScenarioSduiDocumentView";
        if (context->document && drawn) {
            const auto runtime = context->document->runtimeDocument();
            EXPECT_FALSE(runtime->hasBlockingValidationErrors()) << want.what;
            const QStringList& errors = runtime->validation().errors;
            EXPECT_TRUE(errors.isEmpty()) << want.what << ": " << errors.join(u'\n').toStdString();
        }
    }
    // The failed output carries no document and tells why it failed.
    const auto failed = velmora::scenarioUiContext(answers.back());
    EXPECT_FALSE(failed->document);
    EXPECT_TRUE(failed->validationFailed);
    EXPECT_EQ(failed->errors, QList<QString>{QStringLiteral("visits 应为整数")});
}

TEST_F(ScenarioDemoSessionTest, TheDashboardLoadsItsPicturesFromTheStandInAndShowsItsChrome) {
    const QList<velmora::ChatMessage> answers = restoredAnswers();
    ASSERT_GE(answers.size(), 2);
    const auto preview = velmora::scenarioUiContext(answers[0]);
    ASSERT_TRUE(preview && preview->document);
    const QString stored = QString::fromStdString(preview->document->json().dump());
    EXPECT_EQ(stored.count(server->siteUrl() + QStringLiteral("/img/demo.")), 3)
        << stored.toStdString();
    EXPECT_FALSE(stored.contains(u'{' + QStringLiteral("stand-in")));

    const auto workbench = velmora::scenarioUiContext(answers[1]);
    ASSERT_TRUE(workbench);
    std::unique_ptr<QWidget> view(velmora::ScenarioUiRendererRegistry::build(nullptr, *workbench));
    ASSERT_TRUE(view);
    const QStringList texts = labelTexts(view.get());
    for (const char* chip : {"screens 2", "components 1", "layout yes"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(chip))) << chip;
    EXPECT_NE(buttonWithText(view.get(), QStringLiteral("组件库 (1)")), nullptr);
    EXPECT_NE(buttonWithText(view.get(), QStringLiteral("随访任务")), nullptr);
}

// The showcase session: one answer per kind of scenario UI, each reaching its panel.
TEST_F(ScenarioDemoSessionTest, TheShowcaseSessionReachesEveryKindOfPanel) {
    const QList<velmora::ChatMessage> answers = restoredAnswers(QStringLiteral("场景界面演示"));
    const struct {
        const char* what;
        const char* panel;
        const char* objectName;
    } expected[] = {
        {"app document", "velmora::ScenarioSduiDocumentView", nullptr},
        {"json spec", "velmora::ScenarioUiPanel", nullptr},
        {"timeline", nullptr, "scenarioDomainTimeline"},
        {"gallery", nullptr, "scenarioAssetPanel"},
        {"blocked", "velmora::ScenarioUiValidationFailurePanel", nullptr},
        {"copilot without a controller", "velmora::ScenarioModuleRuntimeErrorPanel", nullptr},
        {"recorder", "velmora::ScenarioSduiDocumentView", nullptr},
    };
    ASSERT_EQ(answers.size(), std::ssize(expected));
    for (qsizetype i = 0; i < answers.size(); ++i) {
        const auto& want = expected[i];
        const auto context = velmora::scenarioUiContext(answers[i]);
        ASSERT_TRUE(context) << want.what;
        std::unique_ptr<QWidget> view(
            velmora::ScenarioUiRendererRegistry::build(nullptr, *context));
        ASSERT_NE(view, nullptr) << want.what;
        if (want.panel) {
            EXPECT_STREQ(view->metaObject()->className(), want.panel) << want.what;
        } else {
            EXPECT_EQ(view->objectName(), QString::fromLatin1(want.objectName)) << want.what;
        }
        if (i == 0 || i == 6) {
            const QStringList& errors = context->document->runtimeDocument()->validation().errors;
            EXPECT_TRUE(errors.isEmpty()) << want.what << ": " << errors.join(u'\n').toStdString();
        }
    }
    const auto app = velmora::scenarioUiContext(answers[0]);
    std::unique_ptr<QWidget> view(velmora::ScenarioUiRendererRegistry::build(nullptr, *app));
    const QStringList texts = labelTexts(view.get());
    EXPECT_TRUE(texts.contains(QStringLiteral("病史")) ||
                buttonWithText(view.get(), QStringLiteral("病史")))
        << texts.join(u'|').toStdString();
    // The chat shows the user the scenario, not its structure: no counts, no raw type or JSON.
    EXPECT_TRUE(texts.contains(QStringLiteral("此处内容暂不支持显示。")));
    for (const char* raw : {"screens ", "components ", "layout ", "Unknown component", "entry: "}) {
        EXPECT_FALSE(texts.join(u'|').contains(QString::fromUtf8(raw))) << raw;
    }
    // Without a runtime controller the buttons say why nothing happens.
    view->resize(1000, 800);
    view->show();
    QCoreApplication::processEvents();
    const struct {
        const char* label;
        const char* toast;
    } buttons[] = {{"查看图片", "无法切换页面"}, {"保存草稿", "当前运行时未暴露状态控制器"}};
    for (const auto& b : buttons) {
        testing_support::ToastRecorder recorder;
        QAbstractButton* button = buttonWithText(view.get(), QString::fromUtf8(b.label));
        ASSERT_NE(button, nullptr) << b.label;
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(testing_support::waitUntil([&] { return !recorder.toasts.isEmpty(); }))
            << b.label;
        EXPECT_EQ(recorder.toasts, QStringList{QString::fromUtf8(b.toast)}) << b.label;
    }
}

}  // namespace
