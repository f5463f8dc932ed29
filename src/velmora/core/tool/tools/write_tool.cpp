#include "velmora/core/tool/tools/write_tool.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "velmora/core/artifact/diff_calculator.h"
#include "velmora/core/citation/citation_parser.h"
#include "velmora/core/path/path_normalizer.h"
#include "velmora/core/tool/tool_logging.h"
#include "velmora/core/tool/tools/file_tool_paths.h"
#include "velmora/core/tool/tools/file_write_policy.h"
#include "velmora/core/vfs/file_system_adapter.h"
#include "velmora/core/vfs/reserved_directory_names.h"
#include "velmora/core/vfs/vfs_context.h"
#include "velmora/core/vfs/vfs_exception.h"
#include "velmora/core/vfs/vfs_path_utils.h"

namespace velmora {

namespace {

QString firstSegment(const QString& path) { return path.section(u'/', 0, 0); }

bool isReservedName(const QString& segment) {
    return ReservedDirectoryNames::all().contains(segment.toLower());
}

// Traditional mode: read-only inputs and unreserved paths go below "artifacts".
QString traditionalTarget(const QString& path) {
    if (PathNormalizer::instance().isAbsolute(path)) return path;
    const QString normalized = QDir::cleanPath(QDir::fromNativeSeparators(path));
    const QString first = firstSegment(normalized);
    if (first == QLatin1String("inbox") || first == QLatin1String("archived")) {
        qCWarning(lcVelmoraTool).noquote()
            << "Attempted write to read-only input directory: " + path;
        return QStringLiteral("artifacts/") + normalized.section(u'/', 1);
    }
    if (isReservedName(first)) return normalized;
    return QStringLiteral("artifacts/") + normalized;
}

// VFS mode: a plain path that names no reserved folder becomes workspace://artifacts/….
QString vfsTarget(const QString& path) {
    if (VFSPathUtils::isVirtualPath(path) || isReservedName(firstSegment(path))) return path;
    QString rest = path;
    while (rest.startsWith(u'/') || rest.startsWith(u'\\')) rest.remove(0, 1);
    rest.replace(QStringLiteral(".."), QStringLiteral("_"));
    const QString redirected = VFSPathUtils::workspacePath(QStringLiteral("artifacts/") + rest);
    qCInfo(lcVelmoraTool).noquote() << "Redirected to artifacts: " + path + " -> " + redirected;
    return redirected;
}

QString sidecarJson(const CitationRegistry& citations) {
    Json list = Json::array();
    for (const CitationRef& citation : citations.citations()) list.push_back(citation.toJson());
    return framework::json::dump(
        Json{{"citationCount", citations.citations().size()},
             {"citations", list},
             {"updatedAt", QDateTime::currentDateTime().toString(Qt::ISODateWithMs)}});
}

}  // namespace

WriteTool::WriteTool(std::optional<QString> workingDirectory, std::shared_ptr<PermissionGate> gate)
    : _workingDirectory(std::move(workingDirectory)), _gate(std::move(gate)) {}

QString WriteTool::id() const { return QStringLiteral("write_file"); }

QString WriteTool::description() const {
    return QStringLiteral(
        "Create a file with specified content, or overwrite an existing file with new content. "
        "Use virtual paths like workspace://artifacts/filename.md for output files. "
        "Intermediate directories will be created automatically.");
}

Json WriteTool::inputSchema() const {
    return Json{
        {"type", "object"},
        {"properties",
         {{"filePath",
           {{"type", "string"},
            {"description",
             "The virtual path to the file (e.g., workspace://artifacts/report.md)"}}},
          {"content", {{"type", "string"}, {"description", "The content to write to the file"}}}}},
        {"required", {"filePath", "content"}}};
}

bool WriteTool::validateParameters(const Json& params) const {
    if (params.contains("filePath") && params.contains("content")) {
        const QString path = framework::json::requireString(params, "filePath");
        framework::json::requireString(params, "content");
        return !path.isEmpty();
    }
    const std::optional<QString> raw = framework::json::optString(params, "raw");
    return raw && raw->contains(QLatin1String("\"filePath\"")) &&
           raw->contains(QLatin1String("\"content\""));
}

std::optional<QString> WriteTool::rawString(const QString& raw, const QString& key) {
    const QRegularExpression start("\"" + QRegularExpression::escape(key) + "\"\\s*:\\s*\"");
    const QRegularExpressionMatch match = start.match(raw);
    if (!match.hasMatch()) return std::nullopt;
    const qsizetype open = match.capturedEnd() - 1;
    for (qsizetype i = open + 1; i < raw.size(); ++i) {
        if (raw.at(i) == u'\\') {
            ++i;
        } else if (raw.at(i) == u'"') {
            const std::optional<Json> decoded =
                framework::json::tryParse(raw.mid(open, i - open + 1).toUtf8());
            if (!decoded || !decoded->is_string()) return std::nullopt;
            return framework::json::toString(*decoded, "raw");
        }
    }
    return std::nullopt;
}

QString WriteTool::targetPath(const QString& requested, bool vfs) {
    return vfs ? vfsTarget(requested) : traditionalTarget(requested);
}

QCoro::Task<ToolExecutionResult> WriteTool::execute(Json params, ToolContext context) {
    QString path;
    QString content;
    if (params.contains("filePath") && params.contains("content")) {
        path = framework::json::requireString(params, "filePath");
        content = framework::json::requireString(params, "content");
    } else if (const std::optional<QString> raw = framework::json::optString(params, "raw")) {
        const std::optional<QString> rawPath = rawString(*raw, QStringLiteral("filePath"));
        const std::optional<QString> rawContent = rawString(*raw, QStringLiteral("content"));
        if (!rawPath || !rawContent) {
            co_return ToolExecutionResult::error(
                QStringLiteral("Could not extract filePath and content from raw parameters. The "
                               "model response may have been truncated."),
                QStringLiteral("Parse Failed"));
        }
        path = *rawPath;
        content = *rawContent;
        qCInfo(lcVelmoraTool).noquote() << "Extracted parameters from raw: filePath=" + path +
                                               ", contentLength=" + QString::number(content.size());
    } else {
        co_return ToolExecutionResult::error(
            QStringLiteral("Missing required parameters: filePath and content"),
            QStringLiteral("Invalid Parameters"));
    }
    qCInfo(lcVelmoraTool).noquote() << "📝 WriteTool filePath: " + path;
    try {
        QCoro::Task<ToolExecutionResult> writing = write(path, content, context);
        ToolExecutionResult result = co_await std::move(writing);
        co_return result;
    } catch (const std::exception& e) {
        qCCritical(lcVelmoraTool) << "Failed to write file" << e.what();
        co_return ToolExecutionResult::error("Failed to write file: " + toolErrorText(e),
                                             QStringLiteral("Write Failed"));
    }
}

QCoro::Task<ToolExecutionResult> WriteTool::write(QString requested, QString content,
                                                  ToolContext context) {
    const std::shared_ptr<VFSContext> vfs = context.hasVFS() ? context.vfsContext : nullptr;
    if (!vfs && VFSPathUtils::isVirtualPath(requested)) co_return virtualPathWithoutVFS(requested);
    const QString path = vfs ? vfsTarget(requested) : requested;
    QCoro::Task<QString> resolving =
        resolveToolPath(targetPath(requested, vfs != nullptr), vfs, _workingDirectory);
    const QString physical = co_await std::move(resolving);
    qCDebug(lcVelmoraTool).noquote()
        << (vfs ? "Writing file (VFS): " + path + " -> " + physical : "Writing file: " + physical);
    if (vfs && vfs->isReadOnly(path)) {
        co_return ToolExecutionResult::error(
            "Cannot write to read-only path: " + path +
                "\nPlease use workspace://artifacts/ for output files.",
            QStringLiteral("Read-Only Path"));
    }
    const QByteArray utf8 = content.toUtf8();
    if (const std::optional<QString> blocked = writeBlockReason(path, utf8))
        co_return ToolExecutionResult::error(*blocked, QStringLiteral("Write Blocked"));

    const bool existed = QFileInfo(physical).isFile();
    const QString category = existed ? QStringLiteral("write") : QStringLiteral("create");
    const QString target = permissionTarget(physical, vfs.get(), _workingDirectory);
    QCoro::Task<std::optional<QString>> asking = askFilePermission(_gate, category, target, id());
    if (const std::optional<QString> refusal = co_await std::move(asking))
        co_return ToolExecutionResult::error(*refusal, QStringLiteral("Permission Denied"));
    QCoro::Task<> reconfirming =
        reconfirmToolPath(targetPath(requested, vfs != nullptr), physical, vfs, _workingDirectory);
    co_await std::move(reconfirming);

    QCoro::Task<std::shared_ptr<FileSystemAdapter>> adapting = fileAdapter(vfs);
    const std::shared_ptr<FileSystemAdapter> adapter = co_await std::move(adapting);
    std::optional<QString> oldContent;
    if (existed) {
        try {
            QCoro::Task<QString> reading = adapter->readFileAsString(physical);
            oldContent = co_await std::move(reading);
        } catch (const std::exception& e) {
            qCWarning(lcVelmoraTool).noquote()
                << "Could not read old content: " + QString::fromUtf8(e.what());
        }
    }
    QCoro::Task<> writing = adapter->writeFileAsString(physical, content);
    co_await std::move(writing);

    const QFileInfo written(physical);
    const qint64 size = written.size();
    // Where the file landed, as the model names it: its virtual path, or its path below the
    // working directory ("artifacts/…"), never the request as written ("../outside/…").
    const QString shown = shownFilePath(physical, vfs.get(), _workingDirectory);
    Json diff = nullptr;
    QString output = "✅ File written: " + shown + " (" +
                     QString::number(static_cast<double>(size) / 1024.0, 'f', 2) + "KB)";
    if (oldContent && *oldContent != content) {
        QCoro::Task<FileDiff> diffing =
            DiffCalculator::calculateDiffOnWorker(content, *oldContent, shown);
        const FileDiff fileDiff = co_await std::move(diffing);
        diff = fileDiff.toJson();
        output += "\n  Changes: " + fileDiff.changesText();
    }
    if (content.contains(QLatin1String("[^"))) {
        const CitationRegistry citations = CitationParser::parse(content).citations;
        if (!citations.isEmpty()) {
            qCInfo(lcVelmoraTool).noquote() << "📎 Citations detected in " + physical + ": " +
                                                   QString::number(citations.citations().size()) +
                                                   " reference(s)";
            const QString sidecar = physical + QStringLiteral(".citation_meta.json");
            try {
                // The sidecar's name may already be a link: it gets the file's own checks.
                QCoro::Task<QString> confining = resolveToolPath(sidecar, vfs, _workingDirectory);
                co_await std::move(confining);
                if (vfs && vfs->isReadOnly(sidecar))
                    throw VFSAccessDeniedException(QStringLiteral("Access denied"), sidecar);
                QCoro::Task<> saving = adapter->writeFileAsString(sidecar, sidecarJson(citations));
                co_await std::move(saving);
                qCDebug(lcVelmoraTool).noquote() << "Citation metadata written to " + sidecar;
            } catch (const std::exception& e) {
                qCWarning(lcVelmoraTool).noquote() << "Failed to write citation metadata for " +
                                                          physical + ": " +
                                                          QString::fromUtf8(e.what());
            }
        }
    }
    ToolMetadata metadata;
    if (vfs) {
        metadata.extra = Json{{"virtualPath", shown}, {"size", size}};
    } else {
        metadata.extra = Json{{"filePath", shown},
                              {"size", size},
                              {"modified", written.lastModified().toString(Qt::ISODateWithMs)}};
    }
    metadata.extra["contentLength"] = content.size();
    metadata.extra["isNewFile"] = !existed;
    metadata.extra["diff"] = diff;
    co_return ToolExecutionResult(shown.mid(shown.lastIndexOf(u'/') + 1), output, metadata);
}

}  // namespace velmora
