#include "quintarel/support/fake_skill_registry.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

namespace quintarel_testing {

using quintarel::SkillEntry;
using quintarel::SkillRegistryError;

namespace {

QString quoted(const QString& text) { return u'"' + text + u'"'; }

}  // namespace

QString FakeSkillRegistry::skillFile(const QString& dirName, const QString& name) const {
    return _accountDir + "/murns/" + dirName + "/skills/" + name + "/SKILL.md";
}

SkillEntry* FakeSkillRegistry::live(const QString& murnId, const QString& name) {
    for (SkillEntry& row : rows)
        if (row.murnId == murnId && row.name == name && !archivedIds.contains(row.id)) return &row;
    return nullptr;
}

void FakeSkillRegistry::write(const QString& dirName, const SkillEntry& entry) {
    if (failNextWrite) {
        const QString message = *failNextWrite;
        failNextWrite.reset();
        throw std::runtime_error(message.toStdString());
    }
    const QString path = skillFile(dirName, entry.name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + path.toStdString());
    file.write(entry.toSkillMarkdown().toUtf8());
}

QCoro::Task<SkillEntry> FakeSkillRegistry::create(QString murnId, QString dirName,
                                                  SkillEntry entry) {
    if (live(murnId, entry.name))
        throw SkillRegistryError(
            SkillRegistryError::Kind::alreadyExists,
            "Skill " + quoted(entry.name) + " already exists in murn " + murnId + ".");
    write(dirName, entry);
    rows.append(entry);
    co_return entry;
}

QCoro::Task<std::optional<SkillEntry>> FakeSkillRegistry::get(QString murnId, QString name) {
    const SkillEntry* row = live(murnId, name);
    co_return row ? std::optional<SkillEntry>(*row) : std::nullopt;
}

QCoro::Task<QList<SkillEntry>> FakeSkillRegistry::listAll(QString murnId) {
    QList<SkillEntry> found;
    for (const SkillEntry& row : rows)
        if (row.murnId == murnId && !archivedIds.contains(row.id)) found.append(row);
    std::stable_sort(found.begin(), found.end(), [](const SkillEntry& a, const SkillEntry& b) {
        return a.updatedAt > b.updatedAt;
    });
    co_return found;
}

QCoro::Task<SkillEntry> FakeSkillRegistry::update(QString murnId, QString dirName, QString name,
                                                  std::optional<QString> content,
                                                  std::optional<QString> description,
                                                  std::optional<QList<QString>> tags) {
    SkillEntry* row = live(murnId, name);
    if (!row)
        throw SkillRegistryError(SkillRegistryError::Kind::notFound,
                                 "Skill " + quoted(name) + " not found in murn " + murnId + ".");
    SkillEntry changed = *row;
    if (content) changed.content = *content;
    if (description) changed.description = *description;
    if (tags) changed.tags = *tags;
    changed.updatedAt = QDateTime::currentDateTime();
    write(dirName, changed);
    *row = changed;
    co_return changed;
}

QCoro::Task<SkillEntry> FakeSkillRegistry::patch(QString murnId, QString dirName, QString name,
                                                 QString oldText, QString newText) {
    SkillEntry* row = live(murnId, name);
    if (!row)
        throw SkillRegistryError(SkillRegistryError::Kind::notFound,
                                 "Skill " + quoted(name) + " not found in murn " + murnId + ".");
    const qsizetype at = row->content.indexOf(oldText);
    if (at < 0)
        throw SkillRegistryError(SkillRegistryError::Kind::oldTextNotFound,
                                 "patch failed: oldText not found in skill " + quoted(name) + ".");
    SkillEntry changed = *row;
    changed.content.replace(at, oldText.size(), newText);
    write(dirName, changed);
    *row = changed;
    co_return changed;
}

QCoro::Task<> FakeSkillRegistry::deleteSkill(QString murnId, QString dirName, QString name) {
    if (failNextWrite) {
        const QString message = *failNextWrite;
        failNextWrite.reset();
        throw std::runtime_error(message.toStdString());
    }
    SkillEntry* row = live(murnId, name);
    if (!row) co_return;
    archivedIds.append(row->id);
    QDir(QFileInfo(skillFile(dirName, name)).path()).removeRecursively();
}

QCoro::Task<QString> FakeSkillRegistry::buildSkillIndexBlock(QString murnId) {
    QString block = "## 可用技能\n";
    for (const SkillEntry& row : rows)
        if (row.murnId == murnId && !archivedIds.contains(row.id))
            block += "| " + row.name + " | " + row.category + " |\n";
    co_return block;
}

}  // namespace quintarel_testing
