#pragma once

#include <QColor>
#include <QList>

namespace widgets::health {

// The fixed colours of the wearable health charts.
inline QColor cyan() { return QColor(0x00, 0xBC, 0xD4); }
inline QColor green() { return QColor(0x4C, 0xAF, 0x50); }
inline QColor yellow() { return QColor(0xFF, 0xEB, 0x3B); }
inline QColor orange() { return QColor(0xFF, 0x98, 0x00); }
inline QColor red() { return QColor(0xF4, 0x43, 0x36); }
inline QColor greenAccent() { return QColor(0x69, 0xF0, 0xAE); }
inline QColor blueGrey() { return QColor(0x60, 0x7D, 0x8B); }
// Bars that carry no band, and empty days: deep orange at alpha 204.
inline QColor deepOrange80() { return QColor(0xFF, 0x57, 0x22, 204); }

// Stress bands, calm to anxious.
inline QList<QColor> stressBandColors() { return {cyan(), green(), yellow(), orange()}; }
// HRV grades, poor to excellent.
inline QList<QColor> hrvBandColors() { return {orange(), yellow(), greenAccent(), cyan()}; }
// Sleep stages by code − 1: deep, light, REM, code 4, awake.
inline QList<QColor> stageColors() {
    return {QColor(0x71, 0x48, 0xEF), QColor(0xB4, 0x8E, 0xF5), QColor(0xD9, 0xC8, 0xFC),
            QColor(0xBC, 0xCC, 0xFD), QColor(0xEA, 0xBF, 0xBF)};
}

// Band of a whole value where 75 still belongs to band 2 (month charts).
inline int bandUpTo75(qint64 v) { return v < 25 ? 0 : v <= 50 ? 1 : v <= 75 ? 2 : 3; }
// Band of a whole value where 75 already belongs to band 3 (hourly stress, daily statistics).
inline int bandFrom75(qint64 v) { return v < 25 ? 0 : v <= 50 ? 1 : v < 75 ? 2 : 3; }

}  // namespace widgets::health
