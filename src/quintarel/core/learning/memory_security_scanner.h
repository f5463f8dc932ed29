#pragma once

#include <QString>
#include <optional>

namespace quintarel {

enum class ScanLayer { promptInjection, sensitiveData, hiddenChars };

// A refusal carries the user-facing reason and the layer that refused; a pass carries neither.
struct ScanResult {
    bool passed = true;
    std::optional<QString> reason;
    std::optional<ScanLayer> layer;

    bool operator==(const ScanResult&) const = default;
};

// The gate for text that becomes a Murn's memory: refuses instructions aimed at the model,
// secrets and personal identifiers, and invisible characters, in that order, logging a
// warning for the layer that refused. A deny-list filter, not a security boundary. Never
// fails; any thread.
class MemorySecurityScanner {
public:
    static ScanResult scan(const QString& text);

    // The one result every passing scan returns.
    static const ScanResult& passedResult();
};

}  // namespace quintarel
