#include "client/features/subject/media/subject_media_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "client/data/bluetooth/safe_path_component.h"
#include "framework/core/utils/deceptive_character.h"
#include "models/research/subject_collect.h"

namespace client {

namespace {

bool hasControlOrDeceptive(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || framework::isDeceptiveCharacter(c)) {
            return true;
        }
    }
    return false;
}

QString mediaSourceName(const models::SubjectCollect& file) {
    if (!file.name.isEmpty()) return file.name;
    return file.path.value_or(QString());
}

}  // namespace

QString subjectMediaFolder(qint64 subjectId) {
    QString app = QCoreApplication::applicationName();
    if (app.isEmpty()) app = QStringLiteral("workstation");
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("%1/subjects/%2").arg(app).arg(subjectId));
}

QString localMediaName(qint64 fileId, const QString& name) {
    QString normalised = name;
    normalised.replace(u'\\', u'/');
    const QString segment = normalised.section(u'/', -1);
    const QString prefix = QString::number(fileId);
    if (segment.isEmpty() || segment.startsWith(u'.') || hasControlOrDeceptive(segment))
        return prefix;
    const std::optional<QString> safe = safePathComponent(segment);
    return safe ? prefix + u'_' + *safe : prefix;
}

std::optional<QString> existingMediaFile(const models::SubjectCollect& file,
                                         const QString& folder) {
    if (file.path && !file.path->isEmpty()) {
        const QFileInfo direct(*file.path);
        if (direct.isFile() && parentLiesUnder(direct.absoluteFilePath(), folder)) {
            return direct.absoluteFilePath();
        }
    }
    const QString local = mediaDownloadPath(file, folder);
    if (QFileInfo(local).isFile()) return local;
    return std::nullopt;
}

QString mediaDownloadPath(const models::SubjectCollect& file, const QString& folder) {
    return QDir(folder).filePath(localMediaName(file.id, mediaSourceName(file)));
}

}  // namespace client
