// Decoding and encoding chat frames of every type the card runtime dispatches, as the gateway
// delivers them: JSON text to a message (BM_Decode), the Json the socket module parsed once to a
// message, what each listener does (BM_DecodeParsed), the frame's bytes through the socket module
// to a listener that decodes it in place (BM_GatewayFrame, info lines off), and a message back to
// JSON text (BM_Encode). The frames are the chat message fuzzer's seeds, each grown to about 1 KB
// and 8 KB by repeating the last element of its longest list (its options, dimensions, records,
// …) or, without a list, by lengthening its text.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QtEndian>
#include <memory>
#include <string>
#include <vector>

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/core/event/socket_data.h"
#include "framework/core/json/json.h"
#include "framework/data/network/gateway_protocol.h"
#include "framework/data/network/network_module_socket.h"
#include "framework/platform/heap_tuning.h"
#include "models/messages/message_body.h"
#include "models/messages/message_types.h"
#include "support/executable_paths.h"

namespace {

using framework::Json;

struct Frame {
    std::string name;
    std::string text;
};

// The longest non-empty list of objects of the frame or of its "info", or nullptr.
Json* longestList(Json& frame) {
    Json* best = nullptr;
    const auto consider = [&best](Json& object) {
        if (!object.is_object()) return;
        for (auto& [key, value] : object.items()) {
            if (value.is_array() && !value.empty() && value.back().is_object() &&
                (!best || value.size() > best->size())) {
                best = &value;
            }
        }
    };
    consider(frame);
    if (frame.contains("info")) consider(frame["info"]);
    return best;
}

// The first text of the frame a reader shows, or nullptr.
Json* growableText(Json& frame) {
    for (const char* key : {"content", "text", "title", "tableName", "userPrompt", "label"}) {
        if (frame.contains(key) && frame[key].is_string()) return &frame[key];
    }
    if (frame.contains("info") && frame["info"].is_object() && frame["info"].contains("text") &&
        frame["info"]["text"].is_string()) {
        return &frame["info"]["text"];
    }
    return nullptr;
}

// The frame grown until its text reaches `bytes`; as it is when nothing in it can grow.
std::string grown(Json frame, std::size_t bytes) {
    std::string text = frame.dump();
    while (text.size() < bytes) {
        if (Json* list = longestList(frame)) {
            list->push_back(list->back());
        } else if (Json* shown = growableText(frame)) {
            *shown = shown->get<std::string>() + "请根据最近两周的实际情况回答。";
        } else {
            break;
        }
        text = frame.dump();
    }
    return text;
}

bool decodes(const std::string& text) {
    try {
        models::MessageBody::fromJson(
            framework::json::parse(QByteArray::fromRawData(text.data(), qsizetype(text.size()))));
        return true;
    } catch (const framework::JsonDecodeError&) {
        return false;
    }
}

std::vector<Frame> loadFrames() {
    std::vector<Frame> frames;
    const QDir dir(testing_support::besideExecutable(CHAT_FRAMES_DIR));
    for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) {
        QFile in(dir.filePath(file));
        if (!in.open(QIODevice::ReadOnly)) continue;
        const std::optional<Json> parsed = framework::json::tryParse(in.readAll());
        if (!parsed || !parsed->is_object() || !(*parsed)["type"].is_number_integer()) continue;
        const qint64 type = (*parsed)["type"].get<qint64>();
        if (!models::messageDecoder(type)) continue;
        std::string previous;
        for (const std::size_t bytes : {std::size_t(1024), std::size_t(8192)}) {
            std::string text = grown(*parsed, bytes);
            // Seeds that are refused on purpose, and frames that cannot grow further, once only.
            if (text == previous || !decodes(text)) continue;
            previous = text;
            frames.push_back({std::to_string(type) + "/" + file.toStdString() + "/" +
                                  std::to_string(text.size() / 1024) + "KB",
                              std::move(text)});
        }
    }
    return frames;
}

void decode(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        const std::shared_ptr<models::MessageBody> message = models::MessageBody::fromJson(
            framework::json::parse(QByteArray::fromRawData(text.data(), qsizetype(text.size()))));
        benchmark::DoNotOptimize(message.get());
    }
    state.SetBytesProcessed(state.iterations() * qint64(text.size()));
    state.counters["bytes"] = double(text.size());
}

void decodeParsed(benchmark::State& state, const std::string& text) {
    const Json frame =
        framework::json::parse(QByteArray::fromRawData(text.data(), qsizetype(text.size())));
    for (auto _ : state) {
        const std::shared_ptr<models::MessageBody> message = models::MessageBody::fromJson(frame);
        benchmark::DoNotOptimize(message.get());
    }
    state.SetBytesProcessed(state.iterations() * qint64(text.size()));
    state.counters["bytes"] = double(text.size());
}

// A server frame of the chat node carrying `text` as its JSON payload.
QByteArray chatNodeFrame(const std::string& text) {
    namespace gateway = framework::gateway;
    QByteArray message;
    for (const qint32 word : {gateway::kChatNode, gateway::kCardMessageCmd, 0, 0,
                              gateway::kPayloadJson, qint32(text.size())}) {
        char bytes[4];
        qToBigEndian<qint32>(word, bytes);
        message.append(bytes, 4);
    }
    return message.append(text.data(), qsizetype(text.size()));
}

void gatewayFrame(benchmark::State& state, const std::string& text) {
    const QByteArray message = chatNodeFrame(text);
    const QString topic =
        framework::EventType::onSocketMsg + QString::number(framework::gateway::kChatNode);
    std::shared_ptr<models::MessageBody> decoded;
    const auto handle = framework::Application::on(
        topic,
        [&decoded](const QVariant& argument) {
            if (const auto* data = framework::socketDataIn(argument)) {
                decoded = models::MessageBody::fromJson(data->data);
            }
        },
        true);
    for (auto _ : state) {
        framework::NetworkModuleSocket::onMessage(message);
        benchmark::DoNotOptimize(decoded.get());
        decoded.reset();
    }
    framework::Application::off(topic, handle);
    state.SetBytesProcessed(state.iterations() * qint64(text.size()));
    state.counters["bytes"] = double(text.size());
}

void encode(benchmark::State& state, const std::string& text) {
    const std::shared_ptr<models::MessageBody> message = models::MessageBody::fromJson(
        framework::json::parse(QByteArray::fromRawData(text.data(), qsizetype(text.size()))));
    for (auto _ : state) {
        std::string out = message->toJson().dump();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = double(text.size());
}

}  // namespace

int main(int argc, char** argv) {
    framework::tuneHeap();  // as the application runs
    // As the application runs, less the bus's info line per frame, a write to stderr.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    const std::vector<Frame> frames = loadFrames();
    for (const Frame& frame : frames) {
        benchmark::RegisterBenchmark(("BM_Decode/" + frame.name).c_str(), decode, frame.text)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_DecodeParsed/" + frame.name).c_str(), decodeParsed,
                                     frame.text)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_GatewayFrame/" + frame.name).c_str(), gatewayFrame,
                                     frame.text)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_Encode/" + frame.name).c_str(), encode, frame.text)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
