// The resource library's lenient readers: arbitrary JSON never throws, a list keeps only its
// objects, a read resource writes JSON that reads back equal, and the display items build from
// any media or configuration element.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "framework/core/json/json.h"
#include "framework/core/json/json_lenient.h"
#include "fuzz_check.h"
#include "json_parse_check.h"
#include "models/library/library_config_vo.h"
#include "models/library/library_items.h"
#include "models/library/resource_info.h"

namespace {

using framework::Json;
namespace json = framework::json;

void readEverywhere(const Json& value) {
    json::lenientInt(value);
    json::lenientText(value);
    for (const char* key : {"id", "name", "minutes", "intro"}) {
        json::lenientInt(value, key);
        json::lenientText(value, key);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    const QByteArray text =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    Json value;
    try {
        value = json::parse(text);
    } catch (const framework::JsonTypeError&) {
        return 0;
    }
    readEverywhere(value);
    const QList<models::ResourceInfo> list = models::ResourceInfo::listFromJson(value);
    qsizetype objects = 0;
    if (value.is_array()) {
        for (const Json& element : value) {
            readEverywhere(element);
            if (element.is_object()) ++objects;
        }
    }
    fuzzing::check(list.size() == objects, "every object of a list is read, nothing else");
    for (const models::ResourceInfo& r : list) {
        fuzzing::check(models::ResourceInfo::fromJson(r.toJson()) == r,
                       "a written resource reads back equal");
        models::LibraryMediaItem::fromResource(r);
    }
    const QList<models::QuizConfig> configs = models::libraryVoList<models::QuizConfig>(value);
    fuzzing::check(configs.size() == objects, "every object is a configuration");
    for (const models::QuizConfig& c : configs) {
        c.language();
        models::LibraryConfigItem::fromConfig(c);
    }
    return 0;
}
