#pragma once

#include <QString>

namespace widgets {

// One result of a recognition session, partial or closing.
struct VoiceInputUpdate {
    QString sessionId;
    bool isFinal = false;
    QString recentContent;  // text committed so far
    QString tempContent;    // pending partial text

    QString recognizedText() const { return tempContent.isEmpty() ? recentContent : tempContent; }
    bool operator==(const VoiceInputUpdate&) const = default;
};

}  // namespace widgets
