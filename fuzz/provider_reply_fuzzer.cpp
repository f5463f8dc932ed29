// What the provider layer reads of a vendor's bytes: one streamed data-line payload through
// both chunk dialects, a whole answer through every vendor's reply parser, an error body
// through the Aliyun readers, and a definition document through the loader. The first byte
// picks the reader. Only the parsers' documented refusals (JsonTypeError, ProviderException,
// StateError) may escape; another exception or a sanitizer report is a fault.
#include <QByteArray>
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "fuzz/fuzz_check.h"
#include "ignore_messages.h"
#include "json_parse_check.h"
#include "velmora/core/provider/config/provider_definition_loader.h"
#include "velmora/core/provider/providers/aliyun_provider.h"
#include "velmora/core/provider/providers/anthropic_provider.h"
#include "velmora/core/provider/providers/deepseek_provider.h"
#include "velmora/core/provider/providers/openai_provider.h"
#include "velmora/core/provider/providers/sse_chunk_decoder.h"

namespace {

void parseWhole(const framework::Json& reply, uint8_t which) {
    try {
        switch (which % 4) {
            case 0:
                velmora::AliyunProvider().parseResponse(reply);
                break;
            case 1:
                velmora::DeepSeekProvider().parseResponse(reply);
                break;
            case 2:
                velmora::OpenAIProvider::parseResponse(reply);
                break;
            default:
                velmora::AnthropicProvider::parseResponse(reply);
        }
    } catch (const framework::JsonTypeError&) {
    } catch (const velmora::ProviderException&) {
    } catch (const framework::StateError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(fuzzing::ignoreMessages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    if (size == 0) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 4) {
        case 0:
            for (const auto dialect : {velmora::SseChunkDecoder::Dialect::stopMarker,
                                       velmora::SseChunkDecoder::Dialect::finishChunk}) {
                const auto chunk = velmora::SseChunkDecoder(dialect).decode(bytes);
                fuzzing::check(!chunk || chunk->is_object(), "a chunk is an object");
            }
            break;
        case 1:
            if (const auto reply = framework::json::tryParse(bytes))
                parseWhole(*reply, data[0] >> 2);
            break;
        case 2: {
            const QString text = QString::fromUtf8(bytes);
            velmora::AliyunProvider::_parseStreamError(text);
            if (const auto body = framework::json::tryParse(bytes); body && body->is_object()) {
                velmora::AliyunProvider::_extractErrorMessage(*body);
            }
            break;
        }
        default:
            velmora::ProviderDefinitionLoader::loadFromJsonString(QString::fromUtf8(bytes));
    }
    return 0;
}
