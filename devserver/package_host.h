#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

namespace devserver {

// How the host sends one package's bytes.
enum class PackageDelivery {
    contentLength,  // with a Content-Length header
    chunked,        // chunked, without a length
    cutMidway,      // announces the whole length, sends half and closes the connection
    stall,          // sends the headers and then nothing, keeping the connection open
};

// The stand-in's package host: GET "/pkg/<name>" outside the API base, without a token. It
// serves the bytes a test registers, or a generated body of an exact size (byte i is i % 251),
// and publishes each package's SHA-256; a package can publish a wrong one. Unknown names answer
// 404. Requests are recorded by the HTTP front like every other ("/pkg/<name>").
class PackageHost {
public:
    static bool servesPath(const QString& path);
    static QString pathOf(const QString& name);

    void put(const QString& name, QByteArray bytes,
             PackageDelivery delivery = PackageDelivery::contentLength);
    void putGenerated(const QString& name, qint64 size,
                      PackageDelivery delivery = PackageDelivery::contentLength);
    // The published digest of `name` no longer matches its bytes.
    void publishWrongDigest(const QString& name);
    // The lower-case hex digest the host publishes for `name`.
    QString sha256(const QString& name) const;

    struct Package {
        QByteArray bytes;
        std::optional<qint64> generatedSize;
        PackageDelivery delivery = PackageDelivery::contentLength;
        bool wrongDigest = false;

        qint64 size() const { return generatedSize ? *generatedSize : bytes.size(); }
        // Bytes [offset, offset + length) of the body.
        QByteArray slice(qint64 offset, qint64 length) const;
    };
    // The package at a request path, if any.
    std::optional<Package> packageAt(const QString& path) const;

private:
    QHash<QString, Package> _packages;
    mutable QHash<QString, QString> _digests;
};

}  // namespace devserver
