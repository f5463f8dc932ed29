#include "framework/config/scale_utils.h"

#include <QGuiApplication>
#include <QWindow>

#include "framework/config/config.h"

namespace framework {

QSizeF size() {
    static const QSizeF kept = [] {
        const auto windows = QGuiApplication::topLevelWindows();
        if (!windows.isEmpty() && !windows.first()->size().isEmpty()) {
            return QSizeF(windows.first()->size());  // already logical pixels
        }
        return QSizeF(Config::windowSize);
    }();
    return kept;
}

double getHorizontalSize(double px) { return px * size().width() / 375.0; }

// A desktop window has no area reserved by the system at its top (no status bar or notch), so
// the whole height counts.
double getVerticalSize(double px) { return px * size().height() / 768.0; }

QMarginsF getPadding(double bottom) {
    return QMarginsF(0, getVerticalSize(10), 0, getVerticalSize(bottom));
}

QStringList splitString(const QString& text, qsizetype n) {
    if (n <= 0) throw std::invalid_argument("splitString: piece length must be positive");
    if (text.size() <= n) return {text};
    QStringList pieces;
    for (qsizetype i = 0; i < text.size(); i += n) pieces.append(text.mid(i, n));
    return pieces;
}

}  // namespace framework
