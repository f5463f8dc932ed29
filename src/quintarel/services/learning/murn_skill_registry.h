#pragma once

#include <QString>
#include <map>
#include <memory>

#include "quintarel/core/learning/skill_registry.h"

namespace framework {
class AsyncMutex;
}

namespace quintarel {

class MurnDirectoryService;
class SkillRepository;

// The skill registry over the Murn directory's SKILL.md files and the skill table. Creations,
// edits and deletions of one name in one Murn run one after the other, so the loser's rollback
// never removes the winner's folder and no edit is lost between its file and its row. UI thread.
class MurnSkillRegistry : public SkillRegistry {
public:
    MurnSkillRegistry(std::shared_ptr<MurnDirectoryService> directory,
                      std::shared_ptr<SkillRepository> repository);
    ~MurnSkillRegistry() override;

    // Throws std::invalid_argument for a name that breaks the name rule.
    QCoro::Task<SkillEntry> create(QString murnId, QString dirName, SkillEntry entry) override;
    QCoro::Task<std::optional<SkillEntry>> get(QString murnId, QString name) override;
    QCoro::Task<QList<SkillEntry>> listAll(QString murnId) override;
    QCoro::Task<SkillEntry> update(QString murnId, QString dirName, QString name,
                                   std::optional<QString> content,
                                   std::optional<QString> description,
                                   std::optional<QList<QString>> tags) override;
    QCoro::Task<SkillEntry> patch(QString murnId, QString dirName, QString name, QString oldText,
                                  QString newText) override;
    QCoro::Task<> deleteSkill(QString murnId, QString dirName, QString name) override;
    QCoro::Task<QString> buildSkillIndexBlock(QString murnId) override;

private:
    std::shared_ptr<framework::AsyncMutex> nameLock(const QString& murnId, const QString& name);
    // Writes the changed entry's file and row; the old file comes back when the row fails, as
    // the log lines of `operation` ("patch", "update") say.
    QCoro::Task<SkillEntry> rewrite(QString operation, QString dirName, SkillEntry old,
                                    SkillEntry changed);

    std::shared_ptr<MurnDirectoryService> _directory;
    std::shared_ptr<SkillRepository> _repository;
    std::map<QString, std::weak_ptr<framework::AsyncMutex>> _nameLocks;
};

}  // namespace quintarel
