#pragma once

#include <QWidget>

class QPushButton;

namespace client {

class ExportStore;

// The preview button (shown while the store can preview or is previewing) above the export
// button "开始导出 (n 人, m 项)". Follows the store by itself; refresh() applies the page's
// counts. The export button starts the store's export only when both counts allow it. UI thread.
class ExportActionButtons : public QWidget {
    Q_OBJECT
public:
    explicit ExportActionButtons(ExportStore& store, QWidget* parent = nullptr);
    void refresh(int subjectCount, int dataTypeCount);
    QPushButton* previewButton() const { return _preview; }
    QPushButton* exportButton() const { return _export; }

Q_SIGNALS:
    void previewRequested();
    void exportRequested();

private:
    void showStore();

    ExportStore& _store;
    QPushButton* _preview;
    QPushButton* _export;
    int _subjects = 0;
    int _dataTypes = 0;
};

}  // namespace client
