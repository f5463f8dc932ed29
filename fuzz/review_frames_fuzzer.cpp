// Chat frames of a flow's room as the dialogue bench and the model chat read them: the first
// byte picks the command and the room, the rest is the frame's JSON map. Reading never throws;
// a frame that is not ignored carries a usable id, and once the room is known only its own
// join answer and frames are read.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "client/features/review/components/review_frames.h"
#include "framework/core/json/json.h"
#include "framework/data/network/gateway_protocol.h"
#include "json_parse_check.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    if (size < 1) return 0;
    const int cmd = data[0] & 1 ? framework::gateway::kNoPerChatEventCmd : 11133;
    const qint64 room = data[0] & 2 ? 41 : -1;
    const QByteArray text(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const std::optional<framework::Json> parsed = framework::json::tryParse(text);
    if (!parsed) return 0;
    const client::ReviewFrame read = client::readReviewFrame({cmd, 1, *parsed}, room);
    using Kind = client::ReviewFrame::Kind;
    if (read.kind == Kind::ignored) return 0;
    if (read.kind == Kind::joined) {
        check(room <= 0 || read.chatId == room);
        return 0;
    }
    const auto id = read.map.find("id");
    check(id != read.map.end() && id->is_string() &&
          !QString::fromStdString(id->get<std::string>()).trimmed().isEmpty());
    check((read.kind == Kind::models) == read.models.has_value());
    check((read.kind == Kind::prompts) == read.prompts.has_value());
    check((read.kind == Kind::edit) == read.edit.has_value());
    return 0;
}
