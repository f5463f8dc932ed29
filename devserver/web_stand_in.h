#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QQueue>
#include <QString>

namespace devserver {

// One scripted web page: a status, its headers (no Content-Type header when `contentType` is
// empty), a pause before the body and the body.
struct WebPage {
    int status = 200;
    QByteArray contentType = "text/html; charset=utf-8";
    QList<QPair<QByteArray, QByteArray>> headers;
    int bodyDelayMs = 0;
    QByteArray body;

    static WebPage html(const QByteArray& body);
    // A redirect to `location` with the status.
    static WebPage redirect(const QByteArray& location, int status = 302);
};

// One scripted answer of the web search endpoint.
struct WebSearchReply {
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
};

// The stand-in's outside web: pages below "/pages/" and pictures below "/img/" (GET, scripted per
// path; one demo page "/pages/index.html" and the pictures of demo_images.h are there from the
// start) and the web search service at POST
// "/v1/web-search" (and its AI-search mode "/v1/ai-search"), which checks "Authorization: Bearer
// <searchApiKey>" (401 otherwise) and answers the queued replies in order, then a default list of
// two results. Requests are recorded by the HTTP front like every other.
class WebStandIn {
public:
    explicit WebStandIn(QString searchApiKey);

    static bool servesPagePath(const QString& path);
    static const QString& searchPath();
    // The AI-search mode of the same service, answered like searchPath.
    static const QString& aiSearchPath();

    void setPage(const QString& path, WebPage page);
    // The page of `path`, or 404 with a short body.
    WebPage page(const QString& path) const;

    void scriptSearch(WebSearchReply reply);
    // The next queued reply, else the default answer.
    WebSearchReply nextSearchReply();
    const QString& searchApiKey() const { return _searchApiKey; }

private:
    QString _searchApiKey;
    QHash<QString, WebPage> _pages;
    QQueue<WebSearchReply> _searchReplies;
};

}  // namespace devserver
