#include "velmora/widgets/parts/attachment_view_model.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <cmath>

#include "framework/core/json/json_value_rules.h"
#include "framework/core/json/value_text.h"
#include "velmora/widgets/parts/message_part.h"

namespace velmora {

namespace {

using framework::Json;

const QString lostText = QStringLiteral("附件已丢失、过期或尚未落盘，无法打开。");

std::optional<QString> nonEmptyTrimmed(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

template <class... T>
std::optional<QString> firstOf(const T&... candidates) {
    std::optional<QString> found;
    ((found = found ? found : nonEmptyTrimmed(candidates)), ...);
    return found;
}

std::optional<qint64> numberAt(const Json& map, std::string_view key) {
    return framework::json::wholeNumber(framework::json::memberOrNull(map, key));
}

QString lowerExtension(const std::optional<QString>& path) {
    if (!path) return {};
    const QString name = path->section(u'/', -1).section(u'\\', -1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

bool isImagePath(const std::optional<QString>& path) {
    static const QStringList extensions{
        QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".png"),
        QStringLiteral(".gif"), QStringLiteral(".bmp"),  QStringLiteral(".webp"),
        QStringLiteral(".svg"), QStringLiteral(".heic"), QStringLiteral(".heif")};
    return extensions.contains(lowerExtension(path));
}

}  // namespace

QString AttachmentRoots::resolve(const QString& path) const {
    if (path.isEmpty() || folders.isEmpty()) return {};
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isFile()) return {};
    for (const QString& folder : folders) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        if (root.isEmpty()) continue;
        if (canonical.startsWith(root.endsWith(u'/') ? root : root + u'/')) return canonical;
    }
    return {};
}

QString AttachmentViewModel::_formatFileSize(qint64 bytes) {
    if (bytes < 1024) return QString::number(bytes) + u'B';
    if (bytes < 1048576) return QString::number(bytes / 1024.0, 'f', 1) + QStringLiteral("KB");
    if (bytes < 1073741824)
        return QString::number(bytes / 1048576.0, 'f', 1) + QStringLiteral("MB");
    return QString::number(bytes / 1073741824.0, 'f', 1) + QStringLiteral("GB");
}

QString AttachmentViewModel::_mimeLabel(const QString& mime, const std::optional<QString>& path) {
    static const QHash<QString, QString> labels{
        {QStringLiteral("application/pdf"), QStringLiteral("PDF")},
        {QStringLiteral("application/"
                        "vnd.openxmlformats-officedocument.wordprocessingml.document"),
         QStringLiteral("DOCX")},
        {QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
         QStringLiteral("XLSX")},
        {QStringLiteral("application/"
                        "vnd.openxmlformats-officedocument.presentationml.presentation"),
         QStringLiteral("PPTX")},
        {QStringLiteral("application/msword"), QStringLiteral("DOC")},
        {QStringLiteral("application/vnd.ms-excel"), QStringLiteral("XLS")},
        {QStringLiteral("application/vnd.ms-powerpoint"), QStringLiteral("PPT")},
        {QStringLiteral("application/rtf"), QStringLiteral("RTF")},
    };
    if (const auto found = labels.constFind(mime); found != labels.constEnd()) return *found;
    if (mime != u"application/octet-stream") return mime.section(u'/', -1).toUpper();
    const QString extension = lowerExtension(path);
    return extension.isEmpty() ? QStringLiteral("未知类型") : extension.mid(1).toUpper();
}

AttachmentViewModel::Icon AttachmentViewModel::_iconFor(const QString& mime,
                                                        const std::optional<QString>& path) {
    static const QHash<QString, Icon> byMime{
        {QStringLiteral("application/pdf"), Icon::pdf},
        {QStringLiteral("application/"
                        "vnd.openxmlformats-officedocument.wordprocessingml.document"),
         Icon::article},
        {QStringLiteral("application/msword"), Icon::article},
        {QStringLiteral("application/rtf"), Icon::article},
        {QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
         Icon::tableChart},
        {QStringLiteral("application/vnd.ms-excel"), Icon::tableChart},
        {QStringLiteral("application/"
                        "vnd.openxmlformats-officedocument.presentationml.presentation"),
         Icon::slideshow},
        {QStringLiteral("application/vnd.ms-powerpoint"), Icon::slideshow},
        {QStringLiteral("application/zip"), Icon::folderZip},
        {QStringLiteral("application/x-zip-compressed"), Icon::folderZip},
        {QStringLiteral("text/plain"), Icon::description},
    };
    static const QHash<QString, Icon> byExtension{
        {QStringLiteral(".pdf"), Icon::pdf},          {QStringLiteral(".doc"), Icon::article},
        {QStringLiteral(".docx"), Icon::article},     {QStringLiteral(".rtf"), Icon::article},
        {QStringLiteral(".xls"), Icon::tableChart},   {QStringLiteral(".xlsx"), Icon::tableChart},
        {QStringLiteral(".csv"), Icon::tableChart},   {QStringLiteral(".ppt"), Icon::slideshow},
        {QStringLiteral(".pptx"), Icon::slideshow},   {QStringLiteral(".zip"), Icon::folderZip},
        {QStringLiteral(".txt"), Icon::description},  {QStringLiteral(".md"), Icon::description},
        {QStringLiteral(".json"), Icon::description}, {QStringLiteral(".yaml"), Icon::description},
        {QStringLiteral(".yml"), Icon::description},  {QStringLiteral(".heic"), Icon::image},
        {QStringLiteral(".heif"), Icon::image},
    };
    if (const auto found = byMime.constFind(mime); found != byMime.constEnd()) return *found;
    return byExtension.value(lowerExtension(path), Icon::file);
}

QString AttachmentViewModel::iconName() const {
    switch (_icon) {
        case Icon::pdf:
            return QStringLiteral("picture_as_pdf");
        case Icon::article:
            return QStringLiteral("article");
        case Icon::tableChart:
            return QStringLiteral("table_chart");
        case Icon::slideshow:
            return QStringLiteral("slideshow");
        case Icon::folderZip:
            return QStringLiteral("folder_zip");
        case Icon::description:
            return QStringLiteral("description");
        case Icon::image:
            return QStringLiteral("image");
        case Icon::file:
            break;
    }
    return QStringLiteral("insert_drive_file");
}

bool AttachmentViewModel::_isRemoteUrl(const std::optional<QString>& path) {
    if (!path || path->isEmpty()) return false;
    const QUrl url(*path);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https");
}

AttachmentViewModel AttachmentViewModel::fromMetadata(const Json& metadata,
                                                      const std::optional<QString>& fallbackMime,
                                                      const std::optional<QString>& fallbackUrl,
                                                      const std::optional<QString>& fallbackName,
                                                      const AttachmentRoots& roots) {
    AttachmentViewModel m;
    if (metadata.is_object()) m._metadata = metadata;
    const Json& map = m._metadata;
    m._title = firstOf(framework::json::memberText(map, "name"),
                       framework::json::memberText(map, "filename"), fallbackName)
                   .value_or(QStringLiteral("附件"));
    m._mimeType = firstOf(framework::json::memberText(map, "mimeType"), fallbackMime)
                      .value_or(QStringLiteral("application/octet-stream"));
    m._localPath = nonEmptyTrimmed(framework::json::memberText(map, "localPath"));
    m._sourcePath = nonEmptyTrimmed(framework::json::memberText(map, "sourcePath"));
    m._thumbnailPath = nonEmptyTrimmed(framework::json::memberText(map, "thumbnailPath"));
    m._resolvedPath = firstOf(m._localPath, m._thumbnailPath, m._sourcePath, fallbackUrl);
    m._openPath = firstOf(m._localPath, m._sourcePath, fallbackUrl, m._thumbnailPath);
    m._remote = _isRemoteUrl(m._resolvedPath);
    m._exists = m._resolvedPath && !m._remote && !roots.resolve(*m._resolvedPath).isEmpty();
    m._image = m._mimeType.startsWith(QStringLiteral("image/")) || isImagePath(m._resolvedPath);
    m._compressed = framework::json::memberOrNull(map, "compressed") == Json(true);
    const std::optional<QString> status = framework::json::memberText(map, "status");
    m._missing = framework::json::memberOrNull(map, "missing") == Json(true) ||
                 status == u"missing_source" || status == u"expired" || status == u"missing";
    m._typeLabel = _mimeLabel(m._mimeType, m._resolvedPath);
    m._icon = _iconFor(m._mimeType, m._resolvedPath);
    if (status && !status->isEmpty()) {
        if (*status == u"available")
            m._statusLabel = QStringLiteral("已落盘");
        else if (*status == u"missing_source")
            m._statusLabel = QStringLiteral("源文件缺失");
        else if (*status == u"expired")
            m._statusLabel = QStringLiteral("已过期");
        else
            m._statusLabel = QStringLiteral("状态：") + *status;
    }
    if (m._missing) {
        if (status == u"missing_source")
            m._missingDescription = QStringLiteral("附件源文件缺失，无法打开。");
        else if (status == u"expired")
            m._missingDescription = QStringLiteral("附件已过期，无法打开。");
        else
            m._missingDescription = lostText;
    }
    if (m._compressed) {
        const std::optional<qint64> original = numberAt(map, "originalSize");
        const std::optional<qint64> compressed = numberAt(map, "compressedSize");
        const Json& compressedValue = framework::json::memberOrNull(map, "compressedSize");
        if (original && compressed && *original > 0) {
            const double ratio = compressedValue.get<double>() * 100.0 / double(*original);
            const int percent = int(std::floor(std::clamp(ratio, 0.0, 100.0) + 0.5));
            m._compressionLabel = QStringLiteral("已压缩至 %1%").arg(percent);
        } else {
            m._compressionLabel = QStringLiteral("已压缩");
        }
    }
    if (const std::optional<qint64> size = numberAt(map, "size"))
        m._sizeLabel = _formatFileSize(*size);
    return m;
}

AttachmentViewModel AttachmentViewModel::fromFilePart(const FilePart& part,
                                                      const AttachmentRoots& roots) {
    return fromMetadata(part.metadata.value_or(Json::object()), part.mime, part.url, part.filename,
                        roots)
        .copyWithSize(part.size);
}

AttachmentViewModel AttachmentViewModel::copyWithSize(std::optional<qint64> size) const {
    AttachmentViewModel copy = *this;
    if (size) copy._sizeLabel = _formatFileSize(*size);
    return copy;
}

FilePart AttachmentViewModel::toFilePart(const QDateTime& fallbackCreatedAt,
                                         const QString& fallbackId, const QString& messageId,
                                         std::optional<qint64> fallbackSize) const {
    FilePart part;
    part.id = framework::json::memberText(_metadata, "id").value_or(fallbackId);
    part.messageId = messageId;
    const QDateTime created = QDateTime::fromString(
        framework::json::memberText(_metadata, "createdAt").value_or(QString()), Qt::ISODate);
    part.createdAt = created.isValid() ? created : fallbackCreatedAt;
    part.metadata = _metadata;
    part.filename = _title;
    part.url = _thumbnailPath ? _thumbnailPath : _resolvedPath;
    part.mime = _mimeType;
    const std::optional<qint64> size = numberAt(_metadata, "size");
    part.size = size ? size : fallbackSize;
    return part;
}

}  // namespace velmora
