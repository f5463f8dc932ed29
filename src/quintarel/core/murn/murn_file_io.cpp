#include "quintarel/core/murn/murn_file_io.h"

#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "framework/core/errors.h"
#include "framework/platform/atomic_file.h"

namespace quintarel {

QString joinMurnPath(const QString& base, const QString& rest) { return base + u'/' + rest; }

void makeMurnDirectory(const QString& path) {
    if (QFileInfo(path).isDir()) return;
    if (!QDir().mkpath(path))
        throw framework::IoError(QStringLiteral("Cannot create directory: ") + path);
}

QString readMurnFile(const QString& path) {
    QFile file(path);
    if (!QFileInfo::exists(path)) return {};
    if (!file.open(QIODevice::ReadOnly))
        throw framework::IoError(QStringLiteral("Cannot read file: ") + path);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(file.readAll());
    if (decoder.hasError()) throw framework::IoError(QStringLiteral("Invalid UTF-8: ") + path);
    return text;
}

void writeMurnFile(const QString& path, const QString& text) {
    framework::writeFileAtomically(path, text.toUtf8(), framework::FileAccess::UserOnly);
}

void writeMurnFileWhenAbsent(const QString& path, const QString& text) {
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) writeMurnFile(path, text);
}

void appendMurnFile(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw framework::IoError(QStringLiteral("Cannot append to file: ") + path);
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0)
        throw framework::IoError(QStringLiteral("Cannot append to file: ") + path);
}

QStringList listMurnDirectory(const QString& dir, QDir::Filters filters) {
    const QFileInfo info(dir);
    if (!info.isDir()) return {};
    if (!info.isReadable() || !info.isExecutable())
        throw framework::IoError(QStringLiteral("Cannot list directory: ") + dir);
    return QDir(dir).entryList(filters | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

void removeMurnFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return;
    if (!QFile::remove(path))
        throw framework::IoError(QStringLiteral("Cannot delete file: ") + path);
}

QCoro::Task<QString> readMurnFileOnWorker(QString path) {
    std::function<QString()> work = [path] { return readMurnFile(path); };
    QCoro::Task<QString> task = onMurnWorker(std::move(work));
    QString text = co_await std::move(task);
    co_return text;
}

QCoro::Task<> writeMurnFileOnWorker(QString path, QString text) {
    std::function<QString()> work = [path, text] {
        writeMurnFile(path, text);
        return QString();
    };
    QCoro::Task<QString> task = onMurnWorker(std::move(work));
    co_await std::move(task);
}

}  // namespace quintarel
