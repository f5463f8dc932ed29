#include "widgets/permission/user_import_dialog.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/file_picker.h"
#include "framework/widgets/dialogs.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "widgets/api/permission_api.h"
#include "widgets/permission/import_results_model.h"
#include "widgets/permission/user_import_csv.h"

namespace {

// Answers every dialog with the path it was given.
class AnsweringFilePicker : public framework::FilePicker {
public:
    QCoro::Task<std::optional<QString>> pickFolder(QWidget*, QString, QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> pickOpenFile(QWidget*, QString, QString) override {
        std::optional<QString> path = openPath;  // a copy: co_return moves from what it names
        co_return path;
    }
    QCoro::Task<QStringList> pickOpenFiles(QWidget*, QString, QString) override {
        co_return QStringList();
    }
    QCoro::Task<std::optional<QString>> pickSaveFile(QWidget*, QString, QString suggested,
                                                     QString) override {
        suggestedNames << suggested;
        std::optional<QString> path = savePath;
        co_return path;
    }
    std::optional<QString> openPath;
    std::optional<QString> savePath;
    QStringList suggestedNames;
};

const QString kImportHeader = QStringLiteral("手机号,密码,昵称,年龄,性别,科室部门,用户类型,工号\n");

class UserImportDialogTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        loginAs(server->settings().adminPhone, server->settings().adminPassword);
        api = std::make_shared<widgets::PermissionApi>(dioClient);
        files = std::make_shared<AnsweringFilePicker>();
        handle = framework::Application::on(
            framework::EventType::toast, [this](const QVariant& t) { toasts << t.toString(); },
            true);
    }
    void TearDown() override {
        framework::Application::off(framework::EventType::toast, handle);
        NetworkTest::TearDown();
    }
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    void importFile(widgets::UserImportDialog& dialog, const QString& path) {
        files->openPath = path;
        const int before = done;
        dialog.chooseFile();
        ASSERT_TRUE(QTest::qWaitFor([&] { return done == before + 1; }, 15000));
    }
    QStringList messages(const widgets::UserImportDialog& dialog) const {
        QStringList out;
        for (const auto& r : dialog.results()->results()) out << r.message;
        return out;
    }

    std::shared_ptr<widgets::PermissionApi> api;
    std::shared_ptr<AnsweringFilePicker> files;
    QTemporaryDir dir;
    QStringList toasts;
    int done = 0;
    framework::EventBus::Handle handle{};
};

TEST_F(UserImportDialogTest, ImportsRowByRowInUtf8AndGbkAndExportsTheFailures) {
    widgets::UserImportDialog dialog(api, files, false, [this] { ++done; });
    const QString text = kImportHeader + "13700000011,samplepw907,新人,25,1,心理科,100,E11\n" +
                         server->settings().adminPhone + ",samplepw907,重复,30,2,,100,\n" +
                         "13700000012,samplepw907,超管,30,1,,1000,E12\n" +
                         "13700000013,abc,短密码,,,,100,\n";
    importFile(dialog, write("utf8.csv", text.toUtf8()));
    EXPECT_EQ(messages(dialog), (QStringList{"导入成功", "手机号已存在", "无权导入超级管理员账号",
                                             "密码长度必须在6-15个字符之间"}));
    EXPECT_EQ(dialog.succeeded(), 1);
    EXPECT_EQ(dialog.failed(), 3);
    EXPECT_EQ(toasts.last(), "导入完成：成功 1 个，失败 3 个");
    EXPECT_EQ(server->requestsTo("/workbench/importUser").size(), 2) << "checked rows send nothing";

    files->savePath = dir.filePath("failed.csv");
    dialog.exportFailures();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return toasts.last().startsWith("失败记录已导出到: "); }, 5000));
    QFile failed(*files->savePath);
    ASSERT_TRUE(failed.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(failed.readAll().mid(3)).split(u'\n').size(), 5)
        << "the header, three rows and the last line feed";

    // The same file in GBK reads the same: now the first phone is taken too.
    QStringEncoder gbk("GBK");
    importFile(dialog, write("gbk.csv", gbk.encode(text)));
    EXPECT_EQ(messages(dialog).first(), "手机号已存在");
    EXPECT_EQ(dialog.results()->rowCount(), 4) << "a new import replaces the results";
}

TEST_F(UserImportDialogTest, TheServerRefusesASuperAdministratorRowTooAndFileProblemsToast) {
    // Even when the client lets the row through, the server decides.
    widgets::UserImportDialog dialog(api, files, true, [this] { ++done; });
    importFile(dialog, write("super.csv", (kImportHeader + "13700000021,samplepw907,超管,30,1,,"
                                                           "1000,E21\n")
                                              .toUtf8()));
    EXPECT_EQ(messages(dialog), QStringList{"无权创建超级管理员"});

    const struct {
        QByteArray bytes;
        QString toast;
    } problems[] = {
        {"", "文件内容为空"},
        {"name,pwd\n1,2\n", "CSV格式不正确，请使用下载的模板"},
        {QByteArray("\xD5", 1), "文件编码格式不支持，请使用UTF-8或GBK编码"},
        {QByteArray(widgets::UserImportCsv::kMaxFileBytes + 1, 'a'), "文件超过 10 MB，无法导入"},
    };
    for (const auto& p : problems) {
        files->openPath = write("bad.csv", p.bytes);
        dialog.chooseFile();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !toasts.isEmpty() && toasts.last() == p.toast; }, 5000))
            << p.toast.toStdString();
    }
}

TEST_F(UserImportDialogTest, NeitherCloseButtonWorksWhileRowsAreBeingImported) {
    QWidget window;
    QCoro::Task<> shown =
        widgets::UserImportDialog::show(&window, api, files, false, [this] { ++done; });
    auto* dialog = window.findChild<widgets::UserImportDialog*>();
    auto* headerClose = window.findChild<QToolButton*>("dialogCloseButton");
    ASSERT_TRUE(dialog && headerClose);
    QPushButton* footerClose = nullptr;
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == "关闭") footerClose = b;
    ASSERT_TRUE(footerClose);
    QList<std::pair<bool, bool>> enabledAtEachRow;
    QObject::connect(dialog->results(), &QAbstractItemModel::rowsInserted, dialog, [&] {
        enabledAtEachRow << std::pair{headerClose->isEnabled(), footerClose->isEnabled()};
    });
    importFile(*dialog, write("two.csv", (kImportHeader + "13700000031,samplepw907,甲,,,,100,\n" +
                                          "13700000032,samplepw907,乙,,,,100,\n")
                                             .toUtf8()));
    EXPECT_EQ(enabledAtEachRow.first(), std::pair(false, false)) << "the second row is still due";
    EXPECT_TRUE(headerClose->isEnabled());
    EXPECT_TRUE(footerClose->isEnabled());

    QTest::mouseClick(headerClose, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isReady(); }, 5000));
}

// Escape closes the dialog like its close buttons: not while rows are being imported.
TEST_F(UserImportDialogTest, EscapeClosesTheDialogExceptWhileRowsAreBeingImported) {
    QWidget window;
    window.resize(1000, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoro::Task<> shown =
        widgets::UserImportDialog::show(&window, api, files, false, [this] { ++done; });
    auto* dialog = window.findChild<widgets::UserImportDialog*>();
    ASSERT_TRUE(dialog);
    QDialog* box = window.findChild<QDialog*>();
    ASSERT_TRUE(box);
    QList<bool> closedAtEachRow;
    QObject::connect(dialog->results(), &QAbstractItemModel::rowsInserted, dialog, [&] {
        QTest::keyClick(box, Qt::Key_Escape);
        closedAtEachRow << shown.isReady();
    });
    importFile(*dialog, write("two.csv", (kImportHeader + "13700000051,samplepw907,戊,,,,100,\n" +
                                          "13700000052,samplepw907,己,,,,100,\n")
                                             .toUtf8()));
    EXPECT_EQ(closedAtEachRow.first(), false) << "the second row is still due";
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isReady(); }, 5000));
}

// Over another dialog of the window, the import holds its own "✕" and leaves the other's alone.
TEST_F(UserImportDialogTest, AnImportOverAnotherDialogHoldsItsOwnCloseButton) {
    QWidget window;
    window.resize(1000, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoro::Task<QVariant> below = framework::showCustomAlertDialog(
        new QLabel(QStringLiteral("下面")), &window, QStringLiteral("下面的对话框"));
    QToolButton* belowClose = window.findChild<QToolButton*>("dialogCloseButton");
    ASSERT_TRUE(belowClose);
    QCoro::Task<> shown =
        widgets::UserImportDialog::show(&window, api, files, false, [this] { ++done; });
    auto* dialog = window.findChild<widgets::UserImportDialog*>();
    ASSERT_TRUE(dialog);
    QToolButton* ownClose = nullptr;
    for (QWidget* w = dialog->parentWidget(); w && !ownClose; w = w->parentWidget())
        if (qobject_cast<QDialog*>(w)) ownClose = w->findChild<QToolButton*>("dialogCloseButton");
    ASSERT_TRUE(ownClose);
    ASSERT_NE(ownClose, belowClose);
    QList<std::pair<bool, bool>> enabledAtEachRow;
    QObject::connect(dialog->results(), &QAbstractItemModel::rowsInserted, dialog, [&] {
        enabledAtEachRow << std::pair{ownClose->isEnabled(), belowClose->isEnabled()};
    });
    importFile(*dialog, write("two.csv", (kImportHeader + "13700000041,samplepw907,丙,,,,100,\n" +
                                          "13700000042,samplepw907,丁,,,,100,\n")
                                             .toUtf8()));
    ASSERT_FALSE(enabledAtEachRow.isEmpty());
    EXPECT_EQ(enabledAtEachRow.first(), std::pair(false, true));
    QTest::mouseClick(ownClose, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isReady(); }, 5000));
    QTest::mouseClick(belowClose, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return below.isReady(); }, 5000));
}

TEST_F(UserImportDialogTest, SavesTheTemplateWithTheSamplePassword) {
    widgets::UserImportDialog dialog(api, files, false, [] {});
    files->savePath = dir.filePath("template.csv");
    dialog.downloadTemplate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.isEmpty(); }, 5000));
    EXPECT_EQ(toasts.last(), "模板已保存到: " + *files->savePath);
    EXPECT_EQ(files->suggestedNames, QStringList{"用户导入模板.csv"});
    QFile saved(*files->savePath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("13800000001,samplepw907,张三"));
}

}  // namespace
