#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "chat/widgets/card/card_registry.h"
#include "chat/widgets/card/sub_widgets/card_stage.h"
#include "framework/models/lobby/option_item.h"
#include "models/messages/agent_ready_message.h"
#include "models/messages/question_messages.h"
#include "models/messages/stream_messages.h"
#include "models/messages/table_info_message.h"
#include "models/messages/text_card_message.h"
#include "models/nodes/category_item_data.h"

namespace chat {

// What one card view shows, written by its runtime from the chat frames and read by the view
// when it rebuilds. Every field is open.
struct CardViewStateModel {
    int textCardState = 0;  // 1 while the text card is shown
    QPointer<QWidget> bottomWidget;
    std::optional<models::CardTextMessage> cardTextMessage;
    QList<framework::OptionItem> options;
    std::optional<models::OptionsMessage> optionsMessage;
    std::optional<models::TableInfoMessage> tableInfo;
    std::shared_ptr<models::StreamAsrMessage> asrMessage;
    QString title;
    bool isStreaming = false;
    int theme = 1;
    bool categoriesExpanded = false;
    QList<models::CategoryItemData> preCategories;
    QList<MatrixSlot> matrixCategories;
    std::shared_ptr<models::StreamTextMessage> summaryStream;
    double lastScrollExtent = 0;
    qint64 chatId = -1;
    QString topic;
    QMap<QString, std::shared_ptr<models::AgentReadyMessage>> agentReadyById;
    QMap<QString, std::shared_ptr<models::StreamReasonMessage>> reasonById;
    bool isRecognizing = false;
    QPointer<QWidget> loadingDialog;
    std::optional<qint64> startTime;
    std::optional<CardPresentationSpec> presentation;
    bool answered = false;  // an answer went out through the view's submit path
    bool finished =
        false;  // the local engine passed its finish step, or the server sent the user back

    bool hasTextCard() const;
    // The bottom card is an options card with exactly one option.
    bool isSingleOptionBottom() const;
    void clearSummaryStream();
};

// The stage the card view lays out in; `messagesPresent` is whether the chat manager's list is
// not empty.
CardStage resolveCardStage(bool messagesPresent, const CardViewStateModel& model);

}  // namespace chat
