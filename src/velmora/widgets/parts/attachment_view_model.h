#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

struct FilePart;

// The folders a chat's attachments may be read from: the account directory and the sandbox's
// workspace roots. A local path counts as existing only when it resolves (links followed) to a
// regular file inside one of them.
struct AttachmentRoots {
    QStringList folders;

    // The canonical path of `path` when it is such a file, else an empty text.
    QString resolve(const QString& path) const;
};

// Everything the chat shows of one attachment, settled once from its metadata map: title, type
// label, icon, the path shown and the path opened, local or remote, present or missing, and the
// status, compression and size labels. Immutable; building it tests the file system (see
// AttachmentRoots), opening tests it again.
class AttachmentViewModel {
public:
    enum class Icon { pdf, article, tableChart, slideshow, folderZip, description, image, file };

    static AttachmentViewModel fromMetadata(const framework::Json& metadata,
                                            const std::optional<QString>& fallbackMime,
                                            const std::optional<QString>& fallbackUrl,
                                            const std::optional<QString>& fallbackName,
                                            const AttachmentRoots& roots);
    static AttachmentViewModel fromFilePart(const FilePart& part, const AttachmentRoots& roots);

    // The same model with the size label of `size` when one is given.
    AttachmentViewModel copyWithSize(std::optional<qint64> size) const;
    FilePart toFilePart(const QDateTime& fallbackCreatedAt, const QString& fallbackId,
                        const QString& messageId, std::optional<qint64> fallbackSize) const;

    const framework::Json& metadata() const { return _metadata; }
    const QString& title() const { return _title; }
    const QString& mimeType() const { return _mimeType; }
    const QString& typeLabel() const { return _typeLabel; }
    Icon icon() const { return _icon; }
    // The kit icon name of icon().
    QString iconName() const;
    const std::optional<QString>& resolvedPath() const { return _resolvedPath; }
    const std::optional<QString>& openPath() const { return _openPath; }
    const std::optional<QString>& localPath() const { return _localPath; }
    const std::optional<QString>& sourcePath() const { return _sourcePath; }
    const std::optional<QString>& thumbnailPath() const { return _thumbnailPath; }
    bool isRemote() const { return _remote; }
    bool exists() const { return _exists; }
    bool isImage() const { return _image; }
    bool isCompressed() const { return _compressed; }
    bool isMissing() const { return _missing; }
    const std::optional<QString>& statusLabel() const { return _statusLabel; }
    const std::optional<QString>& missingDescription() const { return _missingDescription; }
    const std::optional<QString>& compressionLabel() const { return _compressionLabel; }
    const std::optional<QString>& sizeLabel() const { return _sizeLabel; }

    // "512B", "1.5KB", "1.0MB", "2.0GB".
    static QString _formatFileSize(qint64 bytes);
    static QString _mimeLabel(const QString& mime, const std::optional<QString>& path);
    static Icon _iconFor(const QString& mime, const std::optional<QString>& path);
    static bool _isRemoteUrl(const std::optional<QString>& path);

private:
    framework::Json _metadata = framework::Json::object();
    QString _title;
    QString _mimeType;
    QString _typeLabel;
    Icon _icon = Icon::file;
    std::optional<QString> _resolvedPath;
    std::optional<QString> _openPath;
    std::optional<QString> _localPath;
    std::optional<QString> _sourcePath;
    std::optional<QString> _thumbnailPath;
    bool _remote = false;
    bool _exists = false;
    bool _image = false;
    bool _compressed = false;
    bool _missing = false;
    std::optional<QString> _statusLabel;
    std::optional<QString> _missingDescription;
    std::optional<QString> _compressionLabel;
    std::optional<QString> _sizeLabel;
};

}  // namespace velmora
