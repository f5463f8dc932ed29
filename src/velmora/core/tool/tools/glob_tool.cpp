#include "velmora/core/tool/tools/glob_tool.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <algorithm>

#include "framework/platform/glob_matcher.h"
#include "framework/utils/text_cut.h"
#include "velmora/core/tool/tool_logging.h"
#include "velmora/core/tool/tools/file_tool_paths.h"
#include "velmora/core/tool/tools/file_tree_walk.h"
#include "velmora/core/vfs/vfs_context.h"
#include "velmora/core/vfs/vfs_exception.h"
#include "velmora/core/worker_thread.h"

namespace velmora {

namespace {

constexpr qsizetype kSampleSize = 200;
constexpr qsizetype kListedMatches = 20;
constexpr qsizetype kListedGroups = 12;

const QString kEmptyTip = QStringLiteral(
    "💡 Tip: each glob segment matches exactly one path segment, and the LAST segment matches "
    "file names only — directories are never returned. To find files under a directory whose "
    "name contains a keyword, put the wildcard on a middle segment, e.g. `**/*keyword*/**/*`.");

struct GlobWalk {
    bool rootIsFolder = false;
    QStringList matches;  // full paths, in listing order
    QStringList sample;   // relative paths of the first files met
    QString unlistable;
};

GlobWalk globFiles(const QString& root, const framework::GlobMatcher& glob,
                   const std::optional<framework::GlobMatcher>& rootFallback) {
    const FileTreeWalk walk = walkFileTree(root);
    GlobWalk result;
    result.rootIsFolder = walk.rootIsFolder;
    if (!walk.unreadableFolders.isEmpty()) {
        result.unlistable = walk.unreadableFolders.first();
        return result;
    }
    for (const QString& file : walk.files) {
        const QString relative = pathBelow(root, file);
        if (result.sample.size() < kSampleSize) result.sample.append(relative);
        const bool inRoot = !relative.contains(u'/');
        if (glob.matches(relative) || (inRoot && rootFallback && rootFallback->matches(relative)))
            result.matches.append(file);
    }
    return result;
}

struct Group {
    qsizetype count = 0;
    QString first;
};

QStringList directoryPart(const QString& path) {
    QStringList segments = path.split(u'/');
    segments.removeLast();
    return segments;
}

// The sorted matches grouped by the folder right below the folders they all share.
QMap<QString, Group> groupByNextSegment(const QStringList& sorted) {
    QStringList common = directoryPart(sorted.first());
    for (const QString& path : sorted) {
        if (common.isEmpty()) break;
        const QStringList parts = directoryPart(path);
        qsizetype shared = 0;
        while (shared < common.size() && shared < parts.size() && common[shared] == parts[shared])
            ++shared;
        common.resize(shared);
    }
    QMap<QString, Group> groups;
    for (const QString& path : sorted) {
        const QStringList parts = directoryPart(path);
        const QString key = parts.size() > common.size() ? parts[common.size()] : QString();
        Group& group = groups[key];
        if (group.count++ == 0) group.first = path;
    }
    return groups;
}

QString plural(qsizetype count) { return count >= 2 ? QStringLiteral("s") : QString(); }

QString formatEmptyResult(const QString& pattern, const QString& searchPath,
                          const QStringList& sample) {
    QStringList lines = {"No files found matching pattern: " + pattern, QString(),
                         "Search path: " + searchPath};
    if (!sample.isEmpty()) {
        lines << QString() << QStringLiteral("Files that exist under the search root (sample):");
        for (const QString& path : sample.mid(0, 8)) lines.append("  " + path);
    }
    lines << QString() << kEmptyTip;
    return framework::withoutTrailingWhitespace(lines.join(u'\n'));
}

QString formatGlobResult(const QStringList& matches, const QString& pattern,
                         const QString& searchPath, const QStringList& sample) {
    if (matches.isEmpty()) return formatEmptyResult(pattern, searchPath, sample);
    const qsizetype n = matches.size();
    QStringList lines = {
        "Found " + QString::number(n) + " file" + plural(n) + " matching pattern: " + pattern,
        "Search path: " + searchPath, QString()};
    if (n <= kListedMatches)
        return framework::withoutTrailingWhitespace((lines + matches).join(u'\n'));
    const QMap<QString, Group> groups = groupByNextSegment(matches);
    if (groups.size() < 2 || groups.size() > 20) {
        lines << QStringLiteral("Showing first 20 files:") << QString()
              << matches.mid(0, kListedMatches) << QString()
              << "... and " + QString::number(n - kListedMatches) + " more file" +
                     plural(n - kListedMatches)
              << QStringLiteral(
                     "💡 Tip: Use specific patterns to narrow down results (e.g., "
                     "`**/*病程记录.md`)");
        return framework::withoutTrailingWhitespace(lines.join(u'\n'));
    }
    lines << QStringLiteral("Files by directory:");
    QStringList samples;
    qsizetype shown = 0;
    for (auto it = groups.cbegin(); it != groups.cend() && shown < kListedGroups; ++it, ++shown) {
        const QString label = it.key().isEmpty() ? QStringLiteral("(search root)") : it.key() + '/';
        lines << "  " + label + " (" + QString::number(it->count) + " files)";
        samples << "  " + it->first;
    }
    if (groups.size() > kListedGroups)
        lines << "  ... and " + QString::number(groups.size() - kListedGroups) +
                     " more directories";
    lines << QString() << QStringLiteral("Sample file from each directory:") << samples << QString()
          << QStringLiteral(
                 "💡 Tip: target one directory with `<directory>/**/*`; to match a DIRECTORY name "
                 "put the wildcard on a middle segment, e.g. `**/*keyword*/**/*`.");
    return framework::withoutTrailingWhitespace(lines.join(u'\n'));
}

QString formatUnavailableRootResult(const QString& pattern, const QString& root,
                                    const QString& error, const VFSContext& vfs) {
    QStringList roots = {QStringLiteral("workspace://"), QStringLiteral("temp://")};
    for (const ExternalDirectory& directory : vfs.getExternalDirs())
        roots.append("external://" + directory.id + '/');
    const QStringList lines = {
        "No files found matching pattern: " + pattern,
        QString(),
        "Search path: " + root,
        "⚠️ Search root unavailable: " + error,
        QString(),
        "Available search roots: " + roots.join(QStringLiteral(", ")),
        QStringLiteral("💡 Tip: Only the roots listed above exist in this session. Search under "
                       "workspace:// for user files.")};
    return lines.join(u'\n');
}

Json jsonList(const QStringList& texts) {
    Json list = Json::array();
    for (const QString& text : texts) list.push_back(text);
    return list;
}

}  // namespace

GlobTool::GlobTool(std::optional<QString> workingDirectory)
    : _workingDirectory(std::move(workingDirectory)) {}

QString GlobTool::id() const { return QStringLiteral("glob"); }

QString GlobTool::description() const {
    return QStringLiteral(
        "Search for files using glob patterns. Returns a list of file paths matching the given "
        "pattern. Use virtual paths like workspace://inbox for search path. Supports standard "
        "glob patterns like **/*.dart, lib/**/*.dart, etc.");
}

Json GlobTool::inputSchema() const {
    return Json{
        {"type", "object"},
        {"properties",
         {{"pattern", {{"type", "string"}, {"description", "Glob pattern (e.g., \"**/*.dart\")"}}},
          {"path",
           {{"type", "string"},
            {"description",
             "Root virtual path for search (e.g., workspace://inbox). Optional, defaults "
             "to workspace root."}}}}},
        {"required", {"pattern"}}};
}

bool GlobTool::validateParameters(const Json& params) const {
    return framework::json::optString(params, "pattern").has_value();
}

QCoro::Task<ToolExecutionResult> GlobTool::execute(Json params, ToolContext context) {
    const QString pattern = framework::json::requireString(params, "pattern");
    const std::optional<QString> path = framework::json::optString(params, "path");
    qCInfo(lcVelmoraTool).noquote()
        << "🔍 Glob search: " + pattern + " in " + path.value_or(QStringLiteral("workspace root"));
    if (pattern.isEmpty()) {
        qCInfo(lcVelmoraTool) << "⚠️ Empty pattern provided, no files matched";
        ToolMetadata metadata;
        metadata.extra = Json{{"pattern", ""}, {"matchCount", 0}};
        co_return ToolExecutionResult(QStringLiteral("Glob search"),
                                      QStringLiteral("No files found matching pattern: (empty "
                                                     "pattern)"),
                                      metadata);
    }
    try {
        QCoro::Task<ToolExecutionResult> searching = search(pattern, path, context);
        ToolExecutionResult result = co_await std::move(searching);
        co_return result;
    } catch (const FileSystemException& e) {
        qCCritical(lcVelmoraTool).noquote()
            << "❌ Glob search failed: " + QString::fromUtf8(e.what());
        co_return ToolExecutionResult::error("Path error: " + e.message(),
                                             QStringLiteral("Path error"));
    } catch (const std::exception& e) {
        const QString text = toolErrorText(e);
        qCCritical(lcVelmoraTool).noquote() << "❌ Glob search failed: " + text;
        co_return ToolExecutionResult::error("Glob search failed: " + text,
                                             QStringLiteral("Search failed"));
    }
}

QCoro::Task<ToolExecutionResult> GlobTool::search(QString pattern, std::optional<QString> path,
                                                  ToolContext context) {
    const std::shared_ptr<VFSContext> vfs = context.hasVFS() ? context.vfsContext : nullptr;
    if (!vfs && path && path->contains(QStringLiteral("://"))) {
        qCWarning(lcVelmoraTool).noquote()
            << "⚠️ Virtual path used without VFS context: " + *path;
        co_return virtualPathWithoutVFS(*path);
    }
    const QString normalized = QString(pattern).replace(u'\\', u'/');
    const framework::GlobMatcher glob(normalized);
    const QString requested = vfs ? path.value_or(QStringLiteral("workspace://"))
                                  : path.value_or(_workingDirectory.value_or(QString()));
    QString root;
    std::optional<QString> unavailable;
    try {
        QCoro::Task<QString> resolving = resolveToolPath(requested, vfs, _workingDirectory);
        root = co_await std::move(resolving);
    } catch (const VFSException& e) {
        if (!vfs) throw;
        unavailable = toolErrorText(e);
    }
    if (unavailable) {
        qCWarning(lcVelmoraTool).noquote()
            << "⚠️ Glob search root unavailable: " + requested + " (" + *unavailable + ")";
        ToolMetadata metadata;
        metadata.extra = Json{{"pattern", pattern},
                              {"virtualPath", requested},
                              {"matchCount", 0},
                              {"matches", Json::array()}};
        co_return ToolExecutionResult(
            QStringLiteral("Glob search"),
            formatUnavailableRootResult(pattern, requested, *unavailable, *vfs), metadata);
    }
    if (vfs) qCDebug(lcVelmoraTool).noquote() << "Glob search (VFS): " + requested + " -> " + root;

    std::optional<framework::GlobMatcher> rootFallback;
    if (vfs && normalized.startsWith(QStringLiteral("**/")) && normalized.size() > 3)
        rootFallback.emplace(normalized.mid(3));
    auto walking = [root, glob, rootFallback] { return globFiles(root, glob, rootFallback); };
    const GlobWalk walk = co_await runOnWorker(std::move(walking));
    if (!walk.unlistable.isEmpty())
        throw FileSystemException(QStringLiteral("Cannot list directory"), walk.unlistable);
    if (!walk.rootIsFolder)
        qCWarning(lcVelmoraTool).noquote() << "⚠️ Directory does not exist: " + root;

    QStringList matches;
    if (vfs) {
        qsizetype skipped = 0;
        for (const QString& physical : walk.matches) {
            if (const std::optional<QString> virtualPath = vfs->toVirtualPath(physical)) {
                matches.append(QString(*virtualPath).replace(u'\\', u'/'));
            } else {
                ++skipped;
                qCWarning(lcVelmoraTool).noquote()
                    << "⚠️ Skipped path outside workspace: " + physical;
            }
        }
        if (skipped > 0)
            qCWarning(lcVelmoraTool).noquote()
                << "⚠️ Skipped " + QString::number(skipped) + " paths outside VFS boundaries";
    } else {
        matches = walk.matches;
    }
    std::sort(matches.begin(), matches.end());
    qCInfo(lcVelmoraTool).noquote()
        << "✅ Glob search completed: " + QString::number(matches.size()) + " files found";
    const QString searchPath = vfs ? requested : root;
    ToolMetadata metadata;
    metadata.extra = Json{{"pattern", pattern},
                          {vfs ? "virtualPath" : "path", searchPath},
                          {"matchCount", matches.size()},
                          {"matches", jsonList(matches)}};
    co_return ToolExecutionResult(QStringLiteral("Glob search"),
                                  formatGlobResult(matches, pattern, searchPath, walk.sample),
                                  metadata);
}

}  // namespace velmora
