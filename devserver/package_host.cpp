#include "devserver/package_host.h"

#include <QCryptographicHash>
#include <algorithm>

namespace devserver {

namespace {

const QString kPrefix = QStringLiteral("/pkg/");
constexpr qint64 kDigestBlock = 1 << 20;
constexpr int kPatternPeriod = 251;

}  // namespace

bool PackageHost::servesPath(const QString& path) {
    return path.startsWith(kPrefix) && path.size() > kPrefix.size();
}

QString PackageHost::pathOf(const QString& name) { return kPrefix + name; }

QByteArray PackageHost::Package::slice(qint64 offset, qint64 length) const {
    if (!generatedSize) return bytes.mid(offset, length);
    // Copied from one period of the pattern: tests serve generated packages of a hundred megabytes.
    static const QByteArray period = [] {
        QByteArray bytes(kPatternPeriod, Qt::Uninitialized);
        for (int i = 0; i < kPatternPeriod; ++i) bytes[i] = char(i);
        return bytes;
    }();
    QByteArray out;
    out.reserve(qsizetype(length));
    qint64 phase = offset % kPatternPeriod;
    while (out.size() < length) {
        const qint64 take = std::min<qint64>(kPatternPeriod - phase, length - out.size());
        out.append(period.constData() + phase, qsizetype(take));
        phase = 0;
    }
    return out;
}

void PackageHost::put(const QString& name, QByteArray bytes, PackageDelivery delivery) {
    _packages.insert(name, Package{std::move(bytes), std::nullopt, delivery, false});
    _digests.remove(name);
}

void PackageHost::putGenerated(const QString& name, qint64 size, PackageDelivery delivery) {
    _packages.insert(name, Package{{}, size, delivery, false});
    _digests.remove(name);
}

void PackageHost::publishWrongDigest(const QString& name) {
    auto it = _packages.find(name);
    if (it != _packages.end()) it->wrongDigest = true;
}

QString PackageHost::sha256(const QString& name) const {
    const auto it = _packages.constFind(name);
    if (it == _packages.constEnd()) return {};
    if (it->wrongDigest) return QString(64, u'0');
    auto cached = _digests.constFind(name);
    if (cached != _digests.constEnd()) return *cached;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (qint64 offset = 0; offset < it->size(); offset += kDigestBlock) {
        hash.addData(it->slice(offset, std::min(kDigestBlock, it->size() - offset)));
    }
    const QString digest = QString::fromLatin1(hash.result().toHex());
    _digests.insert(name, digest);
    return digest;
}

std::optional<PackageHost::Package> PackageHost::packageAt(const QString& path) const {
    if (!servesPath(path)) return std::nullopt;
    const auto it = _packages.constFind(path.mid(kPrefix.size()));
    if (it == _packages.constEnd()) return std::nullopt;
    return *it;
}

}  // namespace devserver
