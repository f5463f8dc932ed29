#include "framework/utils/str_format.h"

#include <cmath>

namespace framework {

namespace {

// Nearest integer, halves away from zero.
qint64 nearestWhole(double x) { return qint64(std::round(x)); }

}  // namespace

QString StrFormat::formatSize(qint64 bytes) {
    const double mb = double(bytes) / 1024 / 1024;
    if (mb / 1024 >= 1) return QString::number(nearestWhole(mb / 1024)) + QStringLiteral("GB");
    if (mb >= 1) return QString::number(nearestWhole(mb)) + QStringLiteral("MB");
    return QString::number(nearestWhole(double(bytes) / 1024)) + QStringLiteral("KB");
}

QString StrFormat::formatSeconds(qint64 seconds) {
    const qint64 h = seconds / 3600;
    const qint64 m = (((seconds % 3600) + 3600) % 3600) / 60;
    if (h < 1 && m < 1) {
        return QString::number(((seconds % 60) + 60) % 60) + QStringLiteral("秒");
    }
    if (h < 1) return QString::number(m) + QStringLiteral("分");
    return QString::number(h) + QStringLiteral("时") + QString::number(m) + QStringLiteral("分");
}

QString formatBytes(qint64 bytes) {
    if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" B");
    const double k = double(bytes) / 1024;
    if (k < 1024) return QString::number(k, 'f', 2) + QStringLiteral(" KB");
    const double m = k / 1024;
    if (m < 1024) return QString::number(m, 'f', 2) + QStringLiteral(" MB");
    return QString::number(m / 1024, 'f', 2) + QStringLiteral(" GB");
}

QString decimalText(double value) {
    QString text = QString::number(value, 'g', 12);
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n')) {
        text += QStringLiteral(".0");
    }
    return text;
}

}  // namespace framework
