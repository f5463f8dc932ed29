#pragma once

#include <QString>
#include <optional>

namespace models {

struct ResourceInfo;
class LibraryConfigVo;

// A media resource as the library pages show it.
struct LibraryMediaItem {
    qint64 id = 0;  // 0 when the resource has none
    QString name;   // empty when none
    QString url;    // empty when none
    std::optional<QString> img;
    std::optional<qint64> updateTime;

    static LibraryMediaItem fromResource(const ResourceInfo& resource);
    bool operator==(const LibraryMediaItem&) const = default;
};

// A questionnaire or tool as the library pages show it; the language is read but not kept.
struct LibraryConfigItem {
    qint64 id = 0;  // 0 when none
    QString name;   // empty when none
    std::optional<QString> subName;
    std::optional<QString> img;
    std::optional<QString> intro;
    std::optional<qint64> minutes;

    static LibraryConfigItem fromConfig(const LibraryConfigVo& config);
    bool operator==(const LibraryConfigItem&) const = default;
};

}  // namespace models
