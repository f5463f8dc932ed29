#pragma once

#include <optional>

#include "framework/core/event/socket_data.h"
#include "framework/core/json/json.h"
#include "models/messages/dataflow_messages.h"

namespace client {

// What one chat frame means to the review screens that follow a flow's room (the dialogue
// bench and the model chat). Pure: decoding never throws.
struct ReviewFrame {
    enum class Kind {
        ignored,  // empty, undecodable, or of another room
        joined,   // the room's join answer (11152) naming its chat
        models,   // 220
        prompts,  // 514
        edit,     // 516
        other,    // left to the conversation view
    };
    Kind kind = Kind::ignored;
    qint64 chatId = -1;
    std::optional<models::ModelsMessage> models;
    std::optional<models::DataflowRecordMessage> prompts;
    std::optional<models::DataflowEditMessage> edit;
    // The frame's map, its "id" a fresh UUID unless it was a text that is not blank.
    framework::Json map;
};

// Reads a frame of "onSocketMsg_11". With `roomChatId` above 0 (the room's join answer came),
// a frame naming another "chatId" is ignored, and so is another join answer.
ReviewFrame readReviewFrame(const framework::SocketData& frame, qint64 roomChatId);

}  // namespace client
