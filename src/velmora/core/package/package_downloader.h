#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace velmora {

struct PackageDownloadLimits {
    qint64 maxBytes = 104857600;
    std::chrono::milliseconds inactivity = std::chrono::seconds(30);
    std::chrono::milliseconds progressInterval = std::chrono::milliseconds(100);
};

// A finished download: the file (in PackageTempFolder), its size and the lower-case hex SHA-256
// of its bytes, computed while they arrived.
struct PackageDownload {
    QString path;
    qint64 size = 0;
    QString sha256;
};

// Bytes received so far and the size the server announced (-1 when it announced none).
using PackageDownloadProgress = std::function<void(qint64 received, qint64 total)>;

// The one downloader of package archives. It sends a plain GET without the session token,
// without cookies (none sent, none kept) and follows at most 5 redirects, each of which must pass
// the URL rule again. The body streams into a file created exclusively in PackageTempFolder,
// named `prefix` + random + `suffix`. Fails with PackageDownloadError, the partial file removed:
// "Package URL must use https: <url>" before any request, "HTTP <status>", "Download size
// exceeds maximum allowed size (<cap> bytes)" once more than the cap has arrived (exactly the
// cap is accepted; announced lengths are not trusted), "Download timed out (no data for <n> s)"
// after the inactivity time-out (connect included), or the transport's text. `progress` runs at
// most once per progress interval and once at the end. URLs in log lines carry no query or
// fragment. UI thread.
class PackageDownloader {
public:
    explicit PackageDownloader(PackageDownloadLimits limits = {});
    ~PackageDownloader();
    PackageDownloader(const PackageDownloader&) = delete;
    PackageDownloader& operator=(const PackageDownloader&) = delete;

    QCoro::Task<PackageDownload> download(QString url, QString prefix, QString suffix,
                                          PackageDownloadProgress progress = {});

    // https with a host; plain http only to a loopback host or to one listed (comma-separated,
    // any case) in the deployment setting "harness_plain_http_hosts".
    static bool isAllowedUrl(const QUrl& url);

    const PackageDownloadLimits& limits() const { return _limits; }

private:
    PackageDownloadLimits _limits;
    std::unique_ptr<QNetworkAccessManager> _network;
};

}  // namespace velmora
