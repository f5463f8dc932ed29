#include "models/chat/local_card.h"

namespace models {

QString toString(LocalCardKind kind) {
    static const char* const kNames[] = {"completed", "image",  "text",  "start", "end",
                                         "summary",   "select", "input", "date",  "slider"};
    return QStringLiteral("LocalCardKind.") + QLatin1String(kNames[int(kind)]);
}

QList<LocalCardOption> LocalCardMessage::withOptions(const QList<LocalCardOption>& options) {
    QList<LocalCardOption> kept;
    for (const LocalCardOption& option : options) {
        if (!option.text.isEmpty() && !option.value.isEmpty()) kept.append(option);
    }
    return kept;
}

}  // namespace models
