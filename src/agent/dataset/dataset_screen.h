#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "agent/dataset/dataset_console.h"
#include "models/dataset/studio_dataset.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QThread;
class QVBoxLayout;

namespace framework {
class FilePicker;
class Paginator;
}  // namespace framework
namespace models {
class DatasetApi;
class RagApi;
}  // namespace models

namespace agent {

// The data console ("数据操控台") of one studio dataset: an in-memory working list filled by
// importing a file on a worker thread, shown 20 cards a page under the keyword and length
// filters, and cleaned, deleted, converted, rewritten, exported (on a worker thread) and, for
// retrieval chunks, uploaded. The list starts empty on every visit. Import and upload are
// inactive until the dataset has loaded; while an upload runs the rows and every tool that
// changes them are inactive, so nothing is lost when the stored chunks replace the list.
// Closing the console asks running workers to stop; their late messages are dropped.
// UI thread only.
class DatasetScreen : public QWidget {
    Q_OBJECT

public:
    struct Services {
        std::shared_ptr<models::DatasetApi> datasetApi;
        std::shared_ptr<models::RagApi> ragApi;
        std::shared_ptr<framework::FilePicker> filePicker;
        QString merchant;
        int productLine = 1;
    };

    DatasetScreen(qint64 datasetId, Services services, QWidget* parent = nullptr);
    ~DatasetScreen() override;

    DatasetConsole& console() { return _console; }
    const std::optional<models::StudioDataset>& dataset() const { return _dataset; }
    bool importing() const { return _importing; }
    bool exporting() const { return _exporting; }
    double uploadProgress() const { return _uploadProgress; }
    // The export file name for a local time: "data-yyyyMMddHHmm.json" or ".jsonl".
    static QString exportFileName(const QDateTime& localTime, int form);

    // Shows `page` (from 1) under the fields' filter with the given keywords.
    void refreshData(qint64 page, const QString& keywords);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildTitleBar();
    QWidget* buildToolRow();
    void load();
    void startImport();
    // Toasts why an export or upload cannot start now (an export runs, or there are no rows).
    bool refusedWhileExportingOrEmpty() const;
    void startExport();
    void runExport(qint64 count, int form);
    void startUpload();
    void startConvert();
    void startRewrite();
    void startClean();
    void deletePage();
    void cleanWith(bool rowAll, bool rowWord, bool sentence, bool withKeywords);
    void rebuildBody();
    void updateChrome();

    qint64 _datasetId;
    Services _services;
    DatasetConsole _console;
    std::optional<models::StudioDataset> _dataset;
    bool _loaded = false;
    int _viewMode = 0;
    bool _importing = false;
    qint64 _importedLines = 0;
    bool _exporting = false;
    qint64 _exportTotal = 0;
    double _uploadProgress = -1;
    QPointer<QThread> _importThread;
    QPointer<QThread> _exportThread;

    QLabel* _title = nullptr;
    QLineEdit* _attribute = nullptr;
    QLineEdit* _minLength = nullptr;
    QLineEdit* _maxLength = nullptr;
    QLineEdit* _keywords = nullptr;
    QPushButton* _search = nullptr;
    QPushButton* _clean = nullptr;
    QPushButton* _delete = nullptr;
    QPushButton* _import = nullptr;
    QPushButton* _export = nullptr;
    QPushButton* _upload = nullptr;
    QLabel* _uploadText = nullptr;
    QLabel* _formatLabel = nullptr;
    QComboBox* _target = nullptr;
    QPushButton* _convert = nullptr;
    QPushButton* _rewrite = nullptr;
    QLabel* _importText = nullptr;
    QLabel* _exportText = nullptr;
    QLabel* _count = nullptr;
    QPushButton* _conversationMode = nullptr;
    QPushButton* _listMode = nullptr;
    QWidget* _cards = nullptr;
    QVBoxLayout* _cardColumn = nullptr;
    QLabel* _bodyText = nullptr;
    framework::Paginator* _paginator = nullptr;
};

}  // namespace agent
