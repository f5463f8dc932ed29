#include "velmora/core/utils/compact_json.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/utils/sha256.h"
#include "velmora/core/utils/compact_json_text.h"

namespace velmora {
namespace {

using framework::Json;
using Entry = Json::object_t::value_type;

bool isAsciiText(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void appendCompactValue(std::string& out, const Json& value, JsonKeyOrder order, int depth,
                        std::vector<const Entry*>& scratch) {
    switch (value.type()) {
        case Json::value_t::null:
            out += "null";
            return;
        case Json::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            return;
        case Json::value_t::number_integer:
            appendCompactInteger(out, value.get<std::int64_t>());
            return;
        case Json::value_t::number_unsigned:
            appendCompactInteger(out, value.get<std::uint64_t>());
            return;
        case Json::value_t::number_float:
            appendCompactDouble(out, value.get<double>());
            return;
        case Json::value_t::string:
            appendCompactString(out, value.get_ref<const std::string&>());
            return;
        case Json::value_t::array: {
            framework::json::checkNesting(depth + 1, "<value>");
            out += '[';
            bool first = true;
            for (const Json& element : value) {
                if (!first) out += ',';
                first = false;
                appendCompactValue(out, element, order, depth + 1, scratch);
            }
            out += ']';
            return;
        }
        case Json::value_t::object: {
            framework::json::checkNesting(depth + 1, "<value>");
            const auto& object = value.get_ref<const Json::object_t&>();
            // The entries of every open object share one stack, so writing allocates nothing
            // per object once the stack has grown.
            const std::size_t base = scratch.size();
            for (const Entry& entry : object) scratch.push_back(&entry);
            const auto first = scratch.begin() + std::ptrdiff_t(base);
            const auto ascii = [](const Entry* entry) { return isAsciiText(entry->first); };
            if (order == JsonKeyOrder::SortedUtf16 && std::all_of(first, scratch.end(), ascii)) {
                // ASCII bytes order as their UTF-16 code units do; no conversion needed.
                // Keys mostly differ in their first byte, which settles them without memcmp.
                std::sort(first, scratch.end(), [](const Entry* a, const Entry* b) {
                    const std::string& x = a->first;
                    const std::string& y = b->first;
                    if (!x.empty() && !y.empty() && x.front() != y.front()) {
                        return static_cast<unsigned char>(x.front()) <
                               static_cast<unsigned char>(y.front());
                    }
                    return x < y;
                });
            } else if (order == JsonKeyOrder::SortedUtf16) {
                std::vector<std::pair<std::u16string, const Entry*>> keyed;
                keyed.reserve(object.size());
                for (auto it = first; it != scratch.end(); ++it) {
                    keyed.emplace_back(framework::json::utf8Text((*it)->first).toStdU16String(),
                                       *it);
                }
                std::sort(keyed.begin(), keyed.end(),
                          [](const auto& a, const auto& b) { return a.first < b.first; });
                for (std::size_t i = 0; i < keyed.size(); ++i) scratch[base + i] = keyed[i].second;
            }
            out += '{';
            for (std::size_t i = 0; i < object.size(); ++i) {
                if (i > 0) out += ',';
                // Read by position: nested objects grow the stack and may move it.
                const Entry* entry = scratch[base + i];
                appendCompactString(out, entry->first);
                out += ':';
                appendCompactValue(out, entry->second, order, depth + 1, scratch);
            }
            out += '}';
            scratch.resize(base);
            return;
        }
        case Json::value_t::binary:
        case Json::value_t::discarded:
            throw framework::JsonFormatError("<value>", "a value without a JSON text form");
    }
}

std::string compactText(const Json& value, JsonKeyOrder order) {
    std::string out;
    out.reserve(4096);
    std::vector<const Entry*> scratch;
    scratch.reserve(64);
    appendCompactValue(out, value, order, 0, scratch);
    return out;
}

}  // namespace

QByteArray compactJson(const Json& value, JsonKeyOrder order) {
    const std::string out = compactText(value, order);
    return QByteArray(out.data(), qsizetype(out.size()));
}

QString compactJsonSha256(const Json& value, JsonKeyOrder order) {
    // Hashed where it was written, without a copy.
    const std::string out = compactText(value, order);
    return QString::fromLatin1(
        framework::Sha256::hash(QByteArrayView(out.data(), qsizetype(out.size()))).toHex());
}

}  // namespace velmora
