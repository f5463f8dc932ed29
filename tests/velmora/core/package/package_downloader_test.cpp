#include "velmora/core/package/package_downloader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <chrono>

#include "support/dev_server_fixture.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "velmora/core/package/package_download_error.h"
#include "velmora/core/package/package_temp_folder.h"

namespace velmora {
namespace {

using devserver::PackageDelivery;
using namespace std::chrono_literals;

// Names in the package temp folder that start with `prefix`.
QStringList leftovers(const QString& prefix) {
    return QDir(PackageTempFolder::path())
        .entryList({prefix + "*"}, QDir::AllEntries | QDir::Hidden);
}

class PackageDownloaderTest : public testing_support::DevServerTest {
protected:
    PackageDownload fetch(PackageDownloader& downloader, const QString& name, const QString& prefix,
                          PackageDownloadProgress progress = {}) {
        return testing_support::runTask(
            downloader.download(server->packageUrl(name), prefix, ".zip", std::move(progress)),
            60s);
    }

    // The fault of a download that must fail; the partial file is gone.
    PackageDownloadError failure(PackageDownloader& downloader, const QString& url,
                                 const QString& prefix) {
        try {
            testing_support::runTask(downloader.download(url, prefix, ".zip"), 60s);
        } catch (const PackageDownloadError& e) {
            EXPECT_TRUE(leftovers(prefix).isEmpty()) << leftovers(prefix).join(", ").toStdString();
            return e;
        }
        ADD_FAILURE() << "downloaded " << url.toStdString();
        return PackageDownloadError(PackageDownloadFault::transport, {});
    }
};

TEST_F(PackageDownloaderTest, AcceptsExactlyTheDefaultCapAndRefusesOneByteMore) {
    PackageDownloader downloader;
    EXPECT_EQ(downloader.limits().maxBytes, 104857600);
    EXPECT_EQ(downloader.limits().inactivity, 30s);
    const struct {
        const char* name;
        qint64 size;
        PackageDelivery delivery;
        bool accepted;
    } rows[] = {
        {"cap-with-length", 104857600, PackageDelivery::contentLength, true},
        {"cap-chunked", 104857600, PackageDelivery::chunked, true},
        {"over-with-length", 104857601, PackageDelivery::contentLength, false},
        {"over-chunked", 104857601, PackageDelivery::chunked, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        server->packages().putGenerated(row.name, row.size, row.delivery);
        const QString prefix = QString::fromLatin1(row.name) + "_";
        if (row.accepted) {
            const PackageDownload done = fetch(downloader, row.name, prefix);
            EXPECT_EQ(done.size, row.size);
            EXPECT_EQ(QFileInfo(done.path).size(), row.size);
            EXPECT_EQ(done.sha256, server->packages().sha256(row.name));
            EXPECT_TRUE(QFileInfo(done.path).fileName().startsWith(prefix));
            QFile::remove(done.path);
        } else {
            const PackageDownloadError e =
                failure(downloader, server->packageUrl(row.name), prefix);
            EXPECT_EQ(e.fault(), PackageDownloadFault::tooLarge);
            EXPECT_STREQ(e.what(), "Download size exceeds maximum allowed size (104857600 bytes)");
        }
    }
}

TEST_F(PackageDownloaderTest, BrokenTransfersFailCleanly) {
    PackageDownloader downloader(PackageDownloadLimits{1 << 20, 400ms, 100ms});
    server->packages().put("cut", QByteArray(256 * 1024, 'c'), PackageDelivery::cutMidway);
    server->packages().put("stall", QByteArray(1024, 's'), PackageDelivery::stall);
    server->web().setPage("/pages/moved.zip",
                          devserver::WebPage::redirect("http://packages.example.com/p.zip"));
    const struct {
        const char* label;
        QString url;
        PackageDownloadFault fault;
        QString message;
    } rows[] = {
        {"cut midway", server->packageUrl("cut"), PackageDownloadFault::transport, {}},
        {"stalled", server->packageUrl("stall"), PackageDownloadFault::timedOut,
         "Download timed out (no data for 0.4 s)"},
        {"missing", server->packageUrl("absent"), PackageDownloadFault::httpStatus, "HTTP 404"},
        {"plain http elsewhere", "http://packages.example.com/p.zip?sig=1",
         PackageDownloadFault::refusedUrl,
         "Package URL must use https: http://packages.example.com/p.zip"},
        {"redirect to plain http elsewhere", server->siteUrl() + "/pages/moved.zip",
         PackageDownloadFault::refusedUrl,
         "Package URL must use https: http://packages.example.com/p.zip"},
        {"ftp", "ftp://127.0.0.1/p.zip", PackageDownloadFault::refusedUrl,
         "Package URL must use https: ftp://127.0.0.1/p.zip"},
        {"https without host", "https:///p.zip", PackageDownloadFault::refusedUrl, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const PackageDownloadError e = failure(downloader, row.url, "broken_");
        EXPECT_EQ(e.fault(), row.fault) << e.what();
        if (!row.message.isEmpty()) {
            EXPECT_EQ(QString::fromUtf8(e.what()), row.message);
        }
    }
}

TEST_F(PackageDownloaderTest, SendsNoTokenOrCookieAndLogsNoQuery) {
    server->packages().put("plain", "zip bytes");
    PackageDownloader downloader;
    testing_support::LogCapture log;
    const PackageDownload done = testing_support::runTask(downloader.download(
        server->packageUrl("plain") + "?X-Signature=s3cr3t#frag", "plain_", ".zip"));
    QFile::remove(done.path);
    const auto requests = server->http().requestsTo("/pkg/plain");
    ASSERT_EQ(requests.size(), 1);
    for (const auto& [name, value] : requests.first().headers) {
        EXPECT_NE(name.toLower(), "token");
        EXPECT_NE(name.toLower(), "cookie");
    }
    EXPECT_FALSE(log.contains("s3cr3t"));
    EXPECT_TRUE(log.contains(server->packageUrl("plain")));
}

TEST_F(PackageDownloaderTest, ReportsProgressUpToTheSize) {
    server->packages().putGenerated("progress", 3 * 1024 * 1024, PackageDelivery::chunked);
    PackageDownloader downloader(PackageDownloadLimits{104857600, 30s, 0ms});
    QList<qint64> received;
    const PackageDownload done =
        fetch(downloader, "progress", "progress_",
              [&received](qint64 bytes, qint64) { received.append(bytes); });
    QFile::remove(done.path);
    ASSERT_FALSE(received.isEmpty());
    EXPECT_TRUE(std::is_sorted(received.begin(), received.end()));
    EXPECT_EQ(received.last(), 3 * 1024 * 1024);
}

TEST(PackageUrlRule, HttpsOrPlainHttpToLoopbackOrListedHosts) {
    qputenv("WORKSTATION_HARNESS_PLAIN_HTTP_HOSTS", "mirror.lan, Cache.Example.org");
    const struct {
        const char* url;
        bool allowed;
    } rows[] = {
        {"https://cdn.example.com/p.zip", true},
        {"HTTPS://cdn.example.com/p.zip", true},
        {"http://127.0.0.1:8080/p.zip", true},
        {"http://localhost/p.zip", true},
        {"http://[::1]/p.zip", true},
        {"http://mirror.lan/p.zip", true},
        {"http://cache.example.org/p.zip", true},
        {"http://other.example.org/p.zip", false},
        {"http://mirror.lan.evil/p.zip", false},
        {"ftp://mirror.lan/p.zip", false},
        {"https:///p.zip", false},
        {"", false},
        {"file:///etc/passwd", false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(PackageDownloader::isAllowedUrl(QUrl(QString::fromLatin1(row.url))), row.allowed)
            << row.url;
    }
    qunsetenv("WORKSTATION_HARNESS_PLAIN_HTTP_HOSTS");
    EXPECT_FALSE(PackageDownloader::isAllowedUrl(QUrl("http://mirror.lan/p.zip")));
}

}  // namespace
}  // namespace velmora
