// The recordings list over a real SQLite file and the stand-in's object store: status tags,
// the grid's cards per row, a session re-upload (all files taken, one file refused, another
// tenant's row, no subject account), the folder's file list and the report it opens.
#include "client/features/subject/biosignal_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "client/data/bluetooth/biosignal_service.h"
#include "client/data/item_api.h"
#include "client/features/subject/card_grid_list.h"
#include "client/features/subject/dialog_answer.h"
#include "client/features/subject/pull_to_refresh.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/data/auth_repository.h"
#include "framework/data/network/object_storage_client.h"
#include "framework/data/sqlite/local_biosignal_provider.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/screen_furniture.h"
#include "hardware/bluetooth/biosignal_plugin.h"
#include "support/app_look.h"
#include "support/drawn_ink.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using client::BiosignalScreen;
using testing_support::runTask;
using testing_support::waitUntil;

TEST(BiosignalScreenStatusTest, EveryStatusHasItsLabelAndColour) {
    const struct {
        std::optional<qint64> status;
        const char* label;
        QColor color;
    } cases[] = {{1, "未上传", Qt::gray}, {2, "处理中", QColor(0xFF, 0x98, 0x00)},
                 {3, "已提交", Qt::blue}, {4, "已上传", QColor(0x4C, 0xAF, 0x50)},
                 {5, "不合格", Qt::red},  {0, "未知", Qt::black},
                 {6, "未知", Qt::black},  {std::nullopt, "未知", Qt::black}};
    for (const auto& c : cases) {
        EXPECT_EQ(BiosignalScreen::statusLabel(c.status), QString::fromUtf8(c.label));
        EXPECT_EQ(BiosignalScreen::statusColor(c.status), c.color) << c.label;
    }
    EXPECT_EQ(BiosignalScreen::cloudFolderOf(QStringLiteral("/d/5_6_S_1/20261219120000000001/")),
              QStringLiteral("5_6_S_1\\20261219120000000001"));
    framework::LocalBiosignal row;
    row.path = QStringLiteral("/d/5_6_S_1/s");
    row.id = 9;
    const auto report = BiosignalScreen::reportOf(row);
    EXPECT_EQ(report.text, QStringLiteral("Biosignal-本地数据"));
    EXPECT_EQ(report.id, 9);
    const auto contents = framework::json::parse(*report.contents);
    EXPECT_EQ(contents["localPath"], "/d/5_6_S_1/s");
    EXPECT_EQ(contents["cloudPath"], "");
}

class BiosignalScreenTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        framework::Config::connectivityResult = framework::ConnectivityKind::wifi;
        ASSERT_TRUE(_dir.isValid());
        provider = std::make_shared<framework::LocalBiosignalProvider>(_dir.path());
        runTask(provider->open());
        auth = std::make_shared<framework::AuthStore>(
            std::make_shared<framework::AuthRepository>(authApi, prefs));
        auth->setMerchant(QStringLiteral("demo"));
        service = std::make_shared<client::BiosignalService>(client::BiosignalService::Dependencies{
            .plugin = std::make_shared<hardware::BiosignalPlugin>(),
            .itemApi = std::make_shared<client::ItemApi>(dioClient),
            .provider = provider,
            .downloadsDir = downloads(),
            .storage =
                [this](framework::ObjectStorageClient::CredentialGetter credentials) {
                    return framework::ObjectStorageClient(server->objectStoreUrl(),
                                                          QStringLiteral("biosignal"), credentials);
                },
        });
        toastHandle = framework::Application::on(
            framework::EventType::toast, [this](const QVariant& v) { toasts << v.toString(); },
            true);
    }
    void TearDown() override {
        screen.reset();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(top)) delete top;
        }
        framework::Application::off(framework::EventType::toast, toastHandle);
        framework::Config::connectivityResult = framework::ConnectivityKind::none;
        NetworkTest::TearDown();
    }

    QString downloads() const { return _dir.filePath(QStringLiteral("Downloads")); }
    // A recorded session folder with two files; its path.
    QString session(const QString& stamp) {
        const QString folder = QDir(downloads()).filePath(QStringLiteral("5_6_S-5_1/") + stamp);
        QDir().mkpath(folder);
        for (const char* name : {"session.json", "RespiBAN_20261219120000.txt"}) {
            QFile f(QDir(folder).filePath(QLatin1String(name)));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("1\t2\n");
        }
        return folder;
    }
    void open() {
        screen = std::make_unique<BiosignalScreen>(
            false, true,
            client::BiosignalScreenServices{
                .biosignal = service, .provider = provider, .authStore = auth});
        screen->resize(1300, 700);
        screen->show();
        QApplication::processEvents();
    }
    QStringList shown(const char* objectName) const {
        QStringList out;
        for (auto* label : screen->findChildren<QLabel*>(QLatin1String(objectName))) {
            if (label->isVisible()) out << label->text();
        }
        return out;
    }
    static QString answer(const QString& button) { return testing_support::answerDialog(button); }

    std::shared_ptr<framework::LocalBiosignalProvider> provider;
    std::shared_ptr<framework::AuthStore> auth;
    std::shared_ptr<client::BiosignalService> service;
    std::unique_ptr<BiosignalScreen> screen;
    QStringList toasts;
    framework::EventBus::Handle toastHandle = 0;

private:
    QTemporaryDir _dir;
};

TEST_F(BiosignalScreenTest, TheListShowsItsRowsNewestFirstInRowsOfCards) {
    open();
    EXPECT_EQ(screen->localResList().size(), 0);
    EXPECT_FALSE(screen->grid()->isVisible());
    for (int i = 0; i < 9; ++i) {
        provider->insert(QStringLiteral("u%1").arg(i), 6, 5, QStringLiteral("S-5"),
                         session(QStringLiteral("2026121912000000000%1").arg(i)),
                         i == 0 ? QString() : QStringLiteral("会话 %1").arg(i),
                         QStringLiteral("demo"), 1000 + i);
    }
    screen->refreshList();
    QApplication::processEvents();
    ASSERT_EQ(screen->localResList().size(), 9);
    EXPECT_EQ(screen->localResList().first().uuid, QStringLiteral("u8")) << "newest first";
    EXPECT_EQ(screen->grid()->cardsPerRow(), int(std::ceil(screen->grid()->width() / 430.0)));
    EXPECT_EQ(screen->grid()->view()->model()->rowCount(),
              (9 + screen->grid()->cardsPerRow() - 1) / screen->grid()->cardsPerRow());
    screen->grid()->view()->scrollToRow(screen->grid()->view()->model()->rowCount() - 1);
    QApplication::processEvents();
    EXPECT_TRUE(shown("cardTitle").contains(QStringLiteral("本地监测数据")))
        << shown("cardTitle").join(u',').toStdString();
    EXPECT_TRUE(shown("statusTag").contains(QStringLiteral("未上传")));

    screen->resize(500, 700);
    QApplication::processEvents();
    EXPECT_EQ(screen->grid()->cardsPerRow(), int(std::ceil(screen->grid()->width() / 430.0)));
    EXPECT_EQ(screen->grid()->view()->model()->rowCount(),
              (9 + screen->grid()->cardsPerRow() - 1) / screen->grid()->cardsPerRow());
}

// Under the application's theme a card's status tag and its detail lines keep their colours on
// the list's rows, where a label would otherwise draw in the palette's Text colour.
TEST_F(BiosignalScreenTest, TagsAndDetailLinesDrawInTheirColoursOnTheListsRows) {
    testing_support::AppThemeInstalled theme;
    const struct {
        const char* uuid;
        int status;
    } recordings[] = {{"waiting", 1}, {"uploaded", 4}, {"refused", 5}};
    for (const auto& r : recordings) {
        provider->insert(QString::fromLatin1(r.uuid), 6, 5, QStringLiteral("S-5"), QString(),
                         QString(), QStringLiteral("demo"), 1000 + r.status);
        if (r.status != 1) provider->updateStatusByUuid(QString::fromLatin1(r.uuid), r.status);
    }
    open();
    screen->grid()->view()->relayout();
    QApplication::processEvents();
    const auto shownLabel = [&](const QString& start) -> QLabel* {
        for (auto* label : screen->grid()->view()->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text().startsWith(start)) return label;
        }
        return nullptr;
    };
    const struct {
        QString text;
        QColor colour;
    } cases[] = {
        {BiosignalScreen::statusLabel(1), BiosignalScreen::statusColor(1)},
        {BiosignalScreen::statusLabel(4), BiosignalScreen::statusColor(4)},
        {BiosignalScreen::statusLabel(5), BiosignalScreen::statusColor(5)},
        {QStringLiteral("记录时间："), Qt::gray},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QLabel* label = shownLabel(c.text);
        ASSERT_NE(label, nullptr);
        const QColor want = testing_support::expectedInk(label, c.colour);
        const QColor ink = testing_support::drawnInk(label);
        EXPECT_LE(testing_support::colourDistance(ink, want), 12)
            << "drawn in " << ink.name().toStdString() << ", not " << want.name().toStdString();
    }
}

// Rows recorded while the list is open appear after a pull far enough down from the top, also
// from the empty tip; a short pull, or one while scrolled down, reads nothing.
TEST_F(BiosignalScreenTest, APullFromTheTopReadsTheRowsAgain) {
    open();
    const auto pull = [&](QWidget* on, int by) {
        QTest::mousePress(on, Qt::LeftButton, {}, QPoint(200, 10));
        for (int y = 10; y <= 10 + by; y += 20) QTest::mouseMove(on, QPoint(200, y));
        QTest::mouseRelease(on, Qt::LeftButton, {}, QPoint(200, 10 + by));
    };
    QSignalSpy refreshed(screen->pullToRefresh(), &client::PullToRefresh::refreshed);
    for (int i = 0; i < 3; ++i) {
        provider->insert(QStringLiteral("p%1").arg(i), 6, 5, QStringLiteral("S-5"),
                         session(QStringLiteral("2026121913000000000%1").arg(i)), QString(),
                         QStringLiteral("demo"), 2000 + i);
    }
    QWidget* empty = nullptr;
    for (auto* w : screen->findChildren<framework::Empty*>()) {
        if (w->isVisible()) empty = w;
    }
    ASSERT_NE(empty, nullptr);
    pull(empty, 60);
    EXPECT_EQ(refreshed.size(), 0) << "30 pixels of pull";
    EXPECT_TRUE(screen->localResList().isEmpty());
    pull(empty, 200);
    ASSERT_EQ(refreshed.size(), 1);
    EXPECT_EQ(screen->localResList().size(), 3);
    EXPECT_FALSE(screen->pullToRefresh()->isVisible()) << "the indicator ends with the reload";

    for (int i = 3; i < 30; ++i) {
        provider->insert(QStringLiteral("p%1").arg(i), 6, 5, QStringLiteral("S-5"), QString(),
                         QString(), QStringLiteral("demo"), 2000 + i);
    }
    pull(screen->grid()->view()->viewport(), 200);
    ASSERT_EQ(refreshed.size(), 2);
    EXPECT_EQ(screen->localResList().size(), 30);
    QApplication::processEvents();
    screen->grid()->view()->verticalScrollBar()->setValue(300);
    provider->insert(QStringLiteral("late"), 6, 5, QStringLiteral("S-5"), QString(), QString(),
                     QStringLiteral("demo"), 3000);
    pull(screen->grid()->view()->viewport(), 200);
    EXPECT_EQ(refreshed.size(), 2) << "not at the top";
}

TEST_F(BiosignalScreenTest, AReUploadMarksTheRowOnlyWhenEveryFileWasTaken) {
    const QString folder = session(QStringLiteral("20261219120000000001"));
    provider->insert(QStringLiteral("a"), 6, 5, QStringLiteral("S-5"), folder, {},
                     QStringLiteral("demo"), 1);
    open();
    QSignalSpy finished(screen.get(), &BiosignalScreen::uploadFinished);
    const QString key =
        QStringLiteral("demo\\biosignal_data\\5_6_S-5_1\\20261219120000000001\\session.json");
    server->objectStore().setKeyFailing(key);

    screen->showPopup(screen->localResList().first());
    answer(QStringLiteral("确定"));
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 1; }));
    EXPECT_EQ(finished[0][0], false);
    EXPECT_TRUE(answer(QStringLiteral("确定")).contains(QStringLiteral("上传失败")));
    EXPECT_EQ(provider->queryByUuid(QStringLiteral("a"))->status, 1);

    server->objectStore().setKeyFailing(key, false);
    screen->reUpload(screen->localResList().first());
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 2; }));
    EXPECT_EQ(finished[1][0], true);
    EXPECT_TRUE(answer(QStringLiteral("确定")).contains(QStringLiteral("上传成功")));
    EXPECT_EQ(provider->queryByUuid(QStringLiteral("a"))->status, 4);
    EXPECT_EQ(screen->localResList().first().status, 4) << "the list was read again";
    EXPECT_TRUE(server->objectStore().object(QStringLiteral("biosignal"), key));
}

TEST_F(BiosignalScreenTest, RowsThatCannotBeUploadedSaySoAndUploadNothing) {
    const QString folder = session(QStringLiteral("20261219120000000002"));
    const struct {
        qint64 twinId;
        const char* path;
        const char* merchant;
        const char* message;
    } cases[] = {{0, "x", "demo", "不支持该数据上传, dataId=0"},
                 {6, "", "demo", "数据错误, dataId=6, path="},
                 {6, "folder", "other", "上传失败"}};
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        framework::LocalBiosignal row;
        row.uuid = QStringLiteral("r");
        row.twinId = c.twinId;
        row.path = QString::fromUtf8(c.path) == QStringLiteral("folder")
                       ? folder
                       : QString::fromUtf8(c.path);
        row.merchant = QString::fromUtf8(c.merchant);
        screen->reUpload(row);
        EXPECT_TRUE(answer(QStringLiteral("确定")).contains(QString::fromUtf8(c.message)));
    }
    EXPECT_FALSE(server->objectStore().object(
        QStringLiteral("biosignal"),
        QStringLiteral("demo\\biosignal_data\\5_6_S-5_1\\20261219120000000002\\session.json")));
}

TEST_F(BiosignalScreenTest, TheFileListShowsTheFolderOrOffersToDeleteAGoneOne) {
    const QString folder = session(QStringLiteral("20261219120000000003"));
    const QString empty = QDir(downloads()).filePath(QStringLiteral("5_6_S-5_1/empty"));
    QDir().mkpath(empty);
    provider->insert(QStringLiteral("gone"), 6, 5, {}, QDir(downloads()).filePath("nope"), {},
                     QStringLiteral("demo"), 2);
    open();
    framework::LocalBiosignal row;
    row.path = QString();
    screen->showFiles(row);
    row.path = empty;
    screen->showFiles(row);
    EXPECT_EQ(toasts, (QStringList{"文件路径错误", "文件不存在"}));

    row.path = folder;
    screen->showFiles(row);
    QStringList names;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (auto* label : top->findChildren<QLabel*>(QStringLiteral("fileName"))) {
                if (label->isVisible()) names << label->text();
            }
        }
        names.removeDuplicates();
        return !names.isEmpty();
    }));
    EXPECT_EQ(names, (QStringList{"RespiBAN_20261219120000.txt", "session.json"}));

    screen->showFiles(screen->localResList().first());
    answer(QStringLiteral("删除"));
    ASSERT_TRUE(waitUntil([&] { return screen->localResList().isEmpty(); }));
    EXPECT_FALSE(provider->queryByUuid(QStringLiteral("gone")));
}

}  // namespace
