#include "client/features/resource/resource_unavailable.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "framework/platform/kit_icon.h"

namespace client {

namespace {

const QColor kOutline(0x79, 0x74, 0x7E);

}  // namespace

ResourceUnavailable::ResourceUnavailable(const QString& icon, const QString& title,
                                         const QString& message, std::optional<Action> action,
                                         QWidget* parent)
    : QWidget(parent), _title(new QLabel(title)), _message(new QLabel(message)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addStretch();
    auto* column = new QWidget(this);
    column->setMaximumWidth(440);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* glyph = new QLabel(column);
    glyph->setPixmap(framework::kitIconPixmap(icon, kOutline, 44, devicePixelRatioF()));
    glyph->setAlignment(Qt::AlignCenter);
    layout->addWidget(glyph);

    _title->setParent(column);
    _title->setTextFormat(Qt::PlainText);
    _title->setAlignment(Qt::AlignCenter);
    _title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600; color: #1F1F1F;"));
    layout->addWidget(_title);

    _message->setParent(column);
    _message->setTextFormat(Qt::PlainText);
    _message->setAlignment(Qt::AlignCenter);
    _message->setWordWrap(true);
    _message->setStyleSheet(QStringLiteral("font-size: 13px; color: #5F6368;"));
    layout->addWidget(_message);

    if (action) {
        const QColor main = framework::AppColors::mainColor();
        _button = new QPushButton(action->text, column);
        _button->setCursor(Qt::PointingHandCursor);
        _button->setIcon(
            framework::kitIcon(action->icon, action->filled ? QColor(Qt::white) : main, 18));
        _button->setStyleSheet(
            action->filled
                ? QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                 "border-radius: 18px; padding: 8px 18px; }")
                      .arg(main.name())
                : QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px "
                                 "solid %1; border-radius: 18px; padding: 8px 18px; }")
                      .arg(main.name()));
        connect(_button, &QPushButton::clicked, this, [run = std::move(action->run)] {
            if (run) run();
        });
        layout->addWidget(_button, 0, Qt::AlignHCenter);
    }
    outer->addWidget(column, 0, Qt::AlignHCenter);
    outer->addStretch();
}

QString ResourceUnavailable::title() const { return _title->text(); }

QString ResourceUnavailable::message() const { return _message->text(); }

}  // namespace client
