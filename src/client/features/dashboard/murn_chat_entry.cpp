#include "client/features/dashboard/murn_chat_entry.h"

#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "framework/platform/kit_icon.h"
#include "framework/stores/auth_store.h"
#include "quintarel/stores/murn_store.h"

namespace client {

namespace {

QString greetingName(const framework::AuthStore& auth) {
    const auto& info = auth.userInfo();
    if (info && !info->nickName.isEmpty()) return info->nickName;
    return QStringLiteral("医生");
}

}  // namespace

MurnChatEntry::MurnChatEntry(SendAction onSend, HistoryAction onHistory, QString title,
                             QString hint, const std::shared_ptr<framework::AuthStore>& auth,
                             MurnLookup murns, QWidget* parent)
    : QWidget(parent),
      _onSend(std::move(onSend)),
      _onHistory(std::move(onHistory)),
      _title(std::move(title)),
      _greeting(new QLabel(this)),
      _input(new QLineEdit(this)),
      _history(new QToolButton(this)),
      _chipRow(new QHBoxLayout),
      _murns(std::move(murns)) {
    setObjectName(QStringLiteral("murnChatEntry"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#murnChatEntry { background: white; border-radius: 16px; }"));
    setMaximumWidth(800);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    _greeting->setText(QStringLiteral("你好，") + greetingName(*auth) + QStringLiteral("。") +
                       _title);
    _greeting->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #0F172A;"));
    top->addWidget(_greeting, 1);
    _history->setToolTip(QStringLiteral("显示历史对话"));
    _history->setText(QStringLiteral("历史"));
    _history->setAutoRaise(true);
    connect(_history, &QToolButton::clicked, this, [this] {
        if (_onHistory) _onHistory(chosenIdText());
    });
    top->addWidget(_history);
    column->addLayout(top);

    auto* inputRow = new QHBoxLayout;
    _input->setPlaceholderText(hint);
    _input->setMinimumHeight(44);
    _input->setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid #CBD5E1;"
                       " border-radius: 10px; padding: 0 12px; font-size: 14px; }"));
    _input->installEventFilter(this);
    connect(_input, &QLineEdit::returnPressed, this, &MurnChatEntry::send);
    inputRow->addWidget(_input, 1);
    auto* sendButton = new QPushButton(QStringLiteral("发送"), this);
    sendButton->setObjectName(QStringLiteral("murnSend"));
    sendButton->setMinimumHeight(44);
    sendButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white;"
                                             " border-radius: 10px; padding: 0 18px; }")
                                  .arg(framework::AppColors::mainColor().name()));
    connect(sendButton, &QPushButton::clicked, this, &MurnChatEntry::send);
    inputRow->addWidget(sendButton);
    column->addLayout(inputRow);

    _chipRow->setSpacing(8);
    _chipRow->addStretch();
    column->addLayout(_chipRow);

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
    for (QToolButton* chip : _chips) delete chip;
    _chips.clear();
    const QList<models::MurnProfile> murns =
        _store ? _store->murns() : QList<models::MurnProfile>{};
    const bool chosenPresent =
        _chosen && std::any_of(murns.begin(), murns.end(),
                               [this](const models::MurnProfile& m) { return m.id == *_chosen; });
    if (!chosenPresent) _chosen = murns.isEmpty() ? std::nullopt : std::optional(murns[0].id);
    const QString main = framework::AppColors::mainColor().name();
    for (const models::MurnProfile& murn : murns) {
        auto* chip = new QToolButton(this);
        chip->setText(murn.name);
        chip->setCheckable(true);
        chip->setChecked(_chosen == murn.id);
        chip->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid #CBD5E1;"
                                           " border-radius: 12px; padding: 4px 12px; }"
                                           "QToolButton:checked { background: %1; color: white;"
                                           " border-color: %1; }")
                                .arg(main));
        const qint64 id = murn.id;
        connect(chip, &QToolButton::clicked, this, [this, id, chip] {
            _chosen = id;
            for (QToolButton* other : _chips) other->setChecked(other == chip);
        });
        _chipRow->insertWidget(_chipRow->count() - 1, chip);
        _chips.append(chip);
    }
}

std::optional<QString> MurnChatEntry::chosenIdText() const {
    if (!_chosen) return std::nullopt;
    return QString::number(*_chosen);
}

void MurnChatEntry::send() {
    if (_composing) return;
    const QString text = _input->text().trimmed();
    if (_onSend && _onSend(text, chosenIdText())) _input->clear();
}

bool MurnChatEntry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _input && event->type() == QEvent::InputMethod) {
        _composing = !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace client
