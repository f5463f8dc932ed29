#include "framework/data/sqlite/local_res.h"

namespace framework {

LocalRes LocalRes::fromMap(const SqliteRow& row) {
    LocalRes r;
    r.id = row::optInt(row, QStringLiteral("id"));
    r.objectId = row::optInt(row, QStringLiteral("objectId"));
    r.dataId = row::optInt(row, QStringLiteral("dataId"));
    r.path = row::optText(row, QStringLiteral("path"));
    r.title = row::optText(row, QStringLiteral("title"));
    r.content = row::optText(row, QStringLiteral("content"));
    r.type = row::optInt(row, QStringLiteral("type"));
    r.stat = row::optInt(row, QStringLiteral("stat"));
    r.size = row::optInt(row, QStringLiteral("size"));
    r.date = row::optInt(row, QStringLiteral("date"));
    r.status = row::optInt(row, QStringLiteral("status"));
    return r;
}

}  // namespace framework
