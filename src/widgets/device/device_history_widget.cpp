#include "widgets/device/device_history_widget.h"

#include <QComboBox>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/platform/owner_bound.h"
#include "models/api/device_api.h"

namespace widgets {

DeviceHistoryWidget::DeviceHistoryWidget(qint64 userId, QList<models::DeviceHistory> histories,
                                         double underlinePadding, OnChanged onChanged,
                                         std::shared_ptr<models::DeviceApi> api, QWidget* parent)
    : QWidget(parent), _onChanged(std::move(onChanged)), _selector(new QComboBox) {
    _column = new QWidget(this);
    auto* column = new QVBoxLayout(_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QFont font = _selector->font();
    font.setPixelSize(16);
    _selector->setFont(font);
    _selector->setMaximumWidth(300);
    _selector->setFrame(false);
    column->addWidget(_selector);
    auto* underline = new QWidget;
    auto* underlineLayout = new QVBoxLayout(underline);
    underlineLayout->setContentsMargins(0, int(underlinePadding), 0, 0);
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette palette = divider->palette();
    palette.setColor(QPalette::Window, QColor(0x9E, 0x9E, 0x9E));
    divider->setPalette(palette);
    underlineLayout->addWidget(divider);
    column->addWidget(underline);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(_column);
    _column->hide();
    connect(_selector, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { choose(index); });

    QTimer::singleShot(0, this, [this, userId, histories = std::move(histories), api]() mutable {
        if (!histories.isEmpty() || !api) {
            initHistory(std::move(histories));
            return;
        }
        framework::bindTo(
            this, api->queryDeviceHistory(userId),
            [this](QList<models::DeviceHistory> fetched) { initHistory(std::move(fetched)); },
            QStringLiteral("queryDeviceHistory"));
    });
}

void DeviceHistoryWidget::initHistory(QList<models::DeviceHistory> histories) {
    _histories = std::move(histories);
    _selector->clear();
    for (const auto& h : std::as_const(_histories)) {
        _selector->addItem(h.deviceName + QLatin1Char('(') + h.bindTimeStr() + QLatin1Char(')'));
    }
    _column->setVisible(!_histories.isEmpty());
    if (_histories.isEmpty()) return;
    _selector->setCurrentIndex(int(_histories.size() - 1));
    _selected = _histories.back();
    if (_onChanged) _onChanged(*_selected);
}

void DeviceHistoryWidget::choose(int index) {
    if (index < 0 || index >= _histories.size()) return;
    if (_onChanged) _onChanged(_histories[index]);
    _selected = _histories[index];
}

}  // namespace widgets
