#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace agent_benches {

// The paths of a research project workspace. Segments are joined with "/" only; a Windows root
// keeps its own backslashes. Failures are std::invalid_argument whose text is the code.
class ScholarWorkspacePaths {
public:
    ScholarWorkspacePaths() = delete;

    // Each segment without its leading and trailing "/", empty ones dropped, joined with "/";
    // one "/" in front when the first segment began with one. Throws
    // "scholar.workspace.path_segments_empty" when nothing is left.
    static QString join(const QStringList& segments);
    // <accounts root>/<accountId>/projects/<projectId>. Throws
    // "scholar.workspace.accounts_root_missing" for a blank root, then
    // "scholar.workspace.project_id_invalid" for a project id below 1.
    static QString projectRoot(qint64 accountId, const QString& accountsRoot, qint64 projectId);

    static QString projectManifestPath(const QString& root);
    static QString rowRoot(const QString& root);
    static QString processedDir(const QString& root);
    static QString archiveDir(const QString& root);
    static QString outputsDir(const QString& root);
    static QString reportsDir(const QString& root);
    static QString chartsDir(const QString& root);
    static QString papersDir(const QString& root);
    static QString knowledgeDir(const QString& root);
    static QString metaDir(const QString& root);
    static QString workbenchLockPath(const QString& root);
    static QString syncStatePath(const QString& root);
    static QString archiveSnapshotDir(const QString& root, const QString& stamp);
    static QString archiveSnapshotManifestPath(const QString& root, const QString& stamp);
    // "yyyyMMdd-HHmmss-snapshot" of the local time.
    static QString archiveSnapshotStamp(const QDateTime& time);
    // "reports", "charts" or "papers" for "analysis_report", "chart_spec" and "paper_draft";
    // throws "scholar.workspace.artifact_type_unknown:" and the type for any other.
    static QString artifactOutputDirName(const QString& artifactType);
    // outputs/<dir>/<file name>
    static QString artifactOutputRelativePath(const QString& artifactType, const QString& fileName);

    // The text as one file-name segment: path, drive and shell characters and line breaks become
    // "-", other control characters are dropped, runs of white space become one blank, trimmed.
    static QString sanitizeSegment(const QString& text);
    // sanitizeSegment, then runs of "-" shrunk to one and "-" removed at both ends.
    static QString cleanSegment(const QString& text);

    // "<id>_<cleaned name>", or the id alone when the name cleans to nothing.
    static QString groupDirName(qint64 groupId, const QString& groupName);
    static QString subjectDirName(qint64 subjectId, const QString& subjectName);
    // "<local yyyyMMdd of syncedAt>-row-<type>" and "-<title>" when the title does not clean to
    // nothing. Throws "scholar.workspace.batch_type_invalid" for a type that cleans to nothing.
    static QString batchDirName(const QDateTime& syncedAt, const QString& type,
                                const QString& title);
    // <root>/row/<group folder>/<subject folder>
    static QString rowDir(const QString& root, qint64 groupId, const QString& groupName,
                          qint64 subjectId, const QString& subjectName);
    static QString batchDir(const QString& root, qint64 groupId, const QString& groupName,
                            qint64 subjectId, const QString& subjectName, const QDateTime& syncedAt,
                            const QString& type, const QString& title);
    // Whether the last segment of `path` (split at "/" or "\") names a batch folder of `type`:
    // it holds "-row-<type>-" or ends with "-row-<type>".
    static bool isBatchDirOfType(const QString& path, const QString& type);

    // Folder names above this many UTF-8 bytes are cut on a character boundary and get "-" and
    // the first 8 hexadecimal digits of the whole name's SHA-256, so every name stays below the
    // file systems' 255 bytes.
    static constexpr qsizetype kMaxNameBytes = 150;
};

}  // namespace agent_benches
