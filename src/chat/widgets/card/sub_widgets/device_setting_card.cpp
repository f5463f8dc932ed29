#include "chat/widgets/card/sub_widgets/device_setting_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "chat/chat_logging.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_stage.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"

namespace chat {

namespace {

constexpr qint64 kMinuteChoices[] = {5, 10, 15, 20, 30, 60};

QByteArray notificationBytes(const QVariant& payload) {
    if (payload.typeId() != QMetaType::QVariantList) return {};
    QByteArray bytes;
    for (const QVariant& value : payload.toList()) {
        bool ok = false;
        const int byte = value.toInt(&ok);
        if (!ok || value.typeId() == QMetaType::QString) return {};
        bytes.append(char(quint8(byte)));
    }
    return bytes;
}

QLabel* settingLabel(const QString& text, int pixelSize, bool bold, QWidget* parent = nullptr) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

}  // namespace

DeviceSettingCard::DeviceSettingCard(models::DeviceSettingMessage message,
                                     std::function<void()> callback,
                                     std::shared_ptr<DeviceSettingRing> ring, QWidget* parent)
    : QWidget(parent),
      _message(std::move(message)),
      _callback(std::move(callback)),
      _ring(std::move(ring)) {
    _writeTimeout.setSingleShot(true);
    _writeTimeout.setInterval(kWriteTimeoutMs);
    connect(&_writeTimeout, &QTimer::timeout, this, [this] {
        if (_isWriting && _writingMetric && _writingMetric == _timedMetric)
            failWriteFlow(deviceSettingMetricTitle(*_timedMetric) + QStringLiteral(" 写入超时"));
    });
    _readTimeout.setSingleShot(true);
    _readTimeout.setInterval(kReadTimeoutMs);
    connect(&_readTimeout, &QTimer::timeout, this, [this] {
        if (!_isReading || !_readingMetric) return;
        setReadStatus(deviceSettingMetricTitle(*_readingMetric) + QStringLiteral(" 读取超时"));
        _readingMetric.reset();
        requestNextCurrentConfig();
    });

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    auto* tile = new QLabel;
    tile->setFixedSize(44, 44);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(framework::kitIcon(QStringLiteral("settings"), QColor(0x43, 0x8A, 0xFF), 24)
                        .pixmap(24, 24));
    tile->setStyleSheet(QStringLiteral("background:#EAF2FF; border-radius:10px;"));
    header->addWidget(tile);
    auto* titles = new QVBoxLayout;
    _title = settingLabel(QString(), 20, true);
    _title->setObjectName(QStringLiteral("deviceSettingTitle"));
    titles->addWidget(_title);
    titles->addWidget(
        settingLabel(QStringLiteral("· ") + (_ring ? _ring->deviceName() : QString()), 13, false));
    header->addLayout(titles, 1);
    column->addLayout(header);
    _heading = settingLabel(QString(), 16, true);
    column->addWidget(_heading);
    _explanation = settingLabel(QString(), 13, false);
    column->addWidget(_explanation);
    _statusBox = new QWidget;
    auto* statusRow = new QHBoxLayout(_statusBox);
    statusRow->setContentsMargins(10, 8, 10, 8);
    _spinner = new framework::CircularSpinner(16);
    statusRow->addWidget(_spinner);
    auto* searching = new QLabel;
    searching->setObjectName(QStringLiteral("deviceSettingSearchIcon"));
    searching->setPixmap(
        framework::kitIcon(QStringLiteral("bluetooth"), QColor(0x43, 0x8A, 0xFF), 16)
            .pixmap(16, 16));
    statusRow->addWidget(searching);
    _status = settingLabel(QString(), 13, false);
    statusRow->addWidget(_status, 1);
    _statusBox->setStyleSheet(QStringLiteral("background:#F4F7FB; border-radius:8px;"));
    column->addWidget(_statusBox);
    _items = new QVBoxLayout;
    _items->setSpacing(10);
    column->addLayout(_items);
    column->addStretch(1);

    auto* footer = new CardActionBar({CardActionSpec::continueAction(
                                         [this] {
                                             framework::bindTo(
                                                 this, handleFooterConfirm(), [] {},
                                                 QStringLiteral("ring settings confirm"));
                                         },
                                         QStringLiteral("完成配置"))},
                                     {QMargins(16, 6, 16, 6)});
    _footerAction = footer->buttons().value(0);
    auto* stage = new CardStageContainer(CardStage::anchoredFooter, body, footer, {});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stage);

    syncModel();
    initCurrentConfigRead();
}

DeviceSettingCard::~DeviceSettingCard() {
    abortWriteFlow(QStringLiteral("配置流程已结束"));
    framework::Application::off(framework::EventType::bleDeviceNotifyData, _notifyListener);
    framework::Application::off(framework::EventType::bleDeviceConnStateChange, _connListener);
}

void DeviceSettingCard::setTimeouts(int readMs, int writeMs) {
    _readTimeout.setInterval(readMs);
    _writeTimeout.setInterval(writeMs);
}

void DeviceSettingCard::syncModel() {
    _model = DeviceSettingCardModel::fromNodeDataWithCurrentValues(
        _message.info, _autoConfigs, _currentMinutes, _selectedMinutes);
    rebuildView();
}

void DeviceSettingCard::rebuildView() {
    const bool ring = isRingCard();
    _title->setText(_model.title);
    _heading->setText(ring ? QStringLiteral("戒指设备配置") : QStringLiteral("设备类型暂不支持"));
    _explanation->setText(!ring ? QStringLiteral("当前仅支持 deviceType = 1 的戒指设备。")
                          : _model.editable
                              ? QStringLiteral("当前进入可编辑配置模式，后续将允许逐项修改分钟数。")
                              : QStringLiteral("当前进入只读配置模式，后续将展示当前值与目标值。"));
    _statusBox->setVisible(ring);
    _status->setText(_readStatus);
    _spinner->setVisible(_isReading);
    if (auto* icon = _statusBox->findChild<QLabel*>(QStringLiteral("deviceSettingSearchIcon")))
        icon->setVisible(!_isReading);
    // The item cards are made anew: the focused minute is found again by its place.
    int focusedItem = -1;
    int focusedChip = -1;
    const QWidget* focused = window()->focusWidget();
    for (int i = 0; i < _items->count() && focused; ++i) {
        const auto* old =
            qobject_cast<device_setting::ConfigItemCard*>(_items->itemAt(i)->widget());
        const QList<device_setting::MinuteChoiceChip*> chips =
            old ? old->chips() : QList<device_setting::MinuteChoiceChip*>();
        for (int k = 0; k < chips.size(); ++k) {
            if (chips[k] == focused) {
                focusedItem = i;
                focusedChip = k;
            }
        }
    }
    while (QLayoutItem* item = _items->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QWidget* previous = nullptr;
    for (const DeviceSettingConfigItem& item : _model.items) {
        auto* card = new device_setting::ConfigItemCard(
            item, [this](DeviceSettingMetric metric, std::optional<qint64> minutes) {
                // Deferred: the choice rebuilds the item card that reported it.
                QMetaObject::invokeMethod(
                    this, [this, metric, minutes] { onSelectTargetMinutes(metric, minutes); },
                    Qt::QueuedConnection);
            });
        _items->addWidget(card);
        for (QWidget* chip : card->chips()) {
            if (previous) setTabOrder(previous, chip);
            previous = chip;
        }
        if (_items->count() - 1 == focusedItem && focusedChip < card->chips().size())
            card->chips()[focusedChip]->setFocus(Qt::OtherFocusReason);
    }
    if (previous && _footerAction) setTabOrder(previous, _footerAction);
}

void DeviceSettingCard::setReadStatus(const QString& text) {
    _readStatus = text;
    _status->setText(text);
    _spinner->setVisible(_isReading);
    if (auto* icon = _statusBox->findChild<QLabel*>(QStringLiteral("deviceSettingSearchIcon")))
        icon->setVisible(!_isReading);
}

void DeviceSettingCard::initCurrentConfigRead() {
    if (!isRingCard()) return;
    const auto device = _ring ? _ring->resolveDevice() : std::nullopt;
    if (!device) {
        setReadStatus(QStringLiteral("未找到当前连接的戒指设备，无法读取配置"));
        return;
    }
    setHardwareSuspended(true);
    if (!_notifyListener) {
        _notifyListener = framework::Application::on(
            framework::EventType::bleDeviceNotifyData,
            [this](const QVariant& payload) { onBleNotify(payload); }, true);
    }
    if (!_connListener) {
        _connListener = framework::Application::on(
            framework::EventType::bleDeviceConnStateChange,
            [this](const QVariant& payload) { onConnStateChange(payload); }, true);
    }
    if (!_ring->hasCurrentDevice() || !_ring->connectedDevice()) {
        setReadStatus(QStringLiteral("正在连接戒指设备..."));
        QMetaObject::invokeMethod(
            this, [this, device] { _ring->connectDevice(*device); }, Qt::QueuedConnection);
        return;
    }
    startCurrentConfigRead();
}

void DeviceSettingCard::startCurrentConfigRead() {
    QList<DeviceSettingMetric> metrics;
    for (const auto& item : _model.items) {
        if (item.supported) metrics.append(item.metric);
    }
    if (metrics.isEmpty()) {
        setReadStatus(QStringLiteral("没有可读取的配置项"));
        return;
    }
    _readQueue = metrics;
    _readingMetric.reset();
    _isReading = true;
    setReadStatus(QStringLiteral("正在读取当前配置"));
    requestNextCurrentConfig();
}

void DeviceSettingCard::requestNextCurrentConfig() {
    if (!_isReading) return;
    if (_readQueue.isEmpty()) {
        _isReading = false;
        _readingMetric.reset();
        _readTimeout.stop();
        setReadStatus(QStringLiteral("当前配置已读取"));
        return;
    }
    const DeviceSettingMetric metric = _readQueue.takeFirst();
    _readingMetric = metric;
    setReadStatus(QStringLiteral("正在读取 ") + deviceSettingMetricTitle(metric));
    _readTimeout.start();
    _ring->requestConfig(metric);
}

void DeviceSettingCard::onBleNotify(const QVariant& payload) {
    const QByteArray frame = notificationBytes(payload);
    if (frame.isEmpty()) return;
    const DeviceSettingRing::Reply reply = _ring->classify(frame);
    if (_isWriting) {
        if (reply == DeviceSettingRing::Reply::configWritten) handleWriteAck();
        return;
    }
    if (!_isReading || reply != DeviceSettingRing::Reply::configRead) return;
    if (!_readingMetric) return;
    const DeviceSettingMetric metric = *_readingMetric;
    _readTimeout.stop();
    const auto config = _ring->decodeConfig(frame);
    if (config && config->is_object()) {
        const auto interval = config->find("intervalTime");
        if (interval != config->end()) _currentMinutes[metric] = looseInteger(*interval);
        _autoConfigs[metric] = DeviceSettingAutoConfigSnapshot::fromDicData(*config);
        syncModel();
        setReadStatus(deviceSettingMetricTitle(metric) + QStringLiteral(" 已读取"));
    }
    _readingMetric.reset();
    requestNextCurrentConfig();
}

void DeviceSettingCard::onConnStateChange(const QVariant& payload) {
    const DeviceSettingRing::LinkEvent event = _ring->linkEvent(payload);
    if (event == DeviceSettingRing::LinkEvent::connected) {
        if (isRingCard() && !_isReading && !_isWriting) startCurrentConfigRead();
    } else if (event == DeviceSettingRing::LinkEvent::disconnected) {
        if (_isReading) {
            _isReading = false;
            _readTimeout.stop();
            setReadStatus(QStringLiteral("设备连接已断开"));
        }
        if (_isWriting) failWriteFlow(QStringLiteral("设备连接已断开，写入已中断"));
    }
}

void DeviceSettingCard::onSelectTargetMinutes(DeviceSettingMetric metric,
                                              std::optional<qint64> minutes) {
    if (!_model.editable) return;
    if (minutes && std::find(std::begin(kMinuteChoices), std::end(kMinuteChoices), *minutes) ==
                       std::end(kMinuteChoices))
        return;
    _selectedMinutes[metric] = minutes;
    syncModel();
}

QCoro::Task<> DeviceSettingCard::handleFooterConfirm() {
    QPointer<DeviceSettingCard> self(this);
    if (_model.hasSupportedItems()) {
        QList<DeviceSettingConfigItem> supported;
        for (const auto& item : _model.items) {
            if (item.supported) supported.append(item);
        }
        DeviceSettingApply apply =
            [self](DeviceSettingStatusCallback status,
                   DeviceSettingProgressCallback progress) -> QCoro::Task<bool> {
            if (!self) co_return false;
            // Named, not a temporary of the co_await expression: g++ 12 can destroy those twice.
            QCoro::Task<bool> writing =
                self->applyDeviceSettingWrites(std::move(progress), std::move(status));
            co_return co_await std::move(writing);
        };
        QCoro::Task<bool> confirming =
            showDeviceSettingBatchConfirm(this, supported, _model.editable, std::move(apply));
        const bool confirmed = co_await std::move(confirming);
        if (!self) co_return;
        if (!confirmed) {
            setHardwareSuspended(false);
            co_return;
        }
    }
    setHardwareSuspended(false);
    if (_callback) _callback();
}

QCoro::Task<bool> DeviceSettingCard::applyDeviceSettingWrites(
    DeviceSettingProgressCallback onProgress, DeviceSettingStatusCallback onStatus) {
    auto report = [&](const QString& text, int done, int total) {
        if (onStatus) onStatus(text);
        if (onProgress) onProgress(done, total);
    };
    if (!_model.editable) {
        report(QStringLiteral("当前为只读模式，未执行写入"), 0, 0);
        co_return true;
    }
    QList<DeviceSettingConfigItem> changed;
    for (const auto& item : _model.items) {
        if (item.supported && item.isChanged()) changed.append(item);
    }
    if (changed.isEmpty()) {
        report(QStringLiteral("没有需要写入的配置，直接继续"), 0, 0);
        co_return true;
    }
    const auto resolved = isRingCard() && _ring ? _ring->resolveDevice() : std::nullopt;
    const auto connected = resolved ? _ring->connectedDevice() : std::nullopt;
    // Only the ring the card read is written, never another one that happens to be connected.
    if (!resolved || !_ring->hasCurrentDevice() || !connected ||
        connected->macAddress.compare(resolved->macAddress, Qt::CaseInsensitive) != 0) {
        report(QStringLiteral("戒指设备未连接，无法写入配置"), 0, int(changed.size()));
        co_return false;
    }
    cancelWriteFlow();
    _writeQueue = changed;
    _writingMetric.reset();
    _isWriting = true;
    _writtenCount = 0;
    _writeTotal = int(changed.size());
    _onWriteStatus = onStatus;
    _onWriteProgress = onProgress;
    _writeCompletion.emplace();
    framework::Completer<bool> completion = *_writeCompletion;
    reportProgress();
    reportStatus(QStringLiteral("正在准备写入 %1 项配置").arg(_writeTotal));
    sendNextWriteRequest();
    QPointer<DeviceSettingCard> self(this);
    auto waiting = completion.future();
    const bool result = co_await waiting;
    if (self) cancelWriteFlow();
    co_return result;
}

void DeviceSettingCard::sendNextWriteRequest() {
    if (!_isWriting) return;
    if (_writeQueue.isEmpty()) {
        finishWriteFlow(true, QStringLiteral("设备配置已写入完成"));
        return;
    }
    const DeviceSettingConfigItem item = _writeQueue.first();
    const DeviceSettingAutoConfigSnapshot config =
        item.snapshot.value_or(DeviceSettingAutoConfigSnapshot{});
    _writingMetric = item.metric;
    reportStatus(QStringLiteral("正在写入 ") + item.title());
    reportProgress();
    _timedMetric = item.metric;
    _writeTimeout.start();
    _ring->writeConfig(item.metric, int(item.targetMinutes.value_or(0)), config);
}

void DeviceSettingCard::handleWriteAck() {
    if (!_isWriting || _writeQueue.isEmpty()) return;
    _writeTimeout.stop();
    const DeviceSettingConfigItem item = _writeQueue.takeFirst();
    _currentMinutes[item.metric] = item.targetMinutes;
    syncModel();
    ++_writtenCount;
    reportProgress();
    reportStatus(item.title() +
                 QStringLiteral(" 已写入 (%1/%2)").arg(_writtenCount).arg(_writeTotal));
    sendNextWriteRequest();
}

void DeviceSettingCard::reportStatus(const QString& text) {
    if (_onWriteStatus) _onWriteStatus(text);
}

void DeviceSettingCard::reportProgress() {
    if (_onWriteProgress) _onWriteProgress(_writtenCount, _writeTotal);
}

void DeviceSettingCard::failWriteFlow(const QString& text) {
    reportStatus(text);
    reportProgress();
    finishWriteFlow(false, text);
}

void DeviceSettingCard::finishWriteFlow(bool result, const QString& text) {
    if (!_isWriting) return;
    _writeTimeout.stop();
    _isWriting = false;
    _writingMetric.reset();
    reportStatus(text);
    reportProgress();
    setHardwareSuspended(false);
    if (_writeCompletion && !_writeCompletion->isCompleted()) {
        framework::Completer<bool> completion = *_writeCompletion;
        completion.complete(result);
    }
}

void DeviceSettingCard::cancelWriteFlow() {
    _writeTimeout.stop();
    _isWriting = false;
    _writingMetric.reset();
    _writeQueue.clear();
    _onWriteStatus = {};
    _onWriteProgress = {};
    _writeCompletion.reset();
}

void DeviceSettingCard::abortWriteFlow(const QString& text) {
    _writeTimeout.stop();
    _isWriting = false;
    _writingMetric.reset();
    _writeQueue.clear();
    reportStatus(text);
    reportProgress();
    setHardwareSuspended(false);
    if (_writeCompletion && !_writeCompletion->isCompleted()) {
        framework::Completer<bool> completion = *_writeCompletion;
        _writeCompletion.reset();
        _onWriteStatus = {};
        _onWriteProgress = {};
        completion.complete(false);
        return;
    }
    _writeCompletion.reset();
    _onWriteStatus = {};
    _onWriteProgress = {};
}

void DeviceSettingCard::setHardwareSuspended(bool suspended) {
    if (isRingCard() && _ring) _ring->setSuspended(suspended);
}

void DeviceSettingCard::setMessage(const models::DeviceSettingMessage& message) {
    if (message.toJson() == _message.toJson()) return;
    abortWriteFlow(QStringLiteral("配置流程已重置"));
    _message = message;
    resetState();
    syncModel();
    initCurrentConfigRead();
}

void DeviceSettingCard::resetState() {
    _currentMinutes.clear();
    _selectedMinutes.clear();
    _autoConfigs.clear();
    _readQueue.clear();
    _writeQueue.clear();
    _readingMetric.reset();
    _writingMetric.reset();
    _isReading = false;
    _isWriting = false;
    _readTimeout.stop();
    _writeTimeout.stop();
    _readStatus = QStringLiteral("正在读取当前配置");
    _writtenCount = 0;
    _writeTotal = 0;
    _writeCompletion.reset();
}

}  // namespace chat
