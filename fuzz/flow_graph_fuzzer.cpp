// Questionnaire and navigation flow graphs from text, then every walk over them and a run of
// the local engine: each walk and each engine step ends (a cycle, a long chain or a dangling
// connection never hangs one or overflows the stack), fails only with the decoders' or the
// walks' own errors, and a decoded flow encodes to a text that decodes to the same encoding.
// The flow read from simdjson's tree is the flow read from its Json, or fails with the same error.
#include <simdjson.h>

#include <QByteArray>
#include <QCoroTask>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_document.h"
#include "fuzz_check.h"
#include "json_parse_check.h"
#include "models/chat_engine/chat_engine.h"
#include "models/engine/info/chat_flow_info.h"
#include "models/engine/info/nav_flow_info.h"

namespace {

using framework::Json;
using models::engine::ChatEngine;
using models::engine::ChatFlowInfo;
using models::engine::NavFlowInfo;

QCoro::Task<> engineStep(std::shared_ptr<ChatEngine> engine, bool first, bool* ended) {
    try {
        if (first) {
            co_await engine->startNext();
        } else {
            co_await engine->userAction(QStringLiteral("trigger_next"));
        }
    } catch (const std::runtime_error&) {
        // The decoders' and the walks' own errors (JsonDecodeError derives from it).
    }
    *ended = true;
}

// With callbacks that answer at once, every step of the engine ends before it returns.
void runEngine(const ChatFlowInfo& flow) {
    auto engine = std::make_shared<ChatEngine>(
        -1, models::engine::ChatFlowContext(-1), flow,
        [](models::QuizResultSaveItem) -> QCoro::Task<> { co_return; },
        [](models::QuizResultMap, QList<models::engine::ChatNodeInfo>)
            -> QCoro::Task<QList<models::QuizExplainItemData>> { co_return {}; });
    // A few steps suffice: each one walks as far as the graph lets it.
    for (int step = 0; step < 16; ++step) {
        bool ended = false;
        QCoro::Task<> task = engineStep(engine, step == 0, &ended);
        fuzzing::check(ended, "an engine step whose callbacks answer at once ends at once");
    }
    engine->close();
}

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

// The flow's encoding, or the error that refused it.
template <class Decode>
std::string outcome(Decode decode) {
    try {
        return decode().toJson().dump();
    } catch (const framework::JsonDecodeError& error) {
        return std::string("error ") + error.key() + ": " + error.what();
    }
}

void compareTreeRead(const QByteArray& text, const Json& parsed) {
    const auto document = framework::json::DomDocument::parse(text);
    fuzzing::check(document != nullptr, "a text that parses also parses as a document");
    const framework::json::DomValue root = document->root();
    fuzzing::check(outcome([&] { return ChatFlowInfo::fromDom(root); }) ==
                       outcome([&] { return ChatFlowInfo::fromJson(parsed); }),
                   "a flow reads from the tree as from its Json");
    fuzzing::check(outcome([&] { return NavFlowInfo::fromDom(root); }) ==
                       outcome([&] { return NavFlowInfo::fromJson(parsed); }),
                   "a navigation flow reads from the tree as from its Json");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<Json> parsed = framework::json::tryParse(text);
    if (!parsed) return 0;
    compareTreeRead(text, *parsed);
    try {
        ChatFlowInfo flow = ChatFlowInfo::fromJson(*parsed);
        try {
            runEngine(flow);
        } catch (const std::runtime_error&) {
            // The question count of an ill-typed node type.
        }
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
