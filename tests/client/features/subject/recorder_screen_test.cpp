// The subject recorder against the stand-in: a recording registered, kept as a local row,
// uploaded with the panel in place of the recorder and turned into text; a give-up; a failed
// upload left with "取消"; a picture; and the upload panel's states.
#include "client/features/subject/recorder_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "client/data/stores/research_store.h"
#include "client/features/subject/collect_uploading.h"
#include "client/features/subject/dialog_answer.h"
#include "framework/data/sqlite/local_res_provider.h"
#include "models/api/subject_api.h"
#include "support/fake_audio_backends.h"
#include "support/network_fixture.h"
#include "support/run_task.h"

namespace {

using testing_support::answerDialog;
using testing_support::runTask;
using testing_support::waitUntil;

constexpr qint64 kSubject = 5;

class RecorderScreenTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        ASSERT_TRUE(_dir.isValid());
        provider = std::make_shared<framework::LocalResProvider>(_dir.path());
        runTask(provider->open());
        api = std::make_shared<models::SubjectApi>(dioClient);
        store = std::make_shared<client::ResearchStore>();
        models::UserSubject subject;
        subject.id = kSubject;
        subject.researchId = 9;
        subject.name = QStringLiteral("张三");
        store->setUserSubject(subject);
    }
    void TearDown() override {
        screen.reset();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(top)) delete top;
        }
        NetworkTest::TearDown();
    }
    void open() {
        screen = std::make_unique<client::RecorderScreen>(client::RecorderScreenServices{
            .provider = provider, .subjectApi = api, .researchStore = store, .recorder = [] {
                return std::make_unique<testing_support::FakeAudioRecorder>();
            }});
        screen->resize(1000, 600);
        screen->show();
    }
    QString file(const QString& name, const QByteArray& bytes = QByteArray(4096, 'a')) {
        QFile f(_dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    QString folder() const { return _dir.path(); }
    // The file registrations, on whichever host the uploads go to.
    auto registrations() const {
        return server->uploadRequestsTo("/workbench/createSubjectCollect") +
               server->requestsTo("/workbench/createSubjectCollect");
    }

    std::shared_ptr<framework::LocalResProvider> provider;
    std::shared_ptr<models::SubjectApi> api;
    std::shared_ptr<client::ResearchStore> store;
    std::unique_ptr<client::RecorderScreen> screen;

private:
    QTemporaryDir _dir;
};

TEST_F(RecorderScreenTest, ARecordingIsRegisteredKeptUploadedAndTurnedIntoText) {
    open();
    // A name with a backslash: the title and the registered name are what follows it.
    const QString path = file(QStringLiteral("visit\\20261219120000.m4a"));
    screen->onRecordStart(QStringLiteral("20261219120000.m4a"));
    ASSERT_EQ(screen->collects().size(), 1);
    EXPECT_EQ(screen->collects()[0].id, 0) << "a placeholder";
    EXPECT_EQ(screen->collects()[0].type, 2);

    QSignalSpy uploaded(screen.get(), &client::RecorderScreen::uploadFinished);
    screen->createSubjectAudio(path, 25);
    ASSERT_TRUE(waitUntil([&] { return uploaded.size() == 1; }));
    EXPECT_EQ(uploaded[0][0], true);
    const auto registered = registrations();
    ASSERT_EQ(registered.size(), 1);
    EXPECT_EQ(registered[0].body["fileName"], "20261219120000.m4a");
    EXPECT_EQ(registered[0].body["stat"], 25);
    const qint64 record = screen->lastReply()->resId;
    ASSERT_GT(record, 0);
    const QString uploadPath = QStringLiteral("/workbench/uploadSubjectAudio/%1/%2")
                                   .arg(client::RecorderScreen::uploadEnvironment())
                                   .arg(record);
    EXPECT_EQ(server->uploadRequestsTo(uploadPath).size() + server->requestsTo(uploadPath).size(),
              1);

    const QList<framework::LocalRes> rows = provider->listAll();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].objectId, kSubject);
    EXPECT_EQ(rows[0].dataId, record);
    EXPECT_EQ(rows[0].title, QStringLiteral("20261219120000.m4a"));
    EXPECT_EQ(rows[0].type, 2);
    EXPECT_EQ(rows[0].status, 2) << "the upload reply's status";

    // The panel stands in place of the recorder and offers the remark.
    ASSERT_TRUE(screen->isUploading());
    client::CollectUploading* panel = screen->uploadPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->progressLabel()->text(), QStringLiteral("已上传"));
    EXPECT_TRUE(panel->remarkField()->isVisible());

    QSignalSpy transferred(screen.get(), &client::RecorderScreen::transferFinished);
    EXPECT_TRUE(answerDialog(QStringLiteral("开始转文本"))
                    .contains(QStringLiteral("音频文件已上传，是否开始转文本？")));
    ASSERT_TRUE(waitUntil([&] { return transferred.size() == 1; }));
    EXPECT_EQ(transferred[0][0], 2);
    EXPECT_TRUE(answerDialog(QStringLiteral("确定"))
                    .contains(QStringLiteral("录音数据开始异步解析，请稍后查看")));
    EXPECT_EQ(provider->listAll()[0].status, 2);

    panel->remarkField()->setText(QStringLiteral("会诊：李医师"));
    panel->finishButton()->click();
    EXPECT_FALSE(screen->isUploading());
    EXPECT_TRUE(screen->recorder()->isVisible());
    ASSERT_TRUE(
        waitUntil([&] { return !server->requestsTo("/workbench/updateCollectRemark").isEmpty(); }));
    EXPECT_EQ(server->requestsTo("/workbench/updateCollectRemark").last().body["content"],
              "会诊：李医师");
    EXPECT_EQ(screen->collects().size(), 1) << "an uploaded recording stays for the visit";
}

TEST_F(RecorderScreenTest, AGiveUpSendsNothingAndAFailedUploadLeftWithCancelReturnsToTheRecorder) {
    open();
    screen->onRecordStart(QStringLiteral("a.m4a"));
    screen->clearValidCurrentCollect();
    EXPECT_TRUE(screen->collects().isEmpty());
    EXPECT_TRUE(registrations().isEmpty());

    // The file is gone before its upload: the record and the local row exist, the upload fails.
    screen->onRecordStart(QStringLiteral("b.m4a"));
    QSignalSpy uploaded(screen.get(), &client::RecorderScreen::uploadFinished);
    screen->createSubjectAudio(QDir(folder()).filePath(QStringLiteral("b.m4a")), 30);
    ASSERT_TRUE(waitUntil([&] { return uploaded.size() == 1; }));
    EXPECT_EQ(uploaded[0][0], false);
    EXPECT_TRUE(screen->isUploading());
    EXPECT_TRUE(answerDialog(QStringLiteral("取消")).contains(QStringLiteral("录音文件不存在")));
    ASSERT_TRUE(waitUntil([&] { return !screen->isUploading(); }));
    EXPECT_TRUE(screen->collects().isEmpty()) << "the placeholder goes with the give-up";
    ASSERT_EQ(provider->listAll().size(), 1);
    EXPECT_EQ(provider->listAll()[0].status, 1) << "a later upload from the list can send it";

    // Without a current subject nothing is registered.
    store->setUserSubject(std::nullopt);
    screen->onRecordStart(QStringLiteral("c.m4a"));
    screen->createSubjectAudio(file(QStringLiteral("c.m4a")), 30);
    EXPECT_TRUE(screen->collects().isEmpty());
    EXPECT_EQ(registrations().size(), 1);
}

TEST_F(RecorderScreenTest, APictureIsCopiedRegisteredAndUploaded) {
    open();
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString picked = QDir(folder()).filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(image.save(picked));
    QSignalSpy uploaded(screen.get(), &client::RecorderScreen::uploadFinished);
    screen->registerPicture(picked);
    ASSERT_TRUE(waitUntil([&] { return uploaded.size() == 1; }));
    EXPECT_EQ(uploaded[0][0], true);
    EXPECT_TRUE(answerDialog(QStringLiteral("确定")).contains(QStringLiteral("上传成功")));
    const QList<framework::LocalRes> rows = provider->listAll();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].type, 7);
    EXPECT_NE(rows[0].path, picked) << "the upload sends the private copy";
    EXPECT_TRUE(QFileInfo::exists(*rows[0].path));
    EXPECT_EQ(rows[0].status, 2);
    EXPECT_TRUE(screen->collects().isEmpty()) << "pictures are not listed as recordings";
    EXPECT_TRUE(screen->uploadPanel()->backButton()->isHidden());
}

TEST(CollectUploadingTest, ShowsProgressUntilDoneThenTheRemarkOrTheWayBack) {
    struct Case {
        qint64 collectId;
        int progress;
        const char* text;
        bool remark;
        bool back;
    };
    for (const Case& c :
         {Case{12, 0, "正在上传...0%", false, false}, Case{12, 99, "正在上传...99%", false, false},
          Case{12, 100, "已上传", true, false}, Case{-1, 100, "已上传", false, true},
          Case{0, 120, "已上传", false, true}}) {
        int finished = 0;
        client::CollectUploading panel(
            c.collectId, c.progress, [&] { ++finished; }, nullptr);
        panel.show();
        EXPECT_EQ(panel.progressLabel()->text(), QString::fromUtf8(c.text)) << c.progress;
        EXPECT_EQ(panel.remarkField()->isVisible(), c.remark) << c.collectId << c.progress;
        EXPECT_EQ(panel.finishButton()->isVisible(), c.remark);
        EXPECT_EQ(panel.backButton()->isVisible(), c.back);
        if (c.back) {
            panel.backButton()->click();
            EXPECT_EQ(finished, 1);
        }
    }
}

class CollectRemarkTest : public testing_support::NetworkTest {};

TEST_F(CollectRemarkTest, AnEmptyRemarkIsStillSent) {
    login();
    auto api = std::make_shared<models::SubjectApi>(dioClient);
    const auto page = runTask(api->queryCollectPage(1, kSubject));
    ASSERT_TRUE(page.result && !page.result->isEmpty());
    const qint64 id = page.result->at(0).id;
    int finished = 0;
    client::CollectUploading panel(
        id, 100, [&] { ++finished; }, api);
    panel.show();
    panel.finishButton()->click();
    EXPECT_EQ(finished, 1);
    ASSERT_TRUE(
        waitUntil([&] { return !server->requestsTo("/workbench/updateCollectRemark").isEmpty(); }));
    EXPECT_EQ(server->requestsTo("/workbench/updateCollectRemark").last().body["content"], "");
}

}  // namespace
