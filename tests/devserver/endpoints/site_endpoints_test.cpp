#include "devserver/endpoints/site_endpoints.h"

#include <gtest/gtest.h>

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "support/dev_server_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

struct Fetched {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

class SiteEndpointsTest : public testing_support::DevServerTest {
protected:
    Fetched get(const QString& path) { return testing_support::runTask(getAsync(path)); }

    QCoro::Task<Fetched> getAsync(QString path) {
        std::unique_ptr<QNetworkReply> reply(
            co_await nam.get(QNetworkRequest(QUrl(server->siteUrl() + path))));
        co_return Fetched{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                          reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(),
                          reply->readAll()};
    }

    QNetworkAccessManager nam;
};

TEST_F(SiteEndpointsTest, ServesTheAgreementPagesTheAvatarAndTheSeededSubjectsPictures) {
    struct Case {
        const char* path;
        int status;
        QByteArray type;
        QString contains;
    };
    const Case cases[] = {
        {"/user.html", 200, "text/html; charset=utf-8", "用户协议"},
        {"/assist/user.html", 200, "text/html; charset=utf-8", "用户协议"},
        {"/private.html", 200, "text/html; charset=utf-8", "隐私政策"},
        {"/assist/private.html", 200, "text/html; charset=utf-8", "隐私政策"},
        {"/icons/emoji/emoji-84.svg", 200, "image/svg+xml", "<svg"},
        {"/pictures/subject-5.svg", 200, "image/svg+xml", "张"},
        {"/pictures/subject-999.svg", 404, "", ""},
        {"/pictures/subject-x.svg", 404, "", ""},
        {"/user.html.bak", 404, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Fetched answer = get(QString::fromLatin1(c.path));
        EXPECT_EQ(answer.status, c.status);
        if (c.status != 200) continue;
        EXPECT_EQ(answer.contentType, c.type);
        EXPECT_TRUE(QString::fromUtf8(answer.body).contains(c.contains));
    }
    EXPECT_EQ(devserver::subjectPictureUrl(*server, 5),
              server->siteUrl() + "/pictures/subject-5.svg");
}

TEST_F(SiteEndpointsTest, TheFileHostServesTheTenantLogoThatSubjectPicturesShow) {
    const Fetched answer = get(QStringLiteral("/public/logo.svg"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.contentType, "image/svg+xml");
    EXPECT_TRUE(answer.body.startsWith("<svg"));
    EXPECT_EQ(get(QStringLiteral("/public/logo.png")).status, 404);
}

}  // namespace
