#include "quintarel/services/learning/nudge_engine.h"

#include <QString>

#include "quintarel/quintarel_logging.h"

namespace quintarel {

void NudgeEngine::onUserTurn() {
    ++_userTurnCount;
    qCDebug(lcQuintarel).noquote() << QStringLiteral("NudgeEngine: user turn — turns=%1/%2")
                                          .arg(_userTurnCount)
                                          .arg(_memoryNudgeInterval);
}

void NudgeEngine::onToolIteration() {
    ++_toolIterationCount;
    qCDebug(lcQuintarel).noquote() << QStringLiteral("NudgeEngine: tool iter — iters=%1/%2")
                                          .arg(_toolIterationCount)
                                          .arg(_skillNudgeInterval);
}

void NudgeEngine::onMemoryToolUsed() {
    _userTurnCount = 0;
    qCDebug(lcQuintarel) << "NudgeEngine: memory tool used — turns reset";
}

void NudgeEngine::onSkillManageToolUsed() {
    _toolIterationCount = 0;
    qCDebug(lcQuintarel) << "NudgeEngine: skill_manage tool used — iters reset";
}

void NudgeEngine::resetForSession() {
    _userTurnCount = 0;
    _toolIterationCount = 0;
    qCDebug(lcQuintarel) << "NudgeEngine: session reset";
}

}  // namespace quintarel
