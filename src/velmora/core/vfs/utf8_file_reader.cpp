#include "velmora/core/vfs/utf8_file_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "framework/core/errors.h"

namespace velmora {

Utf8FileRead readUtf8File(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile()) return {{}, QStringLiteral("File not found")};
    if (!file.open(QIODevice::ReadOnly)) return {{}, QStringLiteral("Cannot read file")};
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return {{}, QStringLiteral("Invalid UTF-8")};
    return {std::move(text), {}};
}

QString requireUtf8File(const QString& path) {
    Utf8FileRead read = readUtf8File(path);
    if (!read.failure.isEmpty())
        throw framework::IoError(read.failure + QStringLiteral(": ") + path);
    return std::move(read.text);
}

}  // namespace velmora
