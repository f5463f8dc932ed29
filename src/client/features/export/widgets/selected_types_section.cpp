#include "client/features/export/widgets/selected_types_section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "client/features/export/widgets/animated_tile.h"
#include "client/features/export/widgets/clinical_chip_wrap.h"
#include "client/features/export/widgets/export_styles.h"

namespace client {

namespace {

// The clinical panel's own background, which the section fades from and back to.
const QColor kHostBackground(0xFA, 0xFA, 0xFA);

}  // namespace

SelectedTypesSection::SelectedTypesSection(QWidget* parent)
    : QFrame(parent), _title(new QLabel(this)), _wrap(new ClinicalChipWrap(true, this)) {
    const ExportHue& orange = ExportHue::orange();
    setObjectName(QStringLiteral("selectedSection"));
    auto* column = new QVBoxLayout(this);
    auto* titleRow = new QHBoxLayout;
    auto* icon = new QLabel(QStringLiteral("✔"), this);
    icon->setFixedSize(28, 28);
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 8px;")
                            .arg(orange.base.name()));
    titleRow->addWidget(icon);
    _title->setStyleSheet(
        QStringLiteral("font-weight: 600; color: %1;").arg(orange.shade700.name()));
    titleRow->addWidget(_title);
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    column->addWidget(_wrap);
    connect(_wrap, &ClinicalChipWrap::tapped, this, &SelectedTypesSection::tapped);

    for (QVariantAnimation* animation : {&_size, &_colour}) {
        animation->setDuration(kDurationMs);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(animation, &QVariantAnimation::finished, this, &SelectedTypesSection::settle);
    }
    connect(&_size, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setFixedHeight(value.toInt()); });
    connect(&_colour, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyColours(value.toDouble()); });
    applyColours(0);
    hide();
}

void SelectedTypesSection::setOptions(const QList<PatientDataTypeOption>& options, bool enabled) {
    const bool shown = !options.isEmpty();
    if (shown) {
        _title->setText(QStringLiteral("已选临床数据类型 (%1)").arg(options.size()));
        _wrap->setOptions(options, enabled);
    } else {
        // An emptied section keeps its last chips, inert, while it fades out.
        _wrap->setOptions(_wrap->options(), false);
    }
    if (shown == _shown && !(shown && isAnimating()) && (!shown || height() == targetHeight())) {
        return;
    }
    _shown = shown;
    animateTo(shown);
}

QList<IconSelectableChip*> SelectedTypesSection::chips() const {
    return _shown ? _wrap->chips() : QList<IconSelectableChip*>();
}

bool SelectedTypesSection::isAnimating() const {
    return _size.state() == QAbstractAnimation::Running ||
           _colour.state() == QAbstractAnimation::Running;
}

int SelectedTypesSection::targetHeight() const {
    // The section spans its host's column; its own width is stale while it is hidden.
    const QWidget* host = parentWidget();
    const int width =
        host && host->layout() ? host->layout()->contentsRect().width() : this->width();
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                         : layout()->totalSizeHint().height();
}

void SelectedTypesSection::applyColours(double t) {
    _colourPoint = t;
    const ExportHue& orange = ExportHue::orange();
    setStyleSheet(
        QStringLiteral("#selectedSection { background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
                       " stop:0 %1, stop:1 %2); border: 1px solid %3; border-radius: 16px; }")
            .arg(AnimatedTile::mix(kHostBackground, orange.shade100, t).name(),
                 AnimatedTile::mix(kHostBackground, orange.shade50, t).name(),
                 AnimatedTile::mix(kHostBackground, orange.shade200, t).name()));
}

void SelectedTypesSection::animateTo(bool shown) {
    _size.stop();
    _colour.stop();
    if (!window()->isVisible()) {
        // Nothing on screen to move: take the end state at once.
        setVisible(shown);
        settle();
        return;
    }
    const int from = isVisible() ? height() : 0;
    if (shown) show();
    _size.setStartValue(from);
    _size.setEndValue(shown ? targetHeight() : 0);
    _size.start();
    _colour.setStartValue(_colourPoint);
    _colour.setEndValue(shown ? 1.0 : 0.0);
    _colour.start();
}

void SelectedTypesSection::settle() {
    if (isAnimating()) return;
    applyColours(_shown ? 1 : 0);
    // At rest the layout sizes the section (the chips rewrap with the width).
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    if (!_shown) {
        hide();
        _wrap->setOptions({}, false);
    }
}

}  // namespace client
