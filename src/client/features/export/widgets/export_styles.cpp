#include "client/features/export/widgets/export_styles.h"

#include <QHash>

namespace client {

namespace {

ExportHue hue(QRgb base, QRgb s50, QRgb s100, QRgb s200, QRgb s600, QRgb s700) {
    return {QColor(base), QColor(s50), QColor(s100), QColor(s200), QColor(s600), QColor(s700)};
}

}  // namespace

const ExportHue& ExportHue::blue() {
    static const ExportHue h = hue(0x2196F3, 0xE3F2FD, 0xBBDEFB, 0x90CAF9, 0x1E88E5, 0x1976D2);
    return h;
}

const ExportHue& ExportHue::green() {
    static const ExportHue h = hue(0x4CAF50, 0xE8F5E9, 0xC8E6C9, 0xA5D6A7, 0x43A047, 0x388E3C);
    return h;
}

const ExportHue& ExportHue::orange() {
    static const ExportHue h = hue(0xFF9800, 0xFFF3E0, 0xFFE0B2, 0xFFCC80, 0xFB8C00, 0xF57C00);
    return h;
}

const ExportHue& ExportHue::purple() {
    static const ExportHue h = hue(0x9C27B0, 0xF3E5F5, 0xE1BEE7, 0xCE93D8, 0x8E24AA, 0x7B1FA2);
    return h;
}

const ExportHue& ExportHue::teal() {
    static const ExportHue h = hue(0x009688, 0xE0F2F1, 0xB2DFDB, 0x80CBC4, 0x00897B, 0x00796B);
    return h;
}

const ExportHue& ExportHue::indigo() {
    static const ExportHue h = hue(0x3F51B5, 0xE8EAF6, 0xC5CAE9, 0x9FA8DA, 0x3949AB, 0x303F9F);
    return h;
}

const ExportHue& ExportHue::red() {
    static const ExportHue h = hue(0xF44336, 0xFFEBEE, 0xFFCDD2, 0xEF9A9A, 0xE53935, 0xD32F2F);
    return h;
}

const ExportHue& ExportHue::grey() {
    static const ExportHue h = hue(0x9E9E9E, 0xFAFAFA, 0xF5F5F5, 0xEEEEEE, 0x757575, 0x616161);
    return h;
}

QString ExportStyles::rgba(const QColor& color, double alpha) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(int(alpha * 255));
}

QString ExportStyles::iconContainerDecoration(const QColor& color) {
    return QStringLiteral("background: %1; border-radius: 8px;").arg(rgba(color, 0.10));
}

QString ExportStyles::unselectedContainerDecoration() {
    return QStringLiteral("background: white; border: 1.5px solid #E0E0E0; border-radius: 12px;");
}

QString ExportStyles::selectedContainerDecoration(const QColor& color) {
    return QStringLiteral(
               "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2);"
               " border: 2px solid %3; border-radius: 12px;")
        .arg(rgba(color, 0.20), rgba(color, 0.08), color.name());
}

QString ExportStyles::glyph(const QString& materialIcon) {
    static const QHash<QString, QString> glyphs = {
        {QStringLiteral("local_hospital"), QStringLiteral("🏥")},
        {QStringLiteral("bed"), QStringLiteral("🛏")},
        {QStringLiteral("description"), QStringLiteral("📄")},
        {QStringLiteral("event_note"), QStringLiteral("🗓")},
        {QStringLiteral("person_search"), QStringLiteral("🔍")},
        {QStringLiteral("favorite"), QStringLiteral("♥")},
        {QStringLiteral("monitor_heart"), QStringLiteral("💓")},
        {QStringLiteral("show_chart"), QStringLiteral("📈")},
        {QStringLiteral("psychology"), QStringLiteral("🧠")},
        {QStringLiteral("thermostat"), QStringLiteral("🌡")},
        {QStringLiteral("directions_walk"), QStringLiteral("🚶")},
        {QStringLiteral("directions_run"), QStringLiteral("🏃")},
        {QStringLiteral("bedtime"), QStringLiteral("🌙")},
        {QStringLiteral("air"), QStringLiteral("💨")},
        {QStringLiteral("bloodtype"), QStringLiteral("🩸")},
        {QStringLiteral("waves"), QStringLiteral("〰")},
        {QStringLiteral("electrical_services"), QStringLiteral("⚡")},
        {QStringLiteral("speed"), QStringLiteral("⏱")},
        {QStringLiteral("fitness_center"), QStringLiteral("🏋")},
    };
    return glyphs.value(materialIcon, QStringLiteral("?"));
}

}  // namespace client
