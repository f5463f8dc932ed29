#include "client/features/export/widgets/icon_selectable_chip.h"

#include <QHBoxLayout>
#include <QLabel>

namespace client {

IconSelectableChip::IconSelectableChip(const QString& label, const QString& icon,
                                       const ExportHue& hue, bool isImplemented, QWidget* parent)
    : AnimatedTile(200, parent),
      _hue(isImplemented ? hue : ExportHue::grey()),
      _implemented(isImplemented),
      _icon(new QLabel(icon, this)),
      _label(new QLabel(label, this)),
      _close(new QLabel(QStringLiteral("✕"), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(4);
    row->addWidget(_icon);
    row->addWidget(_label);
    if (!isImplemented) {
        _pending = new QLabel(QStringLiteral("(待实现)"), this);
        row->addWidget(_pending);
    }
    row->addWidget(_close);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    applyLook(0);
}

void IconSelectableChip::setSelectedNow(bool selected) {
    setEmphasised(selected);
    // A new chip has nothing to fade from.
    applyLook(selected ? 1 : 0);
}

void IconSelectableChip::applyLook(double t) {
    const bool selected = isEmphasised();
    setStyleSheet(QStringLiteral("#tile { background: %1; border: 1.5px solid %2;"
                                 " border-radius: 14px; }")
                      .arg(mix(QColor(Qt::white), _hue.base, t).name())
                      .arg(mix(QColor(0xE0, 0xE0, 0xE0), _hue.base, t).name()));
    _icon->setStyleSheet(
        QStringLiteral("color: %1;").arg(mix(_hue.base, QColor(Qt::white), t).name()));
    _label->setStyleSheet(QStringLiteral("color: %1;")
                              .arg(mix(QColor(0x61, 0x61, 0x61), QColor(Qt::white), t).name()));
    if (_pending) {
        _pending->setStyleSheet(
            QStringLiteral("font-style: italic; color: %1;")
                .arg(selected ? ExportStyles::rgba(Qt::white, 0.7) : QStringLiteral("#9E9E9E")));
    }
    _close->setStyleSheet(QStringLiteral("color: white; font-size: 10px;"));
    _close->setVisible(selected && _implemented);
}

}  // namespace client
