#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

enum class WorkspaceFileType {
    data,
    report,
    code,
    image,
    document,
    spreadsheet,
    chart,
    config,
    log,
    other
};

QString workspaceFileTypeName(WorkspaceFileType type);

// One file of the workspace file model, as the file views show it. A value: equal when every
// field is (lists and maps element by element), hashed alike.
struct WorkspaceFile {
    QString id;
    QString name;  // shown
    QString path;  // physical
    WorkspaceFileType type = WorkspaceFileType::other;
    std::optional<QString> mimeType;
    std::optional<qint64> size;  // bytes
    bool isDirectory = false;
    std::optional<QString> taskId;
    std::optional<QString> patientId;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> modifiedAt;
    std::optional<QString> content;
    std::optional<QString> previewUrl;
    std::optional<QString> thumbnailUrl;
    QList<QString> tags;
    bool isAIGenerated = false;
    std::optional<framework::Json> metadata;

    // The last "."-separated piece of the name in lower case ("" for "notes."); none without a
    // ".".
    std::optional<QString> extension() const;
    // Source, markup and configuration files the preview edits as text.
    bool isCode() const;
    bool isImage() const;
    // "512 B", "1.5 KB", "1.0 MB", "2.0 GB"; none without a size.
    std::optional<QString> sizeDisplay() const;
    // The kind of an extension given without its dot, in any letter case.
    static WorkspaceFileType inferTypeFromExtension(const QString& extension);

    // All seventeen keys; absent values as null, date-times as ISO 8601 text.
    framework::Json toJson() const;
    QString toString() const;
    bool operator==(const WorkspaceFile&) const = default;
};

size_t qHash(const WorkspaceFile& file, size_t seed = 0);

// "512 B", "1.5 KB", "1.0 MB", "1.0 GB" (one decimal place, the nearest value).
QString formatByteSize(qint64 bytes);

}  // namespace velmora
