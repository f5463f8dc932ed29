#include "velmora/core/tool/tools/grep_tool.h"

#include <QDir>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include "framework/platform/glob_matcher.h"
#include "framework/utils/text_cut.h"
#include "velmora/core/tool/tool_logging.h"
#include "velmora/core/tool/tools/file_tool_paths.h"
#include "velmora/core/tool/tools/file_tree_walk.h"
#include "velmora/core/vfs/utf8_file_reader.h"
#include "velmora/core/vfs/vfs_context.h"
#include "velmora/core/vfs/vfs_exception.h"
#include "velmora/core/worker_thread.h"

namespace velmora {

namespace {

struct GrepCandidates {
    QStringList files;
    QString unlistable;  // set only when a filtered walk could not list a folder
};

GrepCandidates listGrepCandidates(const QString& root,
                                  const std::optional<framework::GlobMatcher>& glob) {
    const FileTreeWalk walk = walkFileTree(root);
    GrepCandidates candidates;
    if (!glob) {
        for (const QString& folder : walk.unreadableFolders)
            qCWarning(lcVelmoraTool).noquote()
                << "Error listing directory " + folder + ": permission denied";
        candidates.files = walk.files;
        return candidates;
    }
    if (!walk.unreadableFolders.isEmpty()) {
        candidates.unlistable = walk.unreadableFolders.first();
        return candidates;
    }
    for (const QString& file : walk.files)
        if (glob->matches(pathBelow(root, file))) candidates.files.append(file);
    return candidates;
}

// The lines of a text; a line ends at "\n", "\r\n" or a lone "\r", and a final line end starts
// no further line.
QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r') continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.append(text.mid(start));
    return lines;
}

struct GrepHit {
    QString physical;
    qsizetype lineNumber = 0;
    QString lineText;
};

QList<GrepHit> searchFiles(const QStringList& files, const QRegularExpression& expression,
                           qint64 maxResults) {
    QList<GrepHit> hits;
    for (const QString& file : files) {
        if (hits.size() >= maxResults) break;
        const Utf8FileRead read = readUtf8File(file);
        if (!read.failure.isEmpty()) {
            qCDebug(lcVelmoraTool).noquote() << "Skipping file " + file + ": " + read.failure;
            continue;
        }
        const QStringList lines = splitLines(read.text);
        for (qsizetype i = 0; i < lines.size() && hits.size() < maxResults; ++i) {
            if (expression.match(lines[i]).hasMatch())
                hits.append(GrepHit{file, i + 1, lines[i].trimmed()});
        }
    }
    return hits;
}

ToolExecutionResult invalidRegex(const QString& text) {
    qCCritical(lcVelmoraTool).noquote() << "❌ Invalid regex pattern: " + text;
    return ToolExecutionResult::error("Invalid regular expression: " + text,
                                      QStringLiteral("Invalid regex"));
}

}  // namespace

struct GrepTool::Request {
    QString pattern;
    std::optional<QString> path;
    std::optional<QString> filePattern;
    QRegularExpression expression;
    std::optional<framework::GlobMatcher> glob;
    qint64 maxResults = 100;
};

GrepTool::GrepTool(std::optional<QString> workingDirectory, std::shared_ptr<PermissionGate> gate)
    : _workingDirectory(std::move(workingDirectory)), _gate(std::move(gate)) {}

QString GrepTool::id() const { return QStringLiteral("grep"); }

QString GrepTool::description() const {
    return QStringLiteral(
        "Search for text patterns in files using regular expressions. Returns matching lines "
        "with file names and line numbers. Use virtual paths like workspace://inbox for search "
        "path. Supports standard regex patterns and file filtering.");
}

Json GrepTool::inputSchema() const {
    const auto property = [](const char* type, const char* description) {
        return Json{{"type", type}, {"description", description}};
    };
    return Json{
        {"type", "object"},
        {"properties",
         {{"pattern", property("string", "Regular expression pattern to search for")},
          {"path", property("string",
                            "Root virtual path for search (e.g., workspace://inbox). Optional, "
                            "defaults to workspace root.")},
          {"filePattern",
           property("string", "File pattern to filter (e.g., \"*.dart\", \"**/*.ts\")")},
          {"ignoreCase",
           property("boolean", "Case-insensitive search (optional, defaults to false)")},
          {"maxResults",
           property("number", "Maximum number of results (optional, defaults to 100)")}}},
        {"required", {"pattern"}}};
}

bool GrepTool::validateParameters(const Json& params) const {
    const std::optional<QString> pattern = framework::json::optString(params, "pattern");
    return pattern && !pattern->isEmpty();
}

QCoro::Task<ToolExecutionResult> GrepTool::execute(Json params, ToolContext context) {
    auto request = std::make_shared<Request>();
    request->pattern = framework::json::requireString(params, "pattern");
    request->path = framework::json::optString(params, "path");
    request->filePattern = framework::json::optString(params, "filePattern");
    const bool ignoreCase = framework::json::boolOr(params, "ignoreCase", false);
    request->maxResults = framework::json::optWholeInt(params, "maxResults").value_or(100);
    qCInfo(lcVelmoraTool).noquote() << "🔍 Grep search: \"" + request->pattern + "\" in " +
                                           request->path.value_or(QStringLiteral("workspace root"));

    QRegularExpression::PatternOptions options =
        QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption;
    if (ignoreCase) options |= QRegularExpression::CaseInsensitiveOption;
    request->expression = QRegularExpression(request->pattern, options);
    if (!request->expression.isValid()) co_return invalidRegex(request->expression.errorString());
    request->expression.optimize();
    if (request->filePattern && !request->filePattern->isEmpty()) {
        try {
            request->glob.emplace(QString(*request->filePattern).replace(u'\\', u'/'));
        } catch (const framework::GlobPatternError& e) {
            co_return invalidRegex(QString::fromUtf8(e.what()));
        }
    }
    try {
        QCoro::Task<ToolExecutionResult> searching = search(request, context);
        ToolExecutionResult result = co_await std::move(searching);
        co_return result;
    } catch (const std::exception& e) {
        const QString text = toolErrorText(e);
        qCCritical(lcVelmoraTool).noquote() << "❌ Grep search failed: " + text;
        co_return ToolExecutionResult::error("Grep search failed: " + text,
                                             QStringLiteral("Search failed"));
    }
}

QCoro::Task<ToolExecutionResult> GrepTool::search(std::shared_ptr<const Request> request,
                                                  ToolContext context) {
    const std::shared_ptr<VFSContext> vfs = context.hasVFS() ? context.vfsContext : nullptr;
    if (!vfs && request->path && request->path->contains(QStringLiteral("://"))) {
        qCWarning(lcVelmoraTool).noquote()
            << "⚠️ Virtual path used without VFS context: " + *request->path;
        co_return virtualPathWithoutVFS(*request->path);
    }
    const QString requested = vfs ? request->path.value_or(QStringLiteral("workspace://"))
                                  : request->path.value_or(_workingDirectory.value_or(QString()));
    QCoro::Task<QString> resolving = resolveToolPath(requested, vfs, _workingDirectory);
    const QString root = co_await std::move(resolving);
    if (vfs) qCDebug(lcVelmoraTool).noquote() << "Grep search (VFS): " + requested + " -> " + root;

    const std::optional<framework::GlobMatcher> glob = request->glob;
    auto listing = [root, glob] { return listGrepCandidates(root, glob); };
    const GrepCandidates candidates = co_await runOnWorker(std::move(listing));
    if (!candidates.unlistable.isEmpty())
        throw FileSystemException(QStringLiteral("Cannot list directory"), candidates.unlistable);
    qCDebug(lcVelmoraTool).noquote()
        << "Searching in " + QString::number(candidates.files.size()) + " files";

    const QStringList files =
        filesAllowedToRead(_gate.get(), candidates.files, vfs.get(), _workingDirectory);
    const QRegularExpression expression = request->expression;
    const qint64 maxResults = request->maxResults;
    auto searching = [files, expression, maxResults] {
        return searchFiles(files, expression, maxResults);
    };
    const QList<GrepHit> hits = co_await runOnWorker(std::move(searching));

    ToolMetadata metadata;
    if (hits.isEmpty()) {
        metadata.extra = Json{{"pattern", request->pattern}, {"matchCount", 0}};
        co_return ToolExecutionResult(QStringLiteral("Grep search"),
                                      "No matches found for pattern: " + request->pattern,
                                      metadata);
    }
    QStringList lines;
    for (const GrepHit& hit : hits) {
        const QString shown = shownFilePath(hit.physical, vfs.get(), _workingDirectory);
        lines << (vfs ? QDir::fromNativeSeparators(shown) : shown) + ':' +
                     QString::number(hit.lineNumber)
              << "  " + hit.lineText;
    }
    qCInfo(lcVelmoraTool).noquote() << "✅ Grep search completed: " + QString::number(hits.size()) +
                                           " matches in " +
                                           QString::number(candidates.files.size()) + " files";
    metadata.extra = Json{{"pattern", request->pattern},
                          {vfs ? "virtualPath" : "path", vfs ? requested : root},
                          {"filePattern", framework::json::orNull(request->filePattern)},
                          {"matchCount", hits.size()},
                          {"fileCount", candidates.files.size()}};
    co_return ToolExecutionResult(QStringLiteral("Grep search"),
                                  framework::withoutTrailingWhitespace(lines.join(u'\n')),
                                  metadata);
}

}  // namespace velmora
