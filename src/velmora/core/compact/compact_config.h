#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace velmora {

// The compaction settings the chat UI shows; the compaction service applies the same values.
struct CompactConfig {
    bool autoCompact = true;
    qint64 triggerThreshold = 40000;  // estimated tokens
    qint64 keepRecentMessages = 10;
    bool useLlmCompaction = true;
    qint64 llmCompactionTimeoutSeconds = 30;

    framework::Json toJson() const;
    // "CompactConfig(autoCompact: true, triggerThreshold: 40000, …)".
    QString toString() const;

    bool operator==(const CompactConfig&) const = default;
};

}  // namespace velmora
