#include "framework/platform/url_launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <utility>

namespace framework {

namespace {

UrlLauncher::Handler& launchHandler() {
    static UrlLauncher::Handler handler;
    return handler;
}

}  // namespace

bool UrlLauncher::canLaunch(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid()) return false;
    if (scheme == QLatin1String("mailto")) return !url.path().isEmpty();
    return !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool UrlLauncher::launch(const QUrl& url) {
    if (!canLaunch(url)) return false;
    if (const UrlLauncher::Handler& handler = launchHandler()) return handler(url);
    return QDesktopServices::openUrl(url);
}

bool UrlLauncher::canLaunchLocalFile(const QUrl& url) {
    return url.isValid() && url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile();
}

bool UrlLauncher::launchLocalFile(const QUrl& url) {
    if (!canLaunchLocalFile(url)) return false;
    if (const UrlLauncher::Handler& handler = launchHandler()) return handler(url);
    return QDesktopServices::openUrl(url);
}

UrlLauncher::Handler UrlLauncher::setHandler(Handler handler) {
    return std::exchange(launchHandler(), std::move(handler));
}

}  // namespace framework
