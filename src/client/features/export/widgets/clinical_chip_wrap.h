#pragma once

#include <QList>
#include <QWidget>

#include "client/data/stores/export_data_types.h"

namespace framework {
class FlowLayout;
}

namespace client {

class IconSelectableChip;

// A wrap (10 apart) of orange clinical type chips, all selected or all not. setOptions() keeps
// the chip of every option it already shows and only adds and drops the others; a dropped chip
// is deleted later, since its click may be what led to the call. A tap emits tapped() with the
// option's code, only while enabled. UI thread.
class ClinicalChipWrap : public QWidget {
    Q_OBJECT
public:
    explicit ClinicalChipWrap(bool selected, QWidget* parent = nullptr);

    void setOptions(const QList<PatientDataTypeOption>& options, bool enabled);
    const QList<PatientDataTypeOption>& options() const { return _options; }
    QList<IconSelectableChip*> chips() const { return _chips; }

Q_SIGNALS:
    void tapped(qint64 code);

private:
    IconSelectableChip* makeChip(const PatientDataTypeOption& option);

    bool _selected;
    framework::FlowLayout* _flow;
    QList<PatientDataTypeOption> _options;
    QList<IconSelectableChip*> _chips;  // one per entry of _options
};

}  // namespace client
