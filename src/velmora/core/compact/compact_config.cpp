#include "velmora/core/compact/compact_config.h"

#include "framework/core/json/json_fields.h"

namespace velmora {

namespace {

constexpr auto kCompactConfigFields = framework::json::fields<CompactConfig>(
    "CompactConfig", framework::json::field("autoCompact", &CompactConfig::autoCompact),
    framework::json::field("triggerThreshold", &CompactConfig::triggerThreshold),
    framework::json::field("keepRecentMessages", &CompactConfig::keepRecentMessages),
    framework::json::field("useLlmCompaction", &CompactConfig::useLlmCompaction),
    framework::json::field("llmCompactionTimeoutSeconds",
                           &CompactConfig::llmCompactionTimeoutSeconds));

QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

framework::Json CompactConfig::toJson() const { return kCompactConfigFields.encode(*this); }

QString CompactConfig::toString() const {
    return QStringLiteral(
               "CompactConfig(autoCompact: %1, triggerThreshold: %2, keepRecentMessages: %3, "
               "useLlmCompaction: %4, llmCompactionTimeoutSeconds: %5)")
        .arg(flag(autoCompact), QString::number(triggerThreshold),
             QString::number(keepRecentMessages), flag(useLlmCompaction),
             QString::number(llmCompactionTimeoutSeconds));
}

}  // namespace velmora
