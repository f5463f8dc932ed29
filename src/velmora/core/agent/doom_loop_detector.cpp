#include "velmora/core/agent/doom_loop_detector.h"

#include <QCryptographicHash>

#include "framework/core/json/json_text_form.h"
#include "velmora/core/agent/agent_logging.h"

namespace velmora {

using framework::Json;

namespace {

Json normalizeArguments(const Json& arguments) {
    if (!arguments.is_object()) return arguments;
    Json normalized = Json::object();
    for (auto it = arguments.begin(); it != arguments.end(); ++it) {
        if (it->is_string()) {
            normalized[it.key()] =
                framework::json::utf8Text(it->get<std::string>()).trimmed().toLower().toStdString();
        } else {
            normalized[it.key()] = *it;
        }
    }
    return normalized;
}

QString sha1Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

}  // namespace

QString DoomLoopResult::description() const {
    return QStringLiteral("Tool \"%1\" called %2 times in a row (threshold: %3)")
        .arg(toolName)
        .arg(count)
        .arg(threshold);
}

QString DoomLoopResult::toString() const {
    return QStringLiteral("DoomLoopResult(tool: %1, count: %2, threshold: %3)")
        .arg(toolName)
        .arg(count)
        .arg(threshold);
}

QString DoomLoopDetector::hashArguments(const Json& arguments) {
    try {
        return sha1Hex(QByteArray::fromStdString(normalizeArguments(arguments).dump()));
    } catch (const std::exception&) {
        // Text that is not valid UTF-8 cannot be encoded as JSON.
        return sha1Hex(framework::json::textForm(arguments).toUtf8());
    }
}

std::optional<DoomLoopResult> DoomLoopDetector::checkToolCall(const Json& arguments,
                                                              const QString& toolName) {
    const ToolCallKey key{toolName, hashArguments(arguments)};
    _history.append(key);
    if (_history.size() > historyLimit) _history.removeFirst();
    if (_history.size() < threshold) return std::nullopt;
    for (qsizetype i = _history.size() - threshold; i < _history.size(); ++i) {
        if (!(_history[i] == key)) return std::nullopt;
    }
    ++_detectionCount;
    int count = 0;
    for (qsizetype i = _history.size() - 1; i >= 0 && _history[i] == key; --i) ++count;
    qCWarning(lcVelmoraAgent).noquote() << QStringLiteral("🔄 Doom loop detected: ") + toolName +
                                               QStringLiteral(" repeated ") +
                                               QString::number(count) + QStringLiteral(" times");
    return DoomLoopResult{toolName, count, threshold};
}

void DoomLoopDetector::clear() {
    _history.clear();
    qCDebug(lcVelmoraAgent) << "Doom loop history cleared";
}

}  // namespace velmora
