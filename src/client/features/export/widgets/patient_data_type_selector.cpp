#include "client/features/export/widgets/patient_data_type_selector.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "client/features/export/widgets/clinical_chip_wrap.h"
#include "client/features/export/widgets/export_styles.h"
#include "client/features/export/widgets/icon_selectable_chip.h"
#include "client/features/export/widgets/metadata_cards.h"
#include "client/features/export/widgets/selected_types_section.h"

namespace client {

namespace {

QLabel* iconBox(const QString& icon, const QString& style, QWidget* parent) {
    auto* box = new QLabel(icon, parent);
    box->setFixedSize(28, 28);
    box->setAlignment(Qt::AlignCenter);
    box->setStyleSheet(style);
    return box;
}

}  // namespace

PatientDataTypeSelector::PatientDataTypeSelector(const Inputs& in, QWidget* parent)
    : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    setInputs(in);
}

void PatientDataTypeSelector::setInputs(const Inputs& in) {
    if (_hasInputs && in == _in) return;
    const Inputs before = std::exchange(_in, in);
    _hasInputs = true;
    const Mode mode = in.isLoading             ? Mode::loading
                      : in.dataTypes.isEmpty() ? Mode::empty
                                               : Mode::panel;
    const bool freshPanel = mode == Mode::panel && _mode != Mode::panel;
    _showMode(mode);
    if (mode != Mode::panel) return;

    QList<PatientDataTypeOption> unselected;
    QList<PatientDataTypeOption> selected;
    for (const auto& option : in.dataTypes) {
        (in.selectedTypes.contains(option.code) ? selected : unselected).append(option);
    }
    _updateHeader(in, !unselected.isEmpty());
    _typeWrap->setOptions(unselected, in.enabled);
    _typeWrap->setVisible(!unselected.isEmpty());
    if (unselected.isEmpty() != (_allSelected != nullptr)) {
        _replace(_allSelected, unselected.isEmpty() ? _buildAllSelectedBadge() : nullptr, 2);
    }
    _selected->setOptions(selected, in.enabled);

    const bool structureChanged =
        freshPanel || before.selectedTypes != in.selectedTypes || before.metadata != in.metadata ||
        before.dataTypes != in.dataTypes || before.enabled != in.enabled ||
        before.hasRefreshMetadata != in.hasRefreshMetadata;
    if (structureChanged) {
        _refresh = nullptr;
        const bool shown =
            !in.selectedTypes.isEmpty() && !in.metadata.isEmpty() && in.hasRefreshMetadata;
        _replace(_metadata, shown ? _buildMetadataSection(in) : nullptr, -1);
    }
}

QList<IconSelectableChip*> PatientDataTypeSelector::typeChips() const {
    return _typeWrap && _typeWrap->isVisibleTo(this) ? _typeWrap->chips()
                                                     : QList<IconSelectableChip*>();
}

QList<IconSelectableChip*> PatientDataTypeSelector::selectedChips() const {
    return _selected ? _selected->chips() : QList<IconSelectableChip*>();
}

void PatientDataTypeSelector::_showMode(Mode mode) {
    if (mode == _mode) return;
    _mode = mode;
    if (_view) {
        // Later: a chip of it may be the sender of the click that led here.
        _view->hide();
        _view->deleteLater();
    }
    _column = nullptr;
    _headerRow = nullptr;
    _countLabel = nullptr;
    _typeWrap = nullptr;
    _allSelected = nullptr;
    _selected = nullptr;
    _metadata = nullptr;
    _selectAll = nullptr;
    _refresh = nullptr;
    _count.clear();
    auto* outer = static_cast<QVBoxLayout*>(layout());
    if (mode == Mode::loading) {
        auto* loading = new QLabel(QStringLiteral("正在加载临床数据类型..."), this);
        loading->setStyleSheet(QStringLiteral("color: #757575;"));
        outer->addWidget(loading, 0, Qt::AlignCenter);
        _view = loading;
    } else if (mode == Mode::empty) {
        _view = new QWidget(this);
        auto* column = new QVBoxLayout(_view);
        auto* icon = new QLabel(QStringLiteral("⚕"), _view);
        icon->setStyleSheet(QStringLiteral("color: #BDBDBD; font-size: 40px;"));
        column->addWidget(icon, 0, Qt::AlignHCenter);
        column->addWidget(new QLabel(QStringLiteral("暂无可用临床数据类型"), _view), 0,
                          Qt::AlignHCenter);
        outer->addWidget(_view);
    } else {
        _view = _buildPanel();
        outer->addWidget(_view);
    }
    _view->show();
}

QWidget* PatientDataTypeSelector::_buildPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("clinicalPanel"));
    panel->setStyleSheet(
        QStringLiteral("#clinicalPanel { background: #FAFAFA;"
                       " border: 1px solid #E0E0E0; border-radius: 12px; }"));
    _column = new QVBoxLayout(panel);
    _column->setSpacing(12);

    const ExportHue& orange = ExportHue::orange();
    auto* header = new QWidget(panel);
    _headerRow = new QHBoxLayout(header);
    _headerRow->setContentsMargins(0, 0, 0, 0);
    _headerRow->addWidget(iconBox(QStringLiteral("⚕"),
                                  ExportStyles::iconContainerDecoration(orange.base) +
                                      QStringLiteral(" color: %1;").arg(orange.shade700.name()),
                                  header));
    auto* title = new QLabel(QStringLiteral("临床数据"), header);
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    _headerRow->addWidget(title);
    _countLabel = new QLabel(header);
    _countLabel->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 8px;"
                                              " padding: 1px 8px; font-size: 11px;")
                                   .arg(orange.base.name()));
    _headerRow->addWidget(_countLabel);
    _headerRow->addStretch(1);
    _column->addWidget(header);

    _typeWrap = new ClinicalChipWrap(false, panel);
    connect(_typeWrap, &ClinicalChipWrap::tapped, this,
            [this](qint64 code) { Q_EMIT typeToggled(code, true); });
    _column->addWidget(_typeWrap);
    _selected = new SelectedTypesSection(panel);
    connect(_selected, &SelectedTypesSection::tapped, this,
            [this](qint64 code) { Q_EMIT typeToggled(code, false); });
    _column->addWidget(_selected);
    return panel;
}

void PatientDataTypeSelector::_updateHeader(const Inputs& in, bool someUnselected) {
    // The size of the selection, not the number of selected options shown.
    _count = QStringLiteral("%1/%2").arg(in.selectedTypes.size()).arg(in.dataTypes.size());
    _countLabel->setText(_count);
    const bool wanted = someUnselected && in.hasSelectAll;
    if (wanted && !_selectAll) {
        _selectAll = new QPushButton(QStringLiteral("☑ 全选"), _countLabel->parentWidget());
        _selectAll->setFlat(true);
        _selectAll->setStyleSheet(
            QStringLiteral("color: %1;").arg(ExportHue::orange().shade700.name()));
        connect(_selectAll, &QPushButton::clicked, this,
                &PatientDataTypeSelector::selectAllRequested);
        _headerRow->addWidget(_selectAll);
    } else if (!wanted && _selectAll) {
        // Later: it may be the sender of the click that led here.
        _selectAll->hide();
        _selectAll->deleteLater();
        _selectAll = nullptr;
    }
    if (_selectAll) _selectAll->setEnabled(in.enabled);
}

void PatientDataTypeSelector::_replace(QWidget*& slot, QWidget* next, int index) {
    if (slot) {
        // Later: a button of it may be the sender of the click that led here.
        _column->removeWidget(slot);
        slot->hide();
        slot->deleteLater();
    }
    slot = next;
    if (next) _column->insertWidget(index, next);
}

QWidget* PatientDataTypeSelector::_buildAllSelectedBadge() {
    auto* pill = new QLabel(QStringLiteral("✔ 已选择全部数据类型"), this);
    pill->setAlignment(Qt::AlignCenter);
    pill->setStyleSheet(
        QStringLiteral("background: %1; color: %2; border-radius: 14px;"
                       " padding: 6px 14px;")
            .arg(ExportHue::orange().shade50.name(), ExportHue::orange().shade700.name()));
    return pill;
}

QWidget* PatientDataTypeSelector::_buildMetadataSection(const Inputs& in) {
    const ExportHue& orange = ExportHue::orange();
    auto* section = new QFrame(this);
    section->setObjectName(QStringLiteral("metadataSection"));
    section->setStyleSheet(
        QStringLiteral("#metadataSection { background: %1; border-radius: 16px; }")
            .arg(orange.shade50.name()));
    auto* column = new QVBoxLayout(section);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(iconBox(
        QStringLiteral("▦"),
        QStringLiteral("background: %1; color: white; border-radius: 8px;").arg(orange.base.name()),
        section));
    auto* title = new QLabel(QStringLiteral("数据类型结构"), section);
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    _refresh = new QPushButton(QStringLiteral("⟳ 刷新"), section);
    _refresh->setFlat(true);
    _refresh->setEnabled(in.enabled);
    connect(_refresh, &QPushButton::clicked, this,
            &PatientDataTypeSelector::refreshMetadataRequested);
    titleRow->addWidget(_refresh);
    column->addLayout(titleRow);
    for (qint64 code : in.selectedTypes) {
        const auto it = in.metadata.constFind(code);
        if (it == in.metadata.constEnd()) continue;
        // The option with the code among the given ones, else the fallback.
        PatientDataTypeOption option{0, QStringLiteral("未知"), QStringLiteral("help")};
        for (const auto& o : in.dataTypes) {
            if (o.code == code) {
                option = o;
                break;
            }
        }
        column->addWidget(new TableMetadataCard(option.name, it->headers, orange, section));
    }
    return section;
}

}  // namespace client
