#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

#include "client/stores/export_data_types.h"
#include "models/export/export_metadata.h"

class QPushButton;

namespace client {

class IconSelectableChip;

// "临床数据": the clinical types, built from its inputs (it keeps no state; the host rebuilds
// it after each change). Loading is decided first ("正在加载临床数据类型..."), then an empty
// list ("暂无可用临床数据类型"); otherwise the header with "<selected>/<options>" and "全选"
// (only with a select-all action and some type unselected), the chips of the unselected types
// or "已选择全部数据类型", the selected section and, with a refresh action, the structure of
// each selected type that has one. Taps leave through the signals and only while enabled.
// UI thread.
class PatientDataTypeSelector : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QList<PatientDataTypeOption> dataTypes;
        QList<qint64> selectedTypes;  // in the order the codes were added
        bool enabled = true;
        bool isLoading = false;
        QHash<qint64, models::PatientMetadataVO> metadata;
        bool hasSelectAll = false;        // onSelectAll given
        bool hasRefreshMetadata = false;  // onRefreshMetadata given
    };

    explicit PatientDataTypeSelector(const Inputs& inputs, QWidget* parent = nullptr);

    // For tests: the chips of the unselected and of the selected types, the header's count
    // and "全选" (null when absent).
    QList<IconSelectableChip*> typeChips() const { return _typeChips; }
    QList<IconSelectableChip*> selectedChips() const { return _selectedChips; }
    QString countText() const { return _count; }
    QPushButton* selectAllButton() const { return _selectAll; }
    QPushButton* refreshButton() const { return _refresh; }

Q_SIGNALS:
    void typeToggled(qint64 code, bool select);
    void selectAllRequested();
    void refreshMetadataRequested();

private:
    QWidget* _buildHeader(const Inputs& in, bool someUnselected);
    QWidget* _buildTypeChips(const Inputs& in, const QList<PatientDataTypeOption>& options);
    QWidget* _buildAllSelectedBadge();
    QWidget* _buildSelectedSection(const Inputs& in, const QList<PatientDataTypeOption>& options);
    QWidget* _buildMetadataSection(const Inputs& in);

    QList<IconSelectableChip*> _typeChips;
    QList<IconSelectableChip*> _selectedChips;
    QString _count;
    QPushButton* _selectAll = nullptr;
    QPushButton* _refresh = nullptr;
};

}  // namespace client
