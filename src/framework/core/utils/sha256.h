#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <memory>

namespace framework {

// SHA-256 through the system's crypto library, which uses the processor's SHA instructions where
// it has them (several times the speed of QCryptographicHash). Results are the 32 raw bytes;
// toHex() gives the usual text. One object per thread at a time; any thread.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void addData(QByteArrayView bytes);
    // The digest of everything added; the object starts over afterwards.
    QByteArray result();

    static QByteArray hash(QByteArrayView bytes);

private:
    struct Context;
    std::unique_ptr<Context> _context;
};

}  // namespace framework
