#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "quintarel/services/learning/skill_registry.h"

namespace quintarel_testing {

// A skill registry over real SKILL.md files below `accountDir` and rows kept in memory, with
// the refusals of the real one and an injectable write failure.
class FakeSkillRegistry : public quintarel::SkillRegistry {
public:
    explicit FakeSkillRegistry(QString accountDir) : _accountDir(std::move(accountDir)) {}

    QCoro::Task<quintarel::SkillEntry> create(QString murnId, QString dirName,
                                              quintarel::SkillEntry entry) override;
    QCoro::Task<std::optional<quintarel::SkillEntry>> get(QString murnId, QString name) override;
    QCoro::Task<QList<quintarel::SkillEntry>> listAll(QString murnId) override;
    QCoro::Task<quintarel::SkillEntry> update(QString murnId, QString dirName, QString name,
                                              std::optional<QString> content,
                                              std::optional<QString> description,
                                              std::optional<QList<QString>> tags) override;
    QCoro::Task<quintarel::SkillEntry> patch(QString murnId, QString dirName, QString name,
                                             QString oldText, QString newText) override;
    QCoro::Task<> deleteSkill(QString murnId, QString dirName, QString name) override;
    QCoro::Task<QString> buildSkillIndexBlock(QString murnId) override;

    // The SKILL.md path of a skill.
    QString skillFile(const QString& dirName, const QString& name) const;

    // Rows, archived ones included.
    QList<quintarel::SkillEntry> rows;
    QList<QString> archivedIds;
    // The next write throws this text.
    std::optional<QString> failNextWrite;

private:
    quintarel::SkillEntry* live(const QString& murnId, const QString& name);
    void write(const QString& dirName, const quintarel::SkillEntry& entry);

    QString _accountDir;
};

}  // namespace quintarel_testing
