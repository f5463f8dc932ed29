#include "velmora/core/zareve/zareve_canonical_json.h"

#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace velmora {

namespace {

void appendCanonicalString(QByteArray& out, const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.append('"');
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\b':
                out.append("\\b");
                break;
            case '\t':
                out.append("\\t");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\f':
                out.append("\\f");
                break;
            case '\r':
                out.append("\\r");
                break;
            default:
                if (u < 0x20) {
                    out.append("\\u00").append(kHex[u >> 4]).append(kHex[u & 0xF]);
                } else {
                    out.append(c);
                }
        }
    }
    out.append('"');
}

// The shortest digits that read back to `value`, laid out as ECMAScript numbers are, with ".0"
// on whole values written without an exponent.
void appendCanonicalDouble(QByteArray& out, double value) {
    if (!std::isfinite(value)) {
        out.append("null");  // JSON has no such number; the reader never gives one
        return;
    }
    if (value == 0) {
        out.append(std::signbit(value) ? "-0.0" : "0.0");
        return;
    }
    char buffer[64];
    const auto res =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string sci(buffer, res.ptr);
    // "-d.ddde±xx": digits without the point, and the decimal exponent of the first digit.
    const std::size_t e = sci.find('e');
    std::string digits;
    bool negative = false;
    for (std::size_t i = 0; i < e; ++i) {
        if (sci[i] == '-')
            negative = true;
        else if (sci[i] != '.')
            digits.push_back(sci[i]);
    }
    const int exponent = std::stoi(sci.substr(e + 1));
    const int k = int(digits.size());
    const int n = exponent + 1;  // position of the decimal point after the first n digits
    if (negative) out.append('-');
    if (n >= 1 && n <= 21) {
        if (k <= n) {
            out.append(digits.c_str()).append(std::string(std::size_t(n - k), '0').c_str());
            out.append(".0");
        } else {
            out.append(digits.substr(0, std::size_t(n)).c_str())
                .append('.')
                .append(digits.substr(std::size_t(n)).c_str());
        }
        return;
    }
    if (n <= 0 && n > -6) {
        out.append("0.").append(std::string(std::size_t(-n), '0').c_str());
        out.append(digits.c_str());
        return;
    }
    out.append(digits[0]);
    if (k > 1) out.append('.').append(digits.substr(1).c_str());
    out.append('e').append(n - 1 >= 0 ? '+' : '-');
    out.append(QByteArray::number(std::abs(n - 1)));
}

bool zareveKeyLess(const std::string& a, const std::string& b) {
    const QString qa = QString::fromUtf8(a.data(), qsizetype(a.size()));
    const QString qb = QString::fromUtf8(b.data(), qsizetype(b.size()));
    return QStringView(qa).compare(QStringView(qb), Qt::CaseSensitive) < 0;
}

void appendCanonical(QByteArray& out, const framework::Json& value) {
    using framework::Json;
    switch (value.type()) {
        case Json::value_t::object: {
            std::vector<const std::string*> keys;
            keys.reserve(value.size());
            for (auto it = value.begin(); it != value.end(); ++it) keys.push_back(&it.key());
            std::sort(keys.begin(), keys.end(), [](const std::string* a, const std::string* b) {
                return zareveKeyLess(*a, *b);
            });
            out.append('{');
            bool first = true;
            for (const std::string* key : keys) {
                if (!first) out.append(',');
                first = false;
                appendCanonicalString(out, *key);
                out.append(':');
                appendCanonical(out, value.find(*key).value());
            }
            out.append('}');
            return;
        }
        case Json::value_t::array: {
            out.append('[');
            bool first = true;
            for (const Json& element : value) {
                if (!first) out.append(',');
                first = false;
                appendCanonical(out, element);
            }
            out.append(']');
            return;
        }
        case Json::value_t::string:
            appendCanonicalString(out, value.get_ref<const std::string&>());
            return;
        case Json::value_t::number_integer:
            out.append(QByteArray::number(value.get<qint64>()));
            return;
        case Json::value_t::number_unsigned:
            out.append(QByteArray::number(value.get<quint64>()));
            return;
        case Json::value_t::number_float:
            appendCanonicalDouble(out, value.get<double>());
            return;
        case Json::value_t::boolean:
            out.append(value.get<bool>() ? "true" : "false");
            return;
        default:
            out.append("null");
    }
}

}  // namespace

QByteArray zareveCanonicalJson(const framework::Json& value) {
    QByteArray out;
    appendCanonical(out, value);
    return out;
}

}  // namespace velmora
