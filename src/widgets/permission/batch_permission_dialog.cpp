#include "widgets/permission/batch_permission_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "framework/config/application.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/linear_progress_bar.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/dialogs.h"
#include "widgets/api/permission_api.h"
#include "widgets/permission/batch_permission_save.h"
#include "widgets/permission/permission_tree_model.h"
#include "widgets/permission/permission_tree_view.h"

namespace widgets {

namespace {

enum BatchPage { kSpinner, kTree, kEmpty };

struct LoadOutcome {
    std::optional<PermissionApi::AppModules> apps;
    QString error;
};

QCoro::Task<LoadOutcome> loadModules(std::shared_ptr<PermissionApi> api, QString merchant) {
    LoadOutcome outcome;
    try {
        outcome.apps = co_await api->queryAppPermissions(merchant);
    } catch (const std::exception& e) {
        outcome.error = QString::fromUtf8(e.what());
    }
    co_return outcome;
}

}  // namespace

BatchPermissionDialog::BatchPermissionDialog(std::shared_ptr<PermissionApi> api, QString merchant,
                                             QList<qint64> userIds, QString appCode,
                                             std::function<void()> onDone, QWidget* parent)
    : QWidget(parent),
      _api(std::move(api)),
      _merchant(std::move(merchant)),
      _userIds(std::move(userIds)),
      _appCode(std::move(appCode)),
      _onDone(std::move(onDone)),
      _model(new PermissionTreeModel(PermissionTreeModel::Style::Batch, this)),
      _view(new PermissionTreeView(false, this)),
      _body(new QStackedWidget(this)),
      _empty(new QLabel(QStringLiteral("无权限配置数据"), this)),
      _buttons(new QWidget(this)),
      _savingRow(new QWidget(this)),
      _bar(new framework::LinearProgressBar(4, QColor(0x3B, 0x82, 0xF6), QColor(0xE5, 0xE7, 0xEB),
                                            _savingRow)),
      _percent(new QLabel(_savingRow)) {
    setFixedSize(600, 700);
    auto* layout = new QVBoxLayout(this);
    auto* selected = new QLabel(
        QStringLiteral("已选择 ") + QString::number(_userIds.size()) + QStringLiteral(" 位用户"),
        this);
    selected->setStyleSheet(QStringLiteral("color: grey;"));
    layout->addWidget(selected);

    _view->setModel(_model);
    _empty->setAlignment(Qt::AlignCenter);
    _body->insertWidget(kSpinner, new framework::CircularSpinner(36, {}, this));
    _body->insertWidget(kTree, _view);
    _body->insertWidget(kEmpty, _empty);
    layout->addWidget(_body, 1);

    auto* savingLayout = new QVBoxLayout(_savingRow);
    savingLayout->addWidget(_bar);
    savingLayout->addWidget(_percent);
    layout->addWidget(_savingRow);

    auto* buttons = new QHBoxLayout(_buttons);
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("取消"), _buttons);
    auto* apply = new QPushButton(QStringLiteral("保存并应用"), _buttons);
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    layout->addWidget(_buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(apply, &QPushButton::clicked, this, [this] { save(); });

    refresh();
    QTimer::singleShot(0, this, [this] { load(); });
}

QCoro::Task<> BatchPermissionDialog::show(QWidget* context, std::shared_ptr<PermissionApi> api,
                                          QString merchant, QList<qint64> userIds, QString appCode,
                                          std::function<void()> onDone) {
    auto* content =
        new BatchPermissionDialog(std::move(api), std::move(merchant), std::move(userIds),
                                  std::move(appCode), std::move(onDone));
    co_await framework::showCustomAlertDialog(content, context, QStringLiteral("批量设置权限"));
}

void BatchPermissionDialog::load() {
    framework::bindTo(
        this, loadModules(_api, _merchant),
        [this](const LoadOutcome& outcome) {
            _loading = false;
            if (outcome.apps) {
                QList<models::PermissionModuleNodeData> modules;
                for (const auto& [code, list] : *outcome.apps) {
                    if (code == _appCode) modules = list;
                }
                _model->setRoots(PermissionTree::fromModules(modules, false));
            } else {
                framework::Application::toast(QStringLiteral("加载权限配置失败: ") + outcome.error);
            }
            refresh();
        },
        QStringLiteral("Permission modules"));
}

void BatchPermissionDialog::save() {
    if (_userIds.isEmpty() || _saving) return;
    _saving = true;
    _progress = 0;
    refresh();
    auto* run = BatchPermissionSave::start(_api, _userIds, _appCode,
                                           PermissionTree::encode(_model->roots()));
    connect(run, &BatchPermissionSave::progressed, this, [this](int done, int total) {
        _progress = double(done) / total;
        refresh();
    });
    connect(run, &BatchPermissionSave::finished, this, [this](int successes, int failures) {
        _saving = false;
        const std::function<void()> onDone = _onDone;
        close();
        framework::Application::toast(QStringLiteral("批量设置完成: 成功 ") +
                                      QString::number(successes) + QStringLiteral(", 失败 ") +
                                      QString::number(failures));
        if (onDone) onDone();
    });
}

void BatchPermissionDialog::refresh() {
    if (_loading) {
        _body->setCurrentIndex(kSpinner);
    } else {
        _body->setCurrentIndex(_model->rowCount() > 0 ? kTree : kEmpty);
    }
    _buttons->setVisible(!_saving);
    _savingRow->setVisible(_saving);
    _bar->setPercent(_progress);
    _percent->setText(QStringLiteral("正在保存... ") + QString::number(qRound(_progress * 100)) +
                      u'%');
}

void BatchPermissionDialog::close() {
    if (QWidget* dialog = window(); dialog != this) {
        framework::CommonAlertDialog::popDialog(dialog);
    } else {
        deleteLater();
    }
}

}  // namespace widgets
