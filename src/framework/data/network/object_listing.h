#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace framework {

// One page of an object-store listing (ListBucketResult): the objects, the common prefixes
// (the "folders" under the delimiter) and where the next page starts.
struct ObjectListing {
    struct Entry {
        QString key;
        qint64 size = 0;
        bool operator==(const Entry&) const = default;
    };

    QList<Entry> contents;
    QStringList commonPrefixes;
    bool isTruncated = false;
    QString nextMarker;  // empty unless truncated

    // Reads the store's XML answer through xmlToJson; one child or many read alike. Throws
    // JsonFormatError for malformed XML and JsonTypeError for a listing of another shape.
    static ObjectListing fromXml(const QByteArray& xml);
    bool operator==(const ObjectListing&) const = default;
};

}  // namespace framework
