#include "widgets/editor/nav_flow_editor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "framework/components/nav_content_item_card.h"
#include "models/api/item_config_api.h"
#include "support/log_capture.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "widgets/card/nav_item_cards.h"

namespace {

constexpr qint64 kEditorFlow = 2;  // a questionnaire, a text node and a tool, then an empty group

QStringList labels(QWidget* root, const QString& name = {}) {
    QStringList out;
    for (auto* l : root->findChildren<QLabel*>(name)) out << l->text();
    return out;
}

QList<QPushButton*> resourceButtons(QWidget* editor) {
    QList<QPushButton*> out;
    auto* panel = editor->findChild<QWidget*>("resourcePanel");
    for (auto* card : panel->findChildren<framework::NavContentItemCard*>()) {
        for (auto* b : card->findChildren<QPushButton*>()) out << b;
    }
    return out;
}

class NavFlowEditorTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
    }
    std::unique_ptr<widgets::NavFlowEditor> open(qint64 navId) {
        auto editor = std::make_unique<widgets::NavFlowEditor>(
            std::make_shared<models::ItemConfigApi>(dioClient), navId, 1);
        editor->resize(1280, 800);
        editor->show();
        return editor;
    }
};

TEST_F(NavFlowEditorTest, GroupsShowTheirEntriesAndASelectionNarrowsTheResources) {
    testing_support::LogCapture log;
    auto editor = open(kEditorFlow);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return editor->flow() && !editor->categories().isEmpty(); }, 10000));
    QApplication::processEvents();
    EXPECT_TRUE(log.contains("queryNavJsonInfo: "));
    EXPECT_EQ(labels(editor.get(), "editorHeader"), (QStringList{"睡眠改善", "待补充"}));
    auto* first = editor->findChild<QWidget*>("groupCards_1");
    auto* empty = editor->findChild<QWidget*>("groupCards_2");
    EXPECT_EQ(first->findChildren<widgets::NavQuizItemCard*>().size(), 1);
    EXPECT_EQ(first->findChildren<widgets::NavToolsItemCard*>().size(), 1);
    EXPECT_EQ(first->findChildren<widgets::PlaceholderCard*>().size(), 3)
        << "one after every member, the text node too";
    EXPECT_TRUE(empty->findChildren<widgets::NavItemCard*>().isEmpty());
    EXPECT_TRUE(first->findChildren<widgets::PlaceholderCard*>().first()->isSelected());
    const QList<QPushButton*> all = resourceButtons(editor.get());
    ASSERT_FALSE(all.isEmpty());
    for (auto* b : all) EXPECT_EQ(b->text(), "新增");
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/test-output");
    QDir().mkpath(dir);
    QTest::qWait(50);
    EXPECT_TRUE(editor->grab().save(dir + QStringLiteral("/nav_flow_editor.png")));

    first->findChildren<widgets::NavQuizItemCard*>().first()->actionButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(editor->selectedNodeId(), 11);
    auto* quiz = editor->findChild<QWidget*>("groupCards_1")
                     ->findChildren<widgets::NavQuizItemCard*>()
                     .first();
    EXPECT_TRUE(quiz->isSelected());
    EXPECT_FALSE(editor->findChild<QWidget*>("groupCards_1")
                     ->findChildren<widgets::PlaceholderCard*>()
                     .first()
                     ->isSelected());
    EXPECT_TRUE(labels(editor->findChild<QWidget*>("resourcePanel"), "editorHeader")
                    .contains("睡眠质量问卷"));
    EXPECT_TRUE(resourceButtons(editor.get()).isEmpty()) << "no category of the quiz's kind";

    editor->findChild<QWidget*>("groupCards_1")
        ->findChildren<widgets::PlaceholderCard*>()
        .first()
        ->actionButton()
        ->click();
    QApplication::processEvents();
    EXPECT_FALSE(editor->selectedNodeId());
    EXPECT_EQ(resourceButtons(editor.get()).size(), all.size());
}

TEST_F(NavFlowEditorTest, FailedQueriesKeepThePlaceholders) {
    testing_support::LogCapture log;
    server->injectFault("/item/queryConfigResources/1", {.envelopeCode = 500, .errorMsg = "x"});
    auto editor = open(99);  // no such flow
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !server->requestsTo("/item/queryNavJsonInfo/99").isEmpty() &&
                   log.contains("Uncaught error");
        },
        10000));
    QTest::qWait(200);
    EXPECT_FALSE(editor->flow());
    EXPECT_TRUE(labels(editor->findChild<QWidget*>("resourcePanel")).contains("暂无资源"));
    EXPECT_TRUE(labels(editor.get()).contains("暂无数据"));
}

}  // namespace
