#include "client/features/zareve/zareve_library_files.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "framework/core/json/json_value_rules.h"
#include "framework/data/sqlite/sqlite_database.h"
#include "framework/data/sqlite/sqlite_statement.h"
#include "framework/platform/atomic_file.h"

namespace client::zareve_library_files {

using agent_benches::ZareveLibraryFileNode;

namespace {

const QString kOutside = QStringLiteral("zareve_bench.file_path_outside_knowledge_base");

ZareveLibraryFileNode visit(const QFileInfo& entry, const QDir& root) {
    const QString relative = root.relativeFilePath(entry.filePath());
    if (entry.isSymLink() || !entry.isDir())
        return ZareveLibraryFileNode::file(entry.fileName(), relative, entry.filePath());
    QList<ZareveLibraryFileNode> children;
    const QFileInfoList entries =
        QDir(entry.filePath())
            .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& child : entries) children.append(visit(child, root));
    return ZareveLibraryFileNode::directory(entry.fileName(), relative, entry.filePath(),
                                            std::move(children));
}

bool under(const QString& path, const QString& root) {
    return path == root || path.startsWith(root + u'/');
}

}  // namespace

agent_benches::ZareveLibraryFileTree list(const QString& root) {
    const QFileInfo folder(root);
    if (!folder.isDir())
        throw framework::StateError(
            QStringLiteral("zareve_bench.knowledge_base_directory_missing"));
    static const QStringList kShown = {"artifacts",         "drafts",  "working",
                                       "zareve-candidates", "imports", "kb.json"};
    const QDir base(root);
    QList<ZareveLibraryFileNode> children;
    for (const QFileInfo& entry : base.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                     QDir::Hidden | QDir::System)) {
        if (kShown.contains(entry.fileName())) children.append(visit(entry, base));
    }
    return {ZareveLibraryFileNode::directory(folder.fileName(), QString(),
                                             folder.absoluteFilePath(), std::move(children))};
}

void save(const QString& root, const QString& content, const QString& relativePath) {
    QString relative = relativePath;
    relative.replace(u'\\', u'/');
    if (QDir::isAbsolutePath(relative)) throw framework::StateError(kOutside);
    const QString base = QDir::cleanPath(QDir(root).absolutePath());
    const QString target = QDir::cleanPath(base + u'/' + relative);
    const QString climbed = QDir(base).relativeFilePath(target);
    if (climbed == QLatin1String("..") || climbed.startsWith(QLatin1String("../")) ||
        QDir::isAbsolutePath(climbed))
        throw framework::StateError(kOutside);
    // No link on the way or as the target: each step below the root must be a plain entry.
    QString walked = base;
    for (const QString& part : climbed.split(u'/', Qt::SkipEmptyParts)) {
        walked += u'/' + part;
        const QFileInfo step(walked);
        if (step.isSymLink()) throw framework::StateError(kOutside);
        if (!step.exists())
            throw framework::StateError(QStringLiteral("zareve_bench.file_not_found"));
    }
    const QString rootCanonical = QFileInfo(base).canonicalFilePath();
    const QString parentCanonical = QFileInfo(QFileInfo(target).path()).canonicalFilePath();
    if (rootCanonical.isEmpty() || parentCanonical.isEmpty() ||
        !under(parentCanonical, rootCanonical))
        throw framework::StateError(kOutside);
    if (!QFileInfo(target).isFile())
        throw framework::StateError(QStringLiteral("zareve_bench.file_not_found"));
    framework::writeFileAtomically(target, content.toUtf8());
}

agent_benches::ZareveLibraryOverview overview(const QString& buildFolder,
                                              const QString& datasetVersion) {
    const QDir build(buildFolder);
    const QString manifestPath = build.filePath(QStringLiteral("manifest.json"));
    const QString databasePath = build.filePath(QStringLiteral("zareve.db"));
    agent_benches::ZareveLibraryOverview overview;
    if (!QFileInfo::exists(manifestPath) || !QFileInfo::exists(databasePath)) {
        overview.releaseId = datasetVersion;
        overview.profileLabel = QStringLiteral("本地知识库尚未生成可浏览 SQLite 制品");
        return overview;
    }
    QFile file(manifestPath);
    if (!file.open(QIODevice::ReadOnly))
        throw framework::IoError(QStringLiteral("cannot read ") + manifestPath);
    const framework::Json manifest = framework::json::parse(file.readAll());
    if (!manifest.is_object())
        throw framework::IoError(QStringLiteral("manifest.json is no object"));

    auto database = framework::openSqliteDatabase(databasePath, false, true);
    SQLite::Statement resources(*database,
                                "SELECT resource_id, name, resource_type, summary, updated_at FROM "
                                "zareve_resources ORDER BY name COLLATE NOCASE LIMIT 200");
    while (resources.executeStep()) {
        agent_benches::ZareveLibraryResourceSummary row;
        row.resourceId = framework::sqliteText(resources.getColumn(0));
        row.name = framework::sqliteText(resources.getColumn(1));
        row.resourceType = framework::sqliteText(resources.getColumn(2));
        if (!resources.getColumn(3).isNull())
            row.summary = framework::sqliteText(resources.getColumn(3));
        const QString type =
            resources.getColumn(2).isNull() ? QStringLiteral("unknown") : row.resourceType;
        bool counted = false;
        for (auto& [name, count] : overview.resourceTypeCounts) {
            if (name != type) continue;
            ++count;
            counted = true;
        }
        if (!counted) overview.resourceTypeCounts.append({type, 1});
        overview.resources.append(std::move(row));
    }
    SQLite::Statement evidence(*database,
                               "SELECT evidence_id, title, evidence_type, source_url, "
                               "publication_year FROM zareve_evidence_documents ORDER BY title "
                               "COLLATE NOCASE LIMIT 200");
    while (evidence.executeStep()) {
        agent_benches::ZareveLibraryEvidenceSummary row;
        row.title = framework::sqliteText(evidence.getColumn(1));
        row.evidenceType = framework::sqliteText(evidence.getColumn(2));
        if (!evidence.getColumn(4).isNull()) row.publicationYear = evidence.getColumn(4).getInt64();
        overview.evidence.append(std::move(row));
    }
    const auto number = [&](const char* key) -> std::optional<qint64> {
        const auto it = manifest.find(key);
        if (it == manifest.end()) return std::nullopt;
        return framework::json::wholeNumber(*it);
    };
    const auto string = [&](const char* key) -> std::optional<QString> {
        const auto it = manifest.find(key);
        if (it == manifest.end() || it->is_null()) return std::nullopt;
        return it->is_string() ? framework::json::utf8Text(it->get<std::string>())
                               : QString::fromStdString(it->dump());
    };
    overview.resourceCount = number("resourceCount").value_or(overview.resources.size());
    overview.evidenceDocumentCount =
        number("evidenceDocumentCount").value_or(overview.evidence.size());
    overview.relationCount = number("relationCount").value_or(0);
    overview.releaseId = string("releaseId").value_or(datasetVersion);
    overview.profileLabel =
        string("profile").value_or(QStringLiteral("development")) + QStringLiteral(" · 只读预览");
    overview.artifactPath = build.path();
    return overview;
}

}  // namespace client::zareve_library_files
