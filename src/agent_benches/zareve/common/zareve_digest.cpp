#include "agent_benches/zareve/common/zareve_digest.h"

#include <QCryptographicHash>

#include "velmora/core/worker_thread.h"

namespace agent_benches {

namespace {

constexpr qsizetype kInlineDigestLimit = 1024 * 1024;

struct DigestWork {
    QByteArray bytes;
    QString operator()() const { return zareveSha256Digest(bytes); }
};

}  // namespace

QString zareveSha256Digest(const QByteArray& bytes) {
    return QStringLiteral("sha256:") +
           QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QCoro::Task<QString> zareveSha256DigestOffThread(QByteArray bytes) {
    if (bytes.size() <= kInlineDigestLimit) co_return zareveSha256Digest(bytes);
    DigestWork work{std::move(bytes)};
    QCoro::Task<QString> hashing = velmora::runOnWorker(std::move(work));
    co_return co_await std::move(hashing);
}

}  // namespace agent_benches
