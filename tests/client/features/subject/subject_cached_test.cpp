// The cached data page over real SQLite files: the Downloads scan (names, links, foreign
// folders, folders without a session list, rows already there, a second scan) and the local
// recordings tab with an upload to the stand-in.
#include "client/features/subject/subject_cached.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>

#include "client/features/subject/card_grid_list.h"
#include "client/features/subject/dialog_answer.h"
#include "client/features/subject/local_screen.h"
#include "framework/data/sqlite/local_biosignal_provider.h"
#include "framework/data/sqlite/local_res_provider.h"
#include "models/api/subject_api.h"
#include "support/app_look.h"
#include "support/drawn_ink.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class SubjectCachedScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_dir.isValid());
        provider = std::make_shared<framework::LocalBiosignalProvider>(_dir.path());
        runTask(provider->open());
    }
    QString downloads() const { return _dir.filePath(QStringLiteral("Downloads")); }
    void session(const QString& relative, bool withList = true) {
        const QString folder = QDir(downloads()).filePath(relative);
        QDir().mkpath(folder);
        if (!withList) return;
        QFile f(QDir(folder).filePath(QStringLiteral("session.json")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[]");
    }
    QString path(const QString& relative) const { return _dir.filePath(relative); }

    std::shared_ptr<framework::LocalBiosignalProvider> provider;

private:
    QTemporaryDir _dir;
};

TEST_F(SubjectCachedScanTest, OnlySessionFoldersOfWellNamedSubjectsAreRegisteredOnce) {
    session(QStringLiteral("5_6_S-5_1/20261219120000000001"));
    session(QStringLiteral("5_6_S-5_1/20261219120000000002"));
    session(QStringLiteral("7_8/20261219120000000001"));               // two parts: no code
    session(QStringLiteral("x_8/20261219120000000001"));               // not an integer
    session(QStringLiteral("nounderscore/20261219120000000001"));      // no "_"
    session(QStringLiteral("9_10/20261219120000000003"), false);       // no session list
    session(QStringLiteral("5_6_S-5_1/20261219120000000001/deeper"));  // too deep
    // A link out of the Downloads folder is not followed.
    QDir().mkpath(path(QStringLiteral("elsewhere/11_12/20261219120000000004")));
    QFile list(path(QStringLiteral("elsewhere/11_12/20261219120000000004/session.json")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.close();
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere/11_12")),
                            QDir(downloads()).filePath(QStringLiteral("11_12"))));
    // A row recorded with the session stays as it was.
    const QString recorded =
        QFileInfo(QDir(downloads()).filePath(QStringLiteral("5_6_S-5_1/20261219120000000002")))
            .canonicalFilePath();
    provider->insert(QStringLiteral("kept"), 6, 5, QStringLiteral("S-5"), recorded,
                     QStringLiteral("记录"), QStringLiteral("other"), 1);

    client::SubjectCached page(new QWidget, new QWidget, provider, nullptr, downloads());
    EXPECT_EQ(runTask(page.scanFolder()), 2);
    const auto rows = provider->listAll();
    ASSERT_EQ(rows.size(), 3);
    QMap<QString, framework::LocalBiosignal> byPath;
    for (const auto& row : rows)
        byPath.insert(QDir(*row.path).dirName() + u'@' + QFileInfo(*row.path).dir().dirName(), row);
    const auto first = byPath.value(QStringLiteral("20261219120000000001@5_6_S-5_1"));
    EXPECT_EQ(first.dataId, 5);
    EXPECT_EQ(first.twinId, 6);
    EXPECT_EQ(first.code, QStringLiteral("S-5"));
    EXPECT_EQ(first.title, QStringLiteral("20261219120000000001"));
    EXPECT_EQ(first.status, 1);
    EXPECT_EQ(byPath.value(QStringLiteral("20261219120000000001@7_8")).code, QString());
    EXPECT_EQ(provider->queryByUuid(QStringLiteral("kept"))->title, QStringLiteral("记录"));

    EXPECT_EQ(runTask(page.scanFolder()), 0) << "a second scan finds every folder registered";
    EXPECT_EQ(page.tabs()->tabText(0), QStringLiteral("监测"));
    EXPECT_EQ(page.tabs()->tabText(1), QStringLiteral("录音"));

    client::SubjectCached none(new QWidget, new QWidget, provider, nullptr,
                               path(QStringLiteral("missing")));
    EXPECT_EQ(runTask(none.scanFolder()), 0);
}

class LocalScreenTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        ASSERT_TRUE(_dir.isValid());
        provider = std::make_shared<framework::LocalResProvider>(_dir.path());
        runTask(provider->open());
    }
    void TearDown() override {
        screen.reset();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(top)) delete top;
        }
        NetworkTest::TearDown();
    }
    framework::LocalRes row(qint64 type, const QString& title, qint64 status, QString path) {
        framework::LocalRes r;
        r.objectId = 5;
        r.dataId = 31;
        r.path = std::move(path);
        r.title = title;
        r.content = QString();
        r.type = type;
        r.stat = 20;
        r.size = 2048;
        r.date = 1'766'000'000'000 + type;
        r.status = status;
        provider->insertItem(r);
        return r;
    }
    QString file(const QString& name) {
        QFile f(_dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF....");
        return f.fileName();
    }
    QStringList shown(const char* objectName) const {
        QStringList out;
        for (auto* label : screen->findChildren<QLabel*>(QLatin1String(objectName))) {
            if (label->isVisible()) out << label->text();
        }
        return out;
    }
    static QString answer(const QString& button) { return testing_support::answerDialog(button); }

    std::shared_ptr<framework::LocalResProvider> provider;
    std::unique_ptr<client::LocalScreen> screen;

private:
    QTemporaryDir _dir;
};

TEST_F(LocalScreenTest, CardsShowTheirKindAndAnAudioUploadMarksItsRow) {
    row(7, QString(), 4, file(QStringLiteral("p.jpg")));
    row(2, QStringLiteral("访谈"), 1, file(QStringLiteral("a.m4a")));
    screen = std::make_unique<client::LocalScreen>(false, provider,
                                                   std::make_shared<models::SubjectApi>(dioClient));
    screen->resize(1000, 600);
    screen->show();
    QApplication::processEvents();
    EXPECT_EQ(screen->localResList().size(), 2);
    EXPECT_TRUE(shown("cardTitle").contains(QStringLiteral("本地资源")))
        << "an empty title is stored as the table's default";
    EXPECT_TRUE(shown("statusTag").contains(QStringLiteral("已上传")));
    QStringList details = shown("cardDetails");
    ASSERT_EQ(details.size(), 2);
    details.sort();
    EXPECT_TRUE(details[0].startsWith(QStringLiteral("SID: 5 00:20 ")) ||
                details[0].startsWith(QStringLiteral("SID: 5  ")))
        << details.join(u'|').toStdString();

    QSignalSpy finished(screen.get(), &client::LocalScreen::uploadFinished);
    // A copy: the list is read again after the upload.
    const framework::LocalRes audio =
        *std::find_if(screen->localResList().begin(), screen->localResList().end(),
                      [](const auto& r) { return r.type == 2; });
    screen->showPopup(audio);
    answer(QStringLiteral("确定"));
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 1; }));
    EXPECT_EQ(finished[0][0], true);
    EXPECT_TRUE(answer(QStringLiteral("确定")).contains(QStringLiteral("数据已上传")));

    // A missing file asks to try again.
    framework::LocalRes gone = audio;
    gone.path = QStringLiteral("/nonexistent/a.m4a");
    screen->reUpload(gone);
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 2; }));
    EXPECT_TRUE(answer(QStringLiteral("取消")).contains(QStringLiteral("录音文件不存在")));
    gone.objectId = 0;
    screen->reUpload(gone);
    EXPECT_TRUE(answer(QStringLiteral("确定")).contains(QStringLiteral("录音数据错误, path=")));
}

// Under the application's theme a card's grey detail line stays grey on the list's rows, where a
// label would otherwise draw in the palette's Text colour.
TEST_F(LocalScreenTest, TheDetailLineIsGreyOnTheListsRows) {
    testing_support::AppThemeInstalled theme;
    row(2, QStringLiteral("访谈"), 1, file(QStringLiteral("a.m4a")));
    screen = std::make_unique<client::LocalScreen>(false, provider,
                                                   std::make_shared<models::SubjectApi>(dioClient));
    screen->resize(1000, 600);
    screen->show();
    QApplication::processEvents();
    QLabel* details = nullptr;
    for (auto* label : screen->findChildren<QLabel*>(QStringLiteral("cardDetails"))) {
        if (label->isVisible()) details = label;
    }
    ASSERT_NE(details, nullptr);
    const QColor want = testing_support::expectedInk(details, Qt::gray);
    const QColor ink = testing_support::drawnInk(details);
    EXPECT_LE(testing_support::colourDistance(ink, want), 12)
        << "drawn in " << ink.name().toStdString() << ", not " << want.name().toStdString();
}

}  // namespace
