#include "chat/widgets/card/speech_file_store.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QStandardPaths>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include "chat/chat_logging.h"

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

    const std::optional<QString> fresh = newFilePath(QStringLiteral(".mp3"), error);
    if (!fresh) return std::nullopt;
    const QString path = *fresh;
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

QCoro::Task<std::optional<QString>> SpeechFileStore::writeOnWorker(QByteArray base64) {
    using Result = std::pair<std::optional<QString>, QString>;
    // Named: g++ 12 destroys the temporaries of a co_await expression twice.
    QFuture<Result> written = QtConcurrent::run([base64 = std::move(base64)] {
        QString error;
        std::optional<QString> path = write(base64, &error);
        return Result(std::move(path), std::move(error));
    });
    const Result result = co_await written;
    if (!result.first) qCWarning(lcChat) << "textToSpeech failed" << result.second;
    co_return result.first;
}

std::optional<QString> SpeechFileStore::newFilePath(const QString& suffix, QString* error) {
    const QString dir = directory();
    if (!QDir().mkpath(dir)) {
        if (error) *error = QStringLiteral("cannot create ") + dir;
        return std::nullopt;
    }
    QFile::setPermissions(dir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) + suffix;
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
