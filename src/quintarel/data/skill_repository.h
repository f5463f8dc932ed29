#pragma once

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

#include "quintarel/core/asset/models/skill_entry.h"

namespace velmora {
class AccountDatabase;
}

namespace quintarel {

// The rows of murn_skills. Reads log a failure and give an empty result; writes log and throw.
// One bound statement per call, run synchronously on the account handle. UI thread only.
class SkillRepository {
public:
    explicit SkillRepository(std::shared_ptr<velmora::AccountDatabase> db);

    // Live skills of the Murn, most recently updated first (never updated last).
    QCoro::Task<QList<SkillEntry>> findAll(QString murnId);
    QCoro::Task<std::optional<SkillEntry>> findByName(QString murnId, QString name);
    // Archived rows included.
    QCoro::Task<std::optional<SkillEntry>> findById(QString id);
    QCoro::Task<QSet<QString>> findInstalledMarketSkillIds(QString murnId);
    QCoro::Task<QSet<QString>> findInstalledSkillNames(QString murnId);

    QCoro::Task<> insert(SkillEntry entry);
    QCoro::Task<> softDelete(QString id);
    // Makes an archived row live again.
    QCoro::Task<> restore(QString id);
    // Description, body and tags, stamping updated_at.
    QCoro::Task<> update(SkillEntry entry);
    QCoro::Task<> updateMarketSkillId(QString id, std::optional<QString> marketSkillId);

private:
    std::shared_ptr<velmora::AccountDatabase> db_;
};

}  // namespace quintarel
