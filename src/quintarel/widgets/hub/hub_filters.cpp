#include "quintarel/widgets/hub/hub_filters.h"

#include <QAction>
#include <QPushButton>

#include "framework/constants/app_colors.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"

namespace quintarel {

HubSearchField::HubSearchField(const QString& hint, QWidget* parent) : QLineEdit(parent) {
    setPlaceholderText(hint);
    setMinimumHeight(36);
    setStyleSheet(QStringLiteral(
        "QLineEdit{border:1px solid #DDDDDD;border-radius:18px;padding:0 10px;background:white;}"
        "QLineEdit:focus{border:1px solid #438AFF;}"));
    addAction(framework::kitIcon(QStringLiteral("search"), QColor::fromRgba(0xFF9E9E9E), 18),
              QLineEdit::LeadingPosition);
    _clear =
        addAction(framework::kitIcon(QStringLiteral("close"), QColor::fromRgba(0xFF9E9E9E), 16),
                  QLineEdit::TrailingPosition);
    _clear->setToolTip(QStringLiteral("清除"));
    _clear->setVisible(false);
    connect(_clear, &QAction::triggered, this, [this] {
        clear();
        Q_EMIT textEdited(QString());
    });
}

void HubSearchField::setClearShown(bool shown) { _clear->setVisible(shown); }

bool HubSearchField::isClearShown() const { return _clear->isVisible(); }

HubChoiceChips::HubChoiceChips(QList<QPair<QString, QString>> choices,
                               std::function<void(QString)> onChoose, QWidget* parent)
    : QWidget(parent) {
    auto* flow = new framework::FlowLayout(6, 6, this);
    flow->setContentsMargins(0, 0, 0, 0);
    const QColor main = framework::AppColors::mainColor();
    for (const auto& [value, label] : choices) {
        auto* chip = new QPushButton(label, this);
        chip->setObjectName(QStringLiteral("hubChip:") + value);
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setStyleSheet(
            QStringLiteral("QPushButton{border:1px solid #DDDDDD;border-radius:14px;padding:4px "
                           "12px;background:white;color:#555555;font-size:12px;}"
                           "QPushButton:checked{background:rgba(%1,%2,%3,0.15);border-color:%4;"
                           "color:%4;font-weight:600;}"
                           "QPushButton:focus{border-color:%4;}")
                .arg(main.red())
                .arg(main.green())
                .arg(main.blue())
                .arg(main.name()));
        // A copy: a lambda may not capture a structured binding (clang).
        connect(chip, &QPushButton::clicked, this, [this, chip, choice = value, onChoose] {
            chip->setChecked(choice == _selected);
            if (onChoose) onChoose(choice);
        });
        flow->addWidget(chip);
        _chips.append({chip, value});
    }
}

void HubChoiceChips::setSelected(const QString& value) {
    _selected = value;
    for (const auto& [chip, chipValue] : _chips) chip->setChecked(chipValue == value);
}

QPushButton* HubChoiceChips::chip(const QString& value) const {
    for (const auto& [chip, chipValue] : _chips)
        if (chipValue == value) return chip;
    return nullptr;
}

QList<QPair<QString, QString>> hubGroupChoices() {
    QList<QPair<QString, QString>> choices{{QString(), QStringLiteral("全部")}};
    for (framework::HarnessPackageGroup::Entry group : framework::HarnessPackageGroup::values())
        choices.append({framework::HarnessPackageGroup::id(group),
                        framework::HarnessPackageGroup::label(group)});
    return choices;
}

std::optional<framework::HarnessPackageGroup::Entry> hubGroupOfChoice(const QString& value) {
    return framework::HarnessPackageGroup::fromId(value);
}

QString hubChoiceOfGroup(const std::optional<framework::HarnessPackageGroup::Entry>& group) {
    return group ? framework::HarnessPackageGroup::id(*group) : QString();
}

}  // namespace quintarel
