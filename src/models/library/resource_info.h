#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One media resource of the library. Read leniently and never throws: an integer may come as
// any number (truncated) or as its text (decimal, or hexadecimal after "0x"), a text as any
// value's text; null, an empty text and what does not parse are absent.
struct ResourceInfo {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> tenant;
    std::optional<QString> merchant;
    std::optional<QString> url;
    std::optional<qint64> type;
    std::optional<qint64> subtype;
    std::optional<qint64> uploaderId;
    std::optional<qint64> createTime;
    std::optional<qint64> updateTime;
    std::optional<QString> img;
    std::optional<QString> uuid;

    static ResourceInfo fromJson(const framework::Json& j);
    // A reply's list: a value that is no list gives none, elements that are no objects are
    // skipped.
    static QList<ResourceInfo> listFromJson(const framework::Json& j);
    // The twelve keys in declaration order, absent values as null.
    framework::Json toJson() const;
    bool operator==(const ResourceInfo&) const = default;
};

}  // namespace models
