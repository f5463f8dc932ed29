#include "velmora/core/utils/yaml_to_json.h"

#include <yaml-cpp/yaml.h>

#include <QRegularExpression>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

#include "framework/core/json/format_error.h"
#include "framework/core/json/json_object_builder.h"
#include "framework/core/json/json_text_form.h"

namespace velmora {

using framework::Json;

namespace {

constexpr int kMaxYamlDepth = 64;
constexpr int kMaxYamlValues = 100000;
// The text read and the texts made (keys and scalars, each alias use again) are held to this.
constexpr std::size_t kMaxYamlBytes = 4 * 1024 * 1024;

// A plain scalar typed by the core schema.
Json plainScalar(const std::string& raw) {
    static const QRegularExpression nullText(QStringLiteral("^(?:null|Null|NULL|~)?$"));
    static const QRegularExpression decimal(QStringLiteral("^[-+]?[0-9]+$"));
    static const QRegularExpression octal(QStringLiteral("^0o[0-7]+$"));
    static const QRegularExpression hex(QStringLiteral("^0x[0-9a-fA-F]+$"));
    static const QRegularExpression real(
        QStringLiteral("^[-+]?(?:\\.[0-9]+|[0-9]+(?:\\.[0-9]*)?)(?:[eE][-+]?[0-9]+)?$"));
    static const QRegularExpression infinity(QStringLiteral("^([-+]?)\\.(?:inf|Inf|INF)$"));
    static const QRegularExpression notANumber(QStringLiteral("^\\.(?:nan|NaN|NAN)$"));

    const QString text = QString::fromStdString(raw);
    if (nullText.match(text).hasMatch()) return nullptr;
    if (text == QLatin1String("true") || text == QLatin1String("True") ||
        text == QLatin1String("TRUE")) {
        return true;
    }
    if (text == QLatin1String("false") || text == QLatin1String("False") ||
        text == QLatin1String("FALSE")) {
        return false;
    }
    bool ok = false;
    if (decimal.match(text).hasMatch()) {
        const qint64 value = text.toLongLong(&ok);
        return ok ? Json(value) : Json(text.toDouble());  // beyond 64 bits: a real
    }
    if (octal.match(text).hasMatch() || hex.match(text).hasMatch()) {
        const qint64 value = text.mid(2).toLongLong(&ok, text.at(1) == QLatin1Char('o') ? 8 : 16);
        if (ok) return value;
        return text;
    }
    if (real.match(text).hasMatch()) return text.toDouble();
    if (const auto m = infinity.match(text); m.hasMatch()) {
        const double inf = std::numeric_limits<double>::infinity();
        return m.captured(1) == QLatin1String("-") ? -inf : inf;
    }
    if (notANumber.match(text).hasMatch()) return std::numeric_limits<double>::quiet_NaN();
    return text;
}

class YamlConverter {
public:
    Json convert(const YAML::Node& node, int depth) {
        if (depth > kMaxYamlDepth) {
            throw framework::FormatError(
                QStringLiteral("YAML nesting deeper than %1 levels").arg(kMaxYamlDepth));
        }
        if (++_values > kMaxYamlValues) {
            throw framework::FormatError(
                QStringLiteral("YAML holds more than %1 values").arg(kMaxYamlValues));
        }
        switch (node.Type()) {
            case YAML::NodeType::Undefined:
            case YAML::NodeType::Null:
                return nullptr;
            case YAML::NodeType::Scalar:
                countBytes(node.Scalar().size());
                // "!" marks a quoted scalar; an explicit !!str tag is a text as well.
                if (node.Tag() == "!" || node.Tag() == "tag:yaml.org,2002:str") {
                    return node.Scalar();
                }
                return plainScalar(node.Scalar());
            case YAML::NodeType::Sequence: {
                Json list = Json::array();
                for (const YAML::Node& item : node) list.push_back(convert(item, depth + 1));
                return list;
            }
            case YAML::NodeType::Map: {
                framework::JsonObjectBuilder map;
                for (const auto& entry : node) {
                    const Json key = convert(entry.first, depth + 1);
                    std::string keyText = key.is_string()
                                              ? key.get<std::string>()
                                              : framework::json::textForm(key).toStdString();
                    map.set(std::move(keyText), convert(entry.second, depth + 1));
                }
                return map.take();
            }
        }
        return nullptr;
    }

    static void checkTextSize(std::size_t bytes) {
        if (bytes > kMaxYamlBytes) {
            throw framework::FormatError(
                QStringLiteral("YAML longer than %1 bytes").arg(kMaxYamlBytes));
        }
    }

private:
    void countBytes(std::size_t bytes) {
        _bytes += bytes;
        if (_bytes > kMaxYamlBytes) {
            throw framework::FormatError(
                QStringLiteral("YAML expands to more than %1 bytes of text").arg(kMaxYamlBytes));
        }
    }

    int _values = 0;
    std::size_t _bytes = 0;
};

}  // namespace

Json yamlToJson(const QString& text) {
    const std::string bytes = text.toStdString();
    YamlConverter::checkTextSize(bytes.size());
    try {
        return YamlConverter().convert(YAML::Load(bytes), 0);
    } catch (const YAML::Exception& e) {
        throw framework::FormatError(QString::fromStdString(e.what()));
    }
}

}  // namespace velmora
