#pragma once

#include <QWidget>

class QComboBox;
class QDateEdit;
class QPushButton;

namespace client {

class ExportStore;

// "导出配置": the export scheme ("个人时序宽表" for one subject, "小组多Sheet" and "小组横向快照"
// for several), the file format and the time range, written into the store. Follows the
// store by itself; refresh(subjects, enabled) applies the page's subject count. UI thread.
class ExportConfigPanel : public QWidget {
    Q_OBJECT
public:
    explicit ExportConfigPanel(ExportStore& store, QWidget* parent = nullptr);
    void refresh(int selectedSubjectCount, bool enabled);
    QPushButton* schemeButton(int scheme) const { return _schemes[scheme]; }
    QComboBox* formatBox() const { return _format; }

private:
    void showStore();

    ExportStore& _store;
    QPushButton* _schemes[3];
    QComboBox* _format;
    QDateEdit* _start;
    QDateEdit* _end;
    int _subjects = 0;
    bool _enabled = true;
};

}  // namespace client
