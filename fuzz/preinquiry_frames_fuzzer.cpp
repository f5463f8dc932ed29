// Arbitrary gateway frames into a joined pre-consultation session: one frame per input line,
// its first byte choosing the node and command, the rest read as the frame's JSON. Nothing
// throws out of the handlers; the log stays within its bound; once the room's chat id is known
// it never changes, and a frame naming another room changes nothing the screen shows.
#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <cstddef>
#include <cstdint>
#include <tuple>

#include "agent/preinquiry/pre_inquiry_session.h"
#include "framework/core/event/socket_data.h"
#include "framework/core/json/json.h"
#include "framework/data/network/gateway_protocol.h"
#include "fuzz_check.h"
#include "ignore_messages.h"
#include "json_parse_check.h"

namespace {

namespace gateway = framework::gateway;
using framework::Json;

constexpr int kChatCommands[] = {gateway::kCardMessageCmd, gateway::kNoPerChatEventCmd,
                                 gateway::kRoomDestroyedCmd, gateway::kChatHeartbeatCmd};
constexpr int kChatCommandCount = static_cast<int>(std::size(kChatCommands));

// What the screen shows of a session.
auto shown(const agent::PreInquiryState& s) {
    return std::tuple(s.sessionTitle, s.chatId, s.stage, s.statusLabel, s.riskLevel,
                      s.currentQuestion, s.department, s.summary, s.progress, s.uiState, s.blocked,
                      s.missingSlots);
}

bool namesAnotherRoom(const Json& data, qint64 chatId) {
    if (chatId <= 0 || !data.is_object()) return false;
    const auto it = data.find("chatId");
    if (it == data.end() || !it->is_number()) return false;
    const double other = it->get<double>();
    return other >= 1 && other < 9.0e15 && static_cast<qint64>(other) != chatId;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(fuzzing::ignoreMessages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    agent::PreInquirySession session({}, nullptr, [] { return qint64(3); });
    session.start();
    const QList<QByteArray> lines =
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n');
    for (const QByteArray& line : lines) {
        if (line.isEmpty()) continue;
        const auto selector = static_cast<unsigned char>(line[0]);
        const Json frame = framework::json::tryParse(line.mid(1)).value_or(Json());
        const qint64 chatBefore = session.state().chatId;
        const auto before = shown(session.state());
        if (selector % 8 == 7) {
            session.onLobbyMessage(
                framework::SocketData{gateway::kAdvancedChatStatusCmd, 1, frame});
        } else if (selector % 8 == 6) {
            session.onSocketClose();
        } else {
            const int cmd = kChatCommands[selector % kChatCommandCount];
            session.onChatMessage(framework::SocketData{cmd, 1, frame});
            if (namesAnotherRoom(frame, chatBefore)) {
                fuzzing::check(shown(session.state()) == before,
                               "another room's frame changes nothing shown");
            }
        }
        fuzzing::check(session.notes().size() <= agent::PreInquirySession::kMaxNotes,
                       "the log keeps its bound");
        fuzzing::check(chatBefore <= 0 || session.state().chatId == chatBefore,
                       "a known chat id stays");
        fuzzing::check(!session.canSend() || session.state().chatId > 0,
                       "nothing is sent before the room is known");
    }
    return 0;
}
