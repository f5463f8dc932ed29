#pragma once

#include <QString>
#include <optional>

#include "models/resource/resource_type.h"
#include "models/resource/sem_ver.h"

namespace models {

// A resource's versioned identity: "urn:drisk:" type ":" namespace ":" name "@" version.
// Equal, and hashed, by that text.
class ResourceUrn {
public:
    static constexpr QStringView kPrefix = u"urn:drisk:";

    // Throws framework::FormatError when the namespace holds ":", which the text form cannot carry.
    ResourceUrn(ResourceType type, QString ns, QString name, SemVer version);

    // Throws framework::FormatError naming the first failing step and ending with the trimmed
    // input.
    static ResourceUrn parse(const QString& text);
    // None for the empty text or any failure.
    static std::optional<ResourceUrn> tryParse(const QString& text);

    ResourceType type() const { return _type; }
    const QString& ns() const { return _namespace; }
    const QString& name() const { return _name; }
    const SemVer& version() const { return _version; }

    QString toString() const;
    // type ":" namespace ":" name, the same resource across its versions.
    QString unversionedKey() const;

    bool operator==(const ResourceUrn& other) const { return toString() == other.toString(); }

private:
    struct Unchecked {};
    ResourceUrn(Unchecked, ResourceType type, QString ns, QString name, SemVer version);

    ResourceType _type;
    QString _namespace;
    QString _name;
    SemVer _version;
};

size_t qHash(const ResourceUrn& urn, size_t seed = 0);

}  // namespace models
