#include "quintarel/services/murn_memory_entry_store.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <set>

#include "framework/core/clock.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/quintarel_logging.h"

namespace quintarel {

namespace {

struct EntryKind {
    QString type;
    double importance;
};

EntryKind kindOfHeading(const QString& heading) {
    static const struct {
        QStringList keywords;
        const char* type;
        double importance;
    } kinds[] = {
        {{QStringLiteral("偏好"), QStringLiteral("约束")}, "preference", 0.7},
        {{QStringLiteral("目标"), QStringLiteral("计划"), QStringLiteral("任务")}, "goal", 0.7},
        {{QStringLiteral("跟进"), QStringLiteral("随访"), QStringLiteral("复盘")},
         "follow_up",
         0.8},
        {{QStringLiteral("知识"), QStringLiteral("方法"), QStringLiteral("经验")},
         "knowledge",
         0.6},
        {{QStringLiteral("风险"), QStringLiteral("重点")}, "focus", 0.8},
    };
    for (const auto& kind : kinds) {
        for (const QString& keyword : kind.keywords) {
            if (heading.contains(keyword)) return {QString::fromLatin1(kind.type), kind.importance};
        }
    }
    return {QStringLiteral("other"), 0.5};
}

quint32 stableHash(const QString& key) {
    quint32 hash = 2166136261u;
    for (const QChar unit : key) {
        hash ^= unit.unicode();
        hash *= 16777619u;
        hash &= 0x7fffffffu;
    }
    return hash == 0 ? 1 : hash;
}

MurnMemoryEntry buildEntry(const QString& murnId, const QString& content, const QString& heading,
                           const std::optional<MurnMemoryProfile>& profile,
                           const QList<qint64>& activityIds) {
    const EntryKind kind = kindOfHeading(heading);
    MurnMemoryEntry entry;
    entry.id = MurnMemoryEntryStore::stableEntryId(murnId, kind.type, content);
    entry.murnId = murnId;
    entry.type = kind.type;
    entry.section = heading;
    entry.content = content;
    entry.importance = kind.importance;
    const std::set<qint64> ids(activityIds.begin(), activityIds.end());
    entry.sourceActivityIds = QList<qint64>(ids.begin(), ids.end());
    if (profile) {
        entry.dirName = profile->dirName;
        entry.agentId = profile->selectedAgentId;
        const std::set<QString> skills(profile->usedSkillNames.begin(),
                                       profile->usedSkillNames.end());
        entry.skills = QList<QString>(skills.begin(), skills.end());
        entry.productLine = profile->productLine;
        entry.languageType = profile->languageType;
        const std::set<QString> domains(profile->domains.begin(), profile->domains.end());
        entry.domains = QList<QString>(domains.begin(), domains.end());
    }
    entry.createdAt = framework::Clock::now();
    entry.updatedAt = entry.createdAt;
    return entry;
}

// Later values replace earlier ones of the same id, at the earlier position.
void putById(QList<MurnMemoryEntry>& list, QHash<QString, qsizetype>& index,
             const MurnMemoryEntry& entry) {
    const auto it = index.constFind(entry.id);
    if (it != index.constEnd()) {
        list[*it] = entry;
    } else {
        index.insert(entry.id, list.size());
        list.append(entry);
    }
}

}  // namespace

MurnMemoryEntryStore::MurnMemoryEntryStore(std::shared_ptr<MurnDirectoryService> directory)
    : _directory(std::move(directory)) {}

QString MurnMemoryEntryStore::stableEntryId(const QString& murnId, const QString& type,
                                            const QString& content) {
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    const QString collapsed = QString(content).replace(whitespace, QStringLiteral(" ")).trimmed();
    const QString key = murnId + u'|' + type + u'|' + collapsed;
    return QStringLiteral("mem_") + QString::number(stableHash(key), 16);
}

QList<MurnMemoryEntry> MurnMemoryEntryStore::parseProjection(
    const QString& murnId, const QString& text, const std::optional<MurnMemoryProfile>& profile,
    const QList<qint64>& sourceActivityIds) {
    QList<MurnMemoryEntry> entries;
    QHash<QString, qsizetype> index;
    QString heading = QStringLiteral("其他");
    QStringList paragraph;
    const auto add = [&](const QString& content) {
        if (!content.isEmpty())
            putById(entries, index,
                    buildEntry(murnId, content, heading, profile, sourceActivityIds));
    };
    const auto flush = [&] {
        const QString joined = paragraph.join(u' ').trimmed();
        paragraph.clear();
        add(joined);
    };
    static const QRegularExpression headingMarks(QStringLiteral("^#+\\s*"));
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            flush();
        } else if (line.startsWith(QStringLiteral("## "))) {
            flush();
            heading = QString(line).remove(headingMarks).trimmed();
        } else if (line.startsWith(u'#') || line.startsWith(u'>')) {
            continue;
        } else if (line.startsWith(QStringLiteral("- ")) || line.startsWith(QStringLiteral("* "))) {
            flush();
            add(line.mid(2).trimmed());
        } else {
            paragraph.append(line);
        }
    }
    flush();
    return entries;
}

QCoro::Task<> MurnMemoryEntryStore::upsertFromProjection(QString murnId, QString dirName,
                                                         QString memoryText,
                                                         std::optional<MurnMemoryProfile> profile,
                                                         QList<qint64> sourceActivityIds) {
    const QList<MurnMemoryEntry> projected =
        parseProjection(murnId, memoryText, profile, sourceActivityIds);
    if (projected.isEmpty()) co_return;
    QCoro::Task<QList<MurnMemoryEntry>> read = readEntries(dirName);
    const QList<MurnMemoryEntry> existing = co_await std::move(read);
    QList<MurnMemoryEntry> merged;
    QHash<QString, qsizetype> index;
    for (const auto& entry : existing) putById(merged, index, entry);
    for (MurnMemoryEntry entry : projected) {
        const auto it = index.constFind(entry.id);
        if (it != index.constEnd()) {
            const MurnMemoryEntry& old = merged[*it];
            entry.createdAt = old.createdAt;
            std::set<qint64> ids(old.sourceActivityIds.begin(), old.sourceActivityIds.end());
            ids.insert(entry.sourceActivityIds.begin(), entry.sourceActivityIds.end());
            entry.sourceActivityIds = QList<qint64>(ids.begin(), ids.end());
        }
        putById(merged, index, entry);
    }
    std::stable_sort(merged.begin(), merged.end(),
                     [](const auto& a, const auto& b) { return a.updatedAt > b.updatedAt; });
    QCoro::Task<> write = writeEntries(dirName, merged);
    co_await std::move(write);
    qCDebug(lcQuintarel).noquote()
        << QStringLiteral("MurnMemoryEntryStore: synced %1 projected entries for %2 (total=%3)")
               .arg(projected.size())
               .arg(dirName)
               .arg(merged.size());
}

QCoro::Task<QList<MurnMemoryEntry>> MurnMemoryEntryStore::readEntries(QString dirName) {
    QCoro::Task<QString> read = _directory->readMemoryEntries(dirName);
    const QString text = co_await std::move(read);
    QStringList errors;
    QList<MurnMemoryEntry> entries = parseMemoryEntries(text, &errors);
    for (const QString& error : errors)
        qCWarning(lcQuintarel).noquote()
            << "MurnMemoryEntryStore: skip invalid JSONL row: " + error;
    co_return entries;
}

QCoro::Task<> MurnMemoryEntryStore::writeEntries(QString dirName, QList<MurnMemoryEntry> entries) {
    QCoro::Task<> write = _directory->writeMemoryEntries(dirName, formatMemoryEntries(entries));
    co_await std::move(write);
}

}  // namespace quintarel
