#include "velmora/widgets/tool_cards/tool_card_parts.h"

#include <QFrame>
#include <QVBoxLayout>

#include "velmora/widgets/common/chat_widget_kit.h"

namespace velmora {

QFrame* toolCardFrame(QWidget* card, const QString& name) {
    auto* outer = new QVBoxLayout(card);
    outer->setContentsMargins(16, 6, 16, 6);
    auto* frame = new QFrame(card);
    frame->setObjectName(name);
    frame->setStyleSheet(QStringLiteral("#%1 { border: 1px solid %2; border-radius: 16px; "
                                        "border-top-left-radius: 4px; }")
                             .arg(name, cssColor(chatScheme().outlineVariant)));
    outer->addWidget(frame);
    return frame;
}

QString tintedChipStyle(const QColor& color, int radius) {
    return QStringLiteral("background: %1; color: %2; border-radius: %3px; padding: 1px 8px;")
        .arg(cssColor(withAlpha(color, 0.12)), cssColor(color))
        .arg(radius);
}

}  // namespace velmora
