#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace framework {

// A file attached to an entry's extension.
struct NavExtendFileData {
    qint64 type = 0;
    QString url;
    QString name;
    qint64 isDownloadable = 0;  // a number on the wire, not a JSON boolean

    static NavExtendFileData fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const NavExtendFileData&) const = default;
};

// The extension of a navigation entry, listing its downloadable files.
struct NavCategoryExtendData {
    qint64 nodeId = -1;
    QString text;
    qint64 nodeType = 0;
    QString img;
    std::optional<QString> intro;
    std::optional<qint64> stars;
    std::optional<QList<NavExtendFileData>> files;
    std::optional<QString> memory;
    std::optional<qint64> jsonId;
    std::optional<qint64> tableType;
    std::optional<qint64> contentType;
    std::optional<qint64> modeType;
    std::optional<qint64> flowType;

    static NavCategoryExtendData fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const NavCategoryExtendData&) const = default;
};

// One navigation content entry: a questionnaire, tool, workflow, agent or resource that a
// category offers.
struct NavContentNodeData {
    qint64 nodeId = -1;
    qint64 fixedNodeId = -1;
    QString text;
    qint64 nodeType = 0;
    std::optional<qint64> tableType;
    qint64 navType = 0;
    qint64 modeType = 0;
    std::optional<qint64> contentType;
    std::optional<qint64> jsonId;
    std::optional<qint64> tmpId;
    std::optional<QString> virtualName;
    QString img;
    std::optional<QString> intro;
    std::optional<QString> minutes;  // a text here, unlike ContentItemData
    std::optional<NavCategoryExtendData> extend;
    QString path;
    qint64 eventType = 1;
    std::optional<qint64> age;
    std::optional<qint64> gender;
    std::optional<qint64> virtualType;
    std::optional<qint64> virtualId;
    QString prompt;
    qint64 elementKind = 132;
    qint64 stars = 0;
    qint64 language = 1;

    // Set by screens that let the user pick entries; never encoded.
    bool isSelected = false;

    // The flow type implied by tableType; 0 when it implies none.
    qint64 flowType() const;

    static NavContentNodeData fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const NavContentNodeData&) const = default;
};

}  // namespace framework
