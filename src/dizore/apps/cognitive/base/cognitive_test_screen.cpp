#include "dizore/apps/cognitive/base/cognitive_test_screen.h"

#include <QLabel>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "framework/platform/kit_icon.h"

namespace dizore {

namespace {

// kitIcon draws nothing for a name it lacks; such icons get a generic glyph.
QPixmap testIcon(const QString& name, const QColor& colour) {
    QPixmap pixmap = framework::kitIconPixmap(name, colour, 48);
    const QImage image = pixmap.toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) return pixmap;
        }
    }
    return framework::kitIconPixmap(QStringLiteral("science"), colour, 48);
}

}  // namespace

CognitiveTestScreen::CognitiveTestScreen(const CognitiveGameEntry& entry, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("cognitiveTest_") + entry.id);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(12);
    column->addStretch();
    auto* icon = new QLabel(this);
    icon->setPixmap(testIcon(entry.icon, framework::AppColors::mainColor()));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* name = new QLabel(entry.name, this);
    name->setObjectName(QStringLiteral("cognitiveTestName"));
    name->setAlignment(Qt::AlignCenter);
    name->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold;"));
    column->addWidget(name);
    auto* description = new QLabel(entry.description, this);
    description->setObjectName(QStringLiteral("cognitiveTestDescription"));
    description->setAlignment(Qt::AlignCenter);
    description->setWordWrap(true);
    description->setStyleSheet(QStringLiteral("color: #64748B; font-size: 15px;"));
    column->addWidget(description);
    column->addStretch();
}

}  // namespace dizore
