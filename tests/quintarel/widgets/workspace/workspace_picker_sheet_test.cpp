#include "quintarel/widgets/workspace/workspace_picker_sheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "framework/platform/confirm_dialog.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/widgets/bottom_sheet_overlay.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/stores/extended_workspace_store.h"
#include "quintarel/widgets/workspace/add_workspace_dialog.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/shown_dialog.h"
#include "support/temp_dir_fixture.h"

namespace quintarel {
namespace {

using testing_support::runTask;
using testing_support::waitUntil;

template <class D>
void whenPickerDialogShown(std::function<void(D*)> act) {
    QTimer::singleShot(0, [act] {
        if (D* d = testing_support::shownDialog<D>()) act(d);
    });
}

class WorkspacePickerSheetTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        directory = std::make_shared<MurnDirectoryService>(path("account"));
        runTask(directory->initializeMurnDirectories("m"));
        store = std::make_shared<ExtendedWorkspaceStore>(directory);
        runTask(store->loadForMurn("m"));
        window.resize(1280, 800);
        window.show();
        actions.onMountToggle = [this](ExtendedWorkspace w, bool on) -> QCoro::Task<> {
            calls << (on ? "mount:" : "unmount:") + w.name;
            if (on)
                store->mountWorkspace(w.id);
            else
                store->unmountWorkspace(w.id);
            co_return;
        };
        actions.onSelect = [this](ExtendedWorkspace w) -> QCoro::Task<> {
            calls << "select:" + w.name;
            co_return;
        };
        actions.onClearSelection = [this]() -> QCoro::Task<> {
            calls << "clear";
            co_return;
        };
        actions.onAdd = [this](ExtendedWorkspace w) -> QCoro::Task<> {
            calls << "add:" + w.vfsAlias;
            co_await store->addWorkspace(w);
        };
        actions.onRemove = [this](QString id) -> QCoro::Task<> {
            calls << "remove";
            co_await store->removeWorkspace(id);
        };
    }
    ExtendedWorkspace add(const QString& name, ExtendedWorkspaceType type, const QString& alias,
                          bool folderExists = true) {
        const QString folder = path("folders/" + alias);
        if (folderExists) QDir().mkpath(folder);
        ExtendedWorkspace w = ExtendedWorkspace::create(name, folder, type, alias, {});
        runTask(store->addWorkspace(w));
        return store->workspaces().last();
    }
    std::unique_ptr<WorkspacePickerList> open(std::optional<QString> current = std::nullopt) {
        auto list =
            std::make_unique<WorkspacePickerList>(store, current, actions, nullptr, &window);
        list->resize(900, 500);
        list->show();
        list->list()->relayout();
        shown = list.get();
        return list;
    }

    QWidget window;
    std::shared_ptr<MurnDirectoryService> directory;
    std::shared_ptr<ExtendedWorkspaceStore> store;
    WorkspacePickerActions actions;
    QStringList calls;
    WorkspacePickerList* shown = nullptr;
};

TEST_F(WorkspacePickerSheetTest, AnEmptyStoreShowsTheHintAndAddGoesThroughTheDialog) {
    const auto list = open();
    EXPECT_TRUE(list->emptyHint()->isVisibleTo(list.get()));
    whenPickerDialogShown<AddWorkspaceDialog>([this](AddWorkspaceDialog* d) {
        QDir().mkpath(path("new"));
        d->nameField()->setText("资料");
        d->pathField()->setText(path("new"));
        QTest::mouseClick(d->submitButton(), Qt::LeftButton);
    });
    runTask(list->_showAddDialog());
    EXPECT_EQ(calls, QStringList{"add:kb"});
    ASSERT_EQ(store->workspaces().size(), 1);
    list->list()->relayout();
    EXPECT_FALSE(list->emptyHint()->isVisibleTo(list.get()));
}

TEST_F(WorkspacePickerSheetTest, RowsShowTheirMountStateAndClientRole) {
    const ExtendedWorkspace kb = add("知识库", ExtendedWorkspaceType::knowledgeBase, "kb");
    const ExtendedWorkspace zhang = add("张三", ExtendedWorkspaceType::client, "zhang");
    const ExtendedWorkspace gone =
        add("旧资料", ExtendedWorkspaceType::custom, "gone", /*folderExists=*/false);
    store->mountWorkspace(zhang.id);
    const auto list = open(zhang.id);
    WorkspacePickerItem* kbRow = list->item(kb.id);
    WorkspacePickerItem* zhangRow = list->item(zhang.id);
    WorkspacePickerItem* goneRow = list->item(gone.id);
    ASSERT_TRUE(kbRow && zhangRow && goneRow);
    EXPECT_EQ(kbRow->mountButton()->text(), "挂载");
    EXPECT_FALSE(kbRow->clientButton()->isVisibleTo(kbRow));
    EXPECT_EQ(kbRow->permissionBadge()->text(), "只读");
    EXPECT_EQ(zhangRow->mountButton()->text(), "卸载");
    EXPECT_EQ(zhangRow->clientButton()->text(), "退出");
    EXPECT_TRUE(zhangRow->currentBadge()->isVisibleTo(zhangRow));
    EXPECT_EQ(goneRow->mountButton()->text(), "路径不存在");
    EXPECT_FALSE(goneRow->mountButton()->isEnabled());

    QTest::mouseClick(kbRow->mountButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return store->mountedIds().contains(kb.id); }));
    list->list()->relayout();
    EXPECT_EQ(list->item(kb.id)->mountButton()->text(), "卸载");
    EXPECT_EQ(calls, QStringList{"mount:知识库"});
}

TEST_F(WorkspacePickerSheetTest, SettingAndLeavingTheClientCloseTheSheet) {
    const ExtendedWorkspace zhang = add("张三", ExtendedWorkspaceType::client, "zhang");
    for (const bool current : {false, true}) {
        calls.clear();
        BottomSheetWorkspacePicker(nullptr).show(
            &window, store, current ? std::optional(zhang.id) : std::nullopt, actions);
        auto* list = window.findChild<WorkspacePickerList*>();
        ASSERT_TRUE(list);
        list->list()->relayout();
        QPointer<WorkspacePickerList> alive(list);
        WorkspacePickerItem* row = list->item(zhang.id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->clientButton()->text(), current ? "退出" : "设为客户");
        QTest::mouseClick(row->clientButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !alive; }));
        EXPECT_EQ(calls, QStringList{current ? QString("clear") : QString("select:张三")});
    }
}

TEST_F(WorkspacePickerSheetTest, RemovingAsksFirstAndLeavesTheFolderOnDisk) {
    const ExtendedWorkspace kb = add("知识库", ExtendedWorkspaceType::knowledgeBase, "kb");
    const auto list = open();
    for (const bool yes : {false, true}) {
        whenPickerDialogShown<framework::ConfirmDialog>([yes](framework::ConfirmDialog* d) {
            EXPECT_EQ(d->messageLabel()->text(),
                      "确定要移除「知识库」吗？\n（仅移除配置，不删除本地文件夹）");
            QTest::mouseClick(yes ? d->confirmButton() : d->cancelButton(), Qt::LeftButton);
        });
        runTask(list->_confirmRemove(kb));
        EXPECT_EQ(store->workspaces().isEmpty(), yes);
    }
    EXPECT_EQ(calls, QStringList{"remove"});
    EXPECT_TRUE(QDir(kb.localPath).exists());
}

}  // namespace
}  // namespace quintarel
