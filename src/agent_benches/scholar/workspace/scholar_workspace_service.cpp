#include "agent_benches/scholar/workspace/scholar_workspace_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "agent_benches/scholar/common/scholar_exception.h"
#include "agent_benches/scholar/common/scholar_workspace_paths.h"
#include "agent_benches/scholar/drafts/scholar_artifact_draft.h"
#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/platform/atomic_file.h"
#include "framework/platform/user_only_files.h"
#include "framework/utils/unicode_text.h"

namespace agent_benches {

namespace {

using Paths = ScholarWorkspacePaths;

[[noreturn]] void failWorkspace(const char* code, const QString& message) {
    throw ScholarWorkspaceException(QString::fromLatin1(code), message);
}

ScholarProjectManifest readProjectManifest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failWorkspace("scholar.workspace.project_manifest_unreadable",
                      QStringLiteral("project.json could not be read."));
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        failWorkspace("scholar.workspace.project_manifest_unreadable",
                      QStringLiteral("project.json could not be read."));
    }
    const std::optional<framework::Json> json = framework::json::tryParse(bytes);
    if (!json) {
        failWorkspace("scholar.workspace.project_manifest_invalid",
                      QStringLiteral("project.json is not valid JSON."));
    }
    return ScholarProjectManifest::fromJson(*json);
}

// The folder that holds an account's workspaces keeps other local users out of all of them.
void ensureProjectsFolder(const QString& root) {
    const QFileInfo parent(QFileInfo(root).absolutePath());
    if (parent.fileName() != QLatin1String("projects")) return;
    try {
        framework::makeUserOnlyFolder(parent.absoluteFilePath());
    } catch (const framework::IoError&) {
        failWorkspace(
            "scholar.workspace.directory_create_failed",
            QStringLiteral("Could not create workspace directory: ") + parent.absoluteFilePath());
    }
}

void createDirectoryTree(const QString& root) {
    if (framework::isUnicodeBlank(root)) {
        failWorkspace("scholar.workspace.root_invalid",
                      QStringLiteral("The workspace root must not be empty."));
    }
    ensureProjectsFolder(root);
    const QStringList folders = {root,
                                 Paths::rowRoot(root),
                                 Paths::processedDir(root),
                                 Paths::archiveDir(root),
                                 Paths::reportsDir(root),
                                 Paths::chartsDir(root),
                                 Paths::papersDir(root),
                                 Paths::knowledgeDir(root),
                                 Paths::metaDir(root),
                                 QFileInfo(Paths::syncStatePath(root)).path()};
    for (const QString& folder : folders) {
        if (!QDir().mkpath(folder)) {
            failWorkspace("scholar.workspace.directory_create_failed",
                          QStringLiteral("Could not create workspace directory: ") + folder);
        }
    }
}

}  // namespace

QCoro::Task<ScholarProjectManifest> ScholarWorkspaceService::ensureWorkspace(
    QString root, qint64 accountId, qint64 projectId, QString projectName) const {
    if (projectId < 1) {
        failWorkspace("scholar.workspace.project_id_invalid",
                      QStringLiteral("A positive projectId is required."));
    }
    const QString name = framework::unicodeTrimmed(projectName);
    if (name.isEmpty()) {
        failWorkspace("scholar.workspace.project_name_invalid",
                      QStringLiteral("A non-empty projectName is required."));
    }
    const QString manifestPath = Paths::projectManifestPath(root);
    if (QFileInfo::exists(manifestPath)) {
        ScholarProjectManifest stored = readProjectManifest(manifestPath);
        if (stored.projectId != projectId) {
            failWorkspace("scholar.workspace.project_ownership_mismatch",
                          QStringLiteral("Workspace is bound to project %1, not %2.")
                              .arg(stored.projectId)
                              .arg(projectId));
        }
        if (stored.layoutVersion != ScholarProjectManifest::kLayoutVersion) {
            failWorkspace("scholar.workspace.layout_version_unsupported",
                          QStringLiteral("Workspace layout %1 is not supported; expected %2.")
                              .arg(stored.layoutVersion)
                              .arg(ScholarProjectManifest::kLayoutVersion));
        }
        co_return stored;
    }
    createDirectoryTree(root);
    ScholarProjectManifest manifest;
    manifest.projectId = projectId;
    manifest.projectName = name;
    manifest.accountId = accountId;
    manifest.boundAt = framework::Clock::now().toUTC();
    try {
        framework::writeFileAtomically(manifestPath, manifest.toFileBytes());
    } catch (const framework::IoError&) {
        failWorkspace("scholar.workspace.project_manifest_write_failed",
                      QStringLiteral("project.json could not be written."));
    }
    co_return manifest;
}

QCoro::Task<QString> ScholarWorkspaceService::saveArtifact(QString root,
                                                           ScholarArtifactDraft draft) const {
    const QString fileName = draft.draftFileName();
    if (fileName.contains(u'/') || fileName.contains(QLatin1String(".."))) {
        failWorkspace("scholar.workspace.artifact_name_invalid",
                      QStringLiteral("The artifact file name must stay inside outputs/."));
    }
    const QString relative = Paths::artifactOutputRelativePath(draft.artifactType, fileName);
    try {
        framework::writeFileAtomically(Paths::join({root, relative}), draft.content.toUtf8());
    } catch (const framework::IoError&) {
        failWorkspace("scholar.workspace.artifact_save_failed",
                      QStringLiteral("Could not write ") + relative + u'.');
    }
    co_return relative;
}

}  // namespace agent_benches
