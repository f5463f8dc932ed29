#include "velmora/widgets/output/attachment_card_shell.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"

namespace velmora {

namespace {

QLabel* textLabel(const QString& text, const QColor& color, int pixelSize, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb)));
    return label;
}

QColor muted(QColor color) {
    color.setAlphaF(0.65f);
    return color;
}

}  // namespace

AttachmentMetadataView::AttachmentMetadataView(const Texts& texts, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setPixmap(framework::kitIconPixmap(texts.icon, texts.iconColor, 28, devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    const auto add = [&](QVBoxLayout* into, QLabel* label) {
        into->addWidget(label);
        _labels.append(label);
    };
    QLabel* title = textLabel(texts.title, texts.textColor, 14, this);
    QFont bold = title->font();
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    add(lines, title);
    add(lines, textLabel(texts.subtitle, muted(texts.textColor), 12, this));
    for (const std::optional<QString>& small :
         {texts.statusLabel, texts.compressionLabel, texts.sizeLabel}) {
        if (small) add(lines, textLabel(*small, muted(texts.textColor), 11, this));
    }
    row->addLayout(lines, 1);
    column->addLayout(row);
    if (texts.description && !texts.description->isEmpty())
        add(column, textLabel(*texts.description, muted(texts.textColor), 11, this));
    if (texts.path && !texts.path->isEmpty()) {
        QLabel* path = textLabel(*texts.path, muted(texts.textColor), 11, this);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(11);
        path->setFont(mono);
        path->setObjectName(QStringLiteral("attachmentPath"));
        add(column, path);
    }
}

QStringList AttachmentMetadataView::shownTexts() const {
    QStringList texts;
    for (const QLabel* label : _labels) texts.append(label->text());
    return texts;
}

AttachmentCardShell::AttachmentCardShell(QWidget* media, AttachmentMetadataView* metadata,
                                         QColor color, std::function<void()> onTap, bool clip,
                                         QWidget* parent)
    : QFrame(parent), _media(media), _metadata(metadata), _onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("attachmentCard"));
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    const QColor ground = color.isValid() ? color : scheme.surfaceContainerLow;
    setStyleSheet(
        QStringLiteral("#attachmentCard { background: %1; border: 1px solid %2; "
                       "border-radius: 12px; }")
            .arg(ground.name(QColor::HexArgb), scheme.outlineVariant.name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(clip ? 1 : 0, clip ? 1 : 0, clip ? 1 : 0, 0);
    column->setSpacing(0);
    if (media) {
        media->setParent(this);
        column->addWidget(media);
    }
    metadata->setParent(this);
    column->addWidget(metadata);
    if (_onTap) setCursor(Qt::PointingHandCursor);
}

void AttachmentCardShell::mouseReleaseEvent(QMouseEvent* event) {
    if (_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        _onTap();
    QFrame::mouseReleaseEvent(event);
}

}  // namespace velmora
