#include "chat/widgets/card/speech_file_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

namespace chat {

QString SpeechFileStore::directory() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/chat-audio");
}

std::optional<QString> SpeechFileStore::write(const QByteArray& base64, QString* error) {
    auto fail = [error](const QString& why) -> std::optional<QString> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Four Base64 characters carry three bytes; refuse before decoding anything too large.
    if (base64.size() / 4 * 3 > kMaxBytes + 3) return fail(QStringLiteral("reply too large"));
    const auto decoded =
        QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return fail(QStringLiteral("bad base64"));
    if (decoded.decoded.size() > kMaxBytes) return fail(QStringLiteral("reply too large"));

    const QString dir = directory();
    if (!QDir().mkpath(dir)) return fail(QStringLiteral("cannot create ") + dir);
    QFile::setPermissions(dir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path =
        dir + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".mp3";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return fail(file.errorString());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(decoded.decoded) != decoded.decoded.size()) {
        const QString why = file.errorString();
        file.close();
        QFile::remove(path);
        return fail(why);
    }
    return path;
}

void SpeechFileStore::remove(const QString& path) {
    if (QFileInfo(path).absolutePath() != QFileInfo(directory()).absoluteFilePath()) return;
    QFile::remove(path);
}

void SpeechFileStore::purge() {
    QDir dir(directory());
    if (!dir.exists()) return;
    for (const auto& name : dir.entryList(QDir::Files)) dir.remove(name);
}

}  // namespace chat
