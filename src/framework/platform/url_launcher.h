#pragma once

#include <QUrl>
#include <functional>

namespace framework {

// Opens web pages and mail addresses with the system's default handler (the browser, the
// mail client). Tests replace the handler
// so that nothing is opened.
class UrlLauncher {
public:
    // Answers whether the URL was handed to a handler.
    using Handler = std::function<bool(const QUrl& url)>;

    // Only absolute http and https URLs and mailto addresses are opened; anything else is refused.
    static bool canLaunch(const QUrl& url);
    // False when the URL cannot be opened or the system refused it.
    static bool launch(const QUrl& url);
    // A local file URL of an existing regular file; the user's own act opens it (an HTML file
    // in the browser).
    static bool canLaunchLocalFile(const QUrl& url);
    // Opens it with the desktop's default handler; false when refused.
    static bool launchLocalFile(const QUrl& url);
    // Installs `handler` (none: the desktop services) and returns the one it replaces.
    static Handler setHandler(Handler handler);
};

}  // namespace framework
