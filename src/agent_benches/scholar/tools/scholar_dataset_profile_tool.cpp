#include "agent_benches/scholar/tools/scholar_dataset_profile_tool.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <variant>

#include "agent_benches/scholar/common/scholar_exception.h"
#include "agent_benches/scholar/tools/scholar_dataset_profile.h"
#include "velmora/core/path/path_confinement.h"
#include "velmora/core/tool/tool_execution_result.h"
#include "velmora/core/worker_thread.h"

namespace agent_benches {

namespace {

using framework::Json;
using velmora::ToolExecutionResult;

constexpr qsizetype kMaxProfiledBatches = 50;

const QString kFailedTitle = QStringLiteral("数据画像失败");

QString normalizeProfilePath(QString path) {
    path.replace(u'\\', u'/');
    if (path.startsWith(QLatin1String("./"))) path.remove(0, 2);
    if (path.startsWith(u'/')) path.remove(0, 1);
    return path;
}

// The segments of a normalised path under one of the four readable folders; none when refused.
std::optional<QStringList> explicitPathSegments(const QString& normalized) {
    static const QStringList kRoots = {QStringLiteral("row"), QStringLiteral("processed"),
                                       QStringLiteral("archive"), QStringLiteral("knowledge")};
    const QStringList segments = normalized.split(u'/');
    if (segments.size() < 2 || !kRoots.contains(segments.front())) return std::nullopt;
    for (const QString& segment : segments) {
        if (segment.isEmpty() || segment.startsWith(u'.')) return std::nullopt;
    }
    return segments;
}

std::optional<qint64> positiveInteger(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n >= 1 && n <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<qint64>(n);
        return std::nullopt;
    }
    if (value.is_number_integer() && value.get<std::int64_t>() >= 1) {
        return value.get<std::int64_t>();
    }
    return std::nullopt;
}

// The one child folder of `dir` named `id` or `id_<name>`, the first in name order.
std::optional<QString> idFolder(const QString& dir, qint64 id) {
    const QString digits = QString::number(id);
    QStringList names =
        QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::NoSort);
    std::sort(names.begin(), names.end());
    for (const QString& name : names) {
        if (name == digits || name.startsWith(digits + u'_')) return dir + u'/' + name;
    }
    return std::nullopt;
}

QString batchPathOf(const QString& full, const QString& root) {
    return normalizeProfilePath(full.mid(root.size()));
}

struct ProfileFailure {
    QString code;
    bool plain = false;
};

using ProfileOutcome = std::variant<Json, ProfileFailure>;

// Copied inputs only; every failure comes back as a value.
struct ProfileWork {
    QString root;
    std::optional<QString> path;
    std::optional<qint64> groupId;
    std::optional<qint64> subjectId;

    ProfileOutcome operator()() const {
        try {
            return path ? profileSingleFile() : profileScope();
        } catch (const ScholarProfileException& e) {
            return ProfileFailure{e.code()};
        } catch (...) {
            return ProfileFailure{QStringLiteral("scholar.profile.read_failed"), true};
        }
    }

    static QByteArray readBytes(const QString& file, const QString& batchPath) {
        QFile input(file);
        if (!input.open(QIODevice::ReadOnly)) {
            throw ScholarProfileException(
                QStringLiteral("scholar.profile.read_failed:") + batchPath,
                QStringLiteral("The batch cannot be read."));
        }
        return input.readAll();
    }

    Json profileSingleFile() const {
        const QString normalized = normalizeProfilePath(*path);
        const std::optional<QStringList> segments = explicitPathSegments(normalized);
        if (!segments) {
            throw ScholarProfileException(QStringLiteral("scholar.profile.path_invalid"),
                                          QStringLiteral("The path is not a readable one."));
        }
        const QString absoluteRoot = QFileInfo(root).absoluteFilePath();
        const QString full = QDir::cleanPath(absoluteRoot + u'/' + segments->join(u'/'));
        if (!full.startsWith(absoluteRoot + u'/') || !velmora::isConfinedTo(full, absoluteRoot)) {
            throw ScholarProfileException(QStringLiteral("scholar.profile.path_escape"),
                                          QStringLiteral("The path leaves the workspace."));
        }
        if (!QFileInfo(full).isFile()) {
            throw ScholarProfileException(
                QStringLiteral("scholar.profile.file_missing:") + normalized,
                QStringLiteral("No file at the path."));
        }
        return {{"scope", {{"path", normalized.toStdString()}}},
                {"batchCount", 1},
                {"truncated", false},
                {"batches", Json::array({profileScholarCsv(readBytes(full, *path), *path)})}};
    }

    Json profileScope() const {
        QString scopeCode = QStringLiteral("row");
        std::optional<QString> dir = root + QStringLiteral("/row");
        if (!QFileInfo(*dir).isDir() || QFileInfo(*dir).isSymLink()) dir.reset();
        if (dir && groupId) dir = idFolder(*dir, *groupId);
        if (dir && subjectId) dir = idFolder(*dir, *subjectId);
        if (groupId) scopeCode += u'/' + QString::number(*groupId);
        if (subjectId) scopeCode += u'/' + QString::number(*subjectId);
        if (!dir) {
            throw ScholarProfileException(
                QStringLiteral("scholar.profile.scope_missing:") + scopeCode,
                QStringLiteral("The scope folder does not exist."));
        }
        const QString absoluteRoot = QFileInfo(root).absoluteFilePath();
        QStringList files;
        QDirIterator it(*dir, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QFileInfo info = it.fileInfo();
            if (info.isSymLink() || !info.isFile() || !file.endsWith(QLatin1String(".csv"))) {
                continue;
            }
            if (velmora::isConfinedTo(info.absoluteFilePath(), absoluteRoot)) files.append(file);
        }
        if (files.isEmpty()) {
            throw ScholarProfileException(QStringLiteral("scholar.profile.scope_empty"),
                                          QStringLiteral("The scope holds no CSV batch."));
        }
        std::sort(files.begin(), files.end());
        Json scope = Json::object();
        if (groupId) scope["groupId"] = *groupId;
        if (subjectId) scope["subjectId"] = *subjectId;
        if (!groupId && !subjectId) scope["projectId"] = "all";
        Json batches = Json::array();
        for (qsizetype i = 0; i < files.size() && i < kMaxProfiledBatches; ++i) {
            const QString batchPath = batchPathOf(files[i], root);
            batches.push_back(profileScholarCsv(readBytes(files[i], batchPath), batchPath));
        }
        return {{"scope", std::move(scope)},
                {"batchCount", files.size()},
                {"truncated", files.size() > kMaxProfiledBatches},
                {"batches", std::move(batches)}};
    }
};

ToolExecutionResult plainFailure(const QString& code) {
    velmora::ToolMetadata metadata;
    metadata.extra = {{"error", true}};
    return ToolExecutionResult(kFailedTitle, code, std::move(metadata));
}

// A present null counts as absent.
const Json* argument(const Json& params, const char* key) {
    const auto it = params.find(key);
    return it == params.end() || it->is_null() ? nullptr : &*it;
}

}  // namespace

ScholarDatasetProfileTool::ScholarDatasetProfileTool(QString workspaceRoot)
    : _workspaceRoot(std::move(workspaceRoot)) {}

QString ScholarDatasetProfileTool::id() const { return QStringLiteral("scholar_dataset_profile"); }

QString ScholarDatasetProfileTool::description() const {
    return QStringLiteral(
        "生成科研数据批次画像（行数、列清单、缺失率、取值范围与基础描述统计）。只读：传入工作空间相"
        "对 "
        "CSV 路径做单批画像，或传入 groupId/subjectId 扫描 row/ "
        "下对应范围。所有统计数字以本工具返回为准，禁止自行估算。");
}

Json ScholarDatasetProfileTool::inputSchema() const {
    return {{"type", "object"},
            {"additionalProperties", false},
            {"properties",
             {{"path",
               {{"type", "string"},
                {"pattern", "^(row|processed|archive|knowledge)/[^\\r\\n]+$"},
                {"description",
                 "工作空间相对 CSV 路径（row/processed/archive/knowledge "
                 "下），提供时做单批画像"}}},
              {"groupId",
               {{"type", "integer"},
                {"minimum", 1},
                {"description", "研究组 ID，扫描 row/{groupId}/ 下的全部批次"}}},
              {"subjectId",
               {{"type", "integer"},
                {"minimum", 1},
                {"description", "被试 ID，需与 groupId 同时提供，扫描该被试的全部批次"}}}}}};
}

bool ScholarDatasetProfileTool::validateParameters(const Json& params) const {
    if (!params.is_object()) return false;
    for (const auto& [key, value] : params.items()) {
        if (key != "path" && key != "groupId" && key != "subjectId") return false;
    }
    const Json* path = argument(params, "path");
    const Json* group = argument(params, "groupId");
    const Json* subject = argument(params, "subjectId");
    if (!path) {
        if (!subject) return !group || positiveInteger(*group).has_value();
        return group && positiveInteger(*group) && positiveInteger(*subject);
    }
    if (group || subject || !path->is_string()) return false;
    return explicitPathSegments(
               normalizeProfilePath(framework::json::utf8Text(path->get<std::string>())))
        .has_value();
}

QCoro::Task<ToolExecutionResult> ScholarDatasetProfileTool::execute(Json params,
                                                                    velmora::ToolContext) {
    if (!validateParameters(params)) {
        co_return plainFailure(QStringLiteral("scholar.profile.parameters_invalid"));
    }
    ProfileWork work{_workspaceRoot, std::nullopt, std::nullopt, std::nullopt};
    if (const Json* path = argument(params, "path")) {
        work.path = framework::json::utf8Text(path->get<std::string>());
    } else {
        if (const Json* group = argument(params, "groupId")) work.groupId = positiveInteger(*group);
        if (const Json* subject = argument(params, "subjectId")) {
            work.subjectId = positiveInteger(*subject);
        }
    }
    const ProfileOutcome outcome = co_await velmora::runOnWorker(std::move(work));
    if (const auto* failure = std::get_if<ProfileFailure>(&outcome)) {
        if (failure->plain) co_return plainFailure(failure->code);
        co_return ToolExecutionResult::error(failure->code, kFailedTitle);
    }
    co_return ToolExecutionResult::success(framework::json::dump(std::get<Json>(outcome)),
                                           QStringLiteral("数据画像完成"));
}

}  // namespace agent_benches
