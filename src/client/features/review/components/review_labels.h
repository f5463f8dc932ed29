#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QString>

#include "framework/constants/app_colors.h"

namespace client {

// The small pieces the review screens put their texts in. UI thread.

inline QString mainColorName() { return framework::AppColors::mainColor().name(); }

// A plain text label, cut into lines at the width.
inline QLabel* plainLabel(const QString& text, const QString& style = {}) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!style.isEmpty()) label->setStyleSheet(style);
    return label;
}

// Colour, and when given pixel size and weight, through the palette and font: a style sheet of
// its own per label is parsed and polished for every card of a long list.
inline void setTextLook(QWidget* w, const QColor& colour, int pixelSize = 0, bool bold = false) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    w->setPalette(palette);
    if (pixelSize > 0 || bold) {
        QFont font = w->font();
        if (pixelSize > 0) font.setPixelSize(pixelSize);
        font.setBold(bold);
        w->setFont(font);
    }
}

// A flat button in the kit's text-button look, whose focus ring shows where the keyboard is.
inline void setTextButtonLook(QPushButton* button) {
    button->setFlat(true);
    button->setProperty("kitButton", "text");
}

// A horizontal line in the main colour.
inline QFrame* mainDivider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(mainColorName()));
    return line;
}

}  // namespace client
