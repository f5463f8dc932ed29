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
class LinearProgressBar;
}

namespace widgets {

class PermissionApi;
class PermissionTreeModel;
class PermissionTreeView;

// The content of the dialog that applies one permission tree to many accounts: it loads the
// tenant's modules for the environment's app (after its first frame), starting unchecked, and
// "保存并应用" saves the tree as the whole grant of every selected account in turn with a
// progress bar, then closes its dialog with the toast "批量设置完成: 成功 n, 失败 m" and calls
// `onDone`. Closed early, the saves go on without toast or callback. UI thread only.
class BatchPermissionDialog : public QWidget {
    Q_OBJECT

public:
    BatchPermissionDialog(std::shared_ptr<PermissionApi> api, QString merchant,
                          QList<qint64> userIds, QString appCode, std::function<void()> onDone,
                          QWidget* parent = nullptr);

    // Shows the dialog over the window of `context` and completes when it is closed.
    static QCoro::Task<> show(QWidget* context, std::shared_ptr<PermissionApi> api,
                              QString merchant, QList<qint64> userIds, QString appCode,
                              std::function<void()> onDone);

    PermissionTreeModel* model() const { return _model; }
    bool isLoading() const { return _loading; }
    bool isSaving() const { return _saving; }
    double progress() const { return _progress; }
    void save();

private:
    void load();
    void refresh();
    void close();

    std::shared_ptr<PermissionApi> _api;
    QString _merchant;
    QList<qint64> _userIds;
    QString _appCode;
    std::function<void()> _onDone;
    bool _loading = true;
    bool _saving = false;
    double _progress = 0;
    PermissionTreeModel* _model;
    PermissionTreeView* _view;
    QStackedWidget* _body;
    QLabel* _empty;
    QWidget* _buttons;
    QWidget* _savingRow;
    framework::LinearProgressBar* _bar;
    QLabel* _percent;
};

}  // namespace widgets
