#include <simdjson.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_document.h"

namespace framework::json {

namespace {

// Texts up to this size are read by one parser kept per thread; a larger text gets a parser of its
// own, so the buffers of a rare large text are not held afterwards.
constexpr std::size_t kKeptParserBytes = std::size_t(256) << 10;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Whether the digits of an integer (after its sign) are outside int64 and uint64.
bool integerTextOverflows(std::string_view digits, bool negative) {
    if (digits.size() > 1 && digits.front() == '0') return false;  // refused either way
    const std::string_view limit = negative ? "9223372036854775808" : "18446744073709551615";
    return digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit);
}

// An integer outside int64 and uint64 reads as a double, but simdjson refuses it, so such a text is
// read again as this copy, with ".0" after each of those integers; none when it has no such one.
std::optional<std::string> widenedIntegers(std::string_view text) {
    std::string out;
    bool widened = false;
    std::size_t copied = 0;
    std::size_t i = 0;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
            }
            ++i;
            continue;
        }
        if (c != '-' && !isDigit(c)) {
            ++i;
            continue;
        }
        const bool negative = c == '-';
        const std::size_t digitsAt = i + (negative ? 1 : 0);
        std::size_t end = digitsAt;
        while (end < text.size() && isDigit(text[end])) ++end;
        const bool fraction =
            end < text.size() && (text[end] == '.' || text[end] == 'e' || text[end] == 'E');
        if (fraction) {
            while (end < text.size() &&
                   (isDigit(text[end]) || text[end] == '.' || text[end] == 'e' ||
                    text[end] == 'E' || text[end] == '+' || text[end] == '-')) {
                ++end;
            }
        } else if (integerTextOverflows(text.substr(digitsAt, end - digitsAt), negative)) {
            out.append(text.substr(copied, end - copied)).append(".0");
            copied = end;
            widened = true;
        }
        i = std::max(end, i + 1);
    }
    if (!widened) return std::nullopt;
    out.append(text.substr(copied));
    return out;
}

Json simdScalar(const simdjson::dom::element& e) {
    using simdjson::dom::element_type;
    switch (e.type()) {
        // Non-negative integers are unsigned, as nlohmann reads them.
        case element_type::INT64: {
            const std::int64_t v = e.get_int64().value_unsafe();
            return v >= 0 ? Json(std::uint64_t(v)) : Json(v);
        }
        case element_type::UINT64:
            return Json(e.get_uint64().value_unsafe());
        case element_type::DOUBLE:
            return Json(e.get_double().value_unsafe());
        case element_type::STRING:
            return Json(std::string(e.get_string().value_unsafe()));
        case element_type::BOOL:
            return Json(e.get_bool().value_unsafe());
        default:
            return Json(nullptr);
    }
}

// A container being filled: its Json and where its source stands.
struct OpenSimdContainer {
    Json* target;
    bool isArray;
    simdjson::dom::array::iterator arrayAt{}, arrayEnd{};
    simdjson::dom::object::iterator objectAt{}, objectEnd{};
};

// Makes `slot` an empty copy of container `e` with room for its entries, or the scalar itself.
std::optional<OpenSimdContainer> openSimdContainer(const simdjson::dom::element& e, Json& slot) {
    using simdjson::dom::element_type;
    if (e.type() == element_type::ARRAY) {
        const simdjson::dom::array a = e.get_array().value_unsafe();
        slot = Json::array();
        slot.get_ref<Json::array_t&>().reserve(a.size());
        return OpenSimdContainer{&slot, true, a.begin(), a.end()};
    }
    if (e.type() == element_type::OBJECT) {
        const simdjson::dom::object o = e.get_object().value_unsafe();
        slot = Json::object();
        slot.get_ref<Json::object_t&>().reserve(o.size());
        return OpenSimdContainer{&slot, false, {}, {}, o.begin(), o.end()};
    }
    slot = simdScalar(e);
    return std::nullopt;
}

// Builds the value without recursing. Every container is reserved before it is filled, so the
// pointers kept on the stack stay valid. A repeated key keeps its first place and takes the last
// value.
Json buildFromSimd(const simdjson::dom::element& root) {
    Json out;
    std::vector<OpenSimdContainer> open;
    if (auto first = openSimdContainer(root, out)) open.push_back(*first);
    while (!open.empty()) {
        OpenSimdContainer& top = open.back();
        Json* slot = nullptr;
        simdjson::dom::element child;
        if (top.isArray) {
            if (top.arrayAt == top.arrayEnd) {
                open.pop_back();
                continue;
            }
            child = *top.arrayAt;
            ++top.arrayAt;
            auto& items = top.target->get_ref<Json::array_t&>();
            slot = &items.emplace_back();
        } else {
            if (top.objectAt == top.objectEnd) {
                open.pop_back();
                continue;
            }
            const simdjson::dom::key_value_pair field = *top.objectAt;
            ++top.objectAt;
            child = field.value;
            // Keys are mostly new: hash once, and only a repeated key finds its first place.
            slot = &top.target->get_ref<Json::object_t&>()
                        .emplace(std::string(field.key))
                        .first->second;
        }
        if (auto inner = openSimdContainer(child, *slot)) open.push_back(*inner);
    }
    return out;
}

// simdjson counts a level per value, the innermost scalar included, so a value under more than
// kMaxNesting containers is too deep: the tree is never built, and no copy, comparison or dump of
// an outside value recurses past the cap.
constexpr std::size_t kParserDepth = std::size_t(kMaxNesting) + 1;

// The root of `text` in `parser`'s tree; `widened` keeps the text read when integers had to be
// widened.
simdjson::error_code parseRoot(simdjson::dom::parser& parser, std::string_view text,
                               std::string& widened, simdjson::dom::element& root) {
    simdjson::error_code error = parser.parse(text.data(), text.size()).get(root);
    if (error == simdjson::NUMBER_ERROR) {
        auto retried = widenedIntegers(text);
        if (!retried) return error;
        widened = std::move(*retried);
        error = parser.parse(widened.data(), widened.size()).get(root);
    }
    return error;
}

// The text the parsers read: without a leading byte order mark, up to a NUL byte (as the reader
// before this one read "{}\0..." as "{}"). Empty for no text, which is no JSON (and simdjson would
// copy from a null pointer).
std::string_view readableText(QByteArrayView utf8) {
    std::string_view text(utf8.data(), std::size_t(utf8.size()));
    if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
    return text.substr(0, text.find('\0'));
}

std::size_t parserRoom(std::string_view text) { return std::max<std::size_t>(text.size(), 64); }

// The value of `utf8`, or why there is none: simdjson's error (EMPTY for no text).
struct ParsedText {
    std::optional<Json> value;
    simdjson::error_code error = simdjson::SUCCESS;
};

ParsedText parseText(QByteArrayView utf8) {
    const std::string_view text = readableText(utf8);
    if (text.empty()) return {std::nullopt, simdjson::EMPTY};
    const std::size_t room = parserRoom(text);
    const auto build = [&](simdjson::dom::parser& parser) -> ParsedText {
        simdjson::dom::element root;
        std::string widened;
        if (const auto error = parseRoot(parser, text, widened, root)) return {std::nullopt, error};
        return {buildFromSimd(root), simdjson::SUCCESS};
    };
    if (text.size() > kKeptParserBytes) {
        simdjson::dom::parser own;
        if (const auto error = own.allocate(room, kParserDepth)) return {std::nullopt, error};
        return build(own);
    }
    thread_local simdjson::dom::parser kept;
    if (room > kept.capacity() || kept.max_depth() != kParserDepth) {
        if (const auto error = kept.allocate(std::max(room, kept.capacity()), kParserDepth)) {
            return {std::nullopt, error};
        }
    }
    return build(kept);
}

std::string tooDeep() { return "nested deeper than " + std::to_string(kMaxNesting) + " levels"; }

// Accepts every event: only the reader's own refusals matter.
class SilentSaxReader : public nlohmann::json_sax<Json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        throw e;
    }
};

}  // namespace

struct DomDocument::State {
    simdjson::dom::parser parser;
    std::string widened;
    simdjson::dom::element root;
    qsizetype textBytes = 0;
};

DomDocument::DomDocument() : _state(std::make_unique<State>()) {}
DomDocument::~DomDocument() = default;

std::shared_ptr<const DomDocument> DomDocument::parse(QByteArrayView utf8) {
    const std::string_view text = readableText(utf8);
    if (text.empty()) return nullptr;
    std::shared_ptr<DomDocument> document(new DomDocument);
    State& state = *document->_state;
    if (state.parser.allocate(parserRoom(text), kParserDepth) ||
        parseRoot(state.parser, text, state.widened, state.root)) {
        return nullptr;
    }
    state.textBytes = utf8.size();
    return document;
}

DomValue DomDocument::root() const { return _state->root; }

qsizetype DomDocument::textBytes() const { return _state->textBytes; }

Json DomDocument::envelope() const {
    const simdjson::dom::element& root = _state->root;
    if (!root.is_object()) return buildFromSimd(root);
    Json out = Json::object();
    for (const simdjson::dom::key_value_pair entry : simdjson::dom::object(root)) {
        Json& slot = out[std::string(entry.key)];
        if (entry.key != "data") {
            slot = buildFromSimd(entry.value);
        } else if (entry.value.is_array()) {
            slot = Json::array();
        } else if (entry.value.is_object()) {
            slot = Json::object();
        } else {
            slot = simdScalar(entry.value);
        }
    }
    return out;
}

Json jsonOfDom(const DomValue& value) { return buildFromSimd(value); }

Json parse(const QByteArray& utf8) {
    ParsedText parsed = parseText(utf8);
    if (!parsed.value) {
        throw JsonTypeError("<document>", parsed.error == simdjson::DEPTH_ERROR
                                              ? tooDeep()
                                              : std::string("malformed JSON text"));
    }
    return std::move(*parsed.value);
}

Json parse(const QString& text) { return parse(text.toUtf8()); }

std::optional<Json> tryParse(QByteArrayView utf8) { return parseText(utf8).value; }

QString parseError(QByteArrayView utf8) {
    const ParsedText parsed = parseText(utf8);
    if (parsed.value) return {};
    if (parsed.error == simdjson::DEPTH_ERROR) return QString::fromStdString(tooDeep());
    // The parser above says only whether; nlohmann's reader, run without building a value, says
    // where and what.
    try {
        SilentSaxReader reader;
        Json::sax_parse(utf8.begin(), utf8.end(), &reader);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("malformed JSON text");
}

}  // namespace framework::json
