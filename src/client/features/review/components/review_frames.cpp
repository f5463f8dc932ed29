#include "client/features/review/components/review_frames.h"

#include <QLoggingCategory>
#include <QUuid>

#include "framework/data/network/gateway_protocol.h"
#include "models/messages/table_info_message.h"

namespace client {

namespace {

Q_LOGGING_CATEGORY(lcReviewFrames, "client.review.frames")

// A chat id the map names, or none when it names none usable.
std::optional<qint64> namedChat(const framework::Json& map) {
    const auto found = map.find("chatId");
    if (found == map.end() || !found->is_number()) return std::nullopt;
    const double value = found->get<double>();
    if (!(value >= -9.0e18 && value <= 9.0e18)) return std::nullopt;
    return qint64(value);
}

bool hasUsableId(const framework::Json& map) {
    const auto found = map.find("id");
    return found != map.end() && found->is_string() &&
           !framework::json::utf8Text(found->get<std::string>()).trimmed().isEmpty();
}

}  // namespace

ReviewFrame readReviewFrame(const framework::SocketData& frame, qint64 roomChatId) {
    ReviewFrame read;
    if (!frame.data.is_object() || frame.data.empty()) return read;
    try {
        if (frame.cmd == framework::gateway::kNoPerChatEventCmd) {
            const qint64 chat = models::TableInfoMessage::fromJson(frame.data).chatId;
            if (roomChatId > 0 && chat != roomChatId) return read;
            read.kind = ReviewFrame::Kind::joined;
            read.chatId = chat;
            return read;
        }
        const std::optional<qint64> chat = namedChat(frame.data);
        if (roomChatId > 0 && chat && *chat != roomChatId) return read;
        read.map = frame.data;
        if (!hasUsableId(read.map)) {
            read.map["id"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        }
        const auto type = read.map.find("type");
        const qint64 kind =
            type != read.map.end() && type->is_number_integer() ? type->get<qint64>() : -1;
        switch (kind) {
            case 220:
                read.models = models::ModelsMessage::fromJson(read.map);
                read.kind = ReviewFrame::Kind::models;
                break;
            case 514:
                read.prompts = models::DataflowRecordMessage::fromJson(read.map);
                read.kind = ReviewFrame::Kind::prompts;
                break;
            case 516:
                read.edit = models::DataflowEditMessage::fromJson(read.map);
                read.kind = ReviewFrame::Kind::edit;
                break;
            default:
                read.kind = ReviewFrame::Kind::other;
        }
    } catch (const std::exception& error) {
        qCWarning(lcReviewFrames) << "review frame dropped:" << error.what();
        return ReviewFrame{};
    }
    return read;
}

}  // namespace client
