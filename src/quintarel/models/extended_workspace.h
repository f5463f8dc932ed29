#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace quintarel {

// In this order; stored by name.
enum class ExtendedWorkspaceType { project, knowledgeBase, client, custom };

// "ExtendedWorkspaceType." + the kind's name.
QString extendedWorkspaceTypeText(ExtendedWorkspaceType type);

struct WorkspacePermissions {
    bool read = true;
    bool write = false;

    bool operator==(const WorkspacePermissions&) const = default;
};

// A local folder attached to one Murn, reached by its agent under "ext_" + vfsAlias + "://".
struct ExtendedWorkspace {
    QString id;
    QString name;
    QString localPath;
    ExtendedWorkspaceType type = ExtendedWorkspaceType::custom;
    QString vfsAlias;
    WorkspacePermissions permissions;
    bool autoMount = false;
    std::optional<QString> description;
    QDateTime createdAt;

    // A new entry with a fresh random id, made now.
    static ExtendedWorkspace create(QString name, QString localPath, ExtendedWorkspaceType type,
                                    QString vfsAlias, WorkspacePermissions permissions);

    // Whether a directory exists at localPath.
    bool exists() const;
    ExtendedWorkspace copyWith(bool autoMount) const;

    framework::Json toJson() const;
    // Throws framework::JsonTypeError for a value of the wrong kind (a number as name, a text as
    // autoMount); a missing id is a new one, an unknown type custom, an unreadable createdAt
    // the moment of reading.
    static ExtendedWorkspace fromJson(const framework::Json& json);

    bool operator==(const ExtendedWorkspace&) const = default;
};

}  // namespace quintarel
