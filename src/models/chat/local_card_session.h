#pragma once

#include <QCoroTask>
#include <QObject>

#include "models/chat/local_card.h"

namespace models {

// Where a socket-free card preview gets its cards: the card now current, and each card that
// follows a successful action. UI thread.
class LocalCardMessageSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual LocalCardMessage currentMessage() const = 0;

Q_SIGNALS:
    void messageAdded(const models::LocalCardMessage& message);
};

// Where a socket-free card preview sends what the user does. A refused action (completed,
// missing answer, disposed session) fails its task; nothing is added to the source then.
class LocalCardActionSink {
public:
    virtual ~LocalCardActionSink() = default;
    virtual QCoro::Task<> submit(LocalCardAction action) = 0;
    virtual QCoro::Task<> back() = 0;
    virtual QCoro::Task<> reset() = 0;
};

}  // namespace models
