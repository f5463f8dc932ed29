#include "devserver/demo_images.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QImage>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "framework/platform/image_decode.h"
#include "support/dev_server_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

struct FetchedPicture {
    int status = 0;
    QByteArray contentType;
    QByteArray location;
    QByteArray body;
    // Whether the body had not begun when the headers came.
    bool headersBeforeBody = false;
};

class DemoImagesTest : public testing_support::DevServerTest {
protected:
    FetchedPicture get(const QString& path) { return testing_support::runTask(getAsync(path)); }

    QCoro::Task<FetchedPicture> getAsync(QString path) {
        QNetworkRequest request(QUrl(server->siteUrl() + path));
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        std::unique_ptr<QNetworkReply> reply(nam.get(request));
        FetchedPicture fetched;
        QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [&] {
            fetched.headersBeforeBody = reply->bytesAvailable() == 0 && !reply->isFinished();
        });
        co_await qCoro(reply.get()).waitForFinished(std::chrono::seconds(20));
        fetched.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        fetched.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        fetched.location = reply->rawHeader("Location");
        fetched.body = reply->readAll();
        co_return fetched;
    }

    QNetworkAccessManager nam;
};

TEST_F(DemoImagesTest, TheDemoPicturesDecodeInTheirFormats) {
    const struct {
        const char* path;
        QByteArray type;
        const char* format;
    } cases[] = {
        {"/img/demo.png", "image/png", "png"},
        {"/img/demo.jpg", "image/jpeg", "jpeg"},
        {"/img/demo.webp", "image/webp", "webp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const FetchedPicture answer = get(QString::fromLatin1(c.path));
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.contentType, c.type);
        const QImage image = QImage::fromData(answer.body, c.format);
        ASSERT_FALSE(image.isNull()) << "no " << c.format << " reader, or not a picture";
        EXPECT_EQ(image.size(), QSize(480, 300));
        EXPECT_EQ(framework::decodeImageNow(answer.body).size(), QSize(480, 300));
    }
}

// Each hostile answer reaches the client as the bytes a real server would send, and the shared
// decoder turns every one of them down.
TEST_F(DemoImagesTest, TheHostileAnswersArriveAsServedAndDecodeToNothing) {
    const FetchedPicture heic = get(QStringLiteral("/img/demo.heic"));
    EXPECT_EQ(heic.status, 200);
    EXPECT_EQ(heic.contentType, "image/heic");
    EXPECT_EQ(heic.body.mid(4, 8), "ftypheic");
    EXPECT_TRUE(framework::decodeImageNow(heic.body).isNull());

    const FetchedPicture html = get(QStringLiteral("/img/html.png"));
    EXPECT_EQ(html.status, 200);
    EXPECT_EQ(html.contentType, "image/png");
    EXPECT_TRUE(html.body.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(framework::decodeImageNow(html.body).isNull());

    const FetchedPicture bomb = get(QStringLiteral("/img/bomb.png"));
    EXPECT_EQ(bomb.status, 200);
    EXPECT_LT(bomb.body.size(), 4096) << "the bomb is a small file";
    QByteArray bytes = bomb.body;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "png");
    EXPECT_EQ(reader.size(), QSize(devserver::bombImageSide, devserver::bombImageSide));
    EXPECT_TRUE(framework::decodeImageNow(bomb.body).isNull());

    const FetchedPicture redirect = get(QStringLiteral("/img/redirect.png"));
    EXPECT_EQ(redirect.status, 302);
    EXPECT_EQ(redirect.location, devserver::kOffsiteImageUrl.toUtf8());
    EXPECT_NE(QUrl(QString::fromUtf8(redirect.location)).host(), QUrl(server->siteUrl()).host());

    EXPECT_EQ(get(QStringLiteral("/img/missing.png")).status, 404);
}

TEST_F(DemoImagesTest, TheSlowPictureSendsItsHeadersFirstAndItsBodyAfterThePause) {
    const FetchedPicture slow = get(QStringLiteral("/img/slow.png"));
    EXPECT_EQ(slow.status, 200);
    EXPECT_TRUE(slow.headersBeforeBody);
    EXPECT_EQ(framework::decodeImageNow(slow.body).size(), QSize(480, 300));
}

}  // namespace
