#include "agent/studio/template_screen.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "agent/dataset/dataset_edit_widget.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/page_app_bar.h"
#include "models/api/dataset_api.h"
#include "models/api/template_api.h"
#include "models/nodes/agent_node_data.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/toast_recorder.h"
#include "widgets/markdown/drisk_markdown.h"

namespace {

using framework::Json;
using testing_support::runTask;
using testing_support::waitUntil;

// Node order of the seeded agent document.
constexpr int kPromptNode = 0;
constexpr int kDecisionNode = 1;
constexpr int kSuperNode = 2;
constexpr int kGroupNode = 5;
constexpr int kWorkbenchNode = 6;
constexpr int kGenerateNode = 7;
constexpr int kUnknownNode = 11;
const QString kFlowIcon = QStringLiteral("http://127.0.0.1:1/flow.png");

class TemplateScreenTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        api = std::make_shared<models::TemplateApi>(dioClient);
        datasets = std::make_shared<models::DatasetApi>(dioClient);
        intakeId = runTask(api->queryStudioTemplatesByType(-1, 1, 1)).front().id;
    }
    std::unique_ptr<agent::TemplateScreen> open(bool owner, bool waitForCandidates = true) {
        agent::TemplateScreen::Services services;
        services.templateApi = api;
        services.datasetApi = datasets;
        services.productLine = 1;
        services.defaultFlowIcon = kFlowIcon;
        services.canControl = [owner](qint64) { return owner; };
        auto screen = std::make_unique<agent::TemplateScreen>(intakeId, std::move(services));
        screen->resize(1280, 800);
        screen->show();
        EXPECT_TRUE(waitUntil([&] {
            return screen->nodes().size() == 12 &&
                   (!waitForCandidates || !screen->projectTemplates().isEmpty());
        }));
        return screen;
    }
    qsizetype saves() const {
        return server->requestsTo("/workbench/updateStudioTemplateNodes").size();
    }
    Json lastSaved() const {
        const auto sent = server->requestsTo("/workbench/updateStudioTemplateNodes");
        return sent.isEmpty() ? Json() : Json::parse(sent.last().body["nodes"].get<std::string>());
    }
    static void settle(agent::TemplateScreen& screen) {
        ASSERT_TRUE(waitUntil([&] { return screen.pendingSaves() == 0; }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QPushButton* button(QWidget* in, const char* name, int at = 0) {
        const auto all = in->findChildren<QPushButton*>(QString::fromLatin1(name));
        return at < all.size() ? all[at] : nullptr;
    }
    static QStringList candidates(QWidget* card) {
        QStringList names;
        for (QObject* child : card->findChildren<QWidget*>()) {
            const QVariant name = child->property("candidateName");
            if (name.isValid()) names.append(name.toString());
        }
        return names;
    }
    static bool answer(QWidget* screen, const QString& text) {
        if (!waitUntil([&] { return screen->window()->findChild<framework::ConfirmDialog*>(); })) {
            return false;
        }
        auto* dialog = screen->window()->findChild<framework::ConfirmDialog*>();
        for (auto* b : dialog->findChildren<QPushButton*>()) {
            if (b->text() != text) continue;
            b->click();
            return waitUntil(
                [&] { return !screen->window()->findChild<framework::ConfirmDialog*>(); });
        }
        return false;
    }
    static framework::CommonAlertDialog* editDialog(QWidget* screen) {
        return screen->window()->findChild<framework::CommonAlertDialog*>(
            QStringLiteral("textEditDialog"));
    }
    static void pressInDialog(QWidget* screen, const char* name) {
        framework::CommonAlertDialog* dialog = editDialog(screen);
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QPushButton*>(QString::fromLatin1(name))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::shared_ptr<models::TemplateApi> api;
    std::shared_ptr<models::DatasetApi> datasets;
    qint64 intakeId = 0;
};

TEST_F(TemplateScreenTest, NodesShowWithRenderedPromptsAndEditsOnlyForTheOwner) {
    auto viewer = open(false);
    EXPECT_FALSE(viewer->findChildren<widgets::DriskMarkdown*>().isEmpty());
    EXPECT_EQ(viewer->findChild<framework::PageAppBar*>()->title()->text(),
              viewer->studioTemplate()->name)
        << "the app bar is titled with the template's name";
    for (const char* edit :
         {"templateNodeTitleEdit", "templateStatus", "templateFlowEdit", "templateFlowDelete",
          "templateCandidateAdd", "templateFieldAdd", "templateRagCodesEdit"}) {
        EXPECT_EQ(button(viewer.get(), edit), nullptr) << edit;
    }
    EXPECT_FALSE(candidates(viewer->nodeCard(kWorkbenchNode)).isEmpty())
        << "candidates show to everyone; only adding them is gated";

    auto owner = open(true);
    EXPECT_EQ(owner->findChildren<QPushButton*>(QStringLiteral("templateNodeTitleEdit")).size(),
              12);
    EXPECT_NE(button(owner.get(), "templateStatus"), nullptr);
    EXPECT_EQ(owner->nodeCard(kUnknownNode)->findChildren<QPushButton*>().size(), 1)
        << "an unknown kind shows its title row only";
}

TEST_F(TemplateScreenTest, RapidEditsUnderUnevenDelaysLeaveTheLastDocumentStored) {
    auto screen = open(true);
    const Json unknownBefore = models::TemplateNodeInfo::listToJson(screen->nodes())[kUnknownNode];
    ASSERT_TRUE(unknownBefore["info"].contains("futureKey"));
    server->queueDelays("/workbench/updateStudioTemplateNodes",
                        {500, 50, 400, 100, 300, 50, 250, 80, 450, 60});
    for (int i = 1; i <= 10; ++i) {
        screen->editNode(kPromptNode, [i](models::BaseNodeData& d) {
            d.text = QStringLiteral("标题%1").arg(i);
        });
    }
    settle(*screen);
    const auto sent = server->requestsTo("/workbench/updateStudioTemplateNodes");
    ASSERT_EQ(sent.size(), 10);
    for (int i = 0; i < 10; ++i) {
        const Json doc = Json::parse(sent[i].body["nodes"].get<std::string>());
        EXPECT_EQ(doc[0]["info"]["text"], QStringLiteral("标题%1").arg(i + 1).toStdString())
            << "saves arrive in the order of the edits";
    }
    const QList<models::TemplateNodeInfo> stored = runTask(api->queryStudioTemplateNodes(intakeId));
    EXPECT_EQ(stored[kPromptNode].info->text, QStringLiteral("标题10"));
    EXPECT_EQ(models::TemplateNodeInfo::listToJson(stored)[kUnknownNode], unknownBefore)
        << "a kind no class claims comes back byte for byte";
}

TEST_F(TemplateScreenTest, ARefusedDecisionIdKeepsTheDialogAndAnIntegerIsSaved) {
    auto screen = open(true);
    for (const auto& [text, stays] : {std::pair{"12a", true}, std::pair{"42", false}}) {
        button(screen.get(), "templateDecisionEdit")->click();
        auto* field = screen->window()->findChild<QPlainTextEdit*>(QStringLiteral("textEditField"));
        ASSERT_NE(field, nullptr);
        field->setPlainText(QString::fromLatin1(text));
        pressInDialog(screen.get(), "textEditSubmit");
        EXPECT_EQ(editDialog(screen.get()) != nullptr, stays) << text;
        if (stays) pressInDialog(screen.get(), "textEditClose");
    }
    settle(*screen);
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(lastSaved()[kDecisionNode]["info"]["decisionId"], 42);
}

TEST_F(TemplateScreenTest, TheTextDialogFillsTheWindowUnlessItHoldsOneLine) {
    auto screen = open(true);
    for (const auto& [name, fills] :
         {std::pair{"templateNodeTitleEdit", false}, std::pair{"templateRoleNameEdit", true}}) {
        button(screen.get(), name)->click();
        auto* field = screen->window()->findChild<QPlainTextEdit*>(QStringLiteral("textEditField"));
        ASSERT_NE(field, nullptr);
        EXPECT_FALSE(editDialog(screen.get())->isWindow()) << "a layer of the shown window";
        if (fills) {
            EXPECT_GE(field->minimumWidth(), screen->window()->width() / 2) << name;
        } else {
            EXPECT_EQ(field->size(), QSize(300, 60)) << name;
        }
        pressInDialog(screen.get(), "textEditClose");
    }
    EXPECT_EQ(saves(), 0) << "closing applies nothing";
}

TEST_F(TemplateScreenTest, CandidatesBecomeFlowsOnceAndLeaveTheCandidates) {
    auto screen = open(true);
    struct Case {
        int node;
        const char* candidate;
        qint64 itemType;
    };
    const QList<models::StudioTemplate> project = screen->projectTemplates();
    for (const Case& c :
         {Case{kWorkbenchNode, "随访工作台流程", 4}, Case{kSuperNode, "专家分身流程", 3}}) {
        SCOPED_TRACE(c.candidate);
        const QString name = QString::fromUtf8(c.candidate);
        ASSERT_EQ(candidates(screen->nodeCard(c.node)), QStringList{name});
        button(screen->nodeCard(c.node), "templateCandidateAdd")->click();
        settle(*screen);
        EXPECT_TRUE(candidates(screen->nodeCard(c.node)).isEmpty());
        const Json added = lastSaved()[c.node]["info"]["flows"].back();
        const auto source = std::find_if(project.begin(), project.end(),
                                         [&](const auto& t) { return t.name == name; });
        ASSERT_NE(source, project.end());
        EXPECT_EQ(added["tmpId"], source->id);
        EXPECT_EQ(added["jsonId"], source->jsonId);
        EXPECT_EQ(added["id"], 0);
        EXPECT_EQ(added["type"], c.itemType);
        EXPECT_EQ(added["flowType"], 39);
        EXPECT_EQ(added["prompt"], "无提示语");
        EXPECT_EQ(added["alias"], c.candidate);
        EXPECT_EQ(added["icon"], kFlowIcon.toStdString());
    }
    EXPECT_TRUE(candidates(screen->nodeCard(kGroupNode)).isEmpty())
        << "no template of the group's own scene type";
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("templateCandidatesEmpty")), nullptr);
}

TEST_F(TemplateScreenTest, AProjectWithoutTemplatesShowsNoTemplatesWhereverFlowsAre) {
    server->injectFault("/workbench/queryStudioTemplates/-1/1",
                        devserver::Fault{.body = R"({"code": 200, "errorMsg": null, "data": []})"});
    auto screen = open(true, false);
    ASSERT_TRUE(waitUntil(
        [&] { return server->requestsTo("/workbench/queryStudioTemplates/-1/1").size() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->findChildren<QLabel*>(QStringLiteral("templateCandidatesEmpty")).size(), 3)
        << "the workbench, the super agent and the group";
}

TEST_F(TemplateScreenTest, FlowDialogWritesAtOnceAndItsCloseButtonPutsTheValuesBack) {
    auto screen = open(true);
    QWidget* card = screen->nodeCard(kWorkbenchNode);
    button(card, "templateFlowEdit")->click();
    auto* name = screen->window()->findChild<QLineEdit*>(QStringLiteral("flowName"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("随访（改）"));
    const auto& workbench =
        dynamic_cast<const models::WorkbenchNodeData&>(*screen->nodes()[kWorkbenchNode].info);
    EXPECT_EQ(workbench.flows[0].name, QStringLiteral("随访（改）")) << "written as typed";
    pressInDialog(screen.get(), "textEditClose");
    EXPECT_EQ(workbench.flows[0].name, QStringLiteral("随访"));
    EXPECT_EQ(saves(), 0);

    button(screen->nodeCard(kWorkbenchNode), "templateFlowEdit")->click();
    screen->window()->findChild<QLineEdit*>(QStringLiteral("flowName"))->clear();
    screen->window()
        ->findChild<QPlainTextEdit*>(QStringLiteral("flowPrompt"))
        ->setPlainText(QStringLiteral("先问睡眠"));
    pressInDialog(screen.get(), "textEditSubmit");
    settle(*screen);
    const Json flow = lastSaved()[kWorkbenchNode]["info"]["flows"][0];
    EXPECT_EQ(flow["name"], "");
    EXPECT_EQ(flow["prompt"], "先问睡眠");
    EXPECT_EQ(flow["description"], "出院随访");
}

TEST_F(TemplateScreenTest, FlowsOfUndeletableTypesHaveNoDeleteAndADeleteAsksFirst) {
    auto screen = open(true);
    // The group deletes types 3 and 4; the workbench only 4, the super agent only 3.
    EXPECT_NE(button(screen->nodeCard(kWorkbenchNode), "templateFlowDelete"), nullptr);
    auto& super = dynamic_cast<models::AgentSuperNodeData&>(*screen->nodes()[kSuperNode].info);
    ASSERT_EQ(super.flows[0].type, 3);
    screen->editNode(kSuperNode, [](models::BaseNodeData& d) {
        dynamic_cast<models::AgentSuperNodeData&>(d).flows[0].type = 4;
    });
    EXPECT_EQ(button(screen->nodeCard(kSuperNode), "templateFlowDelete"), nullptr);
    settle(*screen);
    const qsizetype before = saves();

    button(screen->nodeCard(kWorkbenchNode), "templateFlowDelete")->click();
    ASSERT_TRUE(answer(screen.get(), QStringLiteral("取消")));
    EXPECT_EQ(saves(), before);
    button(screen->nodeCard(kWorkbenchNode), "templateFlowDelete")->click();
    ASSERT_TRUE(answer(screen.get(), QStringLiteral("确定")));
    settle(*screen);
    EXPECT_TRUE(lastSaved()[kWorkbenchNode]["info"]["flows"].empty());
}

TEST_F(TemplateScreenTest, RecordFieldsAreAddedWithoutSavingAndEditedWithASave) {
    auto screen = open(true);
    QWidget* card = screen->nodeCard(kGenerateNode);
    EXPECT_TRUE(card->findChildren<QWidget*>(QStringLiteral("templateFieldName")).isEmpty());
    button(card, "templateFieldAdd")->click();
    card = screen->nodeCard(kGenerateNode);
    const auto names = card->findChildren<QLabel*>(QStringLiteral("templateFieldName"));
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names[0]->text(), QStringLiteral("未命名"));
    EXPECT_EQ(saves(), 0) << "the add tile saves nothing by itself";

    button(card, "templateFieldEdit")->click();
    screen->window()
        ->findChild<QLineEdit*>(QStringLiteral("propName"))
        ->setText(QStringLiteral("睡眠时长"));
    pressInDialog(screen.get(), "textEditSubmit");
    settle(*screen);
    const Json fields = lastSaved()[kGenerateNode]["info"]["fields"];
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0]["text"], "睡眠时长");
    EXPECT_EQ(fields[0]["subtext"], "无说明");

    button(screen->nodeCard(kGenerateNode), "templateFieldDelete")->click();
    ASSERT_TRUE(answer(screen.get(), QStringLiteral("确定")));
    settle(*screen);
    EXPECT_TRUE(lastSaved()[kGenerateNode]["info"]["fields"].empty());
}

TEST_F(TemplateScreenTest, TheKnowledgeBaseDialogReturnsItsStartingCodesUntilAToggle) {
    auto screen = open(true);
    const QString before =
        dynamic_cast<const models::PromptSendNodeData&>(*screen->nodes()[kPromptNode].info)
            .ragCodes.value_or(QString());
    button(screen.get(), "templateRagCodesEdit")->click();
    pressInDialog(screen.get(), "textEditSubmit");
    settle(*screen);
    EXPECT_EQ(lastSaved()[kPromptNode]["info"]["ragCodes"], before.toStdString());

    button(screen.get(), "templateRagCodesEdit")->click();
    auto* picker = screen->window()->findChild<agent::DatasetEditWidget*>();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !picker->datasets().isEmpty(); }));
    picker->toggle(picker->datasets().front().code);
    const QString chosen = picker->selectedCodes().join(QLatin1Char(','));
    pressInDialog(screen.get(), "textEditSubmit");
    settle(*screen);
    EXPECT_EQ(lastSaved()[kPromptNode]["info"]["ragCodes"], chosen.toStdString());
    EXPECT_NE(chosen, before);
}

TEST_F(TemplateScreenTest, AnEditRebuildsOnlyItsCardAndKeepsAnUnchangedPromptsLayout) {
    auto screen = open(true);
    QList<QWidget*> cards;
    for (int i = 0; i < 12; ++i) cards.append(screen->nodeCard(i));
    auto promptView = [&] {
        return screen->nodeCard(kPromptNode)->findChild<widgets::DriskMarkdown*>();
    };
    widgets::DriskMarkdown* view = promptView();
    ASSERT_NE(view, nullptr);
    screen->editNode(kPromptNode,
                     [](models::BaseNodeData& d) { d.text = QStringLiteral("新标题"); });
    EXPECT_NE(screen->nodeCard(kPromptNode), cards[kPromptNode]);
    for (int i = 1; i < 12; ++i) EXPECT_EQ(screen->nodeCard(i), cards[i]) << i;
    EXPECT_EQ(promptView(), view) << "the prompt's text stayed: its laid-out view moves over";

    screen->editNode(kPromptNode, [](models::BaseNodeData& d) {
        dynamic_cast<models::PromptSendNodeData&>(d).prompt = QStringLiteral("## 新的提示语");
    });
    EXPECT_NE(promptView(), view);
    EXPECT_EQ(promptView()->content(), QStringLiteral("## 新的提示语"));
    EXPECT_EQ(screen->keptPromptViews(), 0) << "views no card took are let go";
    settle(*screen);
}

// The server checks the owner too: an account that neither created the template nor
// administers the tenant is refused even when its screen offers the edits.
// An agent type chosen with the keyboard keeps the focus on its chip while the node's card is
// made anew, so the next Tab or Space acts beside it and not at the window's first control.
TEST_F(TemplateScreenTest, AKeyboardChoiceKeepsTheFocusOnItsControl) {
    auto screen = open(true);
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    QPushButton* chip = button(screen.get(), "templateAgentType", 1);
    ASSERT_NE(chip, nullptr);
    chip->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chip, Qt::Key_Space);
    settle(*screen);
    QPushButton* now = button(screen.get(), "templateAgentType", 1);
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(now->isChecked());
    EXPECT_TRUE(now->hasFocus());
}

TEST_F(TemplateScreenTest, TheStandInRefusesChangesFromAnotherAccount) {
    const Json storedBefore =
        models::TemplateNodeInfo::listToJson(runTask(api->queryStudioTemplateNodes(intakeId)));
    loginAs(server->settings().studioPhone, server->settings().studioPassword);
    testing_support::ToastRecorder toasts;
    auto screen = open(true);
    screen->editNode(kPromptNode, [](models::BaseNodeData& d) { d.text = QStringLiteral("改"); });
    settle(*screen);
    auto* status = button(screen.get(), "templateStatus");
    ASSERT_NE(status, nullptr);
    const QString shown = status->text();
    status->click();
    ASSERT_TRUE(waitUntil([&] {
        return server
                   ->requestsTo(
                       QStringLiteral("/workbench/updateStudioTemplateStatus/%1/1").arg(intakeId))
                   .size() == 1;
    }));
    // Answered after the screen's own refused request.
    EXPECT_THROW(runTask(api->updateStudioTemplateStatus(intakeId, 1)), std::exception);
    EXPECT_EQ(button(screen.get(), "templateStatus")->text(), shown);
    EXPECT_FALSE(toasts.toasts.contains(QStringLiteral("模板状态已更新")));
    EXPECT_EQ(
        models::TemplateNodeInfo::listToJson(runTask(api->queryStudioTemplateNodes(intakeId))),
        storedBefore);
}

// The switched-off expert twin (status 2) of the seeded candidates, whose document is empty.
TEST_F(TemplateScreenTest, AStatusTwoTemplateReadsOffSwitchesOnAndAnEmptyDocumentSaysSo) {
    const QList<models::StudioTemplate> listed = runTask(api->queryStudioTemplatesByProject(-1, 1));
    const auto twin = std::find_if(listed.begin(), listed.end(), [](const auto& t) {
        return t.name == QStringLiteral("专家分身流程");
    });
    ASSERT_NE(twin, listed.end());
    ASSERT_EQ(twin->status, 2);
    agent::TemplateScreen::Services services;
    services.templateApi = api;
    services.datasetApi = datasets;
    services.canControl = [](qint64) { return true; };
    agent::TemplateScreen screen(twin->id, services);
    screen.resize(1280, 800);
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return button(&screen, "templateStatus") != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return !screen.projectTemplates().isEmpty(); }));
    EXPECT_NE(screen.findChild<QWidget*>(QStringLiteral("templateEmpty")), nullptr);
    EXPECT_TRUE(button(&screen, "templateStatus")->text().contains(QStringLiteral("未开启")));

    testing_support::ToastRecorder toasts;
    button(&screen, "templateStatus")->click();
    ASSERT_TRUE(
        waitUntil([&] { return toasts.toasts.contains(QStringLiteral("模板状态已更新")); }));
    EXPECT_EQ(
        server
            ->requestsTo(QStringLiteral("/workbench/updateStudioTemplateStatus/%1/1").arg(twin->id))
            .size(),
        1);
    EXPECT_TRUE(button(&screen, "templateStatus")->text().contains(QStringLiteral("已开启")));
}

}  // namespace
