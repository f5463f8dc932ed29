#include "quintarel/data/murn_short_term_index.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>

#include <QLoggingCategory>
#include <QString>

#include "framework/core/errors.h"
#include "quintarel/data/murn_short_term_tokenizer.h"
#include "quintarel/quintarel_logging.h"
#include "velmora/data/storage/account_database.h"

namespace quintarel {

namespace {

constexpr const char* kShortTermTable =
    "CREATE VIRTUAL TABLE murn_messages_short_fts USING fts5(content, "
    "content='murn_messages', content_rowid='rowid', tokenize='murn_short_terms', "
    "detail='none')";
constexpr const char* kShortTermTriggers[] = {
    "CREATE TRIGGER IF NOT EXISTS murn_messages_short_ai AFTER INSERT ON murn_messages BEGIN "
    "INSERT INTO murn_messages_short_fts(rowid, content) VALUES (new.rowid, new.content); END",
    "CREATE TRIGGER IF NOT EXISTS murn_messages_short_ad AFTER DELETE ON murn_messages BEGIN "
    "INSERT INTO murn_messages_short_fts(murn_messages_short_fts, rowid, content) "
    "VALUES ('delete', old.rowid, old.content); END",
    "CREATE TRIGGER IF NOT EXISTS murn_messages_short_au AFTER UPDATE ON murn_messages BEGIN "
    "INSERT INTO murn_messages_short_fts(murn_messages_short_fts, rowid, content) "
    "VALUES ('delete', old.rowid, old.content); "
    "INSERT INTO murn_messages_short_fts(rowid, content) VALUES (new.rowid, new.content); END"};

}  // namespace

void ensureShortTermIndex(velmora::AccountDatabase& db) {
    if (!registerShortTermTokenizer(db.db().getHandle())) {
        throw framework::StateError(
            QStringLiteral("MurnDbMigration: the short-term tokenizer cannot be registered"));
    }
    if (!db.query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                  "name = 'murn_messages_short_fts'")
             .isEmpty()) {
        return;
    }
    SQLite::Transaction transaction(db.db(), SQLite::TransactionBehavior::IMMEDIATE);
    db.execute(kShortTermTable);
    for (const char* trigger : kShortTermTriggers) db.execute(trigger);
    db.execute("INSERT INTO murn_messages_short_fts(murn_messages_short_fts) VALUES('rebuild')");
    transaction.commit();
    qCInfo(lcQuintarel) << "MurnDbMigration: short-term index created";
}

}  // namespace quintarel
