#include "agent_benches/zareve/page/zareve_artifact_workspace_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "agent_benches/zareve/authoring/zareve_authoring_runtime.h"
#include "agent_benches/zareve/zareve_delivery_fixture.h"
#include "support/run_task.h"

namespace {

using agent_benches::ZareveArtifactWorkspaceView;
using testing_support::waitUntil;

class ZareveArtifactWorkspaceViewTest : public ::testing::Test {
protected:
    agent_benches::ZareveArtifactWorkspaceController controller;
    int saves = 0;

    std::unique_ptr<ZareveArtifactWorkspaceView> view() {
        ZareveArtifactWorkspaceView::Inputs inputs;
        inputs.controller = &controller;
        inputs.saveLocal = [this]() -> QCoro::Task<> {
            ++saves;
            co_return;
        };
        return std::make_unique<ZareveArtifactWorkspaceView>(std::move(inputs));
    }
    void open(agent_benches::ZareveAuthoringDelivery delivery, bool saved = false) {
        controller.update(1, agent_benches::ZareveAuthoringEditor(std::move(delivery)), saved);
    }
    static QPushButton* button(ZareveArtifactWorkspaceView& v, const QString& text) {
        for (QPushButton* b : v.findChildren<QPushButton*>())
            if (b->text() == text && !b->property("gone").toBool()) return b;
        return nullptr;
    }
};

TEST_F(ZareveArtifactWorkspaceViewTest,
       TheBannerFollowsRevalidationAndTheOverviewTellsTheDraftState) {
    open(agent_benches_testing::guidelineDelivery());
    auto shown = view();
    shown->refresh(*controller.snapshot(), true);
    const QStringList labels = {"概览", "内容", "结构", "来源", "构建", "云端"};
    for (int i = 0; i < labels.size(); ++i) EXPECT_EQ(shown->tabs()->tabText(i), labels[i]);
    auto current = [&] {
        return QStringLiteral("revision ") + QString::number(controller.snapshot()->revision) +
               QStringLiteral(" 已校验；所有预览均绑定当前 digest。");
    };
    EXPECT_EQ(shown->banner()->text(), current());
    const QStringList overview = shown->paneTexts(0);
    EXPECT_TRUE(overview.contains("草稿 draft-1"));
    EXPECT_TRUE(overview.contains("1 项资源 · 0 条关系 · 1 条来源"));
    EXPECT_TRUE(overview.contains("草稿尚未保存、审核、发布或下发。"));
    EXPECT_TRUE(overview.contains("存在 metadata_only 来源，不能作为已验证医学事实。"));
    EXPECT_TRUE(overview.contains("保存本地草稿"));

    QTest::mouseClick(button(*shown, "保存本地草稿"), Qt::LeftButton);
    EXPECT_EQ(saves, 1);
    // A new revision is stale until it is checked again, and lists what changed.
    agent_benches::ZareveAuthoringEditor editor(agent_benches_testing::guidelineDelivery());
    agent_benches::ZareveAuthoringDelivery renamed = agent_benches_testing::guidelineDelivery();
    renamed.resources[0].name = QStringLiteral("新指南");
    editor.acceptDelivery(renamed);
    controller.update(1, editor, false);
    shown->refresh(*controller.snapshot(), true);
    EXPECT_EQ(shown->banner()->text(),
              QStringLiteral("当前 revision 尚未重新校验；旧预览和差异已过期。"));
    EXPECT_TRUE(shown->paneTexts(0).join("\n").contains("与已校验 revision 的字段差异："));
    QTest::mouseClick(button(*shown, "重新校验当前 revision"), Qt::LeftButton);
    ASSERT_TRUE(controller.isPreviewCurrent());
    shown->refresh(*controller.snapshot(), false);
    EXPECT_EQ(shown->banner()->text(), current());
    EXPECT_FALSE(shown->paneTexts(0).contains("保存本地草稿"));
}

// A button pressed from the keyboard is made again by the redraw that follows, or is gone: the
// keyboard stays on it, or goes to the pane's next button, instead of leaving the window.
TEST_F(ZareveArtifactWorkspaceViewTest, APressedButtonHandsTheKeyboardOnWhenThePaneIsRedrawn) {
    const struct {
        const char* what;
        QString pressed;
        bool canSaveAfter;
        QString focusedAfter;
    } cases[] = {
        {"the saved draft's save button goes away", "保存本地草稿", false, "重新校验当前 revision"},
        {"the revalidation button is made again", "重新校验当前 revision", true,
         "重新校验当前 revision"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(agent_benches_testing::guidelineDelivery());
        auto shown = view();
        shown->resize(900, 600);
        shown->refresh(*controller.snapshot(), true);
        shown->show();
        shown->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown.get()));
        QPushButton* pressed = button(*shown, c.pressed);
        ASSERT_TRUE(pressed);
        pressed->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pressed, Qt::Key_Space);

        shown->refresh(*controller.snapshot(), c.canSaveAfter);
        QApplication::processEvents();
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        ASSERT_TRUE(focused) << (QApplication::focusWidget()
                                     ? QApplication::focusWidget()->metaObject()->className()
                                     : "no focus");
        EXPECT_EQ(focused->text(), c.focusedAfter);
        EXPECT_TRUE(shown->isAncestorOf(focused));
        EXPECT_NE(focused, pressed);
    }
}

TEST_F(ZareveArtifactWorkspaceViewTest, SourcesStructureAndTheMissingPortsAreShown) {
    agent_benches::ZareveAuthoringDelivery delivery = agent_benches_testing::guidelineDelivery();
    delivery.resources[0].uncertainties = {"剂量", "年龄"};
    delivery.diagnostics = {"缺少全文"};
    open(delivery);
    auto shown = view();
    shown->refresh(*controller.snapshot(), false);
    const QString sources = shown->paneTexts(3).join("\n");
    EXPECT_TRUE(sources.contains("source.pubmed-1 · metadataOnly\n批次："))
        << sources.toStdString();
    EXPECT_TRUE(sources.contains("\n定位：PMID:1\n校验和：sha256:bbbb"));
    EXPECT_TRUE(sources.contains("仅元数据；未取得或验证全文。"));
    EXPECT_TRUE(sources.contains("• 缺少全文"));
    const QString structure = shown->paneTexts(2).join("\n");
    EXPECT_TRUE(structure.contains("高血压指南 · guideline\nID：guideline.htn · origin：model"));
    EXPECT_TRUE(structure.contains("待确认：剂量；年龄"));
    EXPECT_TRUE(structure.contains("当前 revision 没有资源关系。"));
    EXPECT_TRUE(structure.contains(controller.snapshot()->structuredJson()));
    EXPECT_EQ(shown->paneTexts(4),
              (QStringList{"候选构建制品", "当前宿主尚未提供候选构建端口。",
                           "候选构建制品未审核、未签名、未发布，不能作为正式临床资料库。"}));
    EXPECT_EQ(shown->paneTexts(5),
              (QStringList{
                  "云端草稿与同步", "当前宿主尚未提供云端草稿同步端口。",
                  "本地草稿、云端草稿、审核、候选 Release 和已发布可消费 Release 是不同状态。"}));
}

TEST_F(ZareveArtifactWorkspaceViewTest, TheMarkdownPreviewHasTheHeaderAndOneSectionPerResource) {
    agent_benches::ZareveAuthoringDelivery empty = agent_benches_testing::guidelineDelivery();
    empty.resources.clear();
    open(empty);
    const auto bare = controller.snapshot();
    EXPECT_EQ(
        agent_benches::zareveMarkdownPreview(*bare),
        QStringLiteral("# Zareve 本地草稿\n\n**草稿**：`draft-1`  \n**专科**：`cardiology`  \n"
                       "**revision**：`%1`  \n**digest**：`%2`\n")
            .arg(bare->revision)
            .arg(bare->digest));
    agent_benches::ZareveAuthoringDelivery one = agent_benches_testing::guidelineDelivery();
    one.resources[0].payload = framework::Json::parse(R"({"a":1})");
    one.resources[0].uncertainties = {"x", "y"};
    open(one);
    EXPECT_TRUE(agent_benches::zareveMarkdownPreview(*controller.snapshot())
                    .endsWith("\n\n## 高血压指南\n- 类型：`guideline`\n- 来源：source.pubmed-1\n"
                              "- 待确认：x；y\n\n```json\n{\n  \"a\": 1\n}\n```\n"));
}

}  // namespace
