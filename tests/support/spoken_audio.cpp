#include "support/spoken_audio.h"

#include <QFile>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace testing_support {

QByteArray spokenPcm16k(const QString& text) {
    const QString espeak = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    if (espeak.isEmpty()) return {};
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("speech.wav"));
    QProcess::execute(
        espeak, {QStringLiteral("-v"), QStringLiteral("cmn"), QStringLiteral("-w"), wav, text});
    QFile file(wav);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    const qsizetype data = bytes.indexOf("data");
    if (bytes.size() < 44 || data < 0) return {};
    const int rate = qFromLittleEndian<qint32>(bytes.constData() + 24);
    const char* start = bytes.constData() + data + 8;
    const qsizetype count = (bytes.size() - data - 8) / 2;
    if (rate <= 0 || count < 2) return {};
    QByteArray out(qsizetype(double(count) * 16000 / rate) * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < out.size() / 2; ++i) {
        const double at = double(i) * rate / 16000;
        const qsizetype j = std::min<qsizetype>(qsizetype(at), count - 2);
        const double f = at - double(j);
        const double a = qFromLittleEndian<qint16>(start + 2 * j);
        const double b = qFromLittleEndian<qint16>(start + 2 * (j + 1));
        qToLittleEndian(qint16(std::lround(a + (b - a) * f)), out.data() + 2 * i);
    }
    return out;
}

QByteArray silencePcm16k(double seconds) {
    return QByteArray(qsizetype(seconds * 16000) * 2, '\0');
}

}  // namespace testing_support
