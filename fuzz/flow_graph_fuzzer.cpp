// Questionnaire and navigation flow graphs from text, then every walk over them: each walk ends
// (a cycle or a dangling connection never hangs one), fails only with the decoders' or the
// walks' own errors, and a decoded flow encodes to a text that decodes to the same encoding.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "models/engine/info/chat_flow_info.h"
#include "models/engine/info/nav_flow_info.h"

namespace {

using framework::Json;
using models::engine::ChatFlowInfo;
using models::engine::NavFlowInfo;

void walkChatFlow(ChatFlowInfo& flow) {
    flow.checkAllNodesSupported();
    try {
        flow.currentBranchNodesCount();
        for (qint64 id : flow.nodes.ids()) {
            flow.isReturnable(id);
            flow.getBackExecutedNode(id);
        }
        // The cursor may go round a cycle; it never takes more steps than asked.
        for (qsizetype step = 0; step < flow.nodes.size() + 2; ++step) {
            if (!flow.nextChatNode()) break;
        }
    } catch (const framework::JsonDecodeError&) {
    } catch (const std::runtime_error&) {
    }
    const Json encoded = flow.toJson();
    fuzzing::check(ChatFlowInfo::fromJson(Json::parse(encoded.dump())).toJson() == encoded,
                   "a decoded flow reads back its own encoding");
}

void walkNavFlow(NavFlowInfo& flow) {
    try {
        flow.parseCategories();
    } catch (const framework::JsonDecodeError&) {
    } catch (const std::runtime_error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<Json> parsed = framework::json::tryParse(text);
    if (!parsed) return 0;
    try {
        ChatFlowInfo flow = ChatFlowInfo::fromJson(*parsed);
        walkChatFlow(flow);
    } catch (const framework::JsonDecodeError&) {
    }
    try {
        NavFlowInfo flow = NavFlowInfo::fromJson(*parsed);
        walkNavFlow(flow);
    } catch (const framework::JsonDecodeError&) {
    }
    return 0;
}
