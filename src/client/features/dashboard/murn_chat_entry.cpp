#include "client/features/dashboard/murn_chat_entry.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "framework/constants/app_colors.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/tab_order.h"
#include "framework/stores/auth_store.h"
#include "framework/theme/app_theme.h"
#include "framework/theme/research_theme.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/widgets/hub/hub_category_style.h"
#include "quintarel/widgets/murn_input_box.h"

namespace client {

MurnChatEntry::MurnChatEntry(SendAction onSend, HistoryAction onHistory, QString title,
                             QString hint, const std::shared_ptr<framework::AuthStore>& auth,
                             MurnLookup murns, CreateAction openCreate, ListAction openList,
                             QWidget* parent)
    : QWidget(parent),
      _onSend(std::move(onSend)),
      _onHistory(std::move(onHistory)),
      _history(new QToolButton(this)),
      _chipRow(new QHBoxLayout),
      _add(new QToolButton(this)),
      _list(new QToolButton(this)),
      _openCreate(std::move(openCreate)),
      _murns(std::move(murns)) {
    setObjectName(QStringLiteral("murnChatEntry"));
    setMaximumWidth(kMaxWidth);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(16);

    _history->setObjectName(QStringLiteral("murnHistory"));
    _history->setToolTip(QStringLiteral("显示历史对话"));
    _history->setIcon(
        framework::kitIcon(QStringLiteral("history"), framework::AppColors::mainColor(), 20));
    _history->setAutoRaise(true);
    connect(_history, &QToolButton::clicked, this, [this] {
        if (_onHistory) _onHistory(chosenIdText());
    });
    quintarel::MurnInputBox::Options options;
    options.title = std::move(title);
    options.hint = std::move(hint);
    options.onSend = [this] { send(); };
    options.actions = {_history};
    _box = new quintarel::MurnInputBox(std::move(options), auth, this);
    outer->addWidget(_box);

    auto* selector = new QWidget(this);
    selector->setObjectName(QStringLiteral("murnSelector"));
    selector->setFixedHeight(40);
    selector->setLayout(_chipRow);
    _chipRow->setContentsMargins(0, 0, 0, 0);
    _chipRow->setSpacing(8);
    _add->setObjectName(QStringLiteral("murnAdd"));
    _add->setToolTip(QStringLiteral("新建助理"));
    _add->setIcon(framework::kitIcon(QStringLiteral("add"), framework::AppColors::mainColor(), 18));
    _add->setFixedSize(32, 32);
    _add->setStyleSheet(QStringLiteral("QToolButton { background: rgba(255,255,255,180);"
                                       " border: 1px solid #E2E8F0; border-radius: 16px; }"
                                       " QToolButton:focus { %1 }")
                            .arg(framework::focusRingBorder(framework::AppTheme::tokens())));
    connect(_add, &QToolButton::clicked, this, &MurnChatEntry::openCreateDialog);
    _chipRow->addWidget(_add);
    _chipRow->addStretch();
    _list->setObjectName(QStringLiteral("murnList"));
    _list->setText(QStringLiteral("我的助理"));
    _list->setIcon(
        framework::kitIcon(QStringLiteral("list"), framework::AppColors::mainColor(), 18));
    _list->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    _list->setAutoRaise(true);
    _list->setVisible(bool(openList));
    connect(_list, &QToolButton::clicked, this, [openList = std::move(openList)] {
        if (openList) openList();
    });
    _chipRow->addWidget(_list);
    outer->addWidget(selector);

    _storeRetry.setInterval(kStoreRetryMs);
    connect(&_storeRetry, &QTimer::timeout, this, &MurnChatEntry::attachStore);
    attachStore();
}

void MurnChatEntry::attachStore() {
    auto store = _murns ? _murns() : nullptr;
    if (!store) {
        if (!_storeRetry.isActive()) _storeRetry.start();
        return;
    }
    _storeRetry.stop();
    _store = std::move(store);
    connect(_store.get(), &quintarel::MurnStore::murnsChanged, this, &MurnChatEntry::rebuildChips);
    rebuildChips();
}

void MurnChatEntry::rebuildChips() {
    for (QToolButton* chip : _chips) {
        chip->hide();
        chip->deleteLater();
    }
    _chips.clear();
    const QList<models::MurnProfile> murns =
        _store ? _store->murns() : QList<models::MurnProfile>{};
    const bool chosenPresent =
        _chosen && std::any_of(murns.begin(), murns.end(),
                               [this](const models::MurnProfile& m) { return m.id == *_chosen; });
    if (!chosenPresent) _chosen = murns.isEmpty() ? std::nullopt : std::optional(murns[0].id);
    for (const models::MurnProfile& murn : murns) {
        auto* chip = new QToolButton(this);
        chip->setObjectName(QStringLiteral("murnChip"));
        chip->setProperty("murnId", murn.id);
        chip->setProperty("iconName",
                          quintarel::hubResIconName(framework::ResIcons::value(murn.icon)));
        chip->setToolTip(murn.name);
        chip->setText(chip->fontMetrics().elidedText(murn.name, Qt::ElideRight, kChipNameWidth));
        chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        chip->setCheckable(true);
        const qint64 id = murn.id;
        connect(chip, &QToolButton::clicked, this, [this, id] {
            _chosen = id;
            paintChips(true);
        });
        _chipRow->insertWidget(_chips.size(), chip);
        _chips.append(chip);
    }
    _add->setVisible(murns.size() < kMaxMurnsForAdd);
    paintChips();
    // Reading order: the box (its field, the history and send), the chips, then the buttons
    // beside them; chips made later would join the Tab order at the window's end.
    QList<QWidget*> stops = framework::tabStopsOf(_box);
    for (QToolButton* chip : _chips) stops.append(chip);
    stops << _add << _list;
    framework::putInTabOrderAfter(this, stops);
}

void MurnChatEntry::paintChips(bool animate) {
    for (QToolButton* chip : _chips) {
        const bool chosen = chip->property("murnId").toLongLong() == _chosen;
        chip->setChecked(chosen);
        const double target = chosen ? 1.0 : 0.0;
        const double from = chip->property("chosenness").isValid()
                                ? chip->property("chosenness").toDouble()
                                : target;
        if (!animate || qFuzzyCompare(from + 1, target + 1)) {
            styleChip(chip, target);
            continue;
        }
        auto* fade = new QVariantAnimation(chip);
        fade->setDuration(kChipAnimationMs);
        fade->setEasingCurve(QEasingCurve::InOutQuad);
        fade->setStartValue(from);
        fade->setEndValue(target);
        connect(fade, &QVariantAnimation::valueChanged, chip,
                [chip](const QVariant& value) { styleChip(chip, value.toDouble()); });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void MurnChatEntry::styleChip(QToolButton* chip, double chosenness) {
    chip->setProperty("chosenness", chosenness);
    const auto mix = [chosenness](const QColor& off, const QColor& on) {
        return QColor::fromRgbF(float(off.redF() + (on.redF() - off.redF()) * chosenness),
                                float(off.greenF() + (on.greenF() - off.greenF()) * chosenness),
                                float(off.blueF() + (on.blueF() - off.blueF()) * chosenness),
                                float(off.alphaF() + (on.alphaF() - off.alphaF()) * chosenness));
    };
    const QColor main = framework::AppColors::mainColor();
    QColor border = main;
    border.setAlpha(200);
    const QColor ink = mix(QColor(0x64, 0x74, 0x8B), main);
    const bool chosen = chosenness >= 0.5;
    const int iconSize = chosen ? 17 : 15;
    chip->setIconSize(QSize(iconSize, iconSize));
    chip->setIcon(framework::kitIcon(chip->property("iconName").toString(), ink, iconSize));
    chip->setStyleSheet(
        QStringLiteral("QToolButton { background: rgba(255,255,255,180); color: %1;"
                       " border: %2px solid %3; border-radius: 20px; padding: 4px 12px;"
                       " font-weight: %4; letter-spacing: %5px; }"
                       // The chip's own sheet draws it: the theme's ring is its own.
                       " QToolButton:focus { %6 }")
            .arg(ink.name(), QString::number(1.0 + 0.5 * chosenness, 'f', 2),
                 mix(QColor(0xE2, 0xE8, 0xF0), border).name(QColor::HexArgb),
                 chosen ? QStringLiteral("600") : QStringLiteral("400"),
                 chosen ? QStringLiteral("0.3") : QStringLiteral("0"),
                 framework::focusRingBorder(framework::AppTheme::tokens())));
}

void MurnChatEntry::openCreateDialog() {
    if (!_openCreate) return;
    QDialog* dialog = _openCreate(this);
    if (!dialog) return;
    // A new agent shows as a chip through the store; the rebuild covers a missed signal.
    connect(dialog, &QDialog::finished, this, &MurnChatEntry::rebuildChips);
}

std::optional<QString> MurnChatEntry::chosenIdText() const {
    if (!_chosen) return std::nullopt;
    return QString::number(*_chosen);
}

QSize MurnChatEntry::sizeHint() const { return {kMaxWidth, QWidget::sizeHint().height()}; }

QPlainTextEdit* MurnChatEntry::input() const { return _box->textField(); }

void MurnChatEntry::send() {
    if (_box->isComposing()) return;
    const QString text = input()->toPlainText().trimmed();
    if (_onSend && _onSend(text, chosenIdText())) input()->clear();
}

}  // namespace client
