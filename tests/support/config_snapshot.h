#pragma once

#include <memory>

namespace testing_support {

// Every static of framework::Config as it was when the snapshot was made, put back when it goes.
// A fixture whose tests start the application, apply an environment or build the main window
// holds one, so the next test in the process sees the values it would see alone. UI thread.
class ConfigSnapshot {
public:
    ConfigSnapshot();
    ~ConfigSnapshot();
    ConfigSnapshot(const ConfigSnapshot&) = delete;
    ConfigSnapshot& operator=(const ConfigSnapshot&) = delete;

private:
    struct Values;
    std::unique_ptr<const Values> _values;
};

}  // namespace testing_support
