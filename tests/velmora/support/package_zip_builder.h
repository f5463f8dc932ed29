#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace velmora_testing {

// One entry of a hand-built archive: the name's bytes as stored, its data (a link's target for a
// link) and its Unix mode with the type bits (0100644 a file, 040755 a directory, 0120777 a
// link, 020644 a device, 010644 a FIFO, 0140644 a socket).
struct RawZipEntry {
    QByteArray name;
    QByteArray data;
    quint32 mode = 0100644;
    bool utf8Flag = true;  // the header says the name is UTF-8
};

// A ZIP made by a Unix host with the entries stored (not compressed), written byte by byte, so a
// test can put in what an archiver would refuse to write.
QByteArray rawZipOf(const QList<RawZipEntry>& entries);

// A ZIP with one regular file of `size` zero bytes, deflated, written straight to `path`.
void writeZeroBomb(const QString& path, qint64 size);

// A ZIP with one entry encrypted with the traditional ZIP cipher.
QByteArray encryptedZipOf(const QString& name, const QByteArray& data);

// Writes `bytes` to `path`, making its folders; throws when it cannot.
void writeArchive(const QString& path, const QByteArray& bytes);

}  // namespace velmora_testing
