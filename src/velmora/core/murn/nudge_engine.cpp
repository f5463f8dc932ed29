#include "velmora/core/murn/nudge_engine.h"

#include <QString>

#include "velmora/core/murn/murn_logging.h"

namespace velmora {

void NudgeEngine::onUserTurn() {
    ++_userTurnCount;
    qCDebug(lcVelmoraMurn).noquote() << QStringLiteral("NudgeEngine: user turn — turns=%1/%2")
                                            .arg(_userTurnCount)
                                            .arg(_memoryNudgeInterval);
}

void NudgeEngine::onToolIteration() {
    ++_toolIterationCount;
    qCDebug(lcVelmoraMurn).noquote() << QStringLiteral("NudgeEngine: tool iter — iters=%1/%2")
                                            .arg(_toolIterationCount)
                                            .arg(_skillNudgeInterval);
}

void NudgeEngine::onMemoryToolUsed() {
    _userTurnCount = 0;
    qCDebug(lcVelmoraMurn) << "NudgeEngine: memory tool used — turns reset";
}

void NudgeEngine::onSkillManageToolUsed() {
    _toolIterationCount = 0;
    qCDebug(lcVelmoraMurn) << "NudgeEngine: skill_manage tool used — iters reset";
}

void NudgeEngine::resetForSession() {
    _userTurnCount = 0;
    _toolIterationCount = 0;
    qCDebug(lcVelmoraMurn) << "NudgeEngine: session reset";
}

}  // namespace velmora
