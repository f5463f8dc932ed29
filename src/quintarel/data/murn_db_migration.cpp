#include "quintarel/data/murn_db_migration.h"

#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>

#include <QDateTime>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QString>
#include <exception>
#include <string>

#include "framework/core/errors.h"
#include "quintarel/data/murn_schema_steps.h"
#include "quintarel/data/murn_short_term_index.h"
#include "quintarel/quintarel_logging.h"
#include "velmora/data/storage/account_database.h"

namespace quintarel {

namespace {

using velmora::AccountDatabase;

constexpr int kMinimumSqliteVersion = 3034000;  // the first release with the trigram tokenizer

void requireSqliteFeatures() {
    if (sqlite3_libversion_number() < kMinimumSqliteVersion) {
        throw framework::StateError(
            QStringLiteral("MurnDbMigration: SQLite 3.34 or later is required, found %1")
                .arg(QString::fromUtf8(sqlite3_libversion())));
    }
    if (!sqlite3_compileoption_used("ENABLE_FTS5")) {
        throw framework::StateError(
            QStringLiteral("MurnDbMigration: this SQLite build lacks the FTS5 module"));
    }
}

bool isTrigramIndex(const QString& sql) {
    static const QRegularExpression trigram(QStringLiteral(R"(tokenize\s*=\s*['"]?\s*trigram\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return trigram.match(sql).hasMatch();
}

// An index made with another tokenizer is recreated with its triggers and rebuilt in one
// transaction, so a failure leaves the old index whole.
void ensureTrigramIndex(AccountDatabase& db) {
    const QList<framework::SqliteRow> rows = db.query(
        "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'murn_messages_fts'");
    if (rows.isEmpty() || isTrigramIndex(rows.first().value(QStringLiteral("sql")).toString())) {
        return;
    }
    SQLite::Transaction transaction(db.db(), SQLite::TransactionBehavior::IMMEDIATE);
    for (const char* trigger : {"murn_messages_ai", "murn_messages_ad", "murn_messages_au"}) {
        db.execute((std::string("DROP TRIGGER IF EXISTS ") + trigger).c_str());
    }
    db.execute("DROP TABLE murn_messages_fts");
    createMurnMessagesFtsIndex(db);
    db.execute("INSERT INTO murn_messages_fts(murn_messages_fts) VALUES('rebuild')");
    transaction.commit();
    qCInfo(lcQuintarel) << "MurnDbMigration: full-text index moved to the trigram tokenizer";
}

}  // namespace

void MurnDbMigration::run(AccountDatabase& db) {
    qCInfo(lcQuintarel) << "MurnDbMigration: checking schema version";
    requireSqliteFeatures();
    db.execute("PRAGMA foreign_keys = ON");
    _ensureVersionTable(db);
    const int version = _getVersion(db);
    if (version >= kCurrentVersion) {
        qCDebug(lcQuintarel).noquote()
            << QStringLiteral("MurnDbMigration: schema up-to-date (v%1), skipping").arg(version);
    } else {
        for (int step = version + 1; step <= kCurrentVersion; ++step) {
            qCInfo(lcQuintarel).noquote() << QStringLiteral("MurnDbMigration: applying V%1 (%2)")
                                                 .arg(step)
                                                 .arg(QString::fromUtf8(murnSchemaStepLabel(step)));
            applyMurnSchemaStep(db, step);
            _setVersion(db, step);
        }
        qCInfo(lcQuintarel) << "MurnDbMigration: migration completed → v7";
    }
    ensureSkillDisplayNameColumn(db);
    ensureTrigramIndex(db);
    ensureShortTermIndex(db);
}

bool MurnDbMigration::isApplied(AccountDatabase& db) {
    try {
        _ensureVersionTable(db);
        return _getVersion(db) >= 1;
    } catch (const std::exception&) {
        return false;
    }
}

void MurnDbMigration::_ensureVersionTable(AccountDatabase& db) {
    db.execute(
        "CREATE TABLE IF NOT EXISTS murn_schema_version (version INTEGER NOT NULL, "
        "applied_at INTEGER NOT NULL)");
}

int MurnDbMigration::_getVersion(AccountDatabase& db) {
    try {
        const QList<framework::SqliteRow> rows =
            db.query("SELECT MAX(version) AS v FROM murn_schema_version");
        if (rows.isEmpty()) return 0;
        const QVariant value = rows.first().value(QStringLiteral("v"));
        return value.isNull() ? 0 : value.toInt();
    } catch (const std::exception&) {
        return 0;
    }
}

void MurnDbMigration::_setVersion(AccountDatabase& db, int version) {
    db.execute("INSERT INTO murn_schema_version (version, applied_at) VALUES (?, ?)", version,
               QDateTime::currentMSecsSinceEpoch());
}

}  // namespace quintarel
