#pragma once

#include <chrono>

#include "framework/core/json/json.h"

namespace velmora {

// The settings every sandbox carries. Nothing reads them; they are serialised only.
struct SandboxConfig {
    std::chrono::milliseconds maxIdleTime = std::chrono::minutes(30);
    bool allowBackground = true;
    std::chrono::milliseconds backgroundTimeout = std::chrono::minutes(60);
    bool autoSaveSession = true;
    int maxMessageHistory = 1000;

    // Durations as whole milliseconds.
    framework::Json toJson() const;
};

}  // namespace velmora
