#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

namespace models {

// A semantic version without build metadata. Ordered by the numbers, then a release above its
// pre-releases, then pre-release labels compared as whole texts (so "alpha.10" < "alpha.2").
struct SemVer {
    qint64 major = 0;
    qint64 minor = 0;
    qint64 patch = 0;
    std::optional<QString> preRelease;

    // "major.minor.patch[-label]" when the text has that form; otherwise up to three
    // dot-separated integers, each unreadable part 0, and no label. Throws framework::FormatError
    // only when a number does not fit into 64 bits.
    static SemVer parse(const QString& text);
    // None for the empty text or a failing parse.
    static std::optional<SemVer> tryParse(const QString& text);

    int compareTo(const SemVer& other) const;
    QString toString() const;

    bool operator==(const SemVer& other) const { return compareTo(other) == 0; }
    std::strong_ordering operator<=>(const SemVer& other) const { return compareTo(other) <=> 0; }
};

size_t qHash(const SemVer& version, size_t seed = 0);

}  // namespace models
