#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

// A repeated tool call the detector found: `count` of the newest history entries are the same
// call; the threshold is always 3.
struct DoomLoopResult {
    QString toolName;
    int count = 0;
    int threshold = 3;

    // "Tool \"<name>\" called <count> times in a row (threshold: <threshold>)".
    QString description() const;
    // "DoomLoopResult(tool: <name>, count: <count>, threshold: <threshold>)".
    QString toString() const;

    bool operator==(const DoomLoopResult&) const = default;
};

// Keeps the last six tool calls, each as its tool name and a hash of its normalised arguments
// (top-level texts trimmed and lower-cased, key order kept), and reports when the newest three
// are the same call. UI thread only.
class DoomLoopDetector {
public:
    static constexpr int historyLimit = 6;
    static constexpr int threshold = 3;

    // Records the call; a result when it completes a repetition, else none.
    std::optional<DoomLoopResult> checkToolCall(const framework::Json& arguments,
                                                const QString& toolName);
    // Empties the history; the detection count stays.
    void clear();

    int detectionCount() const { return _detectionCount; }
    qsizetype historySize() const { return _history.size(); }

    // The SHA-1 (hexadecimal) of the compact JSON of the normalised arguments.
    static QString hashArguments(const framework::Json& arguments);

private:
    struct ToolCallKey {
        QString toolName;
        QString argumentsHash;

        bool operator==(const ToolCallKey&) const = default;
    };

    QList<ToolCallKey> _history;
    int _detectionCount = 0;
};

}  // namespace velmora
