#include "models/murn/yaml_document.h"

#include <yaml-cpp/yaml.h>

#include <QRegularExpression>
#include <cmath>
#include <cstddef>
#include <string>

#include "framework/core/json/format_error.h"
#include "framework/core/json/json_object_builder.h"

namespace models {

namespace {

using framework::Json;

constexpr int kMaxYamlDepth = 64;
constexpr int kMaxYamlValues = 100000;
// The text read and the texts made (keys and scalars, each alias use again) are held to this.
constexpr std::size_t kMaxYamlBytes = 4 * 1024 * 1024;

Json plainScalar(const std::string& raw) {
    const QString text = QString::fromStdString(raw);
    if (text.isEmpty() || text == u"~" || text == u"null" || text == u"Null" || text == u"NULL") {
        return nullptr;
    }
    if (text == u"true" || text == u"True" || text == u"TRUE") return true;
    if (text == u"false" || text == u"False" || text == u"FALSE") return false;
    static const QRegularExpression integer(QStringLiteral("^[-+]?[0-9]+$"));
    if (integer.match(text).hasMatch()) {
        bool ok = false;
        const qint64 n = text.toLongLong(&ok);
        if (ok) return n;
        return raw;
    }
    static const QRegularExpression real(
        QStringLiteral("^[-+]?(\\.[0-9]+|[0-9]+(\\.[0-9]*)?)([eE][-+]?[0-9]+)?$"));
    if (real.match(text).hasMatch()) {
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (ok && std::isfinite(d)) return d;
    }
    return raw;
}

class YamlConverter {
public:
    Json convert(const YAML::Node& node, int depth) {
        if (depth > kMaxYamlDepth)
            throw framework::FormatError(QStringLiteral("YAML nested too deeply"));
        if (++_values > kMaxYamlValues)
            throw framework::FormatError(QStringLiteral("YAML too large"));
        switch (node.Type()) {
            case YAML::NodeType::Undefined:
            case YAML::NodeType::Null:
                return nullptr;
            case YAML::NodeType::Scalar:
                countBytes(node.Scalar().size());
                // A quoted or block scalar is tagged "!", a plain one "?".
                if (node.Tag() == "!") return node.Scalar();
                return plainScalar(node.Scalar());
            case YAML::NodeType::Sequence: {
                Json list = Json::array();
                for (const YAML::Node& element : node) list.push_back(convert(element, depth + 1));
                return list;
            }
            case YAML::NodeType::Map: {
                framework::JsonObjectBuilder map;
                for (const auto& entry : node) {
                    if (!entry.first.IsScalar()) {
                        throw framework::FormatError(
                            QStringLiteral("YAML mapping key is not a scalar"));
                    }
                    countBytes(entry.first.Scalar().size());
                    map.set(entry.first.Scalar(), convert(entry.second, depth + 1));
                }
                return map.take();
            }
        }
        return nullptr;
    }

private:
    void countBytes(std::size_t bytes) {
        _bytes += bytes;
        if (_bytes > kMaxYamlBytes) throw framework::FormatError(QStringLiteral("YAML too large"));
    }

    int _values = 0;
    std::size_t _bytes = 0;
};

}  // namespace

Json readYamlDocument(const QString& text) {
    const std::string bytes = text.toStdString();
    if (bytes.size() > kMaxYamlBytes)
        throw framework::FormatError(QStringLiteral("YAML too large"));
    YAML::Node root;
    try {
        root = YAML::Load(bytes);
    } catch (const YAML::Exception& e) {
        throw framework::FormatError(QStringLiteral("YAML: ") + QString::fromStdString(e.msg));
    }
    return YamlConverter().convert(root, 0);
}

}  // namespace models
