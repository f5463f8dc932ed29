#include "chat/stores/progress_note_store.h"

namespace chat {

void ProgressNoteStore::setProgressMessages(QList<models::ProgressTextMessage> messages) {
    _progressMessages = std::move(messages);
    Q_EMIT progressMessagesChanged();
}

QString ProgressNoteStore::toString() const {
    framework::Json list = framework::Json::array();
    for (const models::ProgressTextMessage& m : _progressMessages) list.push_back(m.toJson());
    return QStringLiteral("progressMessages: ") + QString::fromStdString(list.dump());
}

}  // namespace chat
