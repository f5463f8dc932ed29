// The subject's media files against the stand-in: the cards, a picture downloaded into the
// subject's folder and previewed, a hostile name kept inside it, and the remark and hiding.
#include "client/features/subject/media/subject_media_view.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include "client/app/shell/shell_fixture.h"
#include "client/features/subject/media/collect_cards.h"
#include "client/features/subject/media/image_preview_view.h"
#include "client/features/subject/media/subject_media_files.h"
#include "framework/config/config.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/paginator.h"
#include "framework/platform/service_locator.h"
#include "models/api/subject_api.h"
#include "support/print_to.h"

namespace {

using testing_support::waitUntil;

class SubjectMediaViewTest : public testing_support::ShellTest {
protected:
    static std::shared_ptr<models::SubjectApi> subjects() {
        return framework::getIt().get<models::SubjectApi>();
    }
    void SetUp() override {
        ShellTest::SetUp();
        _savedUploadUrl = framework::Config::uploadUrl;
        framework::Config::uploadUrl = server->uploadBaseUrl();
        QDir(client::subjectMediaFolder(5)).removeRecursively();
        loginDemo();
        openWindow();
        view = new client::SubjectMediaView(5, false, subjects(), window.get());
        view->resize(1200, 700);
        view->show();
        view->queryCollectPage(1);
        ASSERT_TRUE(waitUntil([&] { return view->cards().size() == 9; }));
    }
    void TearDown() override {
        QDir(client::subjectMediaFolder(5)).removeRecursively();
        ShellTest::TearDown();
        framework::Config::uploadUrl = _savedUploadUrl;
    }
    client::CollectCard* card(const QString& name) const {
        for (QWidget* w : view->cards()) {
            auto* c = qobject_cast<client::CollectCard*>(w);
            if (c && c->file().name == name) return c;
        }
        return nullptr;
    }
    // Presses the confirm button of the visible question, when one shows.
    void confirmIfAsked() {
        for (QPointer<framework::ConfirmDialog> d :
             window->findChildren<framework::ConfirmDialog*>()) {
            if (d && d->isVisible() &&
                d->messageLabel()->text() == QStringLiteral("确定删除吗？")) {
                QPointer<QPushButton> confirm = d->confirmButton();
                if (confirm) confirm->click();
                return;
            }
        }
    }

    // Whether a shown text reads `text`.
    bool shows(const QString& text) const {
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text() == text) return true;
        }
        return false;
    }

    client::SubjectMediaView* view = nullptr;

private:
    QString _savedUploadUrl;
};

TEST_F(SubjectMediaViewTest, APictureDownloadsIntoTheSubjectsFolderAndOpensThePreview) {
    ASSERT_NE(card(QStringLiteral("舌象.jpg")), nullptr);
    EXPECT_NE(qobject_cast<client::CollectPicCard*>(card(QStringLiteral("舌象.jpg"))), nullptr);
    EXPECT_NE(qobject_cast<client::CollectAudioCard*>(card(QStringLiteral("晨间访谈.wav"))),
              nullptr);
    view->select(card(QStringLiteral("舌象.jpg"))->file());
    EXPECT_TRUE(view->panel()->isVisible());
    auto* download = view->panel()->findChild<QPushButton*>(QStringLiteral("download"));
    ASSERT_NE(download, nullptr) << "not on disk yet";
    download->click();
    ASSERT_TRUE(waitUntil([&] { return view->localFile().has_value(); }))
        << "the panel follows the finished download";
    const QString expected = QDir(client::subjectMediaFolder(5))
                                 .filePath(QStringLiteral("%1_舌象.jpg").arg(view->selected()->id));
    EXPECT_EQ(*view->localFile(), expected);
    EXPECT_TRUE(QFileInfo(expected).size() > 0);
    ASSERT_TRUE(waitUntil([&] {
        auto* p = view->panel()->findChild<QLabel*>(QStringLiteral("panelPicture"));
        return p && !p->pixmap().isNull();
    }));
    EXPECT_LE(view->panel()->findChild<QLabel*>(QStringLiteral("panelPicture"))->pixmap().width(),
              client::SubjectMediaView::kPanelWidth);
    view->openPreview();
    ASSERT_NE(view->preview(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return view->preview()->isLoaded(); }));
    EXPECT_FALSE(view->preview()->showsFallback());
    view->closePreview();
    EXPECT_EQ(view->preview(), nullptr);
}

TEST_F(SubjectMediaViewTest, AHostileNameStaysInsideAndRemarkAndHidingReachTheServer) {
    view->select(card(QStringLiteral("../x"))->file());
    const qint64 id = view->selected()->id;
    view->downloadSelected();
    ASSERT_TRUE(waitUntil([&] { return view->localFile().has_value(); }));
    EXPECT_EQ(*view->localFile(),
              QDir(client::subjectMediaFolder(5)).filePath(QStringLiteral("%1_x").arg(id)));

    view->remarkField()->setText(QStringLiteral("会诊医师：赵"));
    view->panel()->findChild<QPushButton*>(QStringLiteral("saveRemark"))->click();
    ASSERT_TRUE(waitUntil([&] {
        return view->selected() && view->selected()->remark == QStringLiteral("会诊医师：赵");
    }));
    const auto sent = server->requestsTo(QStringLiteral("/workbench/updateCollectRemark"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().body["id"], id);

    view->panel()->findChild<QPushButton*>(QStringLiteral("hideFile"))->click();
    ASSERT_TRUE(waitUntil([&] {
        confirmIfAsked();
        return view->cards().size() == 8;
    })) << "a hidden file leaves the grid";
    EXPECT_FALSE(view->selected());
    EXPECT_FALSE(view->panel()->isVisible());
    EXPECT_EQ(server->requestsTo(QStringLiteral("/workbench/hideSubjectCollect")).size(), 1);
}

TEST_F(SubjectMediaViewTest, UploadsSendTheFileWithProgressAndReloadTheFirstPage) {
    QStringList statuses;
    QObject::connect(view, &client::SubjectMediaView::uploadStatusChanged,
                     [&](const QString& status) { statuses << status; });
    QTemporaryDir dir;
    QFile recording(dir.filePath(QStringLiteral("访谈.mp3")));
    ASSERT_TRUE(recording.open(QIODevice::WriteOnly));
    recording.write(QByteArray(64 * 1024, 'a'));
    recording.close();
    const qsizetype pagesBefore = server->requestsTo("/workbench/queryCollectPage").size();
    view->uploadRecording(recording.fileName());
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(statuses.first(), QStringLiteral("上传中: 0%")) << "a new upload starts from 0";
    ASSERT_TRUE(waitUntil([&] { return view->uploadStatus().isEmpty(); }));
    EXPECT_EQ(server->uploadRequestsTo("/workbench/uploadSubjectAudio/prod/5").size(), 1);
    ASSERT_TRUE(waitUntil(
        [&] { return server->requestsTo("/workbench/queryCollectPage").size() > pagesBefore; }));

    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("舌象2.png"))));
    view->uploadPicture(dir.filePath(QStringLiteral("舌象2.png")));
    ASSERT_TRUE(waitUntil(
        [&] { return server->uploadRequestsTo("/workbench/uploadSubjectPicture/prod/5").size(); }));
}

TEST_F(SubjectMediaViewTest, AFailedDownloadOffersItAgainAndAnUnparsedRecordingReloadsNothing) {
    view->queryCollectPage(2);
    ASSERT_TRUE(waitUntil([&] { return view->cards().size() == 1; }));
    ASSERT_NE(card(QStringLiteral("损坏的录音.wav")), nullptr);
    view->select(card(QStringLiteral("损坏的录音.wav"))->file());
    view->downloadSelected();
    ASSERT_TRUE(waitUntil([&] {
        for (auto* d : window->findChildren<framework::ConfirmDialog*>()) {
            if (d->isVisible() && d->confirmButton()->text() == QStringLiteral("重新下载")) {
                return true;
            }
        }
        return false;
    })) << "the server's failure is offered again";
    EXPECT_FALSE(view->localFile().has_value());
    EXPECT_FALSE(QDir(client::subjectMediaFolder(5)).exists() &&
                 !QDir(client::subjectMediaFolder(5)).isEmpty())
        << "nothing is left on disk";

    QTemporaryDir dir;
    QFile silent(dir.filePath(QStringLiteral("静音.mp3")));
    ASSERT_TRUE(silent.open(QIODevice::WriteOnly));
    silent.close();
    const qsizetype pagesBefore = server->requestsTo("/workbench/queryCollectPage").size();
    view->uploadRecording(silent.fileName());
    ASSERT_TRUE(
        waitUntil([&] { return shows(QStringLiteral("文件内容解析失败: 未识别到语音内容")); }));
    EXPECT_TRUE(view->uploadStatus().isEmpty());
    EXPECT_EQ(server->requestsTo("/workbench/queryCollectPage").size(), pagesBefore);
}

TEST_F(SubjectMediaViewTest, TenFilesPageByNineAndAClimbingPathIsStoredUnderTheFileId) {
    QDir(client::subjectMediaFolder(6)).removeRecursively();
    auto* other = new client::SubjectMediaView(6, false, subjects(), window.get());
    other->resize(1200, 700);
    other->show();
    other->queryCollectPage(1);
    ASSERT_TRUE(waitUntil([&] { return other->cards().size() == 9; }));
    auto* paginator = other->findChild<framework::Paginator*>();
    ASSERT_NE(paginator, nullptr);
    EXPECT_EQ(paginator->pageCount(), 2);
    other->queryCollectPage(2);
    ASSERT_TRUE(waitUntil([&] { return other->cards().size() == 1; }));
    other->queryCollectPage(1);
    ASSERT_TRUE(waitUntil([&] { return other->cards().size() == 9; }));

    std::optional<models::SubjectCollect> climbing;
    for (QWidget* w : other->cards()) {
        auto* c = qobject_cast<client::CollectCard*>(w);
        if (c && c->file().path == QStringLiteral("..")) climbing = c->file();
    }
    ASSERT_TRUE(climbing);
    other->select(*climbing);
    // Not on disk: the page offers the download at once.
    ASSERT_TRUE(waitUntil([&] {
        for (QPointer<framework::ConfirmDialog> d :
             window->findChildren<framework::ConfirmDialog*>()) {
            if (d && d->isVisible() && d->messageLabel()->text() == QStringLiteral("文件不存在")) {
                EXPECT_EQ(d->confirmButton()->text(), QStringLiteral("开始下载"));
                d->confirmButton()->click();
                return true;
            }
        }
        return false;
    }));
    ASSERT_TRUE(waitUntil([&] { return other->localFile().has_value(); }));
    EXPECT_EQ(*other->localFile(),
              QDir(client::subjectMediaFolder(6)).filePath(QString::number(climbing->id)));
    QDir(client::subjectMediaFolder(6)).removeRecursively();
}

}  // namespace
