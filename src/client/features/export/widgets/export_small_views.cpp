#include "client/features/export/widgets/export_small_views.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace client {

ExportSectionHeader::ExportSectionHeader(const QString& title, const QString& icon,
                                         const ExportHue& hue, std::optional<QString> badge,
                                         QWidget* parent)
    : QWidget(parent), _title(new QLabel(title, this)), _color(hue.shade700) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* box = new QLabel(icon, this);
    box->setFixedSize(28, 28);
    box->setAlignment(Qt::AlignCenter);
    box->setStyleSheet(ExportStyles::iconContainerDecoration(hue.base) +
                       QStringLiteral(" color: %1; font-size: 15px;").arg(hue.shade700.name()));
    row->addWidget(box);
    _title->setStyleSheet(QStringLiteral("font-weight: 600; color: #212121; font-size: 14px;"));
    row->addWidget(_title);
    if (badge) {
        _badge = new QLabel(*badge, this);
        _badge->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 10px; padding: 2px 8px;"
                           " color: %2; font-weight: bold; font-size: 11px;")
                .arg(ExportStyles::rgba(hue.base, 0.10), hue.shade700.name()));
        row->addWidget(_badge);
    }
    row->addStretch(1);
}

QPushButton* ExportSectionHeader::addButton(const QString& text) {
    auto* button = new QPushButton(text, this);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(_color.name()));
    layout()->addWidget(button);
    return button;
}

CountBadge::CountBadge(int count, const QString& label, const ExportHue& hue, QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::RichText);
    setText(QStringLiteral("<b style=\"color:%1\">%2 </b><span style=\"color:%3\">%4</span>")
                .arg(hue.shade700.name())
                .arg(count)
                .arg(hue.shade600.name(), label.toHtmlEscaped()));
    setStyleSheet(QStringLiteral("background: %1; border: 1px solid %2; border-radius: 12px;"
                                 " padding: 2px 8px; font-size: 11px;")
                      .arg(ExportStyles::rgba(hue.base, 0.10), ExportStyles::rgba(hue.base, 0.30)));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

InfoChip::InfoChip(const QString& icon, const QString& text, const ExportHue& hue, QWidget* parent)
    : QLabel(icon + QStringLiteral(" ") + text, parent) {
    setStyleSheet(QStringLiteral("background: %1; border: 1px solid %2; border-radius: 6px;"
                                 " padding: 1px 6px; color: %3; font-size: 11px;")
                      .arg(ExportStyles::rgba(hue.base, 0.10), ExportStyles::rgba(hue.base, 0.30),
                           hue.shade700.name()));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

LoadingState::LoadingState(const QString& message, const QColor& color, QWidget* parent)
    : QWidget(parent), _message(new QLabel(message, this)) {
    auto* column = new QVBoxLayout(this);
    auto* spinner = new QProgressBar(this);
    spinner->setRange(0, 0);  // busy
    spinner->setTextVisible(false);
    spinner->setFixedSize(120, 4);
    spinner->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: #EEEEEE; }"
                                          " QProgressBar::chunk { background: %1; }")
                               .arg(color.name()));
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    _message->setStyleSheet(QStringLiteral("color: #757575;"));
    column->addWidget(_message, 0, Qt::AlignHCenter);
}

ExportErrorBox::ExportErrorBox(const QString& message, QWidget* parent)
    : QWidget(parent), _message(new QLabel(message, this)) {
    setObjectName(QStringLiteral("errorState"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#errorState { background: %1; border: 1px solid %2;"
                                 " border-radius: 12px; } QLabel { color: %2; }")
                      .arg(ExportHue::red().shade50.name(), ExportHue::red().base.name()));
    auto* row = new QHBoxLayout(this);
    row->addWidget(new QLabel(QStringLiteral("⚠"), this), 0, Qt::AlignTop);
    _message->setWordWrap(true);
    row->addWidget(_message, 1);
}

ExportEmptyHint::ExportEmptyHint(const QString& message, const QString& icon, QWidget* parent)
    : QWidget(parent), _message(new QLabel(message, this)) {
    auto* column = new QVBoxLayout(this);
    auto* glyph = new QLabel(icon, this);
    glyph->setStyleSheet(QStringLiteral("color: #BDBDBD; font-size: 40px;"));
    column->addWidget(glyph, 0, Qt::AlignHCenter);
    _message->setStyleSheet(QStringLiteral("color: #757575;"));
    column->addWidget(_message, 0, Qt::AlignHCenter);
}

}  // namespace client
