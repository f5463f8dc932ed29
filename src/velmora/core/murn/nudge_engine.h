#pragma once

namespace velmora {

// Counts a personal agent's user turns and tool iterations for its reminders. UI thread only.
class NudgeEngine {
public:
    virtual ~NudgeEngine() = default;

    virtual void onUserTurn() = 0;
    virtual void onToolIteration() = 0;
};

}  // namespace velmora
