#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "models/messages/status_messages.h"

namespace chat {

// The progress notes of the chat package, empty at start. UI thread only.
class ProgressNoteStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<models::ProgressTextMessage> progressMessages READ progressMessages WRITE
                   setProgressMessages NOTIFY progressMessagesChanged)

public:
    using QObject::QObject;

    const QList<models::ProgressTextMessage>& progressMessages() const { return _progressMessages; }
    void setProgressMessages(QList<models::ProgressTextMessage> messages);

    // "progressMessages: " followed by the notes' JSON.
    QString toString() const;

Q_SIGNALS:
    void progressMessagesChanged();

private:
    QList<models::ProgressTextMessage> _progressMessages;
};

}  // namespace chat
