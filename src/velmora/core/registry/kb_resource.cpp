#include "velmora/core/registry/kb_resource.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

#include "velmora/core/worker_thread.h"

namespace velmora {

namespace {

QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

struct ReadKnowledge {
    QString path;

    QString operator()() const {
        const QFileInfo info(path);
        if (info.isFile()) return readText(path);
        if (!info.isDir()) return {};
        QStringList files;
        QDirIterator it(path, {QStringLiteral("*.md")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) files.append(it.next());
        std::sort(files.begin(), files.end());
        QStringList texts;
        for (const QString& file : files) texts.append(readText(file));
        return texts.join(QStringLiteral("\n\n"));
    }
};

}  // namespace

QString kbContentTypeName(KbContentType type) {
    switch (type) {
        case KbContentType::document:
            return QStringLiteral("document");
        case KbContentType::guide:
            return QStringLiteral("guide");
        case KbContentType::memory:
            return QStringLiteral("memory");
        case KbContentType::searchIndex:
            return QStringLiteral("searchIndex");
    }
    return {};
}

KbResource::KbResource(models::ResourceUrn urn, models::ResourceOrigin origin,
                       models::ResourceManifest manifest, models::ResourceMetadata metadata,
                       QString kbId, std::optional<QString> localPath, KbContentType contentType,
                       bool enabled)
    : Resource(std::move(urn), std::move(origin), std::move(manifest), std::move(metadata),
               enabled),
      _kbId(std::move(kbId)),
      _localPath(std::move(localPath)),
      _contentType(contentType) {}

QCoro::Task<QString> KbResource::fullText() const {
    if (!_localPath) co_return QString();
    ReadKnowledge read{*_localPath};
    QCoro::Task<QString> reading = runOnWorker(std::move(read));
    co_return co_await std::move(reading);
}

}  // namespace velmora
