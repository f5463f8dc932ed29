#include "velmora/core/tool/tools/search_replace_tool.h"

#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include "framework/platform/glob_matcher.h"
#include "framework/utils/text_cut.h"
#include "velmora/core/tool/tool_logging.h"
#include "velmora/core/tool/tools/file_tool_paths.h"
#include "velmora/core/tool/tools/file_tree_walk.h"
#include "velmora/core/tool/tools/file_write_policy.h"
#include "velmora/core/tool/tools/regex_replacement.h"
#include "velmora/core/vfs/file_system_adapter.h"
#include "velmora/core/vfs/utf8_file_reader.h"
#include "velmora/core/vfs/vfs_context.h"
#include "velmora/core/vfs/vfs_exception.h"
#include "velmora/core/worker_thread.h"

namespace velmora {

namespace {

const QSet<QString>& skippedExtensions() {
    static const QSet<QString> extensions = {
        QStringLiteral(".zip"),   QStringLiteral(".tar"),  QStringLiteral(".gz"),
        QStringLiteral(".exe"),   QStringLiteral(".dll"),  QStringLiteral(".so"),
        QStringLiteral(".class"), QStringLiteral(".jar"),  QStringLiteral(".png"),
        QStringLiteral(".jpg"),   QStringLiteral(".jpeg"), QStringLiteral(".gif"),
        QStringLiteral(".pdf"),   QStringLiteral(".doc"),  QStringLiteral(".docx"),
        QStringLiteral(".xls"),   QStringLiteral(".xlsx")};
    return extensions;
}

// What one line becomes: every occurrence of the literal text, or every match of the
// expression, replaced.
struct LineReplacer {
    QString search;
    QString replace;
    Qt::CaseSensitivity caseSensitivity = Qt::CaseSensitive;
    std::optional<QRegularExpression> expression;

    bool matches(const QString& line) const {
        return expression ? expression->match(line).hasMatch()
                          : line.contains(search, caseSensitivity);
    }
    QString replaced(const QString& line) const {
        return expression ? replaceRegexMatches(line, *expression, replace)
                          : QString(line).replace(search, replace, caseSensitivity);
    }
};

struct ReplaceCandidates {
    QStringList files;
    QString unlistable;  // a folder whose entries could not be listed
};

ReplaceCandidates listReplaceCandidates(const QString& root,
                                        const std::optional<framework::GlobMatcher>& glob) {
    const FileTreeWalk walk = walkFileTree(root);
    ReplaceCandidates candidates;
    if (!walk.unreadableFolders.isEmpty()) {
        candidates.unlistable = walk.unreadableFolders.first();
        return candidates;
    }
    for (const QString& file : walk.files) {
        const bool wanted = glob ? glob->matches(pathBelow(root, file))
                                 : !skippedExtensions().contains(lowerExtension(file));
        if (wanted) candidates.files.append(file);
    }
    return candidates;
}

// One file's matching lines, and its new text when it is to be written.
struct ReplaceOutcome {
    QString physical;
    QString shown;
    qsizetype matchCount = 0;
    QStringList previews;
    QString newText;
};

ReplaceOutcome replaceInFile(const QString& physical, const QString& shown,
                             const LineReplacer& replacer, bool keepText) {
    ReplaceOutcome outcome{physical, shown, 0, {}, {}};
    const Utf8FileRead read = readUtf8File(physical);
    if (!read.failure.isEmpty()) {
        qCDebug(lcVelmoraTool).noquote() << "Skipping file " + physical + ": " + read.failure;
        return outcome;
    }
    QStringList lines = read.text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!replacer.matches(lines[i])) continue;
        const QString after = replacer.replaced(lines[i]);
        ++outcome.matchCount;
        outcome.previews.append("Line " + QString::number(i + 1) + ": " + lines[i] + " → " + after);
        lines[i] = after;
    }
    if (keepText && outcome.matchCount > 0) outcome.newText = lines.join(u'\n');
    return outcome;
}

QString formatReplaceResults(const QList<ReplaceOutcome>& kept, bool dryRun) {
    QStringList lines = {"Found " + QString::number(kept.size()) + " files with matches:",
                         QString()};
    for (const ReplaceOutcome& file : kept) {
        lines.append(file.shown + ": " + QString::number(file.matchCount) + " matches");
        for (qsizetype i = 0; i < qMin<qsizetype>(5, file.previews.size()); ++i)
            lines.append("  " + file.previews[i]);
        if (file.previews.size() > 5)
            lines.append("  ... (" + QString::number(file.previews.size() - 5) + " more)");
        lines.append(QString());
    }
    lines.append(dryRun ? QStringLiteral("(Dry run - no files were modified)")
                        : QStringLiteral("(Files modified successfully)"));
    return framework::withoutTrailingWhitespace(lines.join(u'\n'));
}

ToolExecutionResult replaceFailed(const QString& text) {
    qCCritical(lcVelmoraTool).noquote() << "❌ Search and replace failed: " + text;
    return ToolExecutionResult::error("Search and replace failed: " + text,
                                      QStringLiteral("Execution failed"));
}

}  // namespace

struct SearchReplaceTool::Request {
    LineReplacer replacer;
    std::optional<QString> filePattern;
    std::optional<QString> path;
    bool dryRun = true;
};

SearchReplaceTool::SearchReplaceTool(std::optional<QString> workingDirectory,
                                     std::shared_ptr<PermissionGate> gate)
    : _workingDirectory(std::move(workingDirectory)), _gate(std::move(gate)) {}

QString SearchReplaceTool::id() const { return QStringLiteral("search_and_replace"); }

QString SearchReplaceTool::description() const {
    return QStringLiteral(
        "Search and replace text patterns across multiple files. Use virtual paths like "
        "workspace://inbox for search path. Supports literal text or regex patterns with file "
        "filtering. Shows preview of changes before applying.");
}

Json SearchReplaceTool::inputSchema() const {
    const auto text = [](const char* description) {
        return Json{{"type", "string"}, {"description", description}};
    };
    const auto flag = [](const char* description) {
        return Json{{"type", "boolean"}, {"description", description}};
    };
    return Json{{"type", "object"},
                {"properties",
                 {{"search", text("Text or regex pattern to search for")},
                  {"replace", text("Replacement text (supports regex groups)")},
                  {"filePattern", text("File pattern to filter (e.g., \"*.dart\", \"**/*.md\")")},
                  {"path", text("Root virtual path for search (e.g., workspace://inbox). Optional, "
                                "defaults to workspace root.")},
                  {"ignoreCase", flag("Case-insensitive search (optional, defaults to false)")},
                  {"useRegex", flag("Treat search pattern as regex (optional, defaults to false)")},
                  {"dryRun",
                   flag("Preview changes without modifying files (optional, defaults to true)")}}},
                {"required", {"search", "replace"}}};
}

bool SearchReplaceTool::validateParameters(const Json& params) const {
    const std::optional<QString> search = framework::json::optString(params, "search");
    const std::optional<QString> replace = framework::json::optString(params, "replace");
    return search && !search->isEmpty() && replace;
}

QCoro::Task<ToolExecutionResult> SearchReplaceTool::execute(Json params, ToolContext context) {
    auto request = std::make_shared<Request>();
    request->replacer.search = framework::json::requireString(params, "search");
    request->replacer.replace = framework::json::requireString(params, "replace");
    request->filePattern = framework::json::optString(params, "filePattern");
    request->path = framework::json::optString(params, "path");
    const bool ignoreCase = framework::json::boolOr(params, "ignoreCase", false);
    const bool useRegex = framework::json::boolOr(params, "useRegex", false);
    request->dryRun = framework::json::boolOr(params, "dryRun", true);
    qCInfo(lcVelmoraTool).noquote() << "🔧 Search and replace: \"" + request->replacer.search +
                                           "\" → \"" + request->replacer.replace +
                                           "\" (dryRun: " + (request->dryRun ? "true" : "false") +
                                           ")";
    if (ignoreCase) request->replacer.caseSensitivity = Qt::CaseInsensitive;
    if (useRegex) {
        QRegularExpression expression(request->replacer.search,
                                      ignoreCase ? QRegularExpression::CaseInsensitiveOption
                                                 : QRegularExpression::NoPatternOption);
        if (!expression.isValid()) co_return replaceFailed(expression.errorString());
        expression.optimize();
        request->replacer.expression = expression;
    }
    try {
        QCoro::Task<ToolExecutionResult> running = run(request, context);
        ToolExecutionResult result = co_await std::move(running);
        co_return result;
    } catch (const std::exception& e) {
        co_return replaceFailed(toolErrorText(e));
    }
}

QCoro::Task<ToolExecutionResult> SearchReplaceTool::run(std::shared_ptr<const Request> request,
                                                        ToolContext context) {
    const std::shared_ptr<VFSContext> vfs = context.hasVFS() ? context.vfsContext : nullptr;
    const QString requested = vfs ? request->path.value_or(QStringLiteral("workspace://"))
                                  : request->path.value_or(_workingDirectory.value_or(QString()));
    QCoro::Task<QString> resolving = resolveToolPath(requested, vfs, _workingDirectory);
    const QString root = co_await std::move(resolving);
    if (vfs)
        qCDebug(lcVelmoraTool).noquote()
            << "Search and replace (VFS): " + requested + " -> " + root;

    std::optional<framework::GlobMatcher> glob;
    if (request->filePattern && !request->filePattern->isEmpty())
        glob.emplace(*request->filePattern);
    auto listing = [root, glob] { return listReplaceCandidates(root, glob); };
    const ReplaceCandidates candidates = co_await runOnWorker(std::move(listing));
    if (!candidates.unlistable.isEmpty())
        throw FileSystemException(QStringLiteral("Cannot list directory"), candidates.unlistable);
    qCDebug(lcVelmoraTool).noquote()
        << "Searching in " + QString::number(candidates.files.size()) + " files";

    const bool applying = !request->dryRun;
    QStringList files;
    QStringList shown;
    const QStringList allowed =
        filesAllowedToRead(_gate.get(), candidates.files, vfs.get(), _workingDirectory);
    const QSet<QString> readable(allowed.begin(), allowed.end());
    for (const QString& file : candidates.files) {
        const QString name = shownFilePath(file, vfs.get(), _workingDirectory);
        if (!readable.contains(file)) {
            qCDebug(lcVelmoraTool).noquote() << "Skipping file not allowed to read: " + name;
        } else if (applying && vfs && vfs->isReadOnly(name)) {
            qCDebug(lcVelmoraTool).noquote() << "Skipping read-only file: " + name;
        } else {
            files.append(file);
            shown.append(name);
        }
    }

    const LineReplacer replacer = request->replacer;
    auto processing = [files, shown, replacer, applying] {
        QList<ReplaceOutcome> kept;
        for (qsizetype i = 0; i < files.size(); ++i) {
            ReplaceOutcome outcome = replaceInFile(files[i], shown[i], replacer, applying);
            if (outcome.matchCount > 0) kept.append(std::move(outcome));
        }
        return kept;
    };
    QList<ReplaceOutcome> kept = co_await runOnWorker(std::move(processing));

    if (applying && !kept.isEmpty()) {
        QStringList targets;
        for (const ReplaceOutcome& file : kept) {
            if (const std::optional<QString> blocked =
                    writeBlockReason(file.shown, file.newText.toUtf8()))
                co_return ToolExecutionResult::error(*blocked, QStringLiteral("Write Blocked"));
            targets.append(permissionTarget(file.physical, vfs.get(), _workingDirectory));
        }
        QCoro::Task<std::optional<QString>> asking =
            askFilePermissions(_gate, QStringLiteral("write"), targets, id());
        if (const std::optional<QString> refusal = co_await std::move(asking))
            co_return ToolExecutionResult::error(*refusal, QStringLiteral("Permission Denied"));
        QCoro::Task<std::shared_ptr<FileSystemAdapter>> adapting = fileAdapter(vfs);
        const std::shared_ptr<FileSystemAdapter> adapter = co_await std::move(adapting);
        QList<ReplaceOutcome> written;
        for (ReplaceOutcome& file : kept) {
            QString failure;
            try {
                // The file may have been swapped for a link while the user was asked.
                QCoro::Task<> reconfirming =
                    reconfirmToolPath(file.physical, file.physical, vfs, _workingDirectory);
                co_await std::move(reconfirming);
                QCoro::Task<> writing = adapter->writeFileAsString(file.physical, file.newText);
                co_await std::move(writing);
            } catch (const std::exception& e) {
                failure = toolErrorText(e);
            }
            if (failure.isEmpty())
                written.append(std::move(file));
            else
                qCDebug(lcVelmoraTool).noquote()
                    << "Skipping file " + file.physical + ": " + failure;
        }
        kept = std::move(written);
    }

    if (kept.isEmpty()) {
        ToolMetadata metadata;
        metadata.extra = Json{{"search", request->replacer.search}, {"matchCount", 0}};
        co_return ToolExecutionResult(
            QStringLiteral("No matches found"),
            "No matches found for pattern: \"" + request->replacer.search + "\"", metadata);
    }
    qsizetype total = 0;
    Json modified = Json::array();
    for (const ReplaceOutcome& file : kept) {
        total += file.matchCount;
        modified.push_back(file.shown);
    }
    qCInfo(lcVelmoraTool).noquote()
        << "✅ Search and replace completed: " + QString::number(total) + " matches";
    ToolMetadata metadata;
    metadata.extra = Json{{"search", request->replacer.search},
                          {"replace", request->replacer.replace},
                          {vfs ? "virtualPath" : "path", vfs ? requested : root},
                          {"matchCount", total},
                          {"fileCount", kept.size()},
                          {"dryRun", request->dryRun},
                          {"modified", modified}};
    co_return ToolExecutionResult(
        request->dryRun ? QStringLiteral("Preview changes") : QStringLiteral("Changes applied"),
        formatReplaceResults(kept, request->dryRun), metadata);
}

}  // namespace velmora
