#include "quintarel/widgets/workspace/add_workspace_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "framework/platform/confirm_dialog.h"
#include "framework/platform/file_picker.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/shown_dialog.h"

namespace quintarel {
namespace {

using testing_support::runTask;

template <class D>
void whenDialogShown(std::function<void(D*)> act) {
    QTimer::singleShot(0, [act] {
        if (D* d = testing_support::shownDialog<D>()) act(d);
    });
}

class ScriptedFolderPicker : public framework::FilePicker {
public:
    std::optional<QString> answer;
    QStringList titles;
    QCoro::Task<std::optional<QString>> pickFolder(QWidget*, QString title, QString) override {
        titles << title;
        co_return answer;
    }
    QCoro::Task<std::optional<QString>> pickOpenFile(QWidget*, QString, QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<QStringList> pickOpenFiles(QWidget*, QString, QString) override { co_return {}; }
    QCoro::Task<std::optional<QString>> pickSaveFile(QWidget*, QString, QString, QString) override {
        co_return std::nullopt;
    }
};

TEST(AddWorkspaceDialogTest, ProposesAliasesUntilTheUserTypesOneAndTheKindSetsThePermission) {
    AddWorkspaceDialog dialog({"kb"}, nullptr);
    EXPECT_TRUE(dialog.isReadOnly());
    dialog.pathField()->setText("/data/papers");
    EXPECT_EQ(dialog.aliasField()->text(), "kb_2");
    dialog.aliasField()->setText("mine");
    dialog.pathField()->setText("/data/other");
    EXPECT_EQ(dialog.aliasField()->text(), "mine");
    dialog._onTypeChanged(ExtendedWorkspaceType::project);
    EXPECT_EQ(dialog.aliasField()->text(), "project");
    EXPECT_FALSE(dialog.isReadOnly());
    dialog._onTypeChanged(ExtendedWorkspaceType::client);
    EXPECT_EQ(dialog.aliasField()->text(), "other");
    EXPECT_TRUE(dialog.isReadOnly());
    dialog.readWriteRadio()->setChecked(true);
    EXPECT_FALSE(dialog.isReadOnly());
}

TEST(AddWorkspaceDialogTest, FieldErrorsKeepTheDialogOpen) {
    struct Case {
        QString name, path, alias;
        QString nameError, pathError, aliasError;
    };
    const QList<Case> cases = {
        {"  ", "", "", "请输入名称", "请选择或输入路径", "请输入别名"},
        {"n", "/usr/share", "Bad-Alias", "", "不允许挂载系统目录",
         "格式不正确（小写字母/数字/下划线，1-32字符）"},
        {"n", "/data/x", " kb ", "", "", "别名已被使用"},
    };
    for (const Case& c : cases) {
        AddWorkspaceDialog dialog({"kb"}, nullptr);
        dialog.nameField()->setText(c.name);
        dialog.pathField()->setText(c.path);
        dialog.aliasField()->setText(c.alias);
        dialog._submit();
        EXPECT_EQ(dialog.nameError()->text(), c.nameError);
        EXPECT_EQ(dialog.pathError()->text(), c.pathError);
        EXPECT_EQ(dialog.aliasError()->text(), c.aliasError);
        EXPECT_FALSE(dialog.workspace().has_value());
        EXPECT_EQ(dialog.result(), 0);
    }
}

TEST(AddWorkspaceDialogTest, ShowCompletesWithTheTrimmedWorkspaceOrNoneWhenCancelled) {
    QTemporaryDir folder;
    QWidget window;
    window.resize(1280, 800);
    window.show();
    // The folder button of the dialog shown asks the given picker.
    auto picker = std::make_shared<ScriptedFolderPicker>();
    whenDialogShown<AddWorkspaceDialog>([](AddWorkspaceDialog* d) {
        QTest::mouseClick(d->pickButton(), Qt::LeftButton);
        QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(runTask(AddWorkspaceDialog::show(&window, {}, picker)), std::nullopt);
    EXPECT_EQ(picker->titles, QStringList{"选择资料夹文件夹"});

    whenDialogShown<AddWorkspaceDialog>([&folder](AddWorkspaceDialog* d) {
        d->nameField()->setText(" 诊疗规范 ");
        d->pathField()->setText(" " + folder.path() + " ");
        d->autoMountBox()->setChecked(true);
        QTest::mouseClick(d->submitButton(), Qt::LeftButton);
        EXPECT_EQ(d->nameError()->text() + d->pathError()->text() + d->aliasError()->text(), "");
    });
    const std::optional<ExtendedWorkspace> added =
        runTask(AddWorkspaceDialog::show(&window, {"project"}, nullptr));
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(added->name, "诊疗规范");
    EXPECT_EQ(added->localPath, folder.path());
    EXPECT_EQ(added->vfsAlias, "kb");
    EXPECT_EQ(added->type, ExtendedWorkspaceType::knowledgeBase);
    EXPECT_EQ(added->permissions, (WorkspacePermissions{.read = true, .write = false}));
    EXPECT_TRUE(added->autoMount);
    EXPECT_FALSE(added->id.isEmpty());
}

TEST(AddWorkspaceDialogTest, AClientNeedsTheConfirmationAndAMissingFolderIsAccepted) {
    for (const bool confirm : {false, true}) {
        AddWorkspaceDialog dialog({}, nullptr);
        dialog.show();
        dialog.nameField()->setText("张三");
        dialog._onTypeChanged(ExtendedWorkspaceType::client);
        dialog.pathField()->setText("/data/nowhere/zhang");
        whenDialogShown<framework::ConfirmDialog>([confirm](framework::ConfirmDialog* d) {
            EXPECT_TRUE(d->isVisible());
            QTest::mouseClick(confirm ? d->confirmButton() : d->cancelButton(), Qt::LeftButton);
        });
        dialog._submit();
        ASSERT_TRUE(testing_support::waitUntil([&] { return dialog.isHidden() || !confirm; }));
        QTest::qWait(50);
        EXPECT_EQ(dialog.workspace().has_value(), confirm);
        if (confirm) {
            EXPECT_EQ(dialog.workspace()->vfsAlias, "zhang");
            EXPECT_EQ(dialog.pathError()->text(), "路径不存在，仍可添加（挂载时才检查）");
        }
    }
}

TEST(AddWorkspaceDialogTest, ThePickedFolderReplacesThePathAndACancelledPickChangesNothing) {
    auto picker = std::make_shared<ScriptedFolderPicker>();
    AddWorkspaceDialog dialog({}, picker);
    dialog.pathField()->setText("/data/typed");
    QTest::mouseClick(dialog.pickButton(), Qt::LeftButton);
    QTest::qWait(10);
    EXPECT_EQ(dialog.pathField()->text(), "/data/typed");
    picker->answer = "/data/chosen";
    QTest::mouseClick(dialog.pickButton(), Qt::LeftButton);
    ASSERT_TRUE(
        testing_support::waitUntil([&] { return dialog.pathField()->text() == "/data/chosen"; }));
    EXPECT_EQ(picker->titles.value(0), "选择资料夹文件夹");
}

}  // namespace
}  // namespace quintarel
