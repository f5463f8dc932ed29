#include "velmora/widgets/input/widgets/model_selector_chip.h"

#include <QKeyEvent>

#include "framework/platform/kit_icon.h"
#include "framework/platform/picker_keys.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/common/chat_widget_kit.h"

namespace velmora {

ModelSelectorChip::ModelSelectorChip(QWidget* parent) : QToolButton(parent) {
    const framework::ColorScheme& scheme = chatScheme();
    setObjectName(QStringLiteral("modelSelectorChip"));
    setToolTip(QStringLiteral("选择模型"));
    setCursor(Qt::PointingHandCursor);
    // Tab reaches it from the field; Space or Enter opens the selector.
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(32, 32);
    setIcon(framework::kitIcon(QStringLiteral("model_training"), scheme.primary, 18));
    setIconSize(QSize(18, 18));
    setStyleSheet(QStringLiteral("#modelSelectorChip{background:%1;border:none;border-radius:8px;}"
                                 "#modelSelectorChip:hover{background:%2;}"
                                 "#modelSelectorChip:focus{border:2px solid %3;}")
                      .arg(cssColor(withAlpha(scheme.primary, 0.1)),
                           cssColor(withAlpha(scheme.primary, 0.18)),
                           cssColor(framework::AppTheme::tokens().focusRing)));
}

void ModelSelectorChip::keyPressEvent(QKeyEvent* event) {
    if (!framework::clickOnEnter(*this, *event)) QToolButton::keyPressEvent(event);
}

}  // namespace velmora
