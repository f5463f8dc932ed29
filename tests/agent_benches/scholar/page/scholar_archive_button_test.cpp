#include "agent_benches/scholar/page/scholar_archive_button.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "agent_benches/scholar/sync/scholar_batch_manifest.h"
#include "agent_benches/scholar/workspace/scholar_archive_service.h"
#include "framework/config/application.h"
#include "framework/platform/confirm_dialog.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"
#include "velmora/support/answer_dialog.h"

namespace {

using agent_benches::ScholarArchiveButton;
using framework::ConfirmDialog;
using testing_support::waitUntil;
using testing_support::writeFile;

class ScholarArchiveButtonTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        _toasts = framework::Application::on(
            "toast", [this](const QVariant& text) { toasts.append(text.toString()); }, true);
        button = std::make_unique<ScholarArchiveButton>(service);
        button->setAfterArchive([this] { ++refreshes; });
        button->show();
    }
    void TearDown() override {
        framework::Application::off("toast", _toasts);
        button.reset();
        TempDirTest::TearDown();
    }
    QString root() const { return path("ws"); }
    void batch(const QString& relative, qint64 rows, bool withData = true) {
        agent_benches::ScholarBatchManifest manifest;
        manifest.type = "heart";
        manifest.rowCount = rows;
        manifest.syncedAt = QDateTime::currentDateTimeUtc();
        writeFile(root() + "/row/" + relative + "/manifest.json", manifest.toFileBytes());
        if (withData) writeFile(root() + "/row/" + relative + "/data.csv", "time,value\n");
    }
    void open() {
        button->setWorkspacePath(root());
        button->setAttached(true);
    }
    // Presses the button, answers the dialog with `answer` and waits for its outcome: one more
    // snack bar when `reported`, else the end of the dialog.
    void pressAndAnswer(std::function<QPushButton*(ConfirmDialog*)> answer, bool reported = true) {
        bool answered = false;
        velmora_testing::answerDialog<ConfirmDialog>([&, answer](ConfirmDialog* d) {
            answered = true;
            return answer(d);
        });
        const qsizetype before = toasts.size();
        QTest::mouseClick(button.get(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return answered; }));
        if (reported) {
            ASSERT_TRUE(waitUntil([&] { return toasts.size() == before + 1; }));
        }
        QTest::qWait(20);
        EXPECT_FALSE(button->isSealing());
    }

    agent_benches::ScholarArchiveService service;
    std::unique_ptr<ScholarArchiveButton> button;
    QStringList toasts;
    int refreshes = 0;

private:
    framework::EventBus::Handle _toasts = 0;
};

TEST_F(ScholarArchiveButtonTest, ItIsPressableOnlyWithAnAttachedRuntimeAndAWorkspace) {
    EXPECT_FALSE(button->isEnabled());
    button->setWorkspacePath(root());
    EXPECT_FALSE(button->isEnabled()) << "no runtime";
    button->setAttached(true);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->toolTip(), QStringLiteral("归档数据快照"));
    button->setWorkspacePath(QString());
    EXPECT_FALSE(button->isEnabled()) << "no workspace";
}

TEST_F(ScholarArchiveButtonTest, CancellingOrDismissingSealsNothing) {
    batch("1/2/b", 3);
    open();
    pressAndAnswer([](ConfirmDialog* d) { return d->cancelButton(); }, false);
    pressAndAnswer(
        [](ConfirmDialog* d) {
            d->reject();
            return d->cancelButton();
        },
        false);
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_FALSE(QFile::exists(root() + "/archive"));
    EXPECT_EQ(refreshes, 0);
}

TEST_F(ScholarArchiveButtonTest, ASealReportsItsCountsAndRefreshesTheTree) {
    batch("1/2/a", 100);
    batch("1/2/b", 15);
    batch("1/3/c", 5);
    open();
    QString message;
    pressAndAnswer([&](ConfirmDialog* d) {
        message = d->messageLabel()->text();
        return d->confirmButton();
    });
    EXPECT_TRUE(message.startsWith(QStringLiteral("将把 row/ 下全部已同步批次复制到 archive/")));
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts.first().startsWith(QStringLiteral("已归档 3 个批次、120 行到 archive/")))
        << toasts.first().toStdString();
    const QString folder = toasts.first().section(QStringLiteral("archive/"), 1);
    EXPECT_TRUE(QFile::exists(root() + "/archive/" + folder + "/snapshot.json"));
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(ScholarArchiveButtonTest, FailuresEndInOneSnackBarEach) {
    open();
    QDir().mkpath(root() + "/row");
    pressAndAnswer([](ConfirmDialog* d) { return d->confirmButton(); });
    batch("1/2/b", 3, false);
    pressAndAnswer([](ConfirmDialog* d) { return d->confirmButton(); });
    EXPECT_EQ(toasts, (QStringList{QStringLiteral("当前项目还没有已同步的数据批次，无需归档。"),
                                   QStringLiteral("归档失败：data.csv is missing in ") + root() +
                                       QStringLiteral("/row/1/2/b; the batch is incomplete.（"
                                                      "scholar.archive.copy_failed）")}));
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(button->isEnabled());
}

}  // namespace
