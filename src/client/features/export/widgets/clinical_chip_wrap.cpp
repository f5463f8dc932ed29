#include "client/features/export/widgets/clinical_chip_wrap.h"

#include "client/features/export/widgets/export_styles.h"
#include "client/features/export/widgets/icon_selectable_chip.h"
#include "framework/platform/flow_layout.h"

namespace client {

ClinicalChipWrap::ClinicalChipWrap(bool selected, QWidget* parent)
    : QWidget(parent), _selected(selected), _flow(new framework::FlowLayout(10, 10, this)) {
    _flow->setContentsMargins(0, 0, 0, 0);
}

void ClinicalChipWrap::setOptions(const QList<PatientDataTypeOption>& options, bool enabled) {
    if (options != _options) {
        QList<IconSelectableChip*> chips;
        for (const auto& option : options) {
            const qsizetype at = _options.indexOf(option);
            chips.append(at >= 0 ? _chips[at] : makeChip(option));
        }
        for (IconSelectableChip* old : std::as_const(_chips)) {
            if (chips.contains(old)) continue;
            old->hide();
            old->deleteLater();
        }
        // Laid out again in the new order.
        while (QLayoutItem* item = _flow->takeAt(0)) delete item;
        for (IconSelectableChip* chip : std::as_const(chips)) _flow->addWidget(chip);
        _options = options;
        _chips = chips;
    }
    for (IconSelectableChip* chip : std::as_const(_chips)) chip->setTapAction(enabled);
}

IconSelectableChip* ClinicalChipWrap::makeChip(const PatientDataTypeOption& option) {
    auto* chip = new IconSelectableChip(option.name, ExportStyles::glyph(option.icon),
                                        ExportHue::orange(), true, this);
    if (_selected) chip->setSelectedNow(true);
    const qint64 code = option.code;
    connect(chip, &IconSelectableChip::clicked, this, [this, code] { Q_EMIT tapped(code); });
    chip->show();
    return chip;
}

}  // namespace client
