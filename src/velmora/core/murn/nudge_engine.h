#pragma once

#include <QtGlobal>

namespace velmora {

// Counts, within one Murn session, a personal agent's user turns since the memory tool was last
// used and its tool iterations since the skill-management tool was last used, each logged at
// debug level beside its fixed threshold. Reaching a threshold changes nothing; the counters
// grow without bound. UI thread.
class NudgeEngine {
public:
    void onUserTurn();
    void onToolIteration();
    void onMemoryToolUsed();
    void onSkillManageToolUsed();
    void resetForSession();

    qint64 userTurnCount() const { return _userTurnCount; }
    qint64 toolIterationCount() const { return _toolIterationCount; }
    int memoryNudgeInterval() const { return _memoryNudgeInterval; }
    int skillNudgeInterval() const { return _skillNudgeInterval; }
    bool enabled() const { return _enabled; }

private:
    qint64 _userTurnCount = 0;
    qint64 _toolIterationCount = 0;
    const int _memoryNudgeInterval = 10;
    const int _skillNudgeInterval = 10;
    const bool _enabled = true;
};

}  // namespace velmora
