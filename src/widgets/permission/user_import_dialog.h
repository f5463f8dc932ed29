#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace framework {
class FilePicker;
class VirtualListView;
}  // namespace framework

namespace widgets {

class ImportResultsModel;
class PermissionApi;

// The content of the dialog "批量导入用户": saves the template, reads a chosen CSV (UTF-8 or
// GBK), creates its accounts one by one with a result per row, shows the summary and saves
// the failed rows. Calls `onDone` after each finished import. Every file problem is a toast.
// The sample password of the template is the setting "import_sample_password". UI thread only.
class UserImportDialog : public QWidget {
public:
    UserImportDialog(std::shared_ptr<PermissionApi> api,
                     std::shared_ptr<framework::FilePicker> files,
                     bool importerIsSuperAdministrator, std::function<void()> onDone,
                     QWidget* parent = nullptr);

    static QCoro::Task<> show(QWidget* context, std::shared_ptr<PermissionApi> api,
                              std::shared_ptr<framework::FilePicker> files,
                              bool importerIsSuperAdministrator, std::function<void()> onDone);

    bool isImporting() const { return _importing; }
    ImportResultsModel* results() const { return _results; }
    int succeeded() const { return _succeeded; }
    int failed() const { return _failed; }

    void downloadTemplate();
    void chooseFile();
    void exportFailures();

private:
    void importRows(QList<QVariantMap> rows);
    void saveFile(QString title, QString suggestedName, QByteArray bytes, QString donePrefix,
                  QString errorPrefix);
    void refresh();

    std::shared_ptr<PermissionApi> _api;
    std::shared_ptr<framework::FilePicker> _files;
    bool _super;
    std::function<void()> _onDone;
    bool _importing = false;
    bool _showingResults = false;
    int _total = 0;
    int _succeeded = 0;
    int _failed = 0;
    ImportResultsModel* _results;
    QStackedWidget* _pages;
    QLabel* _summary;
    framework::VirtualListView* _list;
    QPushButton* _export;
    QPushButton* _template;
    QPushButton* _choose;
    QPushButton* _close;
};

}  // namespace widgets
