#include "devserver/web_stand_in.h"

#include "devserver/demo_images.h"

namespace devserver {

namespace {

const QByteArray kDemoPage =
    "<!DOCTYPE html><html><head><title>Demo</title><style>p{color:#438AFF}</style></head><body>"
    "<h1>Stand-in page</h1><p>A page of the <b>stand-in</b> web for the <em>webfetch</em> tool, "
    "with a <a href=\"/pages/index.html\">link to itself</a>.</p></body></html>";

const QByteArray kDefaultSearchAnswer =
    R"({"code":200,"data":{"webPages":{"value":[)"
    R"({"name":"Stand-in result one","url":"https://example.org/one","summary":"The first )"
    R"(result of the stand-in search.","siteName":"example.org","datePublished":"2026-01-01"},)"
    R"({"name":"Stand-in result two","url":"https://example.org/two","snippet":"The second )"
    R"(result."}]}}})";

}  // namespace

WebPage WebPage::html(const QByteArray& body) {
    WebPage page;
    page.body = body;
    return page;
}

WebPage WebPage::redirect(const QByteArray& location, int status) {
    WebPage page;
    page.status = status;
    page.contentType.clear();
    page.headers = {{"Location", location}};
    return page;
}

WebStandIn::WebStandIn(QString searchApiKey) : _searchApiKey(std::move(searchApiKey)) {
    _pages.insert(QStringLiteral("/pages/index.html"), WebPage::html(kDemoPage));
}

bool WebStandIn::servesPagePath(const QString& path) {
    return path.startsWith(QLatin1String("/pages/")) || path.startsWith(QLatin1String("/img/"));
}

const QString& WebStandIn::searchPath() {
    static const QString path = QStringLiteral("/v1/web-search");
    return path;
}

const QString& WebStandIn::aiSearchPath() {
    static const QString path = QStringLiteral("/v1/ai-search");
    return path;
}

void WebStandIn::setPage(const QString& path, WebPage page) {
    _pages.insert(path, std::move(page));
}

WebPage WebStandIn::page(const QString& path) const {
    if (const auto found = _pages.constFind(path); found != _pages.constEnd()) return *found;
    // The pictures are drawn at their first request: most stand-ins never serve one.
    if (path.startsWith(QLatin1String("/img/"))) {
        const QHash<QString, WebPage>& pictures = demoImagePages();
        if (const auto found = pictures.constFind(path); found != pictures.constEnd())
            return *found;
    }
    WebPage missing;
    missing.status = 404;
    missing.contentType = "text/plain; charset=utf-8";
    missing.body = "no page here";
    return missing;
}

void WebStandIn::scriptSearch(WebSearchReply reply) { _searchReplies.enqueue(std::move(reply)); }

WebSearchReply WebStandIn::nextSearchReply() {
    if (!_searchReplies.isEmpty()) return _searchReplies.dequeue();
    return WebSearchReply{200, kDefaultSearchAnswer, {}};
}

}  // namespace devserver
