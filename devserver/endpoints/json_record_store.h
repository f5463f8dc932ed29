#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace devserver {

class DevDatabase;
using framework::Json;

// Records of one kind kept as JSON documents in the stand-in's database, each under an id the
// store assigns (written into the document as "id"). The kind is a fixed name given by the
// endpoint family, never a request value.
class JsonRecordStore {
public:
    JsonRecordStore(DevDatabase& database, QString kind);

    // Stores a new record and returns it with its id.
    Json insert(Json record);
    // Replaces the record with the document's "id"; false when there is none.
    bool update(const Json& record);
    std::optional<Json> find(qint64 id) const;
    bool remove(qint64 id);
    // Every record, in id order.
    QList<Json> all() const;

private:
    DevDatabase& _database;
    QString _kind;
};

// The current time in milliseconds since the epoch.
qint64 nowMs();

// The records whose every filter value that is present and not null equals the record's value
// under the same key, both compared by their text form.
QList<Json> matching(QList<Json> records, const Json& filters,
                     std::initializer_list<const char*> keys);

// The integer under `key` of a request body, else the fallback.
qint64 bodyIntOr(const Json& body, const char* key, qint64 fallback);

// {"records", "total", "pageNo", "pageSize"} of one page (from 1) of the records.
Json pageOf(const QList<Json>& records, const Json& body);

}  // namespace devserver
