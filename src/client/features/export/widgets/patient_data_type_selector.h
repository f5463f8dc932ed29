#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

#include "client/data/stores/export_data_types.h"
#include "models/export/export_metadata.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace client {

class ClinicalChipWrap;
class IconSelectableChip;
class SelectedTypesSection;

// "临床数据": the clinical types, shown from its inputs (it keeps no state of its own). setInputs()
// updates the view in place, keeping the parts and chips that stay, so the selected section
// animates between its looks. Loading is decided first ("正在加载临床数据类型..."), then an empty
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
        QHash<qint64, models::DataTypeMetadataVO> metadata;
        bool hasSelectAll = false;        // onSelectAll given
        bool hasRefreshMetadata = false;  // onRefreshMetadata given

        bool operator==(const Inputs&) const = default;
    };

    explicit PatientDataTypeSelector(const Inputs& inputs, QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);

    // For tests: the chips of the unselected and of the selected types, the header's count
    // and "全选" (null when absent).
    QList<IconSelectableChip*> typeChips() const;
    QList<IconSelectableChip*> selectedChips() const;
    SelectedTypesSection* selectedSection() const { return _selected; }
    QString countText() const { return _count; }
    QPushButton* selectAllButton() const { return _selectAll; }
    QPushButton* refreshButton() const { return _refresh; }

Q_SIGNALS:
    void typeToggled(qint64 code, bool select);
    void selectAllRequested();
    void refreshMetadataRequested();

private:
    enum class Mode { none, loading, empty, panel };

    void _showMode(Mode mode);
    QWidget* _buildPanel();
    void _updateHeader(const Inputs& in, bool someUnselected);
    QWidget* _buildAllSelectedBadge();
    QWidget* _buildMetadataSection(const Inputs& in);
    void _replace(QWidget*& slot, QWidget* next, int index);

    Inputs _in;
    bool _hasInputs = false;
    Mode _mode = Mode::none;
    QWidget* _view = nullptr;  // the loading view, the empty view or the panel
    QVBoxLayout* _column = nullptr;
    QHBoxLayout* _headerRow = nullptr;
    QLabel* _countLabel = nullptr;
    ClinicalChipWrap* _typeWrap = nullptr;
    QWidget* _allSelected = nullptr;
    SelectedTypesSection* _selected = nullptr;
    QWidget* _metadata = nullptr;
    QString _count;
    QPushButton* _selectAll = nullptr;
    QPushButton* _refresh = nullptr;
};

}  // namespace client
