#include "client/features/subject/exports/workbook_save.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/file_picker.h"
#include "support/local_time_zone.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

class SavePathPicker : public framework::FilePicker {
public:
    QCoro::Task<std::optional<QString>> pickFolder(QWidget*, QString, QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> pickOpenFile(QWidget*, QString, QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<QStringList> pickOpenFiles(QWidget*, QString, QString) override {
        co_return QStringList();
    }
    QCoro::Task<std::optional<QString>> pickSaveFile(QWidget*, QString title, QString suggested,
                                                     QString) override {
        titles << title;
        names << suggested;
        std::optional<QString> path = savePath;
        co_return path;
    }
    std::optional<QString> savePath;
    QStringList titles;
    QStringList names;
};

class WorkbookSaveTest : public testing::Test {
protected:
    void SetUp() override {
        for (const QString& name :
             {framework::EventType::toast, framework::EventType::showLoading}) {
            handles.append({name, framework::Application::on(
                                      name,
                                      [this, name](const QVariant& v) {
                                          events << name + u':' + v.toString();
                                      },
                                      true)});
        }
    }
    void TearDown() override {
        for (const auto& [name, handle] : handles) framework::Application::off(name, handle);
    }
    std::shared_ptr<SavePathPicker> picker = std::make_shared<SavePathPicker>();
    QList<std::pair<QString, framework::EventBus::Handle>> handles;
    QStringList events;
    QTemporaryDir dir;
};

TEST_F(WorkbookSaveTest, TheSuggestedNameUsesTheDaysAndLosesPathCharacters) {
    testing_support::LocalTimeZone zone("Europe/Berlin");
    const qint64 start = QDateTime(QDate(2026, 3, 1), QTime(23, 59)).toMSecsSinceEpoch();
    const qint64 end = QDateTime(QDate(2026, 3, 8), QTime(0, 1)).toMSecsSinceEpoch();
    const struct {
        const char* name;
        const char* number;
        const char* expected;
    } cases[] = {
        {"张三", "S-01", "张三_S-01_健康数据_20260301-20260308_42.xlsx"},
        {"../../x", "a\\b:c", "x_abc_健康数据_20260301-20260308_42.xlsx"},
        {"..\\..\\evil.exe", "\x01无编号\n", "evil.exe_无编号_健康数据_20260301-20260308_42.xlsx"},
        {"...hidden", ".", "hidden__健康数据_20260301-20260308_42.xlsx"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            client::suggestedWorkbookName(QString::fromUtf8(c.name), QString::fromUtf8(c.number),
                                          QStringLiteral("健康数据"), start, end, 42),
            QString::fromUtf8(c.expected))
            << c.name;
    }
}

TEST_F(WorkbookSaveTest, SavesAtomicallyAndReportsAFailedBuildOrTarget) {
    const QString path = dir.filePath(QStringLiteral("out/张三.xlsx"));
    picker->savePath = path;
    testing_support::runTask(
        client::saveWorkbook(nullptr, picker, QStringLiteral("张三"), QStringLiteral("S-01"),
                             QStringLiteral("任务数据"), QByteArray("PK-bytes"), 0, 0));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "PK-bytes");
    EXPECT_EQ(picker->titles, QStringList{"请选择保存位置"});
    EXPECT_TRUE(picker->names.front().startsWith("张三_S-01_任务数据_"));
    EXPECT_EQ(events, (QStringList{"showLoading:false", "toast:文件保存成功," + path}));

    // A target that is a folder cannot be written: the failure is said, never success.
    events.clear();
    picker->savePath = dir.path();
    testing_support::runTask(client::saveWorkbook(nullptr, picker, QStringLiteral("张三"),
                                                  QString(), QStringLiteral("任务数据"),
                                                  QByteArray("x"), 0, 0));
    EXPECT_EQ(events, (QStringList{"showLoading:false", "toast:导出失败,请联系管理员~"}));

    // No bytes: the build failed, so no dialog.
    events.clear();
    picker->names.clear();
    testing_support::runTask(client::saveWorkbook(nullptr, picker, QString(), QString(),
                                                  QStringLiteral("健康数据"), std::nullopt, 0, 0));
    EXPECT_EQ(events, (QStringList{"showLoading:false", "toast:导出失败,请联系管理员~"}));
    EXPECT_TRUE(picker->names.isEmpty());

    // A cancelled dialog writes nothing and says nothing.
    events.clear();
    picker->savePath.reset();
    testing_support::runTask(client::saveWorkbook(
        nullptr, picker, QString(), QString(), QStringLiteral("健康数据"), QByteArray("x"), 0, 0));
    EXPECT_EQ(events, QStringList{"showLoading:false"});
}

}  // namespace
