#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

#include "quintarel/core/asset/models/skill_entry.h"

namespace quintarel {

// A refusal of the skill registry that its callers tell apart from other failures.
class SkillRegistryError : public std::runtime_error {
public:
    enum class Kind { alreadyExists, notFound, oldTextNotFound };

    SkillRegistryError(Kind kind, const QString& message)
        : std::runtime_error(message.toStdString()), _kind(kind) {}
    Kind kind() const { return _kind; }

private:
    Kind _kind;
};

// The skills a Murn maintains: SKILL.md files under murns/<dirName>/skills/<name>/ and the rows
// of the Murn's skill table, the file written first and restored when the row cannot be.
// Registered in the global service locator by the personal-agent workspace. UI thread.
class SkillRegistry {
public:
    virtual ~SkillRegistry() = default;

    // The stored entry. Throws SkillRegistryError alreadyExists for a name a live skill of the
    // Murn has; other failures propagate.
    virtual QCoro::Task<SkillEntry> create(QString murnId, QString dirName, SkillEntry entry) = 0;
    // The live skill of that name; none also when the lookup fails.
    virtual QCoro::Task<std::optional<SkillEntry>> get(QString murnId, QString name) = 0;
    // Live skills, most recently updated first; empty also when the query fails.
    virtual QCoro::Task<QList<SkillEntry>> listAll(QString murnId) = 0;
    // Only the given fields change. Throws SkillRegistryError notFound without a live skill.
    virtual QCoro::Task<SkillEntry> update(QString murnId, QString dirName, QString name,
                                           std::optional<QString> content,
                                           std::optional<QString> description,
                                           std::optional<QList<QString>> tags) = 0;
    // Replaces the first occurrence of oldText in the body. Throws SkillRegistryError notFound
    // or oldTextNotFound.
    virtual QCoro::Task<SkillEntry> patch(QString murnId, QString dirName, QString name,
                                          QString oldText, QString newText) = 0;
    // Archives the row and removes the folder; a name without a live skill is skipped.
    virtual QCoro::Task<> deleteSkill(QString murnId, QString dirName, QString name) = 0;
    // The "## 可用技能" block of the system prompt; "" without skills.
    virtual QCoro::Task<QString> buildSkillIndexBlock(QString murnId) = 0;
};

}  // namespace quintarel
