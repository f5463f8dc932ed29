#include "velmora/core/utils/compact_json.h"

#include <QCryptographicHash>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {
namespace {

using framework::Json;

// Number.prototype.toString's layout of the shortest round-trip digits, with ".0" on a whole
// value that is written without an exponent.
void appendCompactDouble(QByteArray& out, double value) {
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
    std::string digits;
    for (char c : text.substr(0, e)) {
        if (c != '.') digits += c;
    }
    int exponent = 0;
    const std::string_view exponentText = text.substr(e + 1);
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    const int k = int(digits.size());
    const int n = exponent + 1;  // digits before the decimal point
    if (k <= n && n <= 21) {
        out += digits.c_str();
        out += QByteArray(n - k, '0');
        out += ".0";
    } else if (0 < n && n <= 21) {
        out += QByteArrayView(digits.data(), n);
        out += '.';
        out += QByteArrayView(digits.data() + n, k - n);
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out += QByteArray(-n, '0');
        out += digits.c_str();
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out += QByteArrayView(digits.data() + 1, k - 1);
        }
        out += n - 1 >= 0 ? "e+" : "e-";
        out += QByteArray::number(std::abs(n - 1));
    }
}

void appendCompactString(QByteArray& out, const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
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
                if (u < 0x20) {
                    out += "\\u00";
                    out += kHex[u >> 4];
                    out += kHex[u & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void appendCompactValue(QByteArray& out, const Json& value, JsonKeyOrder order, int depth) {
    switch (value.type()) {
        case Json::value_t::null:
            out += "null";
            return;
        case Json::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            return;
        case Json::value_t::number_integer:
            out += QByteArray::number(qlonglong(value.get<std::int64_t>()));
            return;
        case Json::value_t::number_unsigned:
            out += QByteArray::number(qulonglong(value.get<std::uint64_t>()));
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
                appendCompactValue(out, element, order, depth + 1);
            }
            out += ']';
            return;
        }
        case Json::value_t::object: {
            framework::json::checkNesting(depth + 1, "<value>");
            const auto& object = value.get_ref<const Json::object_t&>();
            std::vector<const Json::object_t::value_type*> entries;
            entries.reserve(object.size());
            for (const auto& entry : object) entries.push_back(&entry);
            if (order == JsonKeyOrder::SortedUtf16) {
                std::vector<std::pair<std::u16string, const Json::object_t::value_type*>> keyed;
                keyed.reserve(entries.size());
                for (const auto* entry : entries) {
                    keyed.emplace_back(QString::fromStdString(entry->first).toStdU16String(),
                                       entry);
                }
                std::sort(keyed.begin(), keyed.end(),
                          [](const auto& a, const auto& b) { return a.first < b.first; });
                for (std::size_t i = 0; i < keyed.size(); ++i) entries[i] = keyed[i].second;
            }
            out += '{';
            bool first = true;
            for (const auto* entry : entries) {
                if (!first) out += ',';
                first = false;
                appendCompactString(out, entry->first);
                out += ':';
                appendCompactValue(out, entry->second, order, depth + 1);
            }
            out += '}';
            return;
        }
        case Json::value_t::binary:
        case Json::value_t::discarded:
            throw framework::JsonFormatError("<value>", "a value without a JSON text form");
    }
}

}  // namespace

QByteArray compactJson(const Json& value, JsonKeyOrder order) {
    QByteArray out;
    appendCompactValue(out, value, order, 0);
    return out;
}

QString compactJsonSha256(const Json& value, JsonKeyOrder order) {
    return QString::fromLatin1(
        QCryptographicHash::hash(compactJson(value, order), QCryptographicHash::Sha256).toHex());
}

}  // namespace velmora
