#include "framework/data/sqlite/local_check_history_provider.h"

namespace framework {

namespace {

constexpr auto kCreateCheckHistory =
    "CREATE TABLE IF NOT EXISTS check_history_v1 ("
    "id TEXT PRIMARY KEY, jsonData TEXT NOT NULL, type INTEGER NOT NULL, "
    "tableType INTEGER NOT NULL, tplId INTEGER NOT NULL, createTime BIGINT NOT NULL, "
    "status INTEGER NOT NULL)";

}  // namespace

LocalCheckHistoryProvider::LocalCheckHistoryProvider(QString directory)
    : _db(QString::fromLatin1(kFileName), kCreateCheckHistory, std::move(directory)) {}

QCoro::Task<QString> LocalCheckHistoryProvider::open() {
    _db.open();
    co_return _db.path();
}

}  // namespace framework
