#include "client/features/creative/research_creative_workbench_page.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <string_view>

#include "agent_benches/creative/creative_spec_fixtures.h"
#include "agent_benches/creative/shell/creative_bench_workspace_shell.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_option_button.h"
#include "chat/widgets/scenario_card_view/scenario_card_view.h"
#include "client/features/creative/kernel/creative_workbench_controller.h"
#include "client/features/creative/widgets/preview_device_frame.h"
#include "client/features/creative/widgets/preview_parts.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/widgets/dialogs.h"
#include "models/api/generate_api.h"
#include "support/keyring_double.h"
#include "support/network_fixture.h"
#include "support/run_task.h"
#include "support/toast_recorder.h"

namespace {

using client::CreativePreviewDevice;
using client::ResearchCreativeWorkbenchPage;
using framework::Json;
using testing_support::runTask;
using testing_support::waitUntil;
namespace fixtures = agent_benches::creative_fixtures;

const client::CreativeWorkbenchContext kContext{7, "account:7:supervisor_7", "1.4.0"};

Json snapshotOf(const agent_benches::CreativeSpec& spec) {
    return Json{{"spec", QString::fromUtf8(spec.canonicalJson())}, {"revision", 1}};
}

class ResearchCreativeWorkbenchPageTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        preferences = runTask(framework::PreferenceStore::open(
            _dir.filePath("prefs"), {}, std::make_shared<testing_support::KeyringDouble>()));
        runTask(preferences->credentialsLoaded());
    }
    void TearDown() override {
        page.reset();
        NetworkTest::TearDown();
    }

    // The page at the window's size, once its restore has finished.
    ResearchCreativeWorkbenchPage& open(client::ResearchCreativeWorkbenchInputs inputs = {}) {
        inputs.context = context;
        if (!inputs.markDirty) {
            inputs.markDirty = [this](Json snapshot) { lastSnapshot = std::move(snapshot); };
        }
        page = std::make_unique<ResearchCreativeWorkbenchPage>(
            client::ResearchCreativeWorkbenchServices{
                std::make_shared<models::GenerateApi>(dioClient), preferences},
            std::move(inputs));
        page->resize(1280, 800);
        page->show();
        page->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(page.get()));
        EXPECT_TRUE(waitUntil([&] { return !page->isLoading(); }));
        return *page;
    }
    template <class T = QWidget>
    T* child(const char* name) const {
        return page->findChild<T*>(QLatin1String(name));
    }
    void storeLocalDraft(const agent_benches::CreativeSpec& spec) {
        const client::CreativeLocalDraftKey key{context.profileId, context.scope,
                                                context.scenarioVersion};
        ASSERT_TRUE(
            runTask(preferences->setString(key.value(), QString::fromUtf8(spec.canonicalJson()))));
    }
    QStringList notices() const {
        QStringList texts;
        for (auto* notice : page->findChildren<client::PreviewNotice*>()) {
            if (notice->isVisibleTo(page.get())) texts.append(notice->text());
        }
        return texts;
    }
    QString title() const { return page->controller().editor().current().title; }
    void clickAppBar(const QString& text) {
        for (auto* button : page->findChildren<QToolButton*>()) {
            if (button->text() == text) return button->click();
        }
        ADD_FAILURE() << "no app bar button " << text.toStdString();
    }
    // Clicks the button of the open confirmation; false when none opened.
    bool answer(const QString& text) {
        if (!waitUntil([&] { return page->window()->findChild<framework::ConfirmDialog*>(); }))
            return false;
        auto* dialog = page->window()->findChild<framework::ConfirmDialog*>();
        for (auto* b : dialog->findChildren<QPushButton*>()) {
            if (b->text() != text) continue;
            b->click();
            return waitUntil(
                [&] { return !page->window()->findChild<framework::ConfirmDialog*>(); });
        }
        return false;
    }
    // A picture of the page's window at 1280 × 800 for a reviewer, under test-output/.
    void savePicture(const QString& name) {
        QTest::qWait(300);  // the preview's 220 ms frame switch ends first
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/test-output");
        QDir().mkpath(dir);
        const QImage image = page->window()->grab().toImage();
        EXPECT_TRUE(image.save(dir + u'/' + name + QStringLiteral(".png"))) << name.toStdString();
    }
    bool toastShown(const testing_support::ToastRecorder& toasts, const QString& text) {
        return waitUntil([&] { return toasts.toasts.contains(text); });
    }

    std::shared_ptr<framework::PreferenceStore> preferences;
    std::unique_ptr<ResearchCreativeWorkbenchPage> page;
    std::optional<Json> lastSnapshot;
    client::CreativeWorkbenchContext context = kContext;

private:
    QTemporaryDir _dir;
};

TEST(ResearchCreativeWorkbenchPageLabelsTest, StatusesOutsideTheThreeKnownOnesAreUnavailable) {
    const std::pair<qint64, const char*> cases[] = {{1, "已上线"}, {2, "草稿"},   {3, "审核中"},
                                                    {0, "不可用"}, {4, "不可用"}, {-1, "不可用"}};
    for (const auto& [status, label] : cases) {
        EXPECT_EQ(ResearchCreativeWorkbenchPage::statusLabel(status), QString::fromUtf8(label))
            << status;
    }
    EXPECT_EQ(ResearchCreativeWorkbenchPage::updateTimeText(0).size(),
              QStringLiteral("yyyy-MM-dd HH:mm:ss.SSS").size());
}

TEST_F(ResearchCreativeWorkbenchPageTest, ABlankDraftIdOpensTheDefaultFormWhichRunsInThePhone) {
    client::ResearchCreativeWorkbenchInputs inputs;
    inputs.draftId = QStringLiteral("   ");
    open(std::move(inputs));
    ASSERT_TRUE(page->shell());
    EXPECT_FALSE(page->restoreError());
    EXPECT_EQ(title(), QStringLiteral("未命名表单"));
    auto* run = child<QPushButton>("creativeRunPreview");
    EXPECT_EQ(run->text(), QStringLiteral("试运行"));
    EXPECT_TRUE(page->findChild<client::PreviewEmptyState*>());
    EXPECT_EQ(page->findChildren<client::PreviewStep*>().size(), 3);

    run->click();
    ASSERT_TRUE(waitUntil([&] { return run->text() == QStringLiteral("重新运行"); }));
    EXPECT_TRUE(qobject_cast<client::PhonePreviewFrame*>(page->previewFrame()));
    EXPECT_TRUE(page->previewFrame()->findChild<chat::ScenarioCardView*>());
    EXPECT_TRUE(notices().isEmpty());
    savePicture(QStringLiteral("creative_workbench_phone_run"));

    // An edit leaves the running preview on the old revision until it runs again.
    auto* field = child<QLineEdit>("creativeTitleField");
    field->setFocus();
    QTest::keyClicks(field, "N");
    EXPECT_EQ(title(), QStringLiteral("未命名表单N"));
    EXPECT_EQ(child<QLabel>("creativeRevision")->text(), QStringLiteral("revision 2"));
    EXPECT_TRUE(field->hasFocus()) << "typing keeps the field's focus";
    EXPECT_EQ(field->cursorPosition(), field->text().size());
    EXPECT_TRUE(waitUntil([&] {
        return notices() == QStringList{"编辑内容已变更。当前预览仍绑定旧 revision，请重新运行。"};
    }));
    run->click();
    ASSERT_TRUE(waitUntil([&] { return notices().isEmpty(); }));

    child<QToolButton>("creativeDesktopDevice")->click();
    EXPECT_EQ(page->previewDevice(), CreativePreviewDevice::desktop);
    EXPECT_TRUE(qobject_cast<client::DesktopPreviewFrame*>(page->previewFrame()));
    savePicture(QStringLiteral("creative_workbench_desktop_run"));

    // Undo brings the field back to the earlier title.
    child<QToolButton>("creativeUndo")->click();
    EXPECT_EQ(field->text(), QStringLiteral("未命名表单"));
    EXPECT_TRUE(child<QToolButton>("creativeRedo")->isEnabled());
}

// The form history is a layer of the page's window, its box 560 wide as the dialog window was.
TEST_F(ResearchCreativeWorkbenchPageTest, TheFormHistoryIsALayerWhoseBoxKeepsItsWidth) {
    open();
    child<QToolButton>("showHistory")->click();
    framework::CommonAlertDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = page->window()->findChild<framework::CommonAlertDialog*>(
            QStringLiteral("creativeHistoryDialog"));
        return dialog && dialog->isVisible();
    }));
    EXPECT_TRUE(dialog->isLayer());
    EXPECT_EQ(dialog->geometry(), page->window()->rect());
    EXPECT_EQ(dialog->panel()->width(), 560);
    EXPECT_EQ(dialog->panel()->geometry().center().x(), page->window()->rect().center().x());
}

// Tab shows where it is on every button of the bench, filled or outlined, which keep their size.
TEST_F(ResearchCreativeWorkbenchPageTest, TheFocusIsVisibleOnTheBenchButtons) {
    open();
    page->tabs()->setCurrentIndex(1);
    auto* field = child<QLineEdit>("creativeTitleField");
    for (const char* name : {"creativeSaveCloud", "creativeSubmitReview",
                             "creativeSubmitReviewInEditor", "creativeRunPreview"}) {
        SCOPED_TRACE(name);
        if (std::string_view(name) == "creativeRunPreview") page->tabs()->setCurrentIndex(0);
        auto* button = child<QPushButton>(name);
        ASSERT_TRUE(button && button->isVisible());
        field->setFocus();
        const QImage blurred = button->grab().toImage();
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        const QImage focused = button->grab().toImage();
        ASSERT_EQ(focused.size(), blurred.size());
        int differing = 0;
        for (int y = 0; y < focused.height(); ++y)
            for (int x = 0; x < focused.width(); ++x)
                differing += blurred.pixel(x, y) != focused.pixel(x, y) ? 1 : 0;
        EXPECT_GT(differing, 2 * focused.width()) << "a ring along both long edges";
    }
}

TEST_F(ResearchCreativeWorkbenchPageTest, TheRunSnapshotComesBeforeTheLocalDraftAndNeverFallsBack) {
    struct Case {
        const char* name;
        Json snapshot;
        bool localDraft;
        QString title;
        bool preview;
    };
    const Case cases[] = {
        {"run snapshot", snapshotOf(fixtures::workedExampleTitled("运行快照")), true, "运行快照",
         true},
        {"unrestorable run snapshot", Json{{"spec", "不是表单"}, {"revision", 3}}, true,
         "未命名表单", false},
        {"local draft", Json::object(), true, "本地草稿", true},
        {"nothing stored", Json::object(), false, "未命名表单", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.reset();
        // An author of its own, so the earlier page's last local save cannot reach this case.
        ++context.profileId;
        if (c.localDraft) storeLocalDraft(fixtures::workedExampleTitled("本地草稿"));
        client::ResearchCreativeWorkbenchInputs inputs;
        inputs.runSnapshot = c.snapshot;
        open(std::move(inputs));
        EXPECT_FALSE(page->restoreError());
        EXPECT_EQ(title(), c.title);
        EXPECT_EQ(page->controller().previewSession() != nullptr, c.preview);
    }
}

TEST_F(ResearchCreativeWorkbenchPageTest, ADraftThatCannotBeOpenedShowsOnlyTheRestoreFailure) {
    client::ResearchCreativeWorkbenchInputs inputs;
    inputs.draftId = QStringLiteral("987654");
    open(std::move(inputs));
    ASSERT_TRUE(page->restoreError());
    EXPECT_EQ(*page->restoreError(),
              QStringLiteral("服务端表单无法按当前标准协议恢复，已阻止打开。"));
    EXPECT_FALSE(page->shell()) << "no app bar, no panes";
}

TEST_F(ResearchCreativeWorkbenchPageTest,
       TheCodeViewShowsTheGraphOrTheIssuesAndInvalidFormsStayLocal) {
    testing_support::ToastRecorder toasts;
    client::ResearchCreativeWorkbenchInputs inputs;
    inputs.runSnapshot = snapshotOf(fixtures::workedExample());
    open(std::move(inputs));
    auto* source = child<QPlainTextEdit>("creativeToolsJson");
    EXPECT_TRUE(source->toPlainText().startsWith("{\n  \"")) << "two-space indentation";
    EXPECT_FALSE(source->toPlainText().contains("creative_bench.tools_json_invalid"));
    const auto& cards = page->controller().editor().current().cards;
    auto* list = child<QListWidget>("creativeCards");
    ASSERT_EQ(list->count(), cards.size());
    EXPECT_EQ(list->item(0)->text(), cards[0]->content + QStringLiteral("\nTEXT · 展示节点"));
    EXPECT_EQ(list->item(1)->text(),
              cards[1]->content + QStringLiteral("\nSINGLE_SELECT · sleep_quality"));
    QStringList labels;
    for (auto* label : page->findChildren<QLabel*>()) labels.append(label->text());
    EXPECT_TRUE(labels.contains(QStringLiteral("ToolsJson"))) << labels.join(u'|').toStdString();

    // Each edit rewrites only what changed; the view must still read as the whole source.
    auto* field = child<QLineEdit>("creativeTitleField");
    field->setCursorPosition(2);
    QTest::keyClicks(field, "ab");
    EXPECT_EQ(source->toPlainText(), page->toolsJsonSource());
    EXPECT_TRUE(source->toPlainText().contains(title()));
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(source->toPlainText(), page->toolsJsonSource());
    const Json shown = framework::json::parse(source->toPlainText().toUtf8());
    EXPECT_EQ(shown["error"], "creative_bench.tools_json_invalid");
    ASSERT_FALSE(shown["issues"].empty());
    EXPECT_TRUE(shown["issues"][0].contains("code"));
    EXPECT_TRUE(shown["issues"][0].contains("path"));
    page->tabs()->setCurrentIndex(1);
    savePicture(QStringLiteral("creative_workbench_code_invalid"));
    page->tabs()->setCurrentIndex(0);

    child<QToolButton>("creativeUndo")->click();
    EXPECT_EQ(source->toPlainText(), page->toolsJsonSource()) << "back to the graph";
    EXPECT_TRUE(source->toPlainText().startsWith("{\n  \"id\""));
    child<QToolButton>("creativeRedo")->click();
    EXPECT_EQ(source->toPlainText(), page->toolsJsonSource());

    child<QPushButton>("creativeSaveCloud")->click();
    EXPECT_TRUE(toastShown(toasts, QStringLiteral("草稿未通过本地校验，未发起云端写入。")));
    child<QPushButton>("creativeSubmitReview")->click();
    EXPECT_TRUE(toastShown(toasts, QStringLiteral("ToolsJson 未通过本地校验，未提交审核。")));
    EXPECT_FALSE(page->window()->findChild<framework::ConfirmDialog*>());
    EXPECT_TRUE(waitUntil([&] { return !page->isSubmittingReview(); }));
    EXPECT_TRUE(server->requestsTo("/item/createToolsJson").isEmpty());
}

TEST_F(ResearchCreativeWorkbenchPageTest, SubmittedFormsTurnReadOnlyAndAForkIsEditableAgain) {
    testing_support::ToastRecorder toasts;
    client::ResearchCreativeWorkbenchInputs inputs;
    inputs.runSnapshot = snapshotOf(fixtures::workedExampleTitled("提审表单"));
    open(std::move(inputs));
    child<QPushButton>("creativeSaveCloud")->click();
    ASSERT_TRUE(toastShown(toasts, QStringLiteral("云端草稿已保存。")));
    const std::optional<QString> draftId = page->controller().cloudSession().draftId;
    ASSERT_TRUE(draftId);

    auto* review = child<QPushButton>("creativeSubmitReview");
    review->click();
    EXPECT_FALSE(review->isEnabled()) << "no second submission while one runs";
    ASSERT_TRUE(waitUntil([&] { return page->window()->findChild<framework::ConfirmDialog*>(); }));
    const auto* dialog = page->window()->findChild<framework::ConfirmDialog*>();
    bool named = false;
    for (auto* label : dialog->findChildren<QLabel*>()) {
        named |= label->text().startsWith(QStringLiteral("将提交草稿 ") + *draftId);
    }
    EXPECT_TRUE(named);
    ASSERT_TRUE(answer(QStringLiteral("确认提交")));
    ASSERT_TRUE(toastShown(toasts, QStringLiteral("已提交审核，等待服务端状态刷新。")));
    ASSERT_TRUE(waitUntil([&] { return page->controller().isReadOnly(); }));
    ASSERT_TRUE(waitUntil([&] { return !page->isSubmittingReview(); }));
    EXPECT_TRUE(child<QLineEdit>("creativeTitleField")->isReadOnly());
    EXPECT_FALSE(child<QPushButton>("creativeSaveCloud")->isEnabled());
    EXPECT_FALSE(review->isEnabled());
    auto* fork = child<QPushButton>("creativeFork");
    EXPECT_FALSE(fork->isHidden());
    savePicture(QStringLiteral("creative_workbench_read_only"));
    // Undo on a read-only form is refused and changes nothing.
    child<QToolButton>("creativeUndo")->click();
    EXPECT_EQ(title(), QStringLiteral("提审表单"));

    fork->click();
    ASSERT_TRUE(toastShown(toasts, QStringLiteral("已复制并打开新的可编辑草稿。")));
    EXPECT_FALSE(page->controller().isReadOnly());
    EXPECT_NE(page->controller().cloudSession().draftId, draftId);
    EXPECT_TRUE(fork->isHidden());
}

// A save that the server refuses during "提审" keeps the form local and asks nothing.
TEST_F(ResearchCreativeWorkbenchPageTest, ARefusedSaveOnSubmittingSaysTheDraftStaysLocal) {
    testing_support::ToastRecorder toasts;
    client::ResearchCreativeWorkbenchInputs inputs;
    inputs.runSnapshot = snapshotOf(fixtures::workedExampleTitled("提审表单"));
    open(std::move(inputs));
    server->injectFault("/item/createToolsJson", {.envelopeCode = 500, .errorMsg = "busy"});
    child<QPushButton>("creativeSubmitReview")->click();
    EXPECT_TRUE(toastShown(toasts, QStringLiteral("ToolsJson 草稿保存失败，已保留本地草稿。")));
    EXPECT_TRUE(waitUntil([&] { return !page->isSubmittingReview(); }));
    EXPECT_FALSE(page->window()->findChild<framework::ConfirmDialog*>());
    EXPECT_FALSE(page->controller().cloudSession().draftId);
}

// The preview's summary card lists each recorded answer by its data key and value.
TEST_F(ResearchCreativeWorkbenchPageTest, ThePreviewsSummaryListsTheAnswersByKey) {
    client::ResearchCreativeWorkbenchInputs inputs;
    inputs.runSnapshot = snapshotOf(fixtures::workedExample());
    open(std::move(inputs));
    auto* card = page->previewFrame()->findChild<chat::ScenarioCardView*>();
    ASSERT_TRUE(card);
    for (int step = 0; step < 8 && card->message().kind != models::LocalCardKind::summary; ++step) {
        if (card->message().kind == models::LocalCardKind::select)
            card->toggleOption(QStringLiteral("v2"), true);
        const models::LocalCardMessage before = card->message();
        card->submit();
        ASSERT_TRUE(waitUntil([&] {
            return card->message().kind != before.kind || card->message().text != before.text ||
                   card->message().key != before.key;
        }));
    }
    ASSERT_EQ(card->message().kind, models::LocalCardKind::summary);
    QStringList lines;
    for (auto* label : card->content()->findChildren<QLabel*>()) lines << label->text();
    EXPECT_EQ(lines, QStringList({"sleep_quality: v2"}));
}

// In the preview a question shows with its options on the card after 继续, not on a second one.
TEST_F(ResearchCreativeWorkbenchPageTest, ThePreviewShowsAQuestionWithItsOptionsAtOnce) {
    client::ResearchCreativeWorkbenchInputs inputs;
    inputs.runSnapshot = snapshotOf(fixtures::workedExample());
    open(std::move(inputs));
    auto* card = page->previewFrame()->findChild<chat::ScenarioCardView*>();
    ASSERT_TRUE(card);
    ASSERT_EQ(card->message().text, QStringLiteral("下面有一个关于睡眠的问题。"));
    chat::CardActionButton* next = card->actionBar()->buttons().last();
    ASSERT_EQ(next->spec().label, QStringLiteral("继续"));
    next->click();
    ASSERT_TRUE(waitUntil([&] { return card->message().text != u"下面有一个关于睡眠的问题。"; }));
    EXPECT_EQ(card->message().kind, models::LocalCardKind::select);
    auto* options = qobject_cast<chat::CardOptionSelector*>(card->content());
    ASSERT_TRUE(options) << "the question's options";
    ASSERT_EQ(options->buttons().size(), 2);
    EXPECT_TRUE(waitUntil(
        [&] { return options->buttons()[0]->isVisible() && options->buttons()[1]->isVisible(); }));
}

// While "提审" runs, its progress ring takes the icon's place: the label stays where it was and
// the ring does not cover it.
TEST_F(ResearchCreativeWorkbenchPageTest, TheReviewProgressRingSitsBesideTheLabel) {
    testing_support::ToastRecorder toasts;
    client::ResearchCreativeWorkbenchInputs inputs;
    inputs.runSnapshot = snapshotOf(fixtures::workedExampleTitled("提审表单"));
    open(std::move(inputs));
    auto* review = child<QPushButton>("creativeSubmitReview");
    auto* ring = review->findChild<QWidget*>("creativeReviewProgress");
    ASSERT_TRUE(ring);
    review->click();
    ASSERT_TRUE(waitUntil([&] { return page->window()->findChild<framework::ConfirmDialog*>(); }));
    ASSERT_TRUE(page->isSubmittingReview());
    ASSERT_TRUE(ring->isVisible());
    const QRect ringArea = ring->geometry();
    EXPECT_TRUE(review->rect().contains(ringArea));

    // The label's first column, on the button drawn without its ring.
    ring->hide();
    const QImage shot = review->grab().toImage();
    ring->show();
    const qreal ratio = shot.devicePixelRatio();
    const QColor background = shot.pixelColor(int(4 * ratio), shot.height() / 2);
    int labelLeft = -1;
    for (int x = int(6 * ratio); x < shot.width() && labelLeft < 0; ++x) {
        for (int y = shot.height() / 2 - int(5 * ratio); y <= shot.height() / 2 + int(5 * ratio);
             ++y) {
            const QColor c = shot.pixelColor(x, y);
            if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                    std::abs(c.blue() - background.blue()) >
                96) {
                labelLeft = int(x / ratio);
                break;
            }
        }
    }
    ASSERT_GE(labelLeft, 0) << "the label is drawn";
    EXPECT_LT(ringArea.right() + 2, labelLeft)
        << "ring " << ringArea.left() << ".." << ringArea.right() << ", label from " << labelLeft;
    ASSERT_TRUE(answer(QStringLiteral("取消")));
    EXPECT_TRUE(waitUntil([&] { return !page->isSubmittingReview(); }));
}

TEST_F(ResearchCreativeWorkbenchPageTest, ANewFormAsksOnlyWhenUnsavedChangesWouldBeLost) {
    testing_support::ToastRecorder toasts;
    open();
    auto* field = child<QLineEdit>("creativeTitleField");
    QTest::keyClicks(field, "A");
    ASSERT_TRUE(page->controller().hasUnsavedChanges());
    clickAppBar(QStringLiteral("新建表单"));
    ASSERT_TRUE(answer(QStringLiteral("取消")));
    EXPECT_EQ(title(), QStringLiteral("未命名表单A"));

    clickAppBar(QStringLiteral("新建表单"));
    ASSERT_TRUE(answer(QStringLiteral("继续新建")));
    ASSERT_TRUE(waitUntil([&] { return title() == QStringLiteral("未命名表单"); }));
    EXPECT_EQ(field->text(), QStringLiteral("未命名表单"));

    QTest::keyClicks(field, "B");
    child<QPushButton>("creativeSaveCloud")->click();
    ASSERT_TRUE(toastShown(toasts, QStringLiteral("云端草稿已保存。")));
    ASSERT_FALSE(page->controller().hasUnsavedChanges());
    clickAppBar(QStringLiteral("新建表单"));
    ASSERT_TRUE(waitUntil([&] { return title() == QStringLiteral("未命名表单"); }));
    EXPECT_FALSE(page->window()->findChild<framework::ConfirmDialog*>()) << "nothing to ask";
}

TEST_F(ResearchCreativeWorkbenchPageTest, HistoryReopensOwnDraftsAndRefusesOnesItCannotRead) {
    testing_support::ToastRecorder toasts;
    client::ResearchCreativeWorkbenchInputs inputs;
    inputs.runSnapshot = snapshotOf(fixtures::workedExampleTitled("历史一"));
    open(std::move(inputs));
    child<QPushButton>("creativeSaveCloud")->click();
    ASSERT_TRUE(toastShown(toasts, QStringLiteral("云端草稿已保存。")));
    clickAppBar(QStringLiteral("新建表单"));
    ASSERT_TRUE(waitUntil([&] { return title() == QStringLiteral("未命名表单"); }));
    page->tabs()->setCurrentIndex(1);

    const auto chooseInHistory = [&](const QString& name) {
        clickAppBar(QStringLiteral("历史表单"));
        QListWidget* list = nullptr;
        if (!waitUntil([&] {
                list = page->window()->findChild<QListWidget*>("creativeHistoryList");
                return list != nullptr;
            })) {
            return false;
        }
        for (int row = 0; row < list->count(); ++row) {
            if (!list->item(row)->text().startsWith(name + u'\n')) continue;
            EXPECT_TRUE(list->item(row)->text().contains(QStringLiteral("草稿 · ")));
            Q_EMIT list->itemClicked(list->item(row));
            return waitUntil(
                [&] { return !page->window()->findChild<QListWidget*>("creativeHistoryList"); });
        }
        return false;
    };
    ASSERT_TRUE(chooseInHistory(QStringLiteral("历史一")));
    ASSERT_TRUE(waitUntil([&] { return title() == QStringLiteral("历史一"); }));
    EXPECT_EQ(page->tabs()->currentIndex(), 0) << "the preview of the opened draft";
    EXPECT_TRUE(waitUntil([&] { return page->controller().previewSession() != nullptr; }));

    // The seeded draft's graph is no form of this bench.
    ASSERT_TRUE(chooseInHistory(QStringLiteral("演示工具")));
    EXPECT_TRUE(toastShown(toasts, QStringLiteral("历史表单无法按当前协议恢复。")));
    EXPECT_EQ(title(), QStringLiteral("历史一"));
}

TEST_F(ResearchCreativeWorkbenchPageTest, TeardownHandsTheLastEditToTheRun) {
    open();
    QTest::keyClicks(child<QLineEdit>("creativeTitleField"), "Z");
    lastSnapshot.reset();  // edits alone do not reach the run
    page.reset();
    ASSERT_TRUE(lastSnapshot);
    EXPECT_TRUE(QString::fromStdString((*lastSnapshot)["spec"].get<std::string>())
                    .contains(QStringLiteral("未命名表单Z")));
    EXPECT_EQ((*lastSnapshot)["revision"], 2);
}

}  // namespace
