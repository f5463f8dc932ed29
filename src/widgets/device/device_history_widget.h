#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

#include "models/devices/device_info.h"

class QComboBox;

namespace models {
class DeviceApi;
}

namespace widgets {

// The binding-period selector: a drop-down of "<deviceName>(<bindTimeStr>)" entries over a grey
// underline `underlinePadding` below it. The periods are the caller's or, when it gives none,
// fetched for `userId` after the first frame (a failed fetch leaves the selector empty and is
// logged). Once they are there the last one is selected and reported through `onChanged`; every
// choice of the user is reported too, the current one included. Shows nothing until it has
// periods. UI thread.
class DeviceHistoryWidget : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(const models::DeviceHistory&)>;
    DeviceHistoryWidget(qint64 userId, QList<models::DeviceHistory> histories,
                        double underlinePadding, OnChanged onChanged,
                        std::shared_ptr<models::DeviceApi> api, QWidget* parent = nullptr);

    QComboBox* selector() const { return _selector; }
    const QList<models::DeviceHistory>& histories() const { return _histories; }
    const std::optional<models::DeviceHistory>& selected() const { return _selected; }
    // Takes the periods, selects the last and reports it.
    void initHistory(QList<models::DeviceHistory> histories);

private:
    void choose(int index);

    OnChanged _onChanged;
    QComboBox* _selector;
    QWidget* _column;
    QList<models::DeviceHistory> _histories;
    std::optional<models::DeviceHistory> _selected;
};

}  // namespace widgets
