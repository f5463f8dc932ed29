#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "framework/core/event/event_bus.h"
#include "framework/core/event/socket_data.h"
#include "models/chat_engine/chat_engine.h"

namespace models_test {

// Plays the chat manager and the card runtime around one local run: makes the engine with a
// context of template id -1, records every message it publishes on the real bus, keeps the
// engine's cursor on the node of each message it receives (as the card runtime does) and answers
// the cards' actions. Closes the engine when it goes.
class FlowTestHost {
public:
    struct Published {
        QString event;
        framework::SocketData payload;
    };

    FlowTestHost(models::engine::ChatFlowInfo flow, qint64 chatId,
                 models::engine::ChatEngine::SettleCallback settle,
                 models::engine::ChatEngine::FinishCallback finish = {});
    ~FlowTestHost();
    FlowTestHost(const FlowTestHost&) = delete;
    FlowTestHost& operator=(const FlowTestHost&) = delete;

    std::shared_ptr<models::engine::ChatEngine> engine;
    // Every event the engine raised, in order.
    QList<Published> published;
    // The finish callback's answer sheets.
    QList<models::QuizResultSaveItem> finished;

    // The payloads of "onSocketMsg_11", in order.
    QList<framework::Json> messages() const;
    framework::Json last() const;

    // Runs one engine action to its end.
    bool start();
    bool act(const QString& type, std::optional<QString> value = std::nullopt);
    // Answers the last question message with the option at `position` ("next_ques").
    bool choose(qsizetype position);

private:
    framework::EventBus::Handle _handle;
    QString _perChat;
    framework::EventBus::Handle _perChatHandle{};
};

}  // namespace models_test
