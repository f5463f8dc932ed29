#include "chat/widgets/card/sub_widgets/device_setting_dialog.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"

namespace chat {

namespace {

const QColor kSettingAccentBlue(0x25, 0x63, 0xEB);
const QColor kSettingDarkGreen(0x1F, 0x6F, 0x5C);
const QColor kSettingChipPlain(0xEE, 0xF5, 0xF2);
const QColor kSettingBorder(0xE3, 0xE8, 0xEF);
constexpr int kSettingApplyCloseDelayMs = 180;
constexpr qint64 kSettingMinuteChoices[] = {5, 10, 15, 20, 30, 60};

QColor blendSettingColor(const QColor& from, const QColor& to, double t) {
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                            from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t);
}

QLabel* settingTitleLabel(const QString& text, int pixelSize) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QWidget* settingIconTile(const QString& icon) {
    auto* tile = new QLabel;
    tile->setFixedSize(44, 44);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(framework::kitIcon(icon, kSettingDarkGreen, 24).pixmap(24, 24));
    tile->setStyleSheet(QStringLiteral("background:#E6F2EE;border-radius:12px;"));
    return tile;
}

}  // namespace

namespace device_setting {

ValueBox::ValueBox(const QString& label, const QString& value, bool highlight, QWidget* parent)
    : QWidget(parent), _label(new QLabel(label)), _value(new QLabel(value)), _highlight(highlight) {
    setObjectName(QStringLiteral("deviceSettingValueBox"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(4);
    QFont small = _label->font();
    small.setPixelSize(12);
    _label->setFont(small);
    _label->setStyleSheet(QStringLiteral("color:#8A94A6;"));
    QFont valueFont = _value->font();
    valueFont.setPixelSize(highlight ? 18 : 15);
    valueFont.setBold(true);
    _value->setFont(valueFont);
    _value->setStyleSheet(highlight ? QStringLiteral("color:%1;").arg(kSettingAccentBlue.name())
                                    : QStringLiteral("color:#1F2937;"));
    column->addWidget(_label);
    column->addWidget(_value);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#deviceSettingValueBox{background:#F7F9FC;border-radius:10px;}"));
}

Tag::Tag(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setObjectName(QStringLiteral("deviceSettingTag"));
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);
    setStyleSheet(QStringLiteral(
        "#deviceSettingTag{background:#EEF2F7;color:#4B5563;border-radius:9px;padding:2px 8px;}"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

MinuteChoiceChip::MinuteChoiceChip(const QString& label, bool selected, std::function<void()> onTap,
                                   QWidget* parent)
    : QAbstractButton(parent),
      _selected(selected),
      _selection(selected ? 1.0 : 0.0),
      _animation(new QVariantAnimation(this)) {
    setText(label + QStringLiteral(" 分钟"));
    setCursor(Qt::PointingHandCursor);
    _animation->setDuration(180);
    _animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _selection = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
}

void MinuteChoiceChip::setSelected(bool selected) {
    if (selected == _selected) return;
    _selected = selected;
    _animation->stop();
    _animation->setStartValue(_selection);
    _animation->setEndValue(selected ? 1.0 : 0.0);
    _animation->start();
}

QSize MinuteChoiceChip::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text()) + 32, 34};
}

void MinuteChoiceChip::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void MinuteChoiceChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(kSettingDarkGreen, 1));
    p.setBrush(blendSettingColor(kSettingChipPlain, kSettingDarkGreen, _selection));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const QColor content = blendSettingColor(kSettingDarkGreen, Qt::white, _selection);
    if (hasFocus()) {
        p.setPen(QPen(content, 1.5, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        const QRectF inner = box.adjusted(3, 3, -3, -3);
        p.drawRoundedRect(inner, inner.height() / 2, inner.height() / 2);
    }
    p.setPen(content);
    p.drawText(rect(), Qt::AlignCenter, text());
}

SummaryBadge::SummaryBadge(const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent), _value(settingTitleLabel(value, 15)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* caption = new QLabel(label);
    QFont small = caption->font();
    small.setPixelSize(12);
    caption->setFont(small);
    caption->setStyleSheet(QStringLiteral("color:#8A94A6;"));
    column->addWidget(caption);
    column->addWidget(_value);
}

ConfigItemCard::ConfigItemCard(const DeviceSettingConfigItem& item, OnSelect onSelect,
                               QWidget* parent)
    : QWidget(parent), _item(item) {
    setObjectName(QStringLiteral("deviceSettingItemCard"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral(
            "#deviceSettingItemCard{background:white;border:1px solid %1;border-radius:14px;}")
            .arg(kSettingBorder.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);

    auto* head = new QHBoxLayout;
    head->addWidget(settingTitleLabel(item.title(), 16));
    if (!item.supported) head->addWidget(new Tag(QStringLiteral("暂不支持")));
    head->addStretch(1);
    column->addLayout(head);

    auto* values = new QHBoxLayout;
    values->setSpacing(10);
    values->addWidget(new ValueBox(QStringLiteral("当前值"), item.currentLabel(), false), 1);
    values->addWidget(new ValueBox(QStringLiteral("目标值"), item.targetLabel(), true), 1);
    column->addLayout(values);

    if (!item.editable) return;
    auto* caption = new QLabel(QStringLiteral("可选分钟数"));
    caption->setStyleSheet(QStringLiteral("color:#8A94A6;"));
    column->addWidget(caption);
    auto* chipsHost = new QWidget;
    auto* flow = new framework::FlowLayout(8, 8, chipsHost);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const qint64 minutes : kSettingMinuteChoices) {
        const DeviceSettingMetric metric = item.metric;
        auto* chip = new MinuteChoiceChip(QString::number(minutes), item.targetMinutes == minutes,
                                          [onSelect, metric, minutes] {
                                              if (onSelect) onSelect(metric, minutes);
                                          });
        flow->addWidget(chip);
        _chips.append(chip);
    }
    column->addWidget(chipsHost);
}

ConfirmConfigRow::ConfirmConfigRow(const DeviceSettingConfigItem& item, QWidget* parent)
    : QWidget(parent), _item(item) {
    setObjectName(QStringLiteral("deviceSettingConfirmRow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->addWidget(settingTitleLabel(item.title(), 15));
    head->addWidget(
        new Tag(item.isChanged() ? QStringLiteral("已变更") : QStringLiteral("未变更")));
    head->addStretch(1);
    column->addLayout(head);
    auto* key = new QLabel(QStringLiteral("配置枚举: ") + item.key());
    key->setStyleSheet(QStringLiteral("color:#8A94A6;"));
    column->addWidget(key);
    auto* values = new QHBoxLayout;
    values->setSpacing(8);
    values->addWidget(new ValueBox(QStringLiteral("当前参数"), item.currentLabel(), false), 1);
    auto* arrow = new QLabel(QStringLiteral("→"));
    values->addWidget(arrow);
    values->addWidget(new ValueBox(QStringLiteral("目标数值"), item.targetLabel(), true), 1);
    column->addLayout(values);
}

void ConfirmConfigRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool changed = _item.isChanged();
    p.setPen(QPen(changed ? kSettingAccentBlue : kSettingBorder, 1));
    p.setBrush(changed ? QColor(0xF3, 0xF7, 0xFF) : QColor(Qt::white));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace device_setting

DeviceSettingBatchConfirmDialog::DeviceSettingBatchConfirmDialog(
    QList<DeviceSettingConfigItem> items, bool editable, DeviceSettingApply onApply,
    QWidget* parent)
    : framework::CommonAlertDialog(new QWidget, {}, nullptr, parent),
      _items(std::move(items)),
      _editable(editable),
      _onApply(std::move(onApply)) {
    setObjectName(QStringLiteral("deviceSettingBatchConfirmDialog"));
    setDismissible(false);
    setModal(true);
    for (const auto& item : _items) {
        if (item.isChanged()) _changed.append(item);
    }
    _shown = (_editable && !_changed.isEmpty()) ? _changed : _items;

    QWidget* body = content();
    body->setMaximumWidth(520);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);

    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(settingIconTile(QStringLiteral("verified_user")), 0, Qt::AlignTop);
    auto* headText = new QVBoxLayout;
    headText->addWidget(settingTitleLabel(QStringLiteral("确认批量修改"), 18));
    auto* subtitle =
        new QLabel(_editable ? QStringLiteral("将按当前选择批量写入戒指设备，确认后继续下一步。")
                             : QStringLiteral("将确认当前读取到的戒指配置，确认后继续下一步。"));
    subtitle->setWordWrap(true);
    subtitle->setStyleSheet(QStringLiteral("color:#6B7280;"));
    headText->addWidget(subtitle);
    head->addLayout(headText, 1);
    column->addLayout(head);

    auto* summary = new QWidget;
    summary->setObjectName(QStringLiteral("deviceSettingSummary"));
    summary->setAttribute(Qt::WA_StyledBackground);
    summary->setStyleSheet(
        QStringLiteral("#deviceSettingSummary{background:#F7F9FC;border-radius:12px;}"));
    auto* summaryColumn = new QVBoxLayout(summary);
    summaryColumn->setContentsMargins(14, 12, 14, 12);
    auto* badges = new QHBoxLayout;
    auto* countBadge =
        new device_setting::SummaryBadge(QStringLiteral("批量项"), QString::number(_shown.size()));
    countBadge->setObjectName(QStringLiteral("deviceSettingCountBadge"));
    auto* modeBadge = new device_setting::SummaryBadge(
        QStringLiteral("模式"), _editable ? QStringLiteral("可编辑") : QStringLiteral("只读"));
    modeBadge->setObjectName(QStringLiteral("deviceSettingModeBadge"));
    badges->addWidget(countBadge);
    badges->addWidget(modeBadge);
    badges->addStretch(1);
    summaryColumn->addLayout(badges);
    _note = new QLabel;
    _note->setObjectName(QStringLiteral("deviceSettingNote"));
    _note->setWordWrap(true);
    summaryColumn->addWidget(_note);
    column->addWidget(summary);

    _progress = new QProgressBar;
    _progress->setTextVisible(false);
    _progress->setFixedHeight(4);
    column->addWidget(_progress);

    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    for (const auto& item : _shown) rows->addWidget(new device_setting::ConfirmConfigRow(item));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(list);
    scroll->setMaximumHeight(320);
    column->addWidget(scroll);

    auto* buttons = new QHBoxLayout;
    _cancel = new QPushButton(QStringLiteral("取消"));
    _confirm = new QPushButton(_editable && !_changed.isEmpty() ? QStringLiteral("确认写入")
                                                                : QStringLiteral("确认继续"));
    buttons->addWidget(_cancel, 1);
    buttons->addWidget(_confirm, 1);
    column->addLayout(buttons);
    connect(_cancel, &QPushButton::clicked, this, [this] { pop(false); });
    // A press beside it does nothing; Escape answers as "取消" does, and not while applying.
    setEscapeButton(_cancel);
    connect(_confirm, &QPushButton::clicked, this, [this] { handleApply(); });
    // Enter confirms, as on every screen; "取消" is a Tab away.
    _confirm->setDefault(true);
    _confirm->setFocus(Qt::OtherFocusReason);
    refresh();
}

QString DeviceSettingBatchConfirmDialog::noteText() const {
    if (!_statusText.isEmpty()) return _statusText;
    return _changed.isEmpty() ? QStringLiteral("当前未检测到变更项，确认后将按当前目标配置继续。")
                              : QStringLiteral("仅展示已变更项，避免重复写入未修改配置。");
}

double DeviceSettingBatchConfirmDialog::progressValue() const {
    return _total != 0 ? double(_done) / double(_total) : 0.0;
}

void DeviceSettingBatchConfirmDialog::refresh() {
    _note->setText(noteText());
    _progress->setVisible(_applying);
    const double value = progressValue();
    if (value == 0.0) {
        _progress->setRange(0, 0);
    } else {
        _progress->setRange(0, 1000);
        _progress->setValue(qRound(value * 1000));
    }
    _cancel->setEnabled(!_applying);
    _confirm->setEnabled(!_applying);
}

void DeviceSettingBatchConfirmDialog::handleApply() {
    if (_applying) return;
    _applying = true;
    _statusText = _editable ? QStringLiteral("正在写入戒指配置")
                            : QStringLiteral("当前为只读模式，确认后直接继续");
    _done = 0;
    _total = int(_changed.size());
    refresh();
    if (!_onApply) return;
    QPointer<DeviceSettingBatchConfirmDialog> self(this);
    DeviceSettingStatusCallback onStatus = [self](const QString& text) {
        if (!self) return;
        self->_statusText = text;
        self->refresh();
    };
    DeviceSettingProgressCallback onProgress = [self](int done, int total) {
        if (!self) return;
        self->_done = done;
        self->_total = total;
        self->refresh();
    };
    framework::bindTo(
        this, _onApply(std::move(onStatus), std::move(onProgress)),
        [this](bool ok) {
            if (!ok) {
                _applying = false;
                refresh();
                return;
            }
            _statusText = QStringLiteral("配置已完成，正在继续");
            refresh();
            QTimer::singleShot(kSettingApplyCloseDelayMs, this, [this] { pop(true); });
        },
        QStringLiteral("ring settings apply"));
}

QCoro::Task<bool> showDeviceSettingBatchConfirm(QWidget* context,
                                                QList<DeviceSettingConfigItem> items, bool editable,
                                                DeviceSettingApply onApply) {
    QPointer<DeviceSettingBatchConfirmDialog> dialog = new DeviceSettingBatchConfirmDialog(
        std::move(items), editable, std::move(onApply), context ? context->window() : nullptr);
    dialog->setLayerIfWindowShown();
    framework::endWith(context, dialog, [dialog] { dialog->pop(false); });
    dialog->open();
    // A dialog destroyed meanwhile is mid-destruction after false: nothing is read from it.
    if (!co_await framework::signalOrGone(dialog.data(), &QDialog::finished)) co_return false;
    const bool confirmed = dialog->popResult().toBool();
    dialog->deleteLater();
    co_return confirmed;
}

}  // namespace chat
