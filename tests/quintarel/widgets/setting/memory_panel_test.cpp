#include "quintarel/widgets/setting/widgets/memory_panel.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "framework/platform/toast_overlay.h"
#include "framework/platform/virtual_list_view.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/stores/murn_asset_store.h"
#include "quintarel/widgets/setting/widgets/markdown_split_editor.h"
#include "quintarel/widgets/setting/widgets/user_panel.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/tab_key.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"
#include "widgets/markdown/drisk_markdown.h"

namespace quintarel {
namespace {

using testing_support::runTask;
using testing_support::waitUntil;

TEST(MemoryPanelRulesTest, EntriesAreThePiecesAfterTheSeparatorOrTheWholeText) {
    struct Case {
        QString text;
        QStringList entries;
        bool monolithic;
    };
    const QList<Case> cases{
        {QStringLiteral("  \n "), {}, false},
        {QStringLiteral("# Murn Memory\n> note"), {QStringLiteral("# Murn Memory\n> note")}, true},
        {QStringLiteral("# M\n---\nA\n---\n  \n---\nB\n"), {"A", "B"}, false},
        {QStringLiteral("\n\n---\n\nonly"), {"only"}, false},
        {QStringLiteral("# M\n---\n"), {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MemoryPanel::_parseEntries(c.text), c.entries) << c.text.toStdString();
        EXPECT_EQ(MemoryPanel::_isMonolithic(c.text), c.monolithic) << c.text.toStdString();
    }
}

TEST(MemoryPanelRulesTest, TheRewriteKeepsThePreambleAndTheGaugeIsBounded) {
    EXPECT_EQ(MemoryPanel::_buildContent(QStringLiteral("# Murn Memory\n---\nold"), {"A", "B"}),
              "# Murn Memory\n\n---\n\nA\n\n---\n\nB\n");
    EXPECT_EQ(MemoryPanel::_buildContent(QStringLiteral("\n---\nold"), {}), "\n");
    EXPECT_DOUBLE_EQ(MemoryPanel::_capacityRatio(1100), 0.5);
    EXPECT_DOUBLE_EQ(MemoryPanel::_capacityRatio(2200), 1.0);
    EXPECT_DOUBLE_EQ(MemoryPanel::_capacityRatio(5000), 1.0);
    EXPECT_DOUBLE_EQ(MemoryPanel::_capacityRatio(-3), 0.0);
}

TEST(UserPanelRulesTest, AProfileIsEmptyWhenBlankOrOnlyThePlaceholder) {
    const QString marker = UserPanel::kPlaceholderMarker;
    EXPECT_TRUE(UserPanel::isEmptyProfile(QStringLiteral(" \n")));
    EXPECT_TRUE(UserPanel::isEmptyProfile(QStringLiteral("# 用户画像\n") + marker));
    EXPECT_FALSE(UserPanel::isEmptyProfile(QStringLiteral("# 用户画像\n") + marker +
                                           QStringLiteral("\n## 基本信息")));
    EXPECT_FALSE(UserPanel::isEmptyProfile(QStringLiteral("# 用户画像\n> 备注\n<!-- c -->")));
}

// The panels over a real asset store of one Murn folder.
class MemoryPanelTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        directory = std::make_shared<MurnDirectoryService>(path());
        store = std::make_shared<MurnAssetStore>(directory);
    }
    void TearDown() override {
        panel.reset();
        users.reset();
    }
    void loadWith(const QString& memory, const QString& user = QString()) {
        runTask(directory->writeMemory("m", memory));
        runTask(directory->writeUserProfile("m", user));
        runTask(store->loadFromDisk("m"));
    }
    MemoryPanel& open() {
        panel = std::make_unique<MemoryPanel>(store);
        panel->resize(900, 640);
        panel->show();
        return *panel;
    }
    QString memoryFile() const {
        return QString::fromUtf8(testing_support::contentOf(path("murns/m/memory/MEMORY.md")));
    }
    QStringList toasts(QWidget* widget) const {
        QStringList texts;
        for (framework::ToastCard* card : framework::ToastOverlay::of(widget)->toasts())
            texts.append(card->text());
        return texts;
    }
    QString label(QWidget* root, const QString& name) const {
        auto* found = root->findChild<QLabel*>(name);
        return found ? found->text() : QStringLiteral("<absent>");
    }

    std::shared_ptr<MurnDirectoryService> directory;
    std::shared_ptr<MurnAssetStore> store;
    std::unique_ptr<MemoryPanel> panel;
    std::unique_ptr<UserPanel> users;
};

TEST_F(MemoryPanelTest, AddEditAndDeleteGoThroughTheStore) {
    loadWith(QStringLiteral("# Murn Memory\n> template"));
    MemoryPanel& shown = open();
    EXPECT_EQ(shown.entries(), (QStringList{"# Murn Memory\n> template"}));
    EXPECT_EQ(label(panel.get(), "memoryGaugeText"), "24 / 2200 字");

    shown._startAdd();
    shown.editor()->editor()->setPlainText(QStringLiteral("  第一条  "));
    QTest::mouseClick(panel->findChild<QPushButton*>("memoryEditorConfirm"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !shown.editorMode(); }));
    EXPECT_EQ(memoryFile(), "# Murn Memory\n> template\n\n---\n\n第一条");
    EXPECT_EQ(shown.entries(), (QStringList{"第一条"})) << "the old text became the preamble";
    EXPECT_TRUE(toasts(panel.get()).contains("已保存"));

    shown._startEdit(0, QStringLiteral("第一条"));
    shown._saveEntry(QStringLiteral("改过"));
    ASSERT_TRUE(waitUntil([&] { return !shown.editorMode(); }));
    EXPECT_EQ(memoryFile(), "# Murn Memory\n> template\n\n---\n\n改过\n");

    shown._deleteEntry(0);
    ASSERT_TRUE(waitUntil([&] { return toasts(panel.get()).contains("已删除"); }));
    EXPECT_EQ(memoryFile(), "# Murn Memory\n> template\n");
    EXPECT_EQ(shown.entries(), (QStringList{"# Murn Memory\n> template"}));
}

TEST_F(MemoryPanelTest, TabLeavesTheEntryEditorForItsButtons) {
    loadWith(QStringLiteral("# Murn Memory"));
    MemoryPanel& shown = open();
    shown._startAdd();
    shown.editor()->editor()->setPlainText(QStringLiteral("草稿"));
    EXPECT_TRUE(testing_support::tabLeavesField(shown.editor()->editor()));
}

TEST_F(MemoryPanelTest, DeletingAMonolithicTextResetsItAndBadIndexesDoNothing) {
    loadWith(QStringLiteral("free notes"));
    MemoryPanel& shown = open();
    shown._deleteEntry(0);
    ASSERT_TRUE(waitUntil([&] { return shown.entries() == QStringList{"# Murn Memory"}; }));
    EXPECT_EQ(memoryFile(), "# Murn Memory\n\n");
    ASSERT_TRUE(waitUntil([&] { return toasts(panel.get()).contains("已删除"); }));

    loadWith(QStringLiteral("# M\n---\nA\n"));
    shown._startEdit(5, QStringLiteral("x"));
    shown._saveEntry(QStringLiteral("y"));
    EXPECT_EQ(shown.editorMode(), "edit") << "the editor stays";
    EXPECT_EQ(memoryFile(), "# M\n---\nA\n");
}

TEST_F(MemoryPanelTest, ARefusedWriteKeepsTheEditorAndSaysWhy) {
    loadWith(QString(2190, QLatin1Char('a')));
    MemoryPanel& shown = open();
    shown._startAdd();
    shown.editor()->editor()->setPlainText(QString(2201, QLatin1Char('b')));
    EXPECT_TRUE(label(panel.get(), "memoryEditorCounter").startsWith("2201 / 2200"));
    shown._saveEntry(QString(20, QLatin1Char('b')));
    ASSERT_TRUE(waitUntil([&] {
        const QStringList shownToasts = toasts(panel.get());
        return !shownToasts.isEmpty() && shownToasts.first().startsWith("保存失败：");
    }));
    EXPECT_EQ(shown.editorMode(), "add");
    EXPECT_EQ(shown.editor()->editor()->toPlainText(), QString(2201, QLatin1Char('b')));
    bool toned = false;
    for (auto* card : panel->window()->findChildren<framework::ToastCard*>())
        toned = toned || card->property("tone") == QStringLiteral("error");
    EXPECT_TRUE(toned) << "a refusal is a red snack bar";
}

TEST_F(MemoryPanelTest, TheEditorStandsBesideItsPreviewOnlyWhenWide) {
    loadWith(QString());
    MemoryPanel& shown = open();
    EXPECT_EQ(label(panel.get(), "memoryEmpty"), "暂无记忆");
    shown._startAdd();
    panel->resize(900, 640);
    QApplication::processEvents();
    EXPECT_TRUE(shown.editor()->isSideBySide());
    EXPECT_TRUE(shown.editor()->previewHint()->isVisible()) << "blank text shows 预览";
    panel->resize(560, 640);
    QApplication::processEvents();
    EXPECT_FALSE(shown.editor()->isSideBySide());
    auto* confirm = panel->findChild<QPushButton*>("memoryEditorConfirm");
    EXPECT_FALSE(confirm->isEnabled());
    shown.editor()->editor()->setPlainText(QStringLiteral("  "));
    EXPECT_FALSE(confirm->isEnabled());
}

// A new Murn's notes carry placeholder comments: the rendered card, the editor's preview and the
// rendered profile leave them out, while the stored text and the editor keep them.
TEST_F(MemoryPanelTest, RenderedNotesLeaveOutTheirHtmlComments) {
    const QString memory = QStringLiteral(
        "# Murn Memory\n\n> 本文件由系统自动维护。\n\n<!-- 首次创建，等待活动沉淀后自动更新 -->\n");
    const QString profile =
        QStringLiteral("# 用户画像\n<!-- 当前以手动编辑为主 -->\n## 基本信息\n");
    loadWith(memory, profile);
    MemoryPanel& shown = open();
    users = std::make_unique<UserPanel>(store);
    users->resize(900, 640);
    users->show();
    ASSERT_TRUE(waitUntil([&] {
        for (auto* view : panel->findChildren<widgets::DriskMarkdown*>())
            if (view->content().contains(u"# Murn Memory")) return true;
        return false;
    }));
    shown._startEdit(0, memory.trimmed());
    QApplication::processEvents();
    EXPECT_TRUE(shown.editor()->editor()->toPlainText().contains(u"<!--"));
    const struct {
        const char* where;
        QList<widgets::DriskMarkdown*> views;
        QString heading;
    } cases[] = {
        {"memory card and preview", panel->findChildren<widgets::DriskMarkdown*>(),
         "# Murn Memory"},
        {"user profile", {users->rendered()}, "## 基本信息"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        bool headingShown = false;
        for (widgets::DriskMarkdown* view : c.views) {
            EXPECT_FALSE(view->content().contains(u"<!--")) << view->content().toStdString();
            headingShown = headingShown || view->content().contains(c.heading);
        }
        EXPECT_TRUE(headingShown);
    }
    EXPECT_EQ(memoryFile(), memory);
}

TEST_F(MemoryPanelTest, TheUserPanelEditsTheWholeProfileAsTyped) {
    loadWith(QStringLiteral("m"), QStringLiteral("# 用户画像\n") + UserPanel::kPlaceholderMarker);
    users = std::make_unique<UserPanel>(store);
    users->resize(900, 640);
    users->show();
    EXPECT_TRUE(users->findChild<QLabel*>("userPanelEmpty")->isVisible());
    QTest::mouseClick(users->findChild<QPushButton*>("userPanelCreate"), Qt::LeftButton);
    ASSERT_TRUE(users->isEditing());
    EXPECT_TRUE(users->editor()->editor()->toPlainText().contains(UserPanel::kPlaceholderMarker));

    users->editor()->editor()->setPlainText(QStringLiteral("  ## 基本信息\n- 姓名：李  "));
    EXPECT_EQ(label(users.get(), "userPanelCounter"), "18 字");
    users->_save();
    ASSERT_TRUE(waitUntil([&] { return !users->isEditing(); }));
    EXPECT_EQ(store->userProfileContent(), "  ## 基本信息\n- 姓名：李  ");
    EXPECT_TRUE(users->rendered()->isVisible());

    users->_startEdit();
    users->editor()->editor()->setPlainText(QStringLiteral("discarded"));
    users->_cancelEdit();
    EXPECT_EQ(store->userProfileContent(), "  ## 基本信息\n- 姓名：李  ");
}

}  // namespace
}  // namespace quintarel
