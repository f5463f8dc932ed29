#pragma once

#include <QCoroTask>
#include <QStringList>

namespace velmora {

// Lists a sample of a skill folder's files for the model.
class SkillScanner {
public:
    static constexpr int kMaxFiles = 10;

    // The regular files lying directly in the folder (no subfolders, links not followed), except
    // "SKILL.md", in listing order, at most ten. A missing folder gives none; a listing failure
    // is logged and gives what was collected. Lists on a worker thread.
    QCoro::Task<QStringList> scanSkillFiles(QString directory) const;
};

}  // namespace velmora
