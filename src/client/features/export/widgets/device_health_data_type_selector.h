#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

#include "client/data/stores/export_data_types.h"
#include "models/export/export_metadata.h"

class QPushButton;

namespace client {

class IconSelectableChip;

// "设备数据": one purple chip per offered device-health type (grey with "(待实现)" for a type
// that is not implemented, which never reacts), the selected count and "全选" (with a
// select-all action), and, with a refresh action, the structure of each selected type that has
// one. Built from its inputs; taps leave through the signals and only while enabled. UI thread.
class DeviceHealthDataTypeSelector : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QList<DeviceHealthDataTypeOption> dataTypes;
        QList<qint64> selectedTypes;
        bool enabled = true;
        bool isLoading = false;
        QHash<qint64, models::DataTypeMetadataVO> metadata;
        bool hasSelectAll = false;
        bool hasRefresh = false;
    };

    explicit DeviceHealthDataTypeSelector(const Inputs& inputs, QWidget* parent = nullptr);
    QList<IconSelectableChip*> chips() const { return _chips; }

Q_SIGNALS:
    void toggled(qint64 code, bool select);
    void selectAllRequested();
    void refreshRequested();

private:
    QList<IconSelectableChip*> _chips;
};

}  // namespace client
