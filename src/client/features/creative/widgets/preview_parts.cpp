#include "client/features/creative/widgets/preview_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "framework/theme/app_theme.h"

namespace client {

namespace {

QLabel* previewLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

}  // namespace

PreviewStep::PreviewStep(int number, const QString& title, const QString& description,
                         QWidget* parent)
    : QWidget(parent) {
    const auto& scheme = framework::AppTheme::tokens().scheme;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* badge = previewLabel(QString::number(number), this);
    badge->setObjectName(QStringLiteral("previewStepBadge"));
    badge->setFixedSize(28, 28);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("#previewStepBadge { background: %1; color: %2;"
                                        " border-radius: 14px; font-weight: 600; }")
                             .arg(scheme.primary.name(), scheme.onPrimary.name()));
    row->addWidget(badge, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(4);
    auto* heading = previewLabel(title, this);
    heading->setStyleSheet(QStringLiteral("font-weight: 600;"));
    texts->addWidget(heading);
    auto* detail = previewLabel(description, this);
    detail->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.onSurfaceVariant.name()));
    texts->addWidget(detail);
    row->addLayout(texts, 1);
}

PreviewEmptyState::PreviewEmptyState(QWidget* parent) : QWidget(parent) {
    const auto& scheme = framework::AppTheme::tokens().scheme;
    auto* outer = new QVBoxLayout(this);
    outer->addStretch(1);
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("previewEmptyCard"));
    // A fixed width lets the wrapped descriptions take the height they need.
    card->setFixedWidth(440);
    card->setStyleSheet(QStringLiteral("#previewEmptyCard { background: %1; border-radius: 16px; }")
                            .arg(scheme.surfaceContainerLow.name()));
    auto* steps = new QVBoxLayout(card);
    steps->setContentsMargins(24, 24, 24, 24);
    steps->setSpacing(18);
    steps->addWidget(new PreviewStep(1, QStringLiteral("描述你要创建的表单"),
                                     QStringLiteral("在左侧说明研究场景、问题和需要收集的信息。"),
                                     card));
    steps->addWidget(new PreviewStep(2, QStringLiteral("让智能体生成可编辑草稿"),
                                     QStringLiteral("生成结果会直接打开为本地草稿，供你继续调整。"),
                                     card));
    steps->addWidget(new PreviewStep(3, QStringLiteral("在这里预览并试运行"),
                                     QStringLiteral("选择手机或 PC，检查填写流程和展示效果。"),
                                     card));
    outer->addWidget(card, 0, Qt::AlignHCenter);
    outer->addStretch(1);
}

PreviewNotice::PreviewNotice(const QString& text, QWidget* parent) : QFrame(parent) {
    const auto& scheme = framework::AppTheme::tokens().scheme;
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(20, 16, 20, 0);
    auto* inner = new QFrame(this);
    inner->setObjectName(QStringLiteral("previewNotice"));
    inner->setStyleSheet(
        QStringLiteral(
            "#previewNotice { background: %1; border-radius: 8px; } QLabel { color: %2; }")
            .arg(scheme.errorContainer.name(), scheme.onErrorContainer.name()));
    auto* line = new QVBoxLayout(inner);
    line->setContentsMargins(12, 10, 12, 10);
    _label = previewLabel(text, inner);
    line->addWidget(_label);
    box->addWidget(inner);
}

QString PreviewNotice::text() const { return _label->text(); }

}  // namespace client
