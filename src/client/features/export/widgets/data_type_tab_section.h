#pragma once

#include <QWidget>

#include "client/features/export/widgets/patient_data_type_selector.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace client {

class ExportController;

// The four kinds of exportable data as tabs over their selectors: "问卷数据" (blue), "表单数据"
// (green), "设备数据" (purple) and "临床数据" (orange), each tab with its selected count. The
// first two tabs show the data-range bar ("按商户" / "按分组") and a search field that narrows
// the offered chips; a tab change shows or hides that bar. refresh() rebuilds the selectors
// from the controller (the clinical one is updated in place); every tap leaves through a signal,
// after which the host changes the controller and refreshes. UI thread.
class DataTypeTabSection : public QWidget {
    Q_OBJECT
public:
    enum Kind { quiz, form, device, clinical };

    explicit DataTypeTabSection(QWidget* parent = nullptr);
    void refresh(const ExportController& controller, bool enabled);
    QTabBar* tabs() const { return _tabs; }
    // The selector page of a kind, for tests.
    QWidget* page(Kind kind) const;
    QWidget* filterBar() const { return _filterBar; }
    QLineEdit* searchField(Kind kind) const { return kind == form ? _formSearch : _quizSearch; }

Q_SIGNALS:
    void toggled(Kind kind, qint64 id, bool selected);
    void selectAllRequested(Kind kind);
    void refreshRequested(Kind kind);
    void filterModeChanged(bool byGroup);

private:
    void _onTabChanged(int index);
    // A rebuilt selector stands in Tab's way where the old one stood, and the keyboard stays on
    // the control of the same name (else its first control) when the old one held it.
    void rebuild(Kind kind);
    void placeInTabOrder(Kind kind);
    void refocus(QWidget* content, const QString& name);
    QWidget* build(Kind kind, QWidget* parent);
    PatientDataTypeSelector::Inputs clinicalInputs() const;

    QTabBar* _tabs;
    QWidget* _filterBar;
    QPushButton* _byTenant;
    QPushButton* _byGroup;
    QStackedWidget* _pages;
    QLineEdit* _quizSearch;
    QLineEdit* _formSearch;
    QWidget* _contents[4] = {};
    const ExportController* _controller = nullptr;
    bool _enabled = true;
};

}  // namespace client
