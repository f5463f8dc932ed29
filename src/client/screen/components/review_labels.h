#pragma once

#include <QFrame>
#include <QLabel>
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

// A horizontal line in the main colour.
inline QFrame* mainDivider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(mainColorName()));
    return line;
}

}  // namespace client
