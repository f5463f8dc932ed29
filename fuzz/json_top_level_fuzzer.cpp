// Any text through the JSON top-level scanner, checked against the JSON library it stands in
// for: the same verdict, and for an accepted object or array the same length and the same
// distinct keys in document order.
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/core/json/json.h"
#include "framework/core/json/json_top_level.h"
#include "fuzz_check.h"
#include "json_parse_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    namespace json = framework::json;
    using framework::Json;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::string utf8 = text.toStdString();
    const std::optional<json::JsonTopLevel> top = json::scanTopLevel(text);
    fuzzing::check(top.has_value() == Json::accept(utf8), "verdict equals the library's");
    if (!top) return 0;
    const Json parsed = Json::parse(utf8);
    if (parsed.is_array()) {
        fuzzing::check(top->shape == json::JsonTopLevel::Shape::Array, "array shape");
        fuzzing::check(top->items == qsizetype(parsed.size()), "array length");
    } else if (parsed.is_object()) {
        fuzzing::check(top->shape == json::JsonTopLevel::Shape::Object, "object shape");
        QStringList keys;
        for (auto it = parsed.begin(); it != parsed.end(); ++it) {
            // A key may begin with U+FEFF, which a plain UTF-8 conversion would drop.
            QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
            keys.append(decode(QByteArrayView(it.key().data(), qsizetype(it.key().size()))));
        }
        fuzzing::check(top->keys == keys, "distinct keys in document order");
    } else {
        fuzzing::check(top->shape == json::JsonTopLevel::Shape::Scalar, "scalar shape");
    }
    return 0;
}
