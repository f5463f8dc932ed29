#include "client/screen/export/widgets/patient_data_type_selector.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/screen/export/widgets/export_styles.h"
#include "client/screen/export/widgets/icon_selectable_chip.h"
#include "client/screen/export/widgets/metadata_cards.h"
#include "framework/platform/flow_layout.h"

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
    if (in.isLoading) {
        auto* loading = new QLabel(QStringLiteral("正在加载临床数据类型..."), this);
        loading->setStyleSheet(QStringLiteral("color: #757575;"));
        outer->addWidget(loading, 0, Qt::AlignCenter);
        return;
    }
    if (in.dataTypes.isEmpty()) {
        auto* icon = new QLabel(QStringLiteral("⚕"), this);
        icon->setStyleSheet(QStringLiteral("color: #BDBDBD; font-size: 40px;"));
        outer->addWidget(icon, 0, Qt::AlignHCenter);
        outer->addWidget(new QLabel(QStringLiteral("暂无可用临床数据类型"), this), 0,
                         Qt::AlignHCenter);
        return;
    }
    QList<PatientDataTypeOption> unselected;
    QList<PatientDataTypeOption> selected;
    for (const auto& option : in.dataTypes) {
        (in.selectedTypes.contains(option.code) ? selected : unselected).append(option);
    }
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("clinicalPanel"));
    panel->setStyleSheet(
        QStringLiteral("#clinicalPanel { background: #FAFAFA;"
                       " border: 1px solid #E0E0E0; border-radius: 12px; }"));
    outer->addWidget(panel);
    auto* column = new QVBoxLayout(panel);
    column->setSpacing(12);
    column->addWidget(_buildHeader(in, !unselected.isEmpty()));
    column->addWidget(unselected.isEmpty() ? _buildAllSelectedBadge()
                                           : _buildTypeChips(in, unselected));
    if (!selected.isEmpty()) column->addWidget(_buildSelectedSection(in, selected));
    if (!in.selectedTypes.isEmpty() && !in.metadata.isEmpty() && in.hasRefreshMetadata) {
        column->addWidget(_buildMetadataSection(in));
    }
}

QWidget* PatientDataTypeSelector::_buildHeader(const Inputs& in, bool someUnselected) {
    const ExportHue& orange = ExportHue::orange();
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(iconBox(QStringLiteral("⚕"),
                           ExportStyles::iconContainerDecoration(orange.base) +
                               QStringLiteral(" color: %1;").arg(orange.shade700.name()),
                           header));
    auto* title = new QLabel(QStringLiteral("临床数据"), header);
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    row->addWidget(title);
    // The size of the selection, not the number of selected options shown.
    _count = QStringLiteral("%1/%2").arg(in.selectedTypes.size()).arg(in.dataTypes.size());
    auto* count = new QLabel(_count, header);
    count->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 8px;"
                                        " padding: 1px 8px; font-size: 11px;")
                             .arg(orange.base.name()));
    row->addWidget(count);
    row->addStretch(1);
    if (someUnselected && in.hasSelectAll) {
        _selectAll = new QPushButton(QStringLiteral("☑ 全选"), header);
        _selectAll->setFlat(true);
        _selectAll->setEnabled(in.enabled);
        _selectAll->setStyleSheet(QStringLiteral("color: %1;").arg(orange.shade700.name()));
        connect(_selectAll, &QPushButton::clicked, this,
                &PatientDataTypeSelector::selectAllRequested);
        row->addWidget(_selectAll);
    }
    return header;
}

QWidget* PatientDataTypeSelector::_buildTypeChips(const Inputs& in,
                                                  const QList<PatientDataTypeOption>& options) {
    auto* wrap = new QWidget(this);
    auto* flow = new framework::FlowLayout(10, 10, wrap);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto& option : options) {
        auto* chip = new IconSelectableChip(option.name, ExportStyles::glyph(option.icon),
                                            ExportHue::orange(), true, wrap);
        chip->setTapAction(in.enabled);
        const qint64 code = option.code;
        connect(chip, &IconSelectableChip::clicked, this,
                [this, code] { Q_EMIT typeToggled(code, true); });
        flow->addWidget(chip);
        _typeChips.append(chip);
    }
    return wrap;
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

QWidget* PatientDataTypeSelector::_buildSelectedSection(
    const Inputs& in, const QList<PatientDataTypeOption>& options) {
    const ExportHue& orange = ExportHue::orange();
    auto* section = new QFrame(this);
    section->setObjectName(QStringLiteral("selectedSection"));
    section->setStyleSheet(
        QStringLiteral("#selectedSection { background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
                       " stop:0 %1, stop:1 %2); border: 1px solid %3; border-radius: 16px; }")
            .arg(orange.shade100.name(), orange.shade50.name(), orange.shade200.name()));
    auto* column = new QVBoxLayout(section);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(iconBox(
        QStringLiteral("✔"),
        QStringLiteral("background: %1; color: white; border-radius: 8px;").arg(orange.base.name()),
        section));
    auto* title = new QLabel(QStringLiteral("已选临床数据类型 (%1)").arg(options.size()), section);
    title->setStyleSheet(
        QStringLiteral("font-weight: 600; color: %1;").arg(orange.shade700.name()));
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    auto* wrap = new QWidget(section);
    auto* flow = new framework::FlowLayout(10, 10, wrap);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto& option : options) {
        auto* chip = new IconSelectableChip(option.name, ExportStyles::glyph(option.icon), orange,
                                            true, wrap);
        chip->setSelectedNow(true);
        chip->setTapAction(in.enabled);
        const qint64 code = option.code;
        connect(chip, &IconSelectableChip::clicked, this,
                [this, code] { Q_EMIT typeToggled(code, false); });
        flow->addWidget(chip);
        _selectedChips.append(chip);
    }
    column->addWidget(wrap);
    return section;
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
