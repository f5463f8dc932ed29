#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "framework/core/json/json.h"

namespace framework {

// Paging information of one page of a list endpoint.
struct PageInfo {
    qint64 size = 0;     // page size the server used
    qint64 total = 0;    // items in the whole list
    qint64 current = 1;  // this page, counting from 1

    // Whether a further page exists. A page size of 0 or less has no defined page count and
    // answers false, so a list never asks for pages without end.
    bool hasMore() const;

    static PageInfo fromJson(const Json& j);
    Json toJson() const;
    // Text form for logs.
    QString toString() const;

    bool operator==(const PageInfo&) const = default;
};

// One page of a list endpoint; decode only. An absent result list counts as empty.
template <class T>
struct PageResult {
    std::optional<QList<T>> result;  // server order
    PageInfo page;

    bool isEmpty() const { return !result || result->isEmpty(); }
    bool isNotEmpty() const { return !isEmpty(); }
    qint64 total() const { return page.total; }
    bool hasMore() const { return page.hasMore(); }
    void clear() {
        if (result) result->clear();
    }

    // decode turns one raw element of "result" into a T (or throws JsonTypeError).
    template <class Decode>
    static PageResult fromJson(const Json& j, Decode decode) {
        json::expectObject(j, "PageResult");
        PageResult out;
        out.result = json::optList<T>(j, "result", decode);
        out.page = PageInfo::fromJson(json::requireObject(j, "page"));
        return out;
    }

    // Text form for logs, for item records that have one.
    QString toString() const {
        QString items = QStringLiteral("null");
        if (result) {
            QStringList texts;
            for (const T& item : *result) texts.append(item.toString());
            items = u'[' + texts.join(QStringLiteral(", ")) + u']';
        }
        return QStringLiteral("PageResult{result: ") + items + QStringLiteral(", page: ") +
               page.toString() + u'}';
    }

    bool operator==(const PageResult&) const = default;
};

}  // namespace framework
