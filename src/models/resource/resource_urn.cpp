#include "models/resource/resource_urn.h"

#include <QHashFunctions>
#include <QStringList>

#include "framework/core/json/format_error.h"

namespace models {

ResourceUrn::ResourceUrn(ResourceType type, QString ns, QString name, SemVer version)
    : ResourceUrn(Unchecked{}, type, std::move(ns), std::move(name), std::move(version)) {
    if (_namespace.contains(u':')) {
        throw framework::FormatError(QStringLiteral("URN namespace must not contain \":\": ") +
                                     _namespace);
    }
}

ResourceUrn::ResourceUrn(Unchecked, ResourceType type, QString ns, QString name, SemVer version)
    : _type(type),
      _namespace(std::move(ns)),
      _name(std::move(name)),
      _version(std::move(version)) {}

ResourceUrn ResourceUrn::parse(const QString& text) {
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(kPrefix)) {
        throw framework::FormatError(QStringLiteral("URN must start with \"urn:drisk:\": ") +
                                     trimmed);
    }
    const QStringList segments = trimmed.mid(kPrefix.size()).split(u':');
    if (segments.size() < 3) {
        throw framework::FormatError(
            QStringLiteral("URN must have at least 3 segments after \"urn:drisk:\": ") + trimmed);
    }
    const std::optional<ResourceType> type = resourceTypeFromString(segments[0]);
    if (!type) {
        throw framework::FormatError(QStringLiteral("Unknown resource type \"") + segments[0] +
                                     QStringLiteral("\" in URN: ") + trimmed);
    }
    const QString rest = segments.mid(2).join(u':');
    const qsizetype at = rest.lastIndexOf(u'@');
    if (at < 0) throw framework::FormatError(QStringLiteral("URN missing @version: ") + trimmed);
    return ResourceUrn(Unchecked{}, *type, segments[1], rest.left(at),
                       SemVer::parse(rest.mid(at + 1)));
}

std::optional<ResourceUrn> ResourceUrn::tryParse(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    try {
        return parse(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString ResourceUrn::toString() const {
    return kPrefix.toString() + unversionedKey() + u'@' + _version.toString();
}

QString ResourceUrn::unversionedKey() const {
    return resourceTypeName(_type) + u':' + _namespace + u':' + _name;
}

size_t qHash(const ResourceUrn& urn, size_t seed) { return qHash(urn.toString(), seed); }

}  // namespace models
