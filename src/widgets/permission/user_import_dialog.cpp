#include "widgets/permission/user_import_dialog.h"

#include <QDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/platform/atomic_file.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/deployment_settings.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/virtual_list_delegate.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/widgets/dialogs.h"
#include "widgets/permission/import_results_model.h"
#include "widgets/permission/user_import_csv.h"
#include "widgets/permission/user_import_run.h"

namespace widgets {

namespace {

enum ImportPage { kIntro, kImporting, kResults };

const QString kCsvFilter = QStringLiteral("CSV (*.csv)");

// One result: a mark, the title, the message and the new account's id.
class ResultDelegate : public framework::VirtualListDelegate {
public:
    QWidget* createWidget(int, QWidget* parent) override {
        auto* row = new QLabel(parent);
        row->setWordWrap(true);
        row->setTextFormat(Qt::PlainText);
        return row;
    }
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) override {
        const auto* model = static_cast<const ImportResultsModel*>(index.model());
        const models::ImportUserResult& r = model->results()[index.row()];
        QString text =
            (r.status == QLatin1String("success") ? QStringLiteral("✔ ") : QStringLiteral("✘ ")) +
            index.data(Qt::DisplayRole).toString() + u'\n' + r.message;
        if (r.userId) text += QStringLiteral("\n用户ID: ") + QString::number(*r.userId);
        static_cast<QLabel*>(widget)->setText(text);
    }
    void releaseWidget(QWidget* widget, QVariantHash&) override {
        static_cast<QLabel*>(widget)->clear();
    }
    int estimateHeight(const QModelIndex&, int) const override { return 56; }
};

ResultDelegate& resultDelegate() {
    static ResultDelegate delegate;
    return delegate;
}

struct Picked {
    std::optional<QString> path;
};

QCoro::Task<Picked> pickOpen(std::shared_ptr<framework::FilePicker> files, QWidget* context) {
    auto path = co_await files->pickOpenFile(context, QStringLiteral("选择文件"), kCsvFilter);
    co_return Picked{std::move(path)};
}

QCoro::Task<Picked> pickSave(std::shared_ptr<framework::FilePicker> files, QWidget* context,
                             QString title, QString suggestedName) {
    auto path = co_await files->pickSaveFile(context, title, suggestedName, kCsvFilter);
    co_return Picked{std::move(path)};
}

}  // namespace

UserImportDialog::UserImportDialog(std::shared_ptr<PermissionApi> api,
                                   std::shared_ptr<framework::FilePicker> files,
                                   bool importerIsSuperAdministrator, std::function<void()> onDone,
                                   QWidget* parent)
    : QWidget(parent),
      _api(std::move(api)),
      _files(std::move(files)),
      _super(importerIsSuperAdministrator),
      _onDone(std::move(onDone)),
      _results(new ImportResultsModel(this)),
      _pages(new QStackedWidget(this)),
      _summary(new QLabel(this)),
      _list(new framework::VirtualListView(this)),
      _export(new QPushButton(QStringLiteral("导出失败记录"), this)),
      _template(new QPushButton(QStringLiteral("下载模板"), this)),
      _choose(new QPushButton(QStringLiteral("选择文件导入"), this)),
      _close(new QPushButton(QStringLiteral("关闭"), this)) {
    setMaximumSize(800, 700);
    auto* layout = new QVBoxLayout(this);

    auto* intro = new QLabel(
        QStringLiteral(
            "⇪\n<b>请先下载模板</b>\n填写用户信息后，选择文件进行导入\n\n注意：\n"
            "• 手机号和工号至少填写一个，可以同时存在\n• 手机号和工号都必须唯一，不可重复\n"
            "• 密码长度为6-15个字符\n• 性别：0=未知，1=男，2=女\n• 用户类型：100 专家 0 管理员")
            .replace(u'\n', QStringLiteral("<br>")),
        this);
    intro->setAlignment(Qt::AlignCenter);
    auto* importing = new QWidget(this);
    auto* importingLayout = new QVBoxLayout(importing);
    importingLayout->addWidget(new framework::CircularSpinner(36, {}, importing), 0,
                               Qt::AlignCenter);
    importingLayout->addWidget(new QLabel(QStringLiteral("正在导入用户..."), importing), 0,
                               Qt::AlignCenter);
    auto* resultsPage = new QWidget(this);
    auto* resultsLayout = new QVBoxLayout(resultsPage);
    resultsLayout->addWidget(_summary);
    resultsLayout->addWidget(new QLabel(QStringLiteral("<b>导入详情</b>"), resultsPage));
    _list->setFixedHeight(300);
    _list->setDelegate(&resultDelegate());
    _list->setModel(_results);
    resultsLayout->addWidget(_list);
    _pages->insertWidget(kIntro, intro);
    _pages->insertWidget(kImporting, importing);
    _pages->insertWidget(kResults, resultsPage);
    layout->addWidget(_pages, 1);

    auto* footer = new QHBoxLayout;
    footer->addStretch();
    for (QPushButton* b : {_export, _template, _choose, _close}) footer->addWidget(b);
    layout->addLayout(footer);
    connect(_export, &QPushButton::clicked, this, [this] { exportFailures(); });
    connect(_template, &QPushButton::clicked, this, [this] { downloadTemplate(); });
    connect(_choose, &QPushButton::clicked, this, [this] { chooseFile(); });
    const auto close = [this] {
        if (_importing) return;
        if (QWidget* dialog = window(); dialog != this)
            framework::CommonAlertDialog::popDialog(dialog);
    };
    connect(_close, &QPushButton::clicked, this, close);
    // Escape closes it like "关闭"; a press beside the box still does not.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, close);
    refresh();
}

QCoro::Task<> UserImportDialog::show(QWidget* context, std::shared_ptr<PermissionApi> api,
                                     std::shared_ptr<framework::FilePicker> files,
                                     bool importerIsSuperAdministrator,
                                     std::function<void()> onDone) {
    auto* content = new UserImportDialog(std::move(api), std::move(files),
                                         importerIsSuperAdministrator, std::move(onDone));
    co_await framework::showCustomAlertDialog(content, context, QStringLiteral("批量导入用户"),
                                              {.barrierDismissible = false});
}

void UserImportDialog::saveFile(QString title, QString suggestedName, QByteArray bytes,
                                QString donePrefix, QString errorPrefix) {
    framework::bindTo(
        this, pickSave(_files, this, std::move(title), std::move(suggestedName)),
        [bytes, donePrefix, errorPrefix](const Picked& picked) {
            if (!picked.path) return;
            try {
                framework::writeFileAtomically(*picked.path, bytes);
                framework::Application::toast(donePrefix + *picked.path);
            } catch (const std::exception& e) {
                framework::Application::toast(errorPrefix + QString::fromUtf8(e.what()));
            }
        },
        QStringLiteral("Import file save"));
}

void UserImportDialog::downloadTemplate() {
    if (_importing) return;
    const QString password = framework::DeploymentSettings::value(
        QStringLiteral("import_sample_password"), QStringLiteral("samplepw907"));
    saveFile(QStringLiteral("请选择保存位置"), QStringLiteral("用户导入模板.csv"),
             UserImportCsv::templateFile(password), QStringLiteral("模板已保存到: "),
             QStringLiteral("模板下载失败: "));
}

void UserImportDialog::exportFailures() {
    const bool anyFailed = std::any_of(
        _results->results().begin(), _results->results().end(),
        [](const models::ImportUserResult& r) { return r.status != QLatin1String("success"); });
    if (!anyFailed) {
        framework::Application::toast(QStringLiteral("没有失败记录"));
        return;
    }
    saveFile(QStringLiteral("请选择保存位置"), QStringLiteral("导入失败记录.csv"),
             UserImportCsv::failedRowsFile(_results->results()),
             QStringLiteral("失败记录已导出到: "), QStringLiteral("导出失败: "));
}

void UserImportDialog::chooseFile() {
    if (_importing) return;
    framework::bindTo(
        this, pickOpen(_files, this),
        [this](const Picked& picked) {
            if (!picked.path) return;
            QFile file(*picked.path);
            if (!file.open(QIODevice::ReadOnly)) {
                framework::Application::toast(QStringLiteral("读取文件失败: ") +
                                              file.errorString());
                return;
            }
            if (file.size() > UserImportCsv::kMaxFileBytes) {
                framework::Application::toast(QStringLiteral("文件超过 10 MB，无法导入"));
                return;
            }
            const std::optional<QString> text = UserImportCsv::decode(file.readAll());
            if (!text) {
                framework::Application::toast(
                    QStringLiteral("文件编码格式不支持，请使用UTF-8或GBK编码"));
                return;
            }
            UserImportCsv::Rows read = UserImportCsv::parse(*text);
            if (read.error) {
                framework::Application::toast(*read.error);
                return;
            }
            importRows(std::move(read.rows));
        },
        QStringLiteral("Import file"));
}

void UserImportDialog::importRows(QList<QVariantMap> rows) {
    _importing = true;
    _showingResults = false;
    _total = int(rows.size());
    _succeeded = 0;
    _failed = 0;
    _results->clear();
    refresh();
    auto* run = UserImportRun::start(_api, std::move(rows), _super);
    connect(run, &UserImportRun::rowDone, this, [this](const models::ImportUserResult& r) {
        (r.status == QLatin1String("success") ? _succeeded : _failed) += 1;
        _results->append(r);
    });
    connect(run, &UserImportRun::finished, this, [this] {
        _importing = false;
        _showingResults = true;
        refresh();
        framework::Application::toast(
            _failed > 0
                ? QStringLiteral("导入完成：成功 %1 个，失败 %2 个").arg(_succeeded).arg(_failed)
                : QStringLiteral("导入完成，共导入 %1 个用户").arg(_total));
        if (_onDone) _onDone();
    });
}

void UserImportDialog::refresh() {
    _pages->setCurrentIndex(_importing ? kImporting : _showingResults ? kResults : kIntro);
    _summary->setText(
        QStringLiteral("总数 %1    成功 %2    失败 %3").arg(_total).arg(_succeeded).arg(_failed));
    _summary->setStyleSheet(_failed > 0 ? QStringLiteral("background: #FFF3E0; padding: 8px;")
                                        : QStringLiteral("background: #E8F5E9; padding: 8px;"));
    _export->setVisible(_showingResults && _failed > 0);
    _template->setVisible(!_importing);
    _choose->setText(_importing ? QStringLiteral("导入中...") : QStringLiteral("选择文件导入"));
    _choose->setEnabled(!_importing);
    _close->setEnabled(!_importing);
    // The dialog's own "✕" would close it mid-import as well. The dialog is the nearest one
    // around: as a layer of the window it shares that window with others.
    QWidget* dialog = parentWidget();
    while (dialog && !qobject_cast<QDialog*>(dialog)) dialog = dialog->parentWidget();
    if (dialog) {
        if (auto* headerClose =
                dialog->findChild<QToolButton*>(QStringLiteral("dialogCloseButton")))
            headerClose->setEnabled(!_importing);
    }
}

}  // namespace widgets
