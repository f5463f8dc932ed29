#include "velmora/core/task/models/workspace_file.h"

#include <QHashFunctions>
#include <QStringList>

#include "velmora/core/utils/json_date_time.h"
#include "velmora/records/local_date_time.h"

namespace velmora {

using framework::Json;
namespace json = framework::json;

namespace {

constexpr const char* kFileTypeNames[] = {"data",        "report", "code",   "image", "document",
                                          "spreadsheet", "chart",  "config", "log",   "other"};

QString orNullText(const std::optional<QString>& value) { return value.value_or("null"); }

QString dateText(const std::optional<QDateTime>& time) {
    return time ? toIsoLocal(*time) : QStringLiteral("null");
}

}  // namespace

QString workspaceFileTypeName(WorkspaceFileType type) {
    return QLatin1String(kFileTypeNames[static_cast<int>(type)]);
}

std::optional<QString> WorkspaceFile::extension() const {
    const QStringList pieces = name.split(u'.');
    if (pieces.size() <= 1) return std::nullopt;
    return pieces.last().toLower();
}

bool WorkspaceFile::isCode() const {
    static const QStringList code = {"dart", "py",  "js",   "ts",  "java", "cpp",
                                     "c",    "h",   "go",   "rs",  "json", "yaml",
                                     "yml",  "xml", "html", "css", "scss", "md"};
    const auto ext = extension();
    return ext && code.contains(*ext);
}

bool WorkspaceFile::isImage() const {
    static const QStringList images = {"jpg",  "jpeg", "png",  "gif", "bmp",
                                       "webp", "svg",  "heic", "heif"};
    const auto ext = extension();
    return ext && images.contains(*ext);
}

QString formatByteSize(qint64 bytes) {
    if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < 1048576) return QString::number(double(bytes) / 1024, 'f', 1) + " KB";
    if (bytes < 1073741824) return QString::number(double(bytes) / 1048576, 'f', 1) + " MB";
    return QString::number(double(bytes) / 1073741824, 'f', 1) + QStringLiteral(" GB");
}

std::optional<QString> WorkspaceFile::sizeDisplay() const {
    if (!size) return std::nullopt;
    return formatByteSize(*size);
}

WorkspaceFileType WorkspaceFile::inferTypeFromExtension(const QString& extension) {
    struct Row {
        QStringList extensions;
        WorkspaceFileType type;
    };
    static const Row rows[] = {
        {{"jpg", "jpeg", "png", "gif", "bmp", "webp", "svg", "heic", "heif"},
         WorkspaceFileType::image},
        {{"dart", "py", "js", "ts", "java", "cpp", "c", "h", "go", "rs"}, WorkspaceFileType::code},
        {{"pdf", "doc", "docx", "txt", "md", "rtf"}, WorkspaceFileType::document},
        {{"xls", "xlsx", "csv"}, WorkspaceFileType::spreadsheet},
        {{"json", "yaml", "yml", "xml", "toml", "ini"}, WorkspaceFileType::config},
        {{"dat", "data", "db", "sqlite"}, WorkspaceFileType::data},
        {{"log"}, WorkspaceFileType::log},
        {{"report"}, WorkspaceFileType::report},
        {{"chart", "plot"}, WorkspaceFileType::chart},
    };
    const QString lower = extension.toLower();
    for (const Row& row : rows) {
        if (row.extensions.contains(lower)) return row.type;
    }
    return WorkspaceFileType::other;
}

Json WorkspaceFile::toJson() const {
    Json tagList = Json::array();
    for (const QString& tag : tags) tagList.push_back(tag);
    return {{"id", id},
            {"name", name},
            {"path", path},
            {"type", workspaceFileTypeName(type)},
            {"mimeType", json::orNull(mimeType)},
            {"size", json::orNull(size)},
            {"isDirectory", isDirectory},
            {"taskId", json::orNull(taskId)},
            {"patientId", json::orNull(patientId)},
            {"createdAt", isoDateTimeOrNull(createdAt)},
            {"modifiedAt", isoDateTimeOrNull(modifiedAt)},
            {"content", json::orNull(content)},
            {"previewUrl", json::orNull(previewUrl)},
            {"thumbnailUrl", json::orNull(thumbnailUrl)},
            {"tags", tagList},
            {"isAIGenerated", isAIGenerated},
            {"metadata", metadata.value_or(Json(nullptr))}};
}

QString WorkspaceFile::toString() const {
    return QStringLiteral("WorkspaceFile(id: ") + id + ", name: " + name + ", path: " + path +
           ", type: WorkspaceFileType." + workspaceFileTypeName(type) +
           ", mimeType: " + orNullText(mimeType) +
           ", size: " + (size ? QString::number(*size) : QStringLiteral("null")) +
           ", isDirectory: " + (isDirectory ? "true" : "false") +
           ", taskId: " + orNullText(taskId) + ", patientId: " + orNullText(patientId) +
           ", createdAt: " + dateText(createdAt) + ", modifiedAt: " + dateText(modifiedAt) +
           ", content: " + orNullText(content) + ", previewUrl: " + orNullText(previewUrl) +
           ", thumbnailUrl: " + orNullText(thumbnailUrl) + ", tags: [" + tags.join(", ") +
           "], isAIGenerated: " + (isAIGenerated ? "true" : "false") +
           ", metadata: " + (metadata ? json::dump(*metadata) : QStringLiteral("null")) + ")";
}

size_t qHash(const WorkspaceFile& file, size_t seed) {
    return qHashMulti(seed, file.id, file.name, file.path, int(file.type),
                      file.mimeType.value_or(QString()), file.size.value_or(-1), file.isDirectory,
                      file.tags, file.isAIGenerated,
                      file.metadata ? json::dump(*file.metadata) : QString());
}

}  // namespace velmora
