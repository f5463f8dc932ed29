#include "velmora/widgets/input/widgets/token_count_widget.h"

#include <QFontDatabase>

#include "framework/theme/app_theme.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/provider_store.h"
#include "velmora/widgets/chat_panel/chat_status_rules.h"
#include "velmora/widgets/chat_panel/chat_usage_estimator.h"
#include "velmora/widgets/chat_panel/shared_usage_estimator.h"
#include "velmora/widgets/common/chat_widget_kit.h"

namespace velmora {

TokenCountWidget::TokenCountWidget(MessageStore& messageStore, ProviderStore& providerStore,
                                   QWidget* parent)
    : QLabel(parent),
      _usage(sharedUsageEstimator(messageStore.chatStore())),
      _providers(providerStore) {
    setObjectName(QStringLiteral("tokenCountWidget"));
    setTextFormat(Qt::PlainText);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(12);
    setFont(font);
    connect(&_usage, &ChatUsageEstimator::changed, this, &TokenCountWidget::refresh);
    connect(&_providers, &ProviderStore::currentModelChanged, this, &TokenCountWidget::refresh);
    refresh();
}

void TokenCountWidget::refresh() {
    if (_usage.messageCount() == 0) {
        clear();
        setToolTip({});
        hide();
        return;
    }
    const qint64 used = _usage.used();
    const std::optional<Model>& model = _providers.currentModel();
    const qint64 limit = model ? model->limit.context : defaultContextLimit;
    const double ratio = limit > 0 ? double(used) / double(limit) : 0;
    const QColor color =
        ratio > 0.6 ? usageColor(ratio, chatScheme()) : framework::AppTheme::tokens().kit.grey600;
    // It refreshes with every streamed fragment; a new style sheet restyles the label.
    if (color != _color) {
        _color = color;
        setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(color)));
    }
    setText(QStringLiteral("~") + _formatTokens(used));
    setToolTip(QStringLiteral("上下文使用量: ~") + _formatTokens(used) + QStringLiteral(" / ") +
               _formatTokens(limit));
    show();
}

}  // namespace velmora
