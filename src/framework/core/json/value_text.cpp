#include "framework/core/json/value_text.h"

#include <QStringDecoder>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace framework::json {

QString utf8Text(std::string_view text) {
    if (!text.starts_with("\xEF\xBB\xBF")) {
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(text.data(), qsizetype(text.size())));
}

QString compactUtf8Text(std::string_view text) {
    QString decoded = utf8Text(text);
    if (decoded.capacity() == decoded.size()) return decoded;
    // A short text moves into a block of its length, and the decoder's block is used again by
    // the next; a long one gives back the rest in place, a remainder large enough to be used.
    constexpr qsizetype kCopiedUnits = 512;
    if (decoded.size() > kCopiedUnits) {
        decoded.squeeze();
        return decoded;
    }
    return QString(decoded.constData(), decoded.size());
}

QString realText(double v) {
    if (v == 0) return std::signbit(v) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    const bool negative = sci.front() == '-';
    if (negative) sci.erase(0, 1);
    const auto e = sci.find('e');
    const int exponent = std::atoi(sci.c_str() + e + 1);
    std::string digits = sci.substr(0, e);
    if (digits.size() > 1) digits.erase(1, 1);  // the decimal point after the first digit

    std::string out;
    const double magnitude = std::fabs(v);
    if (magnitude >= 1e-6 && magnitude < 1e21) {
        if (exponent < 0) {
            out = "0." + std::string(size_t(-exponent - 1), '0') + digits;
        } else if (size_t(exponent) + 1 >= digits.size()) {
            out = digits + std::string(size_t(exponent) + 1 - digits.size(), '0') + ".0";
        } else {
            out =
                digits.substr(0, size_t(exponent) + 1) + "." + digits.substr(size_t(exponent) + 1);
        }
    } else {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += exponent < 0 ? "e-" : "e+";
        out += std::to_string(std::abs(exponent));
    }
    return QString::fromStdString(negative ? "-" + out : out);
}

QString valueText(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string:
            return utf8Text(value.get_ref<const std::string&>());
        case Json::value_t::number_integer:
            return QString::number(value.get<qint64>());
        case Json::value_t::number_unsigned:
            return QString::number(value.get<quint64>());
        case Json::value_t::number_float:
            return realText(value.get<double>());
        case Json::value_t::boolean:
            return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
        case Json::value_t::null:
            return QStringLiteral("null");
        default:
            return dump(value);
    }
}

}  // namespace framework::json

namespace framework::json {

const Json& memberOrNull(const Json& object, std::string_view key) {
    static const Json absent;
    if (!object.is_object()) return absent;
    auto it = object.find(key);
    return it == object.end() ? absent : *it;
}

std::optional<QString> memberText(const Json& object, std::string_view key) {
    const Json& value = memberOrNull(object, key);
    if (value.is_null()) return std::nullopt;
    return valueText(value);
}

}  // namespace framework::json
