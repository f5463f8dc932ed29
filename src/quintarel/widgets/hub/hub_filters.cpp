#include "quintarel/widgets/hub/hub_filters.h"

#include <QAction>
#include <QPushButton>
#include <QVariantAnimation>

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
    flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto& [value, label] : choices) {
        auto* chip = new QPushButton(label, this);
        chip->setObjectName(QStringLiteral("hubChip:") + value);
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        styleHubChip(chip, 0.0);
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
    for (const auto& [chip, chipValue] : _chips) {
        const bool chosen = chipValue == value;
        chip->setChecked(chosen);
        const double target = chosen ? 1.0 : 0.0;
        const double from = chip->property("selectedness").toDouble();
        if (qFuzzyCompare(from + 1, target + 1)) continue;
        auto* fade = new QVariantAnimation(chip);
        fade->setDuration(kChipAnimationMs);
        fade->setStartValue(from);
        fade->setEndValue(target);
        QPushButton* animated = chip;
        connect(fade, &QVariantAnimation::valueChanged, animated,
                [animated](const QVariant& v) { styleHubChip(animated, v.toDouble()); });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void HubChoiceChips::styleHubChip(QPushButton* chip, double selectedness) {
    chip->setProperty("selectedness", selectedness);
    const QColor main = framework::AppColors::mainColor();
    const auto mix = [selectedness](const QColor& off, const QColor& on) {
        return QColor::fromRgbF(float(off.redF() + (on.redF() - off.redF()) * selectedness),
                                float(off.greenF() + (on.greenF() - off.greenF()) * selectedness),
                                float(off.blueF() + (on.blueF() - off.blueF()) * selectedness),
                                float(off.alphaF() + (on.alphaF() - off.alphaF()) * selectedness));
    };
    // White under the tint, so the fill fades from white to the light tint of the main colour.
    const QColor fill = mix(
        Qt::white, QColor::fromRgbF(1 - (1 - main.redF()) * 0.15f, 1 - (1 - main.greenF()) * 0.15f,
                                    1 - (1 - main.blueF()) * 0.15f));
    chip->setStyleSheet(
        QStringLiteral("QPushButton{border:1px solid %1;border-radius:14px;padding:4px 12px;"
                       "background:%2;color:%3;font-size:12px;font-weight:%4;}"
                       "QPushButton:focus{border-color:%5;}")
            .arg(mix(QColor(0xDD, 0xDD, 0xDD), main).name(), fill.name(),
                 mix(QColor(0x55, 0x55, 0x55), main).name(),
                 selectedness >= 0.5 ? QStringLiteral("600") : QStringLiteral("400"), main.name()));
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
