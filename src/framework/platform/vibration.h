#pragma once

namespace framework {

// The device's vibration motor. A desktop has none: hasVibrator() is false and vibrate() does
// nothing. Registered in the service locator; tests put a double in its place. UI thread.
class Vibration {
public:
    virtual ~Vibration() = default;
    virtual bool hasVibrator() const { return false; }
    // One short vibration.
    virtual void vibrate() {}
};

}  // namespace framework
