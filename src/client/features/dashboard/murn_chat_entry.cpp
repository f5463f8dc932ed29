#include "client/features/dashboard/murn_chat_entry.h"

#include <QDialog>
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
#include "quintarel/widgets/hub/hub_category_style.h"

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
                             MurnLookup murns, CreateAction openCreate, QWidget* parent)
    : QWidget(parent),
      _onSend(std::move(onSend)),
      _onHistory(std::move(onHistory)),
      _title(std::move(title)),
      _greeting(new QLabel(this)),
      _input(new QLineEdit(this)),
      _history(new QToolButton(this)),
      _chipRow(new QHBoxLayout),
      _add(new QToolButton(this)),
      _openCreate(std::move(openCreate)),
      _murns(std::move(murns)) {
    setObjectName(QStringLiteral("murnChatEntry"));
    setMaximumWidth(680);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(16);
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("murnChatBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#murnChatBox { background: white; border-radius: 16px; }"));
    outer->addWidget(box);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    _greeting->setText(QStringLiteral("你好，") + greetingName(*auth) + QStringLiteral("。") +
                       _title);
    _greeting->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600; color: %1;")
                                 .arg(framework::AppColors::mainColor().name()));
    top->addWidget(_greeting, 1);
    _history->setToolTip(QStringLiteral("显示历史对话"));
    _history->setIcon(
        framework::kitIcon(QStringLiteral("history"), framework::AppColors::mainColor(), 20));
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
    _add->setStyleSheet(
        QStringLiteral("QToolButton { background: rgba(255,255,255,180);"
                       " border: 1px solid #E2E8F0; border-radius: 16px; }"));
    connect(_add, &QToolButton::clicked, this, &MurnChatEntry::openCreateDialog);
    _chipRow->addWidget(_add);
    _chipRow->addStretch();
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
            paintChips();
        });
        _chipRow->insertWidget(_chips.size(), chip);
        _chips.append(chip);
    }
    _add->setVisible(murns.size() < kMaxMurnsForAdd);
    paintChips();
}

void MurnChatEntry::paintChips() {
    const QColor main = framework::AppColors::mainColor();
    for (QToolButton* chip : _chips) {
        const bool chosen = chip->property("murnId").toLongLong() == _chosen;
        chip->setChecked(chosen);
        const QColor ink = chosen ? main : QColor(0x64, 0x74, 0x8B);
        const int iconSize = chosen ? 17 : 15;
        chip->setIconSize(QSize(iconSize, iconSize));
        chip->setIcon(framework::kitIcon(chip->property("iconName").toString(), ink, iconSize));
        QColor border = main;
        border.setAlpha(200);
        chip->setStyleSheet(
            chosen
                ? QStringLiteral("QToolButton { background: rgba(255,255,255,180); color: %1;"
                                 " border: 1.5px solid %2; border-radius: 20px;"
                                 " padding: 4px 12px; font-weight: 600; letter-spacing: 0.3px; }")
                      .arg(main.name(), border.name(QColor::HexArgb))
                : QStringLiteral("QToolButton { background: rgba(255,255,255,180); color: #64748B;"
                                 " border: 1px solid #E2E8F0; border-radius: 20px;"
                                 " padding: 4px 12px; }"));
    }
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
