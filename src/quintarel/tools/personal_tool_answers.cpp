#include "quintarel/tools/personal_tool_answers.h"

#include "quintarel/core/learning/memory_security_scanner.h"

namespace quintarel {

namespace {

QString layerName(ScanLayer layer) {
    switch (layer) {
        case ScanLayer::promptInjection:
            return QStringLiteral("promptInjection");
        case ScanLayer::sensitiveData:
            return QStringLiteral("sensitiveData");
        case ScanLayer::hiddenChars:
            return QStringLiteral("hiddenChars");
    }
    return {};
}

}  // namespace

velmora::ToolExecutionResult plainAnswer(const QString& title, const QString& output,
                                         framework::Json extra) {
    velmora::ToolMetadata metadata;
    metadata.extra = std::move(extra);
    return velmora::ToolExecutionResult(title, output, metadata);
}

QString inQuotes(const QString& text) { return u'"' + text + u'"'; }

velmora::ToolExecutionResult memorySecurityResult(const ScanResult& scan) {
    return plainAnswer(
        QStringLiteral("安全检查未通过"), scan.reason.value_or(QString()),
        framework::Json{{"error", "security_rejected"},
                        {"layer", layerName(scan.layer.value_or(ScanLayer::promptInjection))}});
}

}  // namespace quintarel
