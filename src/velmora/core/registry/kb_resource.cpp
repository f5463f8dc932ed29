#include "velmora/core/registry/kb_resource.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

#include "framework/core/errors.h"
#include "velmora/core/vfs/utf8_file_reader.h"
#include "velmora/core/worker_thread.h"

namespace velmora {

namespace {

// The text, or the first file that could not be read as UTF-8 ("<failure>: <path>").
struct ReadKnowledge {
    QString path;

    Utf8FileRead operator()() const {
        const QFileInfo info(path);
        if (info.isFile()) return withPath(readUtf8File(path), path);
        if (!info.isDir()) return {};
        QStringList files;
        QDirIterator it(path, {QStringLiteral("*.md")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) files.append(it.next());
        std::sort(files.begin(), files.end());
        QStringList texts;
        for (const QString& file : files) {
            Utf8FileRead read = readUtf8File(file);
            if (!read.failure.isEmpty()) return withPath(std::move(read), file);
            texts.append(read.text);
        }
        return {texts.join(QStringLiteral("\n\n")), {}};
    }

    static Utf8FileRead withPath(Utf8FileRead read, const QString& file) {
        if (!read.failure.isEmpty()) read.failure += QStringLiteral(": ") + file;
        return read;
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
    QCoro::Task<Utf8FileRead> reading = runOnWorker(std::move(read));
    const Utf8FileRead text = co_await std::move(reading);
    if (!text.failure.isEmpty()) throw framework::IoError(text.failure);
    co_return text.text;
}

}  // namespace velmora
