#include "velmora/core/tool/tools/read_tool.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QtConcurrent>
#include <optional>

#include "framework/utils/text_cut.h"
#include "velmora/core/office/office_file_handler.h"
#include "velmora/core/permission/permission_gate.h"
#include "velmora/core/tool/tool_logging.h"
#include "velmora/core/tool/tools/file_tool_paths.h"
#include "velmora/core/vfs/vfs_context.h"
#include "velmora/core/vfs/vfs_path_utils.h"

namespace velmora {

namespace {

constexpr qint64 kDefaultLimit = 2000;
constexpr qsizetype kMaxLineLength = 2000;
constexpr qint64 kMaxViewSize = 204800;
constexpr qsizetype kPreviewLines = 20;
constexpr int kSuggestionCount = 3;

const QStringList& binaryExtensions() {
    static const QStringList list = {".zip", ".tar",  ".gz",  ".exe", ".dll", ".so",  ".class",
                                     ".jar", ".war",  ".7z",  ".doc", ".xls", ".ppt", ".odt",
                                     ".ods", ".odp",  ".bin", ".dat", ".obj", ".o",   ".a",
                                     ".lib", ".wasm", ".pyc", ".pyo"};
    return list;
}

// The result of a read the user was asked for: a repeat of the call asks again.
ToolExecutionResult notReusable(const ToolExecutionResult& result) {
    ToolMetadata metadata = result.metadata();
    metadata.reusable = false;
    return ToolExecutionResult(result.title(), result.output(), metadata, result.attachments());
}

bool isOfficeFile(const QString& path) {
    const QString ext = lowerExtension(path);
    return ext == ".docx" || ext == ".xlsx" || ext == ".pptx";
}

QString baseName(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

QString stripSpacesFromFilename(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    QString name = path.mid(slash + 1);
    name.remove(u' ');
    return path.left(slash + 1) + name;
}

// The file as a "data:" URL of `mime`; nullopt when it cannot be read. Any thread.
std::optional<QString> readDataUrl(const QString& path, const QString& mime) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return "data:" + mime + ";base64," + QString::fromLatin1(file.readAll().toBase64());
}

ToolExecutionResult notFound(const QString& path, const QStringList& suggestions) {
    QStringList lines = {"File not found: " + path,
                         "",
                         "Possible reasons:",
                         "  - Path is incorrect",
                         "  - File has not been created yet",
                         "  - Current workspace does not contain this file",
                         "",
                         "Action: verify path or inspect available files with glob."};
    if (!suggestions.isEmpty()) {
        lines << ""
              << "Did you mean one of these similar files?";
        for (const QString& suggestion : suggestions.mid(0, kSuggestionCount))
            lines << "  - " + suggestion;
    }
    return ToolExecutionResult::error(lines.join(u'\n').trimmed(),
                                      QStringLiteral("File Not Found"));
}

// Entries of `physical`'s folder (files and folders) whose lower-case name contains the
// requested one or is contained in it.
QStringList fileSuggestions(const QString& physical) {
    const QFileInfo info(physical);
    const QString wanted = info.fileName().toLower();
    QStringList found;
    const QDir dir = info.dir();
    if (wanted.isEmpty() || !dir.exists()) return found;
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString name = entry.fileName().toLower();
        if (name.contains(wanted) || wanted.contains(name)) found << entry.filePath();
        if (found.size() == kSuggestionCount) break;
    }
    return found;
}

QStringList vfsSuggestions(const QString& physical, const VFSContext& vfs) {
    const QFileInfo info(physical);
    const QString wanted = info.fileName().toLower().remove(u' ');
    QStringList found;
    const QDir dir = info.dir();
    if (wanted.isEmpty() || !dir.exists()) return found;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString name = entry.fileName().toLower().remove(u' ');
        if (name != wanted && !name.contains(wanted) && !wanted.contains(name)) continue;
        if (const std::optional<QString> virtualPath = vfs.toVirtualPath(entry.filePath()))
            found << QString(*virtualPath).replace(u'\\', u'/');
        if (found.size() == kSuggestionCount) break;
    }
    return found;
}

struct TextView {
    QString text;
    qint64 lines = 0;
    qint64 shown = 0;
    QString preview;
};

TextView buildView(const QString& content, const QString& displayPath, qint64 offset,
                   qint64 limit) {
    const QStringList lines = content.split(u'\n');
    const qint64 total = lines.size();
    const qint64 start = std::min(offset, total);
    const qint64 end = start + std::min(limit, total - start);  // a huge limit cannot overflow
    QStringList shown;
    qint64 size = 0;
    bool cutBySize = false;
    for (qint64 i = start; i < end; ++i) {
        QString line = lines.at(i);
        if (line.size() > kMaxLineLength)
            line = framework::cutText(line, kMaxLineLength) + QStringLiteral("...");
        size += line.size() + 1;
        if (size > kMaxViewSize) {
            cutBySize = true;
            break;
        }
        shown << line;
    }
    const qint64 count = shown.size();
    const bool complete = !cutBySize && start + count >= total;
    QString view = "<file path=\"" + displayPath + "\" lines=\"" + QString::number(total) +
                   "\" shown=\"" + QString::number(count) + "\" start=\"" +
                   QString::number(start + 1) + "\" complete=\"" + (complete ? "true" : "false") +
                   "\"";
    if (!complete) view += " next_offset=\"" + QString::number(start + count) + "\"";
    view += ">\n";
    for (qint64 i = 0; i < count; ++i)
        view += QStringLiteral("%1| ").arg(start + i + 1, 5, 10, QChar(u'0')) + shown.at(i) + u'\n';
    view += QStringLiteral("</file>\n");
    return {view, total, count, shown.mid(0, kPreviewLines).join(u'\n')};
}

QString displayPathOf(const QString& physical, const QString& path, const VFSContext* vfs) {
    if (!vfs) return path;
    return vfs->toVirtualPath(physical).value_or(path);
}

}  // namespace

ReadTool::ReadTool(std::optional<OutputTruncator> truncator,
                   std::optional<QString> workingDirectory, std::shared_ptr<PermissionGate> gate)
    : _truncator(std::move(truncator)),
      _workingDirectory(std::move(workingDirectory)),
      _gate(std::move(gate)) {}

QString ReadTool::id() const { return QStringLiteral("read_file"); }

QString ReadTool::description() const {
    return QStringLiteral(
        "Read the contents of a file. Supports virtual paths (workspace://, external://, "
        "temp://, skill://), Office files (.docx, .xlsx, .pptx), images, and PDFs. Optional "
        "offset and limit parameters for large files.");
}

Json ReadTool::inputSchema() const {
    return Json{
        {"type", "object"},
        {"properties",
         {{"filePath",
           {{"type", "string"},
            {"description",
             "The path to the file to read. Use virtual paths like workspace://path/to/file"}}},
          {"offset",
           {{"type", "integer"},
            {"description", "The line number to start reading from (0-based). Default is 0."}}},
          {"limit",
           {{"type", "integer"},
            {"description", "The number of lines to read (defaults to 2000)."}}}}},
        {"required", {"filePath"}}};
}

bool ReadTool::validateParameters(const Json& params) const {
    const std::optional<QString> path = framework::json::optString(params, "filePath");
    if (!path || path->isEmpty()) return false;
    const std::optional<qint64> offset = framework::json::optInt(params, "offset");
    if (offset && *offset < 0) return false;
    const std::optional<qint64> limit = framework::json::optInt(params, "limit");
    return !limit || *limit > 0;
}

QString ReadTool::mimeType(const QString& path) {
    static const QHash<QString, QString> types = {
        {".jpg", "image/jpeg"},   {".jpeg", "image/jpeg"},       {".png", "image/png"},
        {".gif", "image/gif"},    {".webp", "image/webp"},       {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"}, {".bmp", "image/bmp"},         {".pdf", "application/pdf"},
        {".txt", "text/plain"},   {".json", "application/json"}, {".xml", "application/xml"}};
    return types.value(lowerExtension(path), QStringLiteral("application/octet-stream"));
}

bool ReadTool::isBinaryFile(const QString& path) {
    if (binaryExtensions().contains(lowerExtension(path))) return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(lcVelmoraTool).noquote()
            << "Failed to check if file is binary: " + file.errorString();
        return false;
    }
    const QByteArray head = file.read(4096);
    if (head.isEmpty()) return false;
    if (head.contains('\0')) return true;
    qsizetype control = 0;
    for (const char c : head) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 9 || (byte >= 14 && byte <= 31)) ++control;
    }
    return static_cast<double>(control) / static_cast<double>(head.size()) > 0.3;
}

QCoro::Task<ToolExecutionResult> ReadTool::execute(Json params, ToolContext context) {
    const QString path = framework::json::requireString(params, "filePath");
    const qint64 offset = framework::json::optInt(params, "offset").value_or(0);
    const qint64 limit = framework::json::optInt(params, "limit").value_or(kDefaultLimit);
    qCInfo(lcVelmoraTool).noquote() << "📂 ReadTool filePath: " + path;
    try {
        if (!context.hasVFS() && VFSPathUtils::isVirtualPath(path))
            co_return virtualPathWithoutVFS(path);
        QCoro::Task<ToolExecutionResult> reading = readPath(path, offset, limit, context);
        ToolExecutionResult result = co_await std::move(reading);
        co_return result;
    } catch (const std::exception& e) {
        qCCritical(lcVelmoraTool) << "Failed to read file" << e.what();
        co_return ToolExecutionResult::error("Failed to read file: " + toolErrorText(e),
                                             QStringLiteral("Read Failed"));
    }
}

QCoro::Task<ToolExecutionResult> ReadTool::readPath(QString path, qint64 offset, qint64 limit,
                                                    ToolContext context) {
    const std::shared_ptr<VFSContext> vfs = context.hasVFS() ? context.vfsContext : nullptr;
    QCoro::Task<QString> resolving = resolveToolPath(path, vfs, _workingDirectory);
    const QString physical = co_await std::move(resolving);
    qCDebug(lcVelmoraTool).noquote()
        << (vfs ? "Reading file (VFS): " + path + " -> " + physical : "Reading file: " + physical);
    if (QFileInfo(physical).isFile()) {
        QCoro::Task<ToolExecutionResult> reading =
            readExisting(physical, path, offset, limit, context);
        co_return co_await std::move(reading);
    }
    const QString stripped = stripSpacesFromFilename(path);
    if (stripped != path) {
        qCDebug(lcVelmoraTool).noquote() << "Retrying with space-stripped path: " + stripped;
        QCoro::Task<QString> retry = resolveToolPath(stripped, vfs, _workingDirectory);
        if (QFileInfo(co_await std::move(retry)).isFile()) {
            QCoro::Task<ToolExecutionResult> reading = readPath(stripped, offset, limit, context);
            co_return co_await std::move(reading);
        }
    }
    if (!vfs) co_return notFound(path, fileSuggestions(physical));
    QCoro::Task<std::optional<ToolExecutionResult>> fallback = trySkillMdFallback(path, vfs);
    if (std::optional<ToolExecutionResult> skill = co_await std::move(fallback)) co_return *skill;
    co_return notFound(path, vfsSuggestions(physical, *vfs));
}

QCoro::Task<ToolExecutionResult> ReadTool::readExisting(QString physical, QString path,
                                                        qint64 offset, qint64 limit,
                                                        ToolContext context) {
    const std::shared_ptr<VFSContext> vfs = context.hasVFS() ? context.vfsContext : nullptr;
    const bool asks = asksToRead(physical, vfs.get());
    QCoro::Task<std::optional<QString>> asking = askToRead(physical, vfs);
    if (const std::optional<QString> refusal = co_await std::move(asking))
        co_return ToolExecutionResult::error(*refusal, QStringLiteral("Permission Denied"));
    QCoro::Task<ToolExecutionResult> reading =
        readAllowed(physical, path, offset, limit, std::move(context));
    const ToolExecutionResult result = co_await std::move(reading);
    co_return asks ? notReusable(result) : result;
}

QCoro::Task<ToolExecutionResult> ReadTool::readAllowed(QString physical, QString path,
                                                       qint64 offset, qint64 limit,
                                                       ToolContext context) {
    const std::shared_ptr<VFSContext> vfs = context.hasVFS() ? context.vfsContext : nullptr;
    QCoro::Task<> reconfirming = reconfirmToolPath(path, physical, vfs, _workingDirectory);
    co_await std::move(reconfirming);
    const QString mime = mimeType(path);
    if (mime.startsWith(QLatin1String("image/")) || mime == QLatin1String("application/pdf")) {
        QFuture<std::optional<QString>> loading = QtConcurrent::run(readDataUrl, physical, mime);
        const std::optional<QString> url = co_await loading;
        if (!url) {
            qCCritical(lcVelmoraTool).noquote() << "Failed to read image/PDF: " + physical;
            co_return ToolExecutionResult::error("Failed to read file: " + path,
                                                 QStringLiteral("Read Failed"));
        }
        FileAttachment attachment{QString::number(QDateTime::currentMSecsSinceEpoch()),
                                  context.sessionId,
                                  context.messageId,
                                  QStringLiteral("file"),
                                  mime,
                                  *url};
        ToolMetadata metadata;
        metadata.truncated = false;
        const QString kind = mime == QLatin1String("application/pdf") ? "PDF" : "Image";
        co_return ToolExecutionResult(
            baseName(path),
            kind + " read successfully: " + displayPathOf(physical, path, vfs.get()), metadata,
            QList<FileAttachment>{attachment});
    }
    if (!isOfficeFile(path)) {
        QFuture<bool> inspecting = QtConcurrent::run(&ReadTool::isBinaryFile, physical);
        if (co_await inspecting) {
            QString output = "Cannot read binary file: " + path;
            if (vfs) output += QStringLiteral("\nTip: Use appropriate tools for this file type.");
            co_return ToolExecutionResult::error(output, QStringLiteral("Binary File"));
        }
    }
    QCoro::Task<ToolExecutionResult> viewing = readTextFile(physical, path, offset, limit, vfs);
    co_return co_await std::move(viewing);
}

QCoro::Task<ToolExecutionResult> ReadTool::readTextFile(QString physical, QString path,
                                                        qint64 offset, qint64 limit,
                                                        std::shared_ptr<VFSContext> vfs) {
    QString content;
    if (isOfficeFile(path)) {
        OfficeFileHandler office;
        QCoro::Task<QString> extracting = office.extractForAI(physical);
        content = co_await std::move(extracting);
    } else {
        QCoro::Task<std::shared_ptr<FileSystemAdapter>> adapting = fileAdapter(vfs);
        const std::shared_ptr<FileSystemAdapter> adapter = co_await std::move(adapting);
        QCoro::Task<QString> loading = adapter->readFileAsString(physical);
        content = co_await std::move(loading);
    }
    const QString displayPath = displayPathOf(physical, path, vfs.get());
    const TextView view = buildView(content, displayPath, offset, limit);
    TruncationResult cut{view.text, false, std::nullopt};
    if (_truncator) {
        QCoro::Task<TruncationResult> truncating = _truncator->truncate(view.text, vfs);
        cut = co_await std::move(truncating);
    }
    ToolMetadata metadata;
    metadata.truncated = cut.truncated;
    metadata.outputPath = cut.outputPath;
    metadata.extra = Json{{"virtualPath", displayPath},
                          {"preview", view.preview},
                          {"total_lines", view.lines},
                          {"lines_read", view.shown},
                          {"offset", offset}};
    co_return ToolExecutionResult(baseName(path), cut.content, metadata);
}

bool ReadTool::asksToRead(const QString& physical, const VFSContext* vfs) const {
    return _gate &&
           _gate->decide(QStringLiteral("read"), permissionTarget(physical, vfs, _workingDirectory))
                   .action == PermissionAction::ask;
}

QCoro::Task<std::optional<QString>> ReadTool::askToRead(QString physical,
                                                        std::shared_ptr<VFSContext> vfs) {
    const QString target = permissionTarget(physical, vfs.get(), _workingDirectory);
    QCoro::Task<std::optional<QString>> asking =
        askFilePermission(_gate, QStringLiteral("read"), target, id());
    co_return co_await std::move(asking);
}

QCoro::Task<std::optional<ToolExecutionResult>> ReadTool::trySkillMdFallback(
    QString path, std::shared_ptr<VFSContext> vfs) {
    if (!path.startsWith(VFSPathUtils::kSkill)) co_return std::nullopt;
    const qsizetype slash = path.indexOf(u'/', VFSPathUtils::kSkill.size());
    if (slash < 0) co_return std::nullopt;
    const QString candidate = path.left(slash + 1) + QStringLiteral("SKILL.md");
    if (candidate == path) co_return std::nullopt;
    try {
        QCoro::Task<QString> resolving = vfs->resolve(candidate);
        const QString physical = co_await std::move(resolving);
        if (!QFileInfo(physical).isFile()) co_return std::nullopt;
        const bool asks = asksToRead(physical, vfs.get());
        QCoro::Task<std::optional<QString>> asking = askToRead(physical, vfs);
        if (const std::optional<QString> refusal = co_await std::move(asking))
            co_return ToolExecutionResult::error(*refusal, QStringLiteral("Permission Denied"));
        qCInfo(lcVelmoraTool).noquote()
            << "Skill file missing, falling back to SKILL.md: " + path + " -> " + candidate;
        QCoro::Task<ToolExecutionResult> viewing =
            readTextFile(physical, candidate, 0, kDefaultLimit, vfs);
        const ToolExecutionResult view = co_await std::move(viewing);
        const ToolExecutionResult served(view.title(),
                                         "Note: \"" + path +
                                             "\" not found. Skill instructions always live in "
                                             "SKILL.md — serving \"" +
                                             candidate + "\" instead.\n\n" + view.output(),
                                         view.metadata());
        co_return asks ? notReusable(served) : served;
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraTool).noquote()
            << "SKILL.md fallback failed for " + path + ": " + QString::fromUtf8(e.what());
        co_return std::nullopt;
    }
}

}  // namespace velmora
