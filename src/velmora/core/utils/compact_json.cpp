#include "velmora/core/utils/compact_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/utils/sha256.h"

namespace velmora {
namespace {

using framework::Json;
using Entry = Json::object_t::value_type;

template <class Integer>
void appendInteger(std::string& out, Integer value) {
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, std::size_t(end - buffer));
}

// Number.prototype.toString's layout of the shortest round-trip digits, with ".0" on a whole
// value that is written without an exponent.
void appendCompactDouble(std::string& out, double value) {
    if (!std::isfinite(value)) {
        throw framework::JsonFormatError("<value>", "NaN and infinities have no JSON form");
    }
    if (std::signbit(value)) {
        out += '-';
        value = -value;
    }
    char buffer[32];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view text(buffer, std::size_t(end - buffer));
    const std::size_t e = text.find('e');
    char digits[24];
    int k = 0;
    for (char c : text.substr(0, e)) {
        if (c != '.') digits[k++] = c;
    }
    int exponent = 0;
    const std::string_view exponentText = text.substr(e + 1);
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    const int n = exponent + 1;  // digits before the decimal point
    if (k <= n && n <= 21) {
        out.append(digits, std::size_t(k));
        out.append(std::size_t(n - k), '0');
        out += ".0";
    } else if (0 < n && n <= 21) {
        out.append(digits, std::size_t(n));
        out += '.';
        out.append(digits + n, std::size_t(k - n));
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out.append(std::size_t(-n), '0');
        out.append(digits, std::size_t(k));
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits + 1, std::size_t(k - 1));
        }
        out += n - 1 >= 0 ? "e+" : "e-";
        appendInteger(out, std::abs(n - 1));
    }
}

void appendCompactString(std::string& out, const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // Runs of bytes that need no escape are appended whole.
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text, runStart, i - runStart);
        runStart = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += "\\u00";
                out += kHex[u >> 4];
                out += kHex[u & 0xF];
        }
    }
    out.append(text, runStart, std::string::npos);
    out += '"';
}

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
            appendInteger(out, value.get<std::int64_t>());
            return;
        case Json::value_t::number_unsigned:
            appendInteger(out, value.get<std::uint64_t>());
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
                std::sort(first, scratch.end(),
                          [](const Entry* a, const Entry* b) { return a->first < b->first; });
            } else if (order == JsonKeyOrder::SortedUtf16) {
                std::vector<std::pair<std::u16string, const Entry*>> keyed;
                keyed.reserve(object.size());
                for (auto it = first; it != scratch.end(); ++it) {
                    keyed.emplace_back(QString::fromStdString((*it)->first).toStdU16String(), *it);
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

}  // namespace

QByteArray compactJson(const Json& value, JsonKeyOrder order) {
    std::string out;
    std::vector<const Entry*> scratch;
    appendCompactValue(out, value, order, 0, scratch);
    return QByteArray(out.data(), qsizetype(out.size()));
}

QString compactJsonSha256(const Json& value, JsonKeyOrder order) {
    return QString::fromLatin1(framework::Sha256::hash(compactJson(value, order)).toHex());
}

}  // namespace velmora
