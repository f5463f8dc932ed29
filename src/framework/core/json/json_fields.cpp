#include "framework/core/json/json_fields.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "framework/core/json/json_value_rules.h"

namespace framework::json::fields_detail {

namespace {

// Keys are short and mostly differ early: a byte loop beats a call to memcmp.
bool sameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

}  // namespace

void locate(const Json& j, const std::string_view* keys, std::size_t count, const Json** found) {
    const auto& object = j.get_ref<const Json::object_t&>();
    std::fill(found, found + count, nullptr);
    // A large object has a hash index: one look-up per key beats comparing every pair.
    if (object.size() > Json::object_t::kIndexedAbove) {
        for (std::size_t i = 0; i < count; ++i) {
            const auto it = object.find(keys[i]);
            if (it != object.end()) found[i] = &it->second;
        }
        return;
    }
    std::size_t missing = count;
    for (const auto& [name, value] : object) {
        const std::string_view entry(name);
        // No break: a table may read one key into two members.
        for (std::size_t i = 0; i < count; ++i) {
            if (!found[i] && sameKey(keys[i], entry)) {
                found[i] = &value;
                --missing;
            }
        }
        if (missing == 0) return;
    }
}

void throwMissing(const Json* located, std::string_view key, const char* kind) {
    throw mistypedValue(key, kind, located ? "null" : "absent");
}

const Json& locatedOrNull(const Json* located) {
    static const Json absent;
    return located ? *located : absent;
}

const Json& valueOrNull(const Json& j, std::string_view key) {
    static const Json absent;
    auto it = j.find(key);
    return it == j.end() ? absent : *it;
}

void put(Json& j, std::string_view key, Json&& value, bool writesNull) {
    if (value.is_null() && !writesNull) return;
    j[std::string(key)] = std::move(value);
}

void putUnlessEmpty(Json& j, std::string_view key, Json&& value, bool writesNull,
                    bool writesEmpty) {
    if (!writesEmpty && (value.is_object() || value.is_array()) && value.empty()) return;
    put(j, key, std::move(value), writesNull);
}

void putEntry(Json& object, const QString& key, Json&& value) {
    object[key.toStdString()] = std::move(value);
}

void append(Json& array, Json&& value) { array.push_back(std::move(value)); }

const Json::array_t& arrayOf(const Json& v, std::string_view key) {
    if (!v.is_array()) {
        throw JsonTypeError(std::string(key),
                            std::string("expected array, found ") + v.type_name());
    }
    return v.get_ref<const Json::array_t&>();
}

void expectObjectValue(const Json& v, std::string_view key) {
    if (!v.is_object()) {
        throw JsonTypeError(std::string(key),
                            std::string("expected object, found ") + v.type_name());
    }
}

Json emptyObject() { return Json::object(); }
Json emptyArray() { return Json::array(); }

void readValue(const Json& v, std::string_view key, qint64& out) { out = toInt(v, key); }
void readValue(const Json& v, std::string_view key, double& out) { out = toDouble(v, key); }
void readValue(const Json& v, std::string_view key, bool& out) { out = toBool(v, key); }
void readValue(const Json& v, std::string_view key, QString& out) { out = toString(v, key); }
void readValue(const Json& v, std::string_view, Json& out) { out = v; }
void readValue(const Json& v, std::string_view key, QList<QString>& out) {
    readValue<QString>(v, key, out);
}
void readValue(const Json& v, std::string_view key, QList<qint64>& out) {
    readValue<qint64>(v, key, out);
}

Json writeValue(qint64 value) { return Json(value); }
Json writeValue(double value) { return Json(value); }
Json writeValue(bool value) { return Json(value); }
Json writeValue(const QString& value) { return Json(value.toStdString()); }
Json writeValue(const Json& value) { return value; }
Json writeValue(const QList<QString>& value) { return writeValue<QString>(value); }
Json writeValue(const QList<qint64>& value) { return writeValue<qint64>(value); }

void writeString(QByteArray& out, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.append('"');
    size_t run = 0;  // start of the bytes not yet copied
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
        out.append(utf8.data() + run, qsizetype(i - run));
        run = i + 1;
        switch (byte) {
            case '"':
                out.append("\\\"", 2);
                break;
            case '\\':
                out.append("\\\\", 2);
                break;
            case '\b':
                out.append("\\b", 2);
                break;
            case '\f':
                out.append("\\f", 2);
                break;
            case '\n':
                out.append("\\n", 2);
                break;
            case '\r':
                out.append("\\r", 2);
                break;
            case '\t':
                out.append("\\t", 2);
                break;
            default: {
                const char escaped[] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]};
                out.append(escaped, 6);
            }
        }
    }
    out.append(utf8.data() + run, qsizetype(utf8.size() - run));
    out.append('"');
}

void writeText(QByteArray& out, qint64 value) {
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), qsizetype(end - digits.data()));
}

void writeText(QByteArray& out, double value) {
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    // The library's own shortest form, so the digits are the ones dump writes.
    std::array<char, 64> digits{};
    const char* end =
        nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), qsizetype(end - digits.data()));
}

void writeText(QByteArray& out, bool value) { out.append(value ? "true" : "false"); }

void writeText(QByteArray& out, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    writeString(out, std::string_view(utf8.constData(), size_t(utf8.size())));
}

void writeText(QByteArray& out, const Json& value) { out.append(value.dump()); }

void writeKey(QByteArray& out, bool& first, std::string_view key) {
    if (!first) out.append(',');
    first = false;
    writeString(out, key);
    out.append(':');
}

}  // namespace framework::json::fields_detail
