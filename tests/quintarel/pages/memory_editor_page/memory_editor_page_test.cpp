#include "quintarel/pages/memory_editor_page/memory_editor_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include "framework/constants/app_colors.h"
#include "framework/widgets/preview.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/stores/murn_asset_store.h"
#include "quintarel/support/murn_pages_fixture.h"
#include "support/run_task.h"
#include "support/tab_key.h"
#include "support/toast_recorder.h"

namespace quintarel {
namespace {

using testing_support::waitUntil;

TEST(MemoryEditorSerialize, WritesNotesThatParseBackToTheSameSections) {
    const QString text = QStringLiteral(
        "# 工作笔记\n\n## 重点事项\n- 关注睡眠\n\n---\n\n引言段落\n第二行\n\n## 近期任务\n"
        "- 整理量表\n* 复核数据\n\n## 其他\n- 杂项\n\n## 待跟进\n多行\n跟踪内容\n- 随后一条\n");
    const QList<MemoryEntry> entries = parseStructuredMemory(text);
    ASSERT_GE(entries.size(), 6);
    const QString written = MemoryEditorPage::serializeEntries(entries);
    QList<MemoryEntry> expected;
    // Written per section in display order, keeping each section's order.
    for (MemorySection s :
         {MemorySection::focus, MemorySection::recentTasks, MemorySection::knowledgeAccumulation,
          MemorySection::followUp, MemorySection::other}) {
        for (const MemoryEntry& e : entries) {
            if (e.section == s) expected.append(e);
        }
    }
    EXPECT_EQ(parseStructuredMemory(written), expected) << written.toStdString();
    EXPECT_TRUE(MemoryEditorPage::serializeEntries({}).isEmpty());
}

TEST(MemoryEditorCapacity, ColoursFollowTheFillLevel) {
    const QColor main = framework::AppColors::mainColor();
    for (const auto& [n, colour] :
         std::initializer_list<std::pair<qsizetype, QColor>>{{0, QColor::fromRgba(0xFF4CAF50)},
                                                             {1540, QColor::fromRgba(0xFF4CAF50)},
                                                             {1541, main},
                                                             {1980, main},
                                                             {1981, QColor::fromRgba(0xFFF44336)},
                                                             {5000, QColor::fromRgba(0xFFF44336)}})
        EXPECT_EQ(MemoryEditorPage::capacityColor(n), colour) << n;
}

class MemoryEditorPageTest : public quintarel_testing::MurnPagesTest {
protected:
    MemoryEditorPage* open() {
        page = std::make_unique<MemoryEditorPage>(pages);
        page->resize(900, 700);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        return page.get();
    }
    void TearDown() override {
        page.reset();
        MurnPagesTest::TearDown();
    }
    std::unique_ptr<MemoryEditorPage> page;
    testing_support::ToastRecorder toasts;
};

TEST_F(MemoryEditorPageTest, WithoutTheAssetStoreBothTabsSayTheModuleIsNotReady) {
    pages.assets = nullptr;
    open();
    EXPECT_EQ(page->infoButton(), nullptr);
    const QList<QLabel*> labels = page->findChildren<QLabel*>();
    EXPECT_EQ(std::count_if(labels.begin(), labels.end(),
                            [](QLabel* l) { return l->text() == "Murn 模块未初始化"; }),
              2);
}

TEST_F(MemoryEditorPageTest, GroupsNotesCollapsedAndExpandsASectionThatStaysOpen) {
    writeMemory("## 重点事项\n- 关注睡眠\n- 复查血压\n\n## 近期任务\n- 整理量表\n");
    open();
    EXPECT_FALSE(page->emptyState()->isVisible());
    EXPECT_EQ(page->capacityFigure()->text(),
              QString::number(pages.assets->memoryContent().size()) + " / 2200 字符");
    ASSERT_NE(page->sectionHeader(MemorySection::focus), nullptr);
    EXPECT_TRUE(page->deleteButtons().isEmpty()) << "every section starts collapsed";
    QTest::mouseClick(page->sectionHeader(MemorySection::focus), Qt::LeftButton);
    EXPECT_EQ(page->deleteButtons().size(), 2);
    writeMemory("## 重点事项\n- 关注睡眠\n\n## 近期任务\n- 整理量表\n");
    EXPECT_EQ(page->expandedSections().count(MemorySection::focus), 1u);
    EXPECT_EQ(page->deleteButtons().size(), 1);
    EXPECT_EQ(page->sectionHeader(MemorySection::followUp), nullptr);

    // The count stands as a pill of its own height in the middle of its header.
    QWidget* header = page->sectionHeader(MemorySection::focus);
    // The rebuilt header is laid out by the layout request it posted.
    QCoreApplication::sendPostedEvents();
    const QLabel* count = header->findChild<QLabel*>("memorySectionCount");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), "1");
    EXPECT_EQ(count->height(), count->sizeHint().height());
    EXPECT_LT(count->height(), header->height());
    EXPECT_NEAR(count->geometry().center().y(), header->rect().center().y(), 1);
}

TEST_F(MemoryEditorPageTest, AnEmptyMemoryShowsTheEmptyStateInGreen) {
    writeMemory("   \n");
    open();
    EXPECT_TRUE(page->emptyState()->isVisible());
    // Only the initial text: the empty state, not the placeholder comment as a note.
    writeMemory(
        "# Murn Memory\n\n> 本文件由系统自动维护，记录该助理积累的工作经验和专业知识。\n\n"
        "<!-- 首次创建，等待活动沉淀后自动更新 -->\n");
    EXPECT_TRUE(page->emptyState()->isVisible());
    EXPECT_TRUE(page->deleteButtons().isEmpty());
    writeMemory("   \n");
    EXPECT_EQ(page->capacityFigure()->text(), "4 / 2200 字符");
    EXPECT_EQ(page->capacityFigure()->property("capacityColor").value<QColor>(),
              QColor::fromRgba(0xFF4CAF50));
}

TEST_F(MemoryEditorPageTest, AddsANoteAndARefusedAddKeepsTheFieldAndItsText) {
    writeMemory("## 重点事项\n- 关注睡眠\n");
    open();
    QTest::mouseClick(page->addButton(), Qt::LeftButton);
    ASSERT_TRUE(page->isAddFieldShown());
    page->addField()->setPlainText("  新的笔记  ");
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !page->isSaving(); }));
    EXPECT_TRUE(pages.assets->memoryContent().endsWith("新的笔记"));
    EXPECT_FALSE(page->isAddFieldShown());
    EXPECT_TRUE(page->addField()->toPlainText().isEmpty());
    testing_support::saveShot(page.get(), QStringLiteral("memory_editor_added"));

    QTest::mouseClick(page->addButton(), Qt::LeftButton);
    const QString tooLong(2200, QChar(u'字'));
    page->addField()->setPlainText(tooLong);
    page->_addEntry();
    ASSERT_TRUE(waitUntil([&] { return !page->isSaving(); }));
    EXPECT_TRUE(page->isAddFieldShown());
    EXPECT_EQ(page->addField()->toPlainText(), tooLong);
    ASSERT_EQ(toasts.toasts.size(), 1);
    EXPECT_TRUE(toasts.toasts[0].startsWith("保存失败：MEMORY.md 容量超限"))
        << toasts.toasts[0].toStdString();
    testing_support::saveShot(page.get(), QStringLiteral("memory_editor_refused_add"));
}

// Keyboard only: a section header opened by Space keeps the focus, Tab leaves the note field for
// its save button, and a saved note hands the focus to the add button, not out of the page.
TEST_F(MemoryEditorPageTest, TheKeyboardKeepsItsPlaceThroughTogglesAndAnAdd) {
    writeMemory("## 重点事项\n- 关注睡眠\n");
    open();
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    page->sectionHeader(MemorySection::focus)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_EQ(page->expandedSections().count(MemorySection::focus), 1u);
    EXPECT_EQ(QApplication::focusWidget(), page->sectionHeader(MemorySection::focus));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(page->expandedSections().empty());
    EXPECT_EQ(QApplication::focusWidget(), page->sectionHeader(MemorySection::focus));

    page->addButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page->addButton(), Qt::Key_Space);
    ASSERT_EQ(QApplication::focusWidget(), page->addField());
    page->addField()->setPlainText(QStringLiteral("新的笔记"));
    EXPECT_TRUE(testing_support::tabLeavesField(page->addField()));
    ASSERT_EQ(QApplication::focusWidget(), page->saveButton());
    QTest::keyClick(page->saveButton(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return !page->isSaving(); }));
    EXPECT_TRUE(pages.assets->memoryContent().endsWith("新的笔记"));
    EXPECT_EQ(QApplication::focusWidget(), page->addButton());
}

TEST_F(MemoryEditorPageTest, TheAddButtonTogglesTheFieldAndCancelClearsIt) {
    open();
    QTest::mouseClick(page->addButton(), Qt::LeftButton);
    page->addField()->setPlainText("草稿");
    QTest::mouseClick(page->addButton(), Qt::LeftButton);
    EXPECT_FALSE(page->isAddFieldShown());
    QTest::mouseClick(page->addButton(), Qt::LeftButton);
    EXPECT_EQ(page->addField()->toPlainText(), "草稿");
    QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(page->isAddFieldShown());
    EXPECT_TRUE(page->addField()->toPlainText().isEmpty());
}

TEST_F(MemoryEditorPageTest, DeletingANoteKeepsASnapshotAndEveryOtherNoteInItsSection) {
    const QString before =
        "## 重点事项\n- 关注睡眠\n- 复查血压\n- 关注睡眠\n\n## 近期任务\n- 整理量表\n";
    writeMemory(before);
    open();
    QTest::mouseClick(page->sectionHeader(MemorySection::focus), Qt::LeftButton);
    page->_deleteStructuredEntry({"关注睡眠", MemorySection::focus});
    ASSERT_TRUE(waitUntil([&] { return !pages.assets->memoryContent().contains("关注睡眠"); }));
    EXPECT_EQ(parseStructuredMemory(pages.assets->memoryContent()),
              (QList<MemoryEntry>{{"复查血压", MemorySection::focus},
                                  {"整理量表", MemorySection::recentTasks}}));
    const QDir snapshots(directory->murnMemorySnapshotsDir(first.dir));
    const QStringList files = snapshots.entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile snapshot(snapshots.filePath(files.first()));
    ASSERT_TRUE(snapshot.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(snapshot.readAll()).contains(before));
    testing_support::saveShot(page.get(), QStringLiteral("memory_editor_deleted"));
}

}  // namespace
}  // namespace quintarel
