#include "agent_benches/scholar/common/scholar_workspace_paths.h"

#include <QCryptographicHash>
#include <algorithm>
#include <stdexcept>

#include "framework/utils/unicode_text.h"

namespace agent_benches {

namespace {

[[noreturn]] void throwPathArgument(const char* code) { throw std::invalid_argument(code); }

QString stripSlashes(const QString& segment) {
    qsizetype start = 0;
    qsizetype end = segment.size();
    while (start < end && segment[start] == u'/') ++start;
    while (end > start && segment[end - 1] == u'/') --end;
    return segment.mid(start, end - start);
}

// A name longer than kMaxNameBytes, cut and tagged with its digest.
QString cappedName(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    if (utf8.size() <= ScholarWorkspacePaths::kMaxNameBytes) return name;
    QString kept;
    qsizetype bytes = 0;
    for (const char32_t c : name.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        const qsizetype size = one.toUtf8().size();
        if (bytes + size > ScholarWorkspacePaths::kMaxNameBytes) break;
        kept += one;
        bytes += size;
    }
    const QByteArray digest = QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex();
    return kept + u'-' + QString::fromLatin1(digest.left(8));
}

QString idDirName(qint64 id, const QString& name) {
    const QString cleaned = ScholarWorkspacePaths::cleanSegment(name);
    const QString digits = QString::number(id);
    return cappedName(cleaned.isEmpty() ? digits : digits + u'_' + cleaned);
}

bool isPathCharacter(QChar c) {
    switch (c.unicode()) {
        case u'/':
        case u'\\':
        case u':':
        case u'*':
        case u'?':
        case u'"':
        case u'<':
        case u'>':
        case u'|':
        case u'\r':
        case u'\n':
        case u'\t':
            return true;
        default:
            return false;
    }
}

}  // namespace

QString ScholarWorkspacePaths::join(const QStringList& segments) {
    QStringList kept;
    for (const QString& segment : segments) {
        QString stripped = stripSlashes(segment);
        if (!stripped.isEmpty()) kept.append(std::move(stripped));
    }
    if (kept.isEmpty()) throwPathArgument("scholar.workspace.path_segments_empty");
    const QString joined = kept.join(u'/');
    return segments.front().startsWith(u'/') ? u'/' + joined : joined;
}

QString ScholarWorkspacePaths::projectRoot(qint64 accountId, const QString& accountsRoot,
                                           qint64 projectId) {
    if (framework::isUnicodeBlank(accountsRoot)) {
        throwPathArgument("scholar.workspace.accounts_root_missing");
    }
    if (projectId <= 0) throwPathArgument("scholar.workspace.project_id_invalid");
    return join({accountsRoot, QString::number(accountId), QStringLiteral("projects"),
                 QString::number(projectId)});
}

QString ScholarWorkspacePaths::projectManifestPath(const QString& root) {
    return join({root, QStringLiteral("project.json")});
}
QString ScholarWorkspacePaths::rowRoot(const QString& root) {
    return join({root, QStringLiteral("row")});
}
QString ScholarWorkspacePaths::processedDir(const QString& root) {
    return join({root, QStringLiteral("processed")});
}
QString ScholarWorkspacePaths::archiveDir(const QString& root) {
    return join({root, QStringLiteral("archive")});
}
QString ScholarWorkspacePaths::outputsDir(const QString& root) {
    return join({root, QStringLiteral("outputs")});
}
QString ScholarWorkspacePaths::reportsDir(const QString& root) {
    return join({root, QStringLiteral("outputs"), QStringLiteral("reports")});
}
QString ScholarWorkspacePaths::chartsDir(const QString& root) {
    return join({root, QStringLiteral("outputs"), QStringLiteral("charts")});
}
QString ScholarWorkspacePaths::papersDir(const QString& root) {
    return join({root, QStringLiteral("outputs"), QStringLiteral("papers")});
}
QString ScholarWorkspacePaths::knowledgeDir(const QString& root) {
    return join({root, QStringLiteral("knowledge")});
}
QString ScholarWorkspacePaths::metaDir(const QString& root) {
    return join({root, QStringLiteral(".scholar")});
}
QString ScholarWorkspacePaths::workbenchLockPath(const QString& root) {
    return join({root, QStringLiteral(".scholar"), QStringLiteral("workbench.lock")});
}
QString ScholarWorkspacePaths::syncStatePath(const QString& root) {
    return join({root, QStringLiteral(".scholar"), QStringLiteral("sync"),
                 QStringLiteral("sync_state.json")});
}
QString ScholarWorkspacePaths::archiveSnapshotDir(const QString& root, const QString& stamp) {
    return join({root, QStringLiteral("archive"), stamp});
}
QString ScholarWorkspacePaths::archiveSnapshotManifestPath(const QString& root,
                                                           const QString& stamp) {
    return join({root, QStringLiteral("archive"), stamp, QStringLiteral("snapshot.json")});
}

QString ScholarWorkspacePaths::archiveSnapshotStamp(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
           QStringLiteral("-snapshot");
}

QString ScholarWorkspacePaths::artifactOutputDirName(const QString& artifactType) {
    if (artifactType == QLatin1String("analysis_report")) return QStringLiteral("reports");
    if (artifactType == QLatin1String("chart_spec")) return QStringLiteral("charts");
    if (artifactType == QLatin1String("paper_draft")) return QStringLiteral("papers");
    throw std::invalid_argument(
        (QStringLiteral("scholar.workspace.artifact_type_unknown:") + artifactType).toStdString());
}

QString ScholarWorkspacePaths::artifactOutputRelativePath(const QString& artifactType,
                                                          const QString& fileName) {
    return join({QStringLiteral("outputs"), artifactOutputDirName(artifactType), fileName});
}

QString ScholarWorkspacePaths::sanitizeSegment(const QString& text) {
    QString replaced;
    replaced.reserve(text.size());
    for (const QChar c : text) {
        if (isPathCharacter(c)) {
            replaced += u'-';
        } else if (c.unicode() >= 0x20) {
            replaced += c;
        }
    }
    return framework::unicodeTrimmed(framework::unicodeSpacesCollapsed(replaced));
}

QString ScholarWorkspacePaths::cleanSegment(const QString& text) {
    const QString sanitized = sanitizeSegment(text);
    QString out;
    out.reserve(sanitized.size());
    for (const QChar c : sanitized) {
        if (c == u'-' && (out.isEmpty() || out.back() == u'-')) continue;
        out += c;
    }
    while (out.endsWith(u'-')) out.chop(1);
    return out;
}

QString ScholarWorkspacePaths::groupDirName(qint64 groupId, const QString& groupName) {
    return idDirName(groupId, groupName);
}

QString ScholarWorkspacePaths::subjectDirName(qint64 subjectId, const QString& subjectName) {
    return idDirName(subjectId, subjectName);
}

QString ScholarWorkspacePaths::batchDirName(const QDateTime& syncedAt, const QString& type,
                                            const QString& title) {
    const QString cleanType = cleanSegment(type);
    if (cleanType.isEmpty()) throwPathArgument("scholar.workspace.batch_type_invalid");
    const QString cleanTitle = cleanSegment(title);
    QString name = syncedAt.toLocalTime().toString(QStringLiteral("yyyyMMdd")) +
                   QStringLiteral("-row-") + cleanType;
    if (!cleanTitle.isEmpty()) name += u'-' + cleanTitle;
    return cappedName(name);
}

QString ScholarWorkspacePaths::rowDir(const QString& root, qint64 groupId, const QString& groupName,
                                      qint64 subjectId, const QString& subjectName) {
    return join({root, QStringLiteral("row"), groupDirName(groupId, groupName),
                 subjectDirName(subjectId, subjectName)});
}

QString ScholarWorkspacePaths::batchDir(const QString& root, qint64 groupId,
                                        const QString& groupName, qint64 subjectId,
                                        const QString& subjectName, const QDateTime& syncedAt,
                                        const QString& type, const QString& title) {
    return join({rowDir(root, groupId, groupName, subjectId, subjectName),
                 batchDirName(syncedAt, type, title)});
}

bool ScholarWorkspacePaths::isBatchDirOfType(const QString& path, const QString& type) {
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const QStringView last = QStringView(path).sliced(cut + 1);
    const QString marker = QStringLiteral("-row-") + type;
    return last.contains(QString(marker + u'-')) || last.endsWith(marker);
}

}  // namespace agent_benches
