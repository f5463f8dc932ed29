#include "velmora/core/package/package_digest.h"

#include <QFile>
#include <exception>
#include <stdexcept>
#include <utility>

#include "framework/core/utils/sha256.h"
#include "velmora/core/worker_thread.h"

namespace velmora {

void requirePackageDigest(const QString& expected) {
    if (expected.isEmpty()) throw std::runtime_error("Package digest required");
}

void checkPackageDigest(const QString& expected, const QString& actual) {
    if (expected.compare(actual, Qt::CaseInsensitive) == 0) return;
    throw std::runtime_error(
        (QStringLiteral("Package digest mismatch: expected ") + expected + ", got " + actual)
            .toStdString());
}

QString sha256OfFile(const QString& path) {
    QFile file(path);
    framework::Sha256 hash;
    const auto fail = [&] {
        throw std::runtime_error(("Cannot read " + path + ": " + file.errorString()).toStdString());
    };
    if (!file.open(QIODevice::ReadOnly)) fail();
    // Large blocks: a practice database of hundreds of megabytes is hashed in few reads.
    QByteArray block(qsizetype(1) << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(block.data(), block.size());
        if (read < 0) fail();
        if (read == 0) break;
        hash.addData(QByteArrayView(block.constData(), read));
    }
    return QString::fromLatin1(hash.result().toHex());
}

QCoro::Task<QString> sha256OfFileOnWorker(QString path) {
    struct Hashing {
        QString path;
        std::pair<QString, std::exception_ptr> operator()() const {
            try {
                return {sha256OfFile(path), nullptr};
            } catch (...) {
                return {QString(), std::current_exception()};
            }
        }
    };
    Hashing work{std::move(path)};
    const auto [digest, error] = co_await runOnWorker(std::move(work));
    if (error) std::rethrow_exception(error);
    co_return digest;
}

}  // namespace velmora
