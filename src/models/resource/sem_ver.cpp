#include "models/resource/sem_ver.h"

#include <QHashFunctions>
#include <QRegularExpression>

#include "framework/core/json/format_error.h"
#include "models/models_logging.h"

namespace models {

namespace {

qint64 strictNumber(const QString& digits) {
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    if (!ok) throw framework::FormatError(QStringLiteral("Version number out of range: ") + digits);
    return n;
}

// A lenient part: an optionally signed decimal integer with blanks around it, else 0.
qint64 lenientNumber(const QString& part) {
    static const QRegularExpression integer(QStringLiteral("^[+-]?\\d+$"));
    const QString trimmed = part.trimmed();
    if (!integer.match(trimmed).hasMatch()) return 0;
    return strictNumber(trimmed);
}

}  // namespace

SemVer SemVer::parse(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d+)\\.(\\d+)\\.(\\d+)(?:-([A-Za-z0-9.\\-]+))?$"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch m = pattern.match(trimmed);
    if (m.hasMatch()) {
        SemVer v{strictNumber(m.captured(1)), strictNumber(m.captured(2)),
                 strictNumber(m.captured(3)), std::nullopt};
        if (m.lastCapturedIndex() >= 4 && !m.captured(4).isEmpty()) v.preRelease = m.captured(4);
        return v;
    }
    qCDebug(lcResource) << "SemVer: lenient read of a version that is not major.minor.patch";
    const QStringList parts = trimmed.split(u'.');
    SemVer v;
    if (parts.size() > 0) v.major = lenientNumber(parts[0]);
    if (parts.size() > 1) v.minor = lenientNumber(parts[1]);
    if (parts.size() > 2) v.patch = lenientNumber(parts[2]);
    return v;
}

std::optional<SemVer> SemVer::tryParse(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    try {
        return parse(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

int SemVer::compareTo(const SemVer& other) const {
    if (major != other.major) return major < other.major ? -1 : 1;
    if (minor != other.minor) return minor < other.minor ? -1 : 1;
    if (patch != other.patch) return patch < other.patch ? -1 : 1;
    if (!preRelease && !other.preRelease) return 0;
    if (!preRelease) return 1;
    if (!other.preRelease) return -1;
    const int c = QString::compare(*preRelease, *other.preRelease, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QString SemVer::toString() const {
    QString out = QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
    if (preRelease) out += u'-' + *preRelease;
    return out;
}

size_t qHash(const SemVer& version, size_t seed) {
    return qHashMulti(seed, version.major, version.minor, version.patch,
                      version.preRelease.value_or(QString()), version.preRelease.has_value());
}

}  // namespace models
