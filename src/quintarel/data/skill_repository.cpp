#include "quintarel/data/skill_repository.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <exception>

#include "framework/data/sqlite/sqlite_statement.h"
#include "quintarel/quintarel_logging.h"
#include "velmora/data/storage/account_database.h"

namespace quintarel {

namespace {

QString reason(const std::exception& e) { return QString::fromUtf8(e.what()); }

std::optional<qint64> optionalMs(const QDateTime& time) {
    if (!time.isValid()) return std::nullopt;
    return time.toMSecsSinceEpoch();
}

QString tagsText(const SkillEntry& entry) {
    return entry.toMap().value(QStringLiteral("tags")).toString();
}

std::optional<SkillEntry> firstEntry(const QList<framework::SqliteRow>& rows) {
    if (rows.isEmpty()) return std::nullopt;
    return SkillEntry::fromMap(rows.front());
}

QSet<QString> firstColumnSet(const QList<framework::SqliteRow>& rows, const QString& column) {
    QSet<QString> values;
    for (const framework::SqliteRow& row : rows)
        values.insert(framework::row::reqText(row, column));
    return values;
}

}  // namespace

SkillRepository::SkillRepository(std::shared_ptr<velmora::AccountDatabase> db)
    : db_(std::move(db)) {}

QCoro::Task<QList<SkillEntry>> SkillRepository::findAll(QString murnId) {
    try {
        QList<SkillEntry> entries;
        for (const framework::SqliteRow& row :
             db_->query("SELECT * FROM murn_skills WHERE murn_id = ? AND is_archived = 0 "
                        "ORDER BY updated_at DESC",
                        murnId))
            entries.append(SkillEntry::fromMap(row));
        co_return entries;
    } catch (const std::exception& e) {
        qCCritical(lcQuintarel).noquote() << "findAll failed: " + murnId + " " + reason(e);
        co_return {};
    }
}

QCoro::Task<std::optional<SkillEntry>> SkillRepository::findByName(QString murnId, QString name) {
    try {
        co_return firstEntry(db_->query(
            "SELECT * FROM murn_skills WHERE murn_id = ? AND name = ? AND is_archived = 0", murnId,
            name));
    } catch (const std::exception& e) {
        qCCritical(lcQuintarel).noquote()
            << "findByName failed: " + murnId + "/" + name + " " + reason(e);
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<SkillEntry>> SkillRepository::findById(QString id) {
    try {
        co_return firstEntry(db_->query("SELECT * FROM murn_skills WHERE id = ?", id));
    } catch (const std::exception& e) {
        qCCritical(lcQuintarel).noquote() << "findById failed: " + id + " " + reason(e);
        co_return std::nullopt;
    }
}

QCoro::Task<QSet<QString>> SkillRepository::findInstalledMarketSkillIds(QString murnId) {
    try {
        co_return firstColumnSet(
            db_->query("SELECT market_skill_id FROM murn_skills WHERE murn_id = ? AND "
                       "market_skill_id IS NOT NULL AND is_archived = 0",
                       murnId),
            QStringLiteral("market_skill_id"));
    } catch (const std::exception& e) {
        qCCritical(lcQuintarel).noquote()
            << "findInstalledMarketSkillIds failed: " + murnId + " " + reason(e);
        co_return {};
    }
}

QCoro::Task<QSet<QString>> SkillRepository::findInstalledSkillNames(QString murnId) {
    try {
        co_return firstColumnSet(
            db_->query("SELECT name FROM murn_skills WHERE murn_id = ? AND is_archived = 0",
                       murnId),
            QStringLiteral("name"));
    } catch (const std::exception& e) {
        qCCritical(lcQuintarel).noquote()
            << "findInstalledSkillNames failed: " + murnId + " " + reason(e);
        co_return {};
    }
}

QCoro::Task<> SkillRepository::insert(SkillEntry entry) {
    try {
        db_->execute(
            "INSERT INTO murn_skills (id, murn_id, name, description, category, content, tags, "
            "created_by, use_count, created_at, updated_at, last_used_at, is_archived, "
            "market_skill_id, market_version, market_source, display_name) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)",
            entry.id, entry.murnId, entry.name, entry.description, entry.category, entry.content,
            tagsText(entry), entry.createdBy, static_cast<qint64>(entry.useCount),
            entry.createdAt.toMSecsSinceEpoch(), optionalMs(entry.updatedAt),
            optionalMs(entry.lastUsedAt), entry.marketSkillId, entry.marketVersion,
            entry.marketSource.isNull() ? QStringLiteral("local") : entry.marketSource,
            entry.displayName);
        qCInfo(lcQuintarel).noquote() << "Skill inserted: " + entry.murnId + " / " + entry.name;
    } catch (const std::exception& e) {
        qCCritical(lcQuintarel).noquote() << "insert skill failed: " + entry.name + " " + reason(e);
        throw;
    }
    co_return;
}

QCoro::Task<> SkillRepository::softDelete(QString id) {
    try {
        db_->execute("UPDATE murn_skills SET is_archived = 1, updated_at = ? WHERE id = ?",
                     QDateTime::currentMSecsSinceEpoch(), id);
        qCInfo(lcQuintarel).noquote() << "Skill soft-deleted: " + id;
    } catch (const std::exception& e) {
        qCCritical(lcQuintarel).noquote() << "softDelete skill failed: " + id + " " + reason(e);
        throw;
    }
    co_return;
}

QCoro::Task<> SkillRepository::restore(QString id) {
    try {
        db_->execute("UPDATE murn_skills SET is_archived = 0, updated_at = ? WHERE id = ?",
                     QDateTime::currentMSecsSinceEpoch(), id);
        qCInfo(lcQuintarel).noquote() << "Skill restored: " + id;
    } catch (const std::exception& e) {
        qCCritical(lcQuintarel).noquote() << "restore skill failed: " + id + " " + reason(e);
        throw;
    }
    co_return;
}

QCoro::Task<> SkillRepository::update(SkillEntry entry) {
    try {
        db_->execute(
            "UPDATE murn_skills SET description = ?, content = ?, tags = ?, updated_at = ? "
            "WHERE id = ?",
            entry.description, entry.content, tagsText(entry), QDateTime::currentMSecsSinceEpoch(),
            entry.id);
        qCInfo(lcQuintarel).noquote() << "Skill updated: " + entry.name;
    } catch (const std::exception& e) {
        qCCritical(lcQuintarel).noquote() << "update skill failed: " + entry.id + " " + reason(e);
        throw;
    }
    co_return;
}

QCoro::Task<> SkillRepository::updateMarketSkillId(QString id,
                                                   std::optional<QString> marketSkillId) {
    try {
        db_->execute("UPDATE murn_skills SET market_skill_id = ?, updated_at = ? WHERE id = ?",
                     marketSkillId, QDateTime::currentMSecsSinceEpoch(), id);
    } catch (const std::exception& e) {
        qCCritical(lcQuintarel).noquote() << "updateMarketSkillId failed: " + id + " " + reason(e);
        throw;
    }
    co_return;
}

}  // namespace quintarel
