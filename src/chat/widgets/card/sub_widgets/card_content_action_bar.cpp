#include "chat/widgets/card/sub_widgets/card_content_action_bar.h"

#include <QPushButton>
#include <algorithm>

#include "framework/constants/app_colors.h"
#include "framework/platform/flow_layout.h"

namespace chat {

CardContentActionBar::CardContentActionBar(QList<CardContentActionSpec> actions, double buttonWidth,
                                           QMargins padding, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new framework::FlowLayout(12, 12, this);
    layout->setRunAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    layout->setContentsMargins(padding);
    const QString main = framework::AppColors::mainColor().name();
    for (CardContentActionSpec& spec : actions) {
        auto* button = new QPushButton(spec.icon, spec.label, this);
        button->setIconSize(QSize(int(spec.iconSize), int(spec.iconSize)));
        button->setMinimumHeight(44);
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                           "border-radius: 16px; padding: 10px 14px; font-size: 15px; }"
                           "QPushButton:disabled { background: #BDBDBD; }"
                           "QPushButton:focus { border: 2px solid #0D47A1; }")
                .arg(main));
        button->setEnabled(bool(spec.onPressed));
        if (spec.onPressed) {
            connect(button, &QPushButton::clicked, this,
                    [callback = spec.onPressed] { callback(); });
        }
        layout->addWidget(button);
        _buttons.append(button);
    }
    // One width for all, `buttonWidth` unless a label needs more: a label is never cut.
    int width = int(buttonWidth);
    for (const QPushButton* button : std::as_const(_buttons))
        width = std::max(width, button->sizeHint().width());
    for (QPushButton* button : std::as_const(_buttons)) button->setFixedWidth(width);
}

}  // namespace chat
