#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <type_traits>

#include "framework/core/json/json.h"
#include "velmora/core/task/models/workspace_file.h"

namespace velmora {

// One folder of the workspace file model with the files and folders directly in it. A value:
// equal when every field is, nested records included.
struct WorkspaceDirectory {
    QString id;  // the workspace store uses the physical path
    QString name;
    QString path;
    std::optional<QString> taskId;
    std::optional<QString> patientId;
    QList<WorkspaceFile> files;
    QList<WorkspaceDirectory> subdirectories;
    QDateTime createdAt;
    QDateTime modifiedAt;
    bool isSystem = false;
    std::optional<framework::Json> metadata;

    // The folder's own files, then those of each sub-folder in order, depth first.
    QList<WorkspaceFile> allFiles() const;
    qsizetype totalFileCount() const;

    framework::Json toJson() const;
    QString toString() const;
    bool operator==(const WorkspaceDirectory&) const = default;
};

}  // namespace velmora

// The record holds a list of itself; Qt's meta-type traits would recurse on it forever.
namespace QTypeTraits {
template <>
struct has_operator_equal<velmora::WorkspaceDirectory> : std::true_type {};
template <>
struct has_operator_less_than<velmora::WorkspaceDirectory> : std::false_type {};
}  // namespace QTypeTraits
