#include "quintarel/widgets/workspace/add_workspace_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/constants/app_colors.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/dialogs.h"
#include "quintarel/models/workspace_path_validator.h"
#include "velmora/widgets/common/chat_widget_kit.h"

namespace quintarel {

namespace {

struct WorkspaceKindChip {
    ExtendedWorkspaceType type;
    const char* label;
};

constexpr WorkspaceKindChip kWorkspaceKindChips[] = {
    {ExtendedWorkspaceType::project, "项目"},
    {ExtendedWorkspaceType::knowledgeBase, "知识库"},
    {ExtendedWorkspaceType::client, "客户"},
    {ExtendedWorkspaceType::custom, "其他"},
};

QLabel* workspaceFieldError(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(
        QStringLiteral("color: %1; font-size: 12px;").arg(velmora::chatScheme().error.name()));
    label->hide();
    return label;
}

void showWorkspaceFieldError(QLabel* label, const QString& text) {
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

QLabel* sectionLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("font-weight: 600;"));
    return label;
}

}  // namespace

AddWorkspaceDialog::AddWorkspaceDialog(QStringList aliasesInUse,
                                       std::shared_ptr<framework::FilePicker> picker,
                                       QWidget* parent)
    : ModalLayerDialog(parent), _aliases(std::move(aliasesInUse)), _picker(std::move(picker)) {
    setObjectName(QStringLiteral("addWorkspaceDialog"));
    setWindowTitle(QStringLiteral("添加资料夹"));
    setModal(true);
    resize(520, 620);
    const auto& scheme = velmora::chatScheme();
    auto* outer = new QVBoxLayout(panel());
    auto* titleRow = new QHBoxLayout;
    auto* titleIcon = new QLabel(this);
    titleIcon->setPixmap(
        framework::kitIcon(QStringLiteral("folder_special"), framework::AppColors::mainColor(), 20)
            .pixmap(20, 20));
    titleRow->addWidget(titleIcon);
    auto* title = new QLabel(QStringLiteral("添加资料夹"), this);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600;"));
    titleRow->addWidget(title, 1);
    outer->addLayout(titleRow);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* form = new QWidget(scroll);
    auto* column = new QVBoxLayout(form);
    column->setSpacing(6);

    column->addWidget(sectionLabel(QStringLiteral("名称"), form));
    _name = new QLineEdit(form);
    _name->setPlaceholderText(QStringLiteral("如：科室诊疗规范"));
    column->addWidget(_name);
    _nameError = workspaceFieldError(form);
    column->addWidget(_nameError);

    column->addWidget(sectionLabel(QStringLiteral("类型"), form));
    auto* chips = new QHBoxLayout;
    _kinds = new QButtonGroup(this);
    _kinds->setExclusive(true);
    for (const WorkspaceKindChip& chip : kWorkspaceKindChips) {
        auto* button = new QPushButton(QString::fromUtf8(chip.label), form);
        button->setCheckable(true);
        button->setChecked(chip.type == _type);
        button->setProperty("workspaceType", int(chip.type));
        _kinds->addButton(button, int(chip.type));
        chips->addWidget(button);
    }
    chips->addStretch(1);
    connect(_kinds, &QButtonGroup::idClicked, this,
            [this](int id) { _onTypeChanged(ExtendedWorkspaceType(id)); });
    column->addLayout(chips);

    column->addWidget(sectionLabel(QStringLiteral("文件夹路径"), form));
    auto* pathRow = new QHBoxLayout;
    _path = new QLineEdit(form);
    _path->setPlaceholderText(QStringLiteral("点击右侧按钮选择，或手动输入绝对路径"));
    pathRow->addWidget(_path, 1);
    _pick = new QToolButton(form);
    _pick->setToolTip(QStringLiteral("选择文件夹"));
    _pick->setIcon(framework::kitIcon(QStringLiteral("folder_open"), scheme.onSurfaceVariant, 18));
    connect(_pick, &QToolButton::clicked, this, [this] {
        framework::bindTo(
            this, _pickFolder(), [] {}, QStringLiteral("AddWorkspaceDialog.pick"));
    });
    pathRow->addWidget(_pick);
    column->addLayout(pathRow);
    _pathError = workspaceFieldError(form);
    column->addWidget(_pathError);
    connect(_path, &QLineEdit::textChanged, this, &AddWorkspaceDialog::_onPathChanged);

    column->addWidget(sectionLabel(QStringLiteral("快捷名称"), form));
    _alias = new QLineEdit(form);
    _alias->setPlaceholderText(QStringLiteral("kb"));
    column->addWidget(_alias);
    auto* help = new QLabel(QStringLiteral("小写字母、数字、下划线，1-32 字符"), form);
    help->setStyleSheet(
        QStringLiteral("color: %1; font-size: 12px;").arg(scheme.onSurfaceVariant.name()));
    column->addWidget(help);
    _aliasError = workspaceFieldError(form);
    column->addWidget(_aliasError);

    column->addWidget(sectionLabel(QStringLiteral("权限"), form));
    auto* perms = new QHBoxLayout;
    _readOnly = new QRadioButton(QStringLiteral("只读"), form);
    _readWrite = new QRadioButton(QStringLiteral("读写"), form);
    for (QRadioButton* radio : {_readOnly, _readWrite}) {
        radio->setStyleSheet(QStringLiteral("font-size: 13px;"));
        perms->addWidget(radio);
    }
    _readOnly->setChecked(true);
    perms->addStretch(1);
    column->addLayout(perms);

    _autoMount = new QCheckBox(QStringLiteral("每次启动自动挂载"), form);
    column->addWidget(_autoMount);
    auto* subtitle = new QLabel(QStringLiteral("关闭则每次会话需手动挂载"), form);
    subtitle->setStyleSheet(
        QStringLiteral("color: %1; font-size: 12px;").arg(scheme.onSurfaceVariant.name()));
    column->addWidget(subtitle);
    column->addStretch(1);
    scroll->setWidget(form);
    outer->addWidget(scroll, 1);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    _cancel = new QPushButton(QStringLiteral("取消"), this);
    _submitButton = new QPushButton(QStringLiteral("添加资料夹"), this);
    _submitButton->setDefault(true);
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_submitButton, &QPushButton::clicked, this, &AddWorkspaceDialog::_submit);
    actions->addWidget(_cancel);
    actions->addWidget(_submitButton);
    outer->addLayout(actions);
}

QCoro::Task<std::optional<ExtendedWorkspace>> AddWorkspaceDialog::show(
    QWidget* context, QStringList aliasesInUse, std::shared_ptr<framework::FilePicker> picker) {
    QPointer<AddWorkspaceDialog> dialog = new AddWorkspaceDialog(
        std::move(aliasesInUse), std::move(picker), context ? context->window() : nullptr);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setLayerIfWindowShownKeepingSize();
    if (context) framework::endWith(context, dialog, [dialog] { dialog->reject(); });
    dialog->open();
    const bool finished = co_await framework::signalOrGone(dialog.data(), &QDialog::finished);
    if (!finished || !dialog) co_return std::nullopt;
    std::optional<ExtendedWorkspace> result = dialog->workspace();
    dialog->deleteLater();
    co_return result;
}

bool AddWorkspaceDialog::isReadOnly() const { return _readOnly->isChecked(); }

void AddWorkspaceDialog::_onPathChanged() {
    const QString alias = _alias->text();
    if (!alias.isEmpty() && alias != _lastAutoAlias) return;
    _lastAutoAlias = WorkspacePathValidator::autoAlias(_type, _path->text(), _aliases);
    _alias->setText(_lastAutoAlias);
}

void AddWorkspaceDialog::_onTypeChanged(ExtendedWorkspaceType type) {
    _type = type;
    if (QAbstractButton* chip = _kinds->button(int(type))) chip->setChecked(true);
    (type == ExtendedWorkspaceType::project ? _readWrite : _readOnly)->setChecked(true);
    _lastAutoAlias = WorkspacePathValidator::autoAlias(_type, _path->text(), _aliases);
    _alias->setText(_lastAutoAlias);
}

QCoro::Task<> AddWorkspaceDialog::_pickFolder() {
    if (!_picker) co_return;
    const std::shared_ptr<framework::FilePicker> picker = _picker;
    QPointer<AddWorkspaceDialog> self(this);
    const std::optional<QString> chosen =
        co_await picker->pickFolder(this, QStringLiteral("选择资料夹文件夹"), {});
    if (self && chosen) _path->setText(*chosen);
}

bool AddWorkspaceDialog::validate() {
    bool ok = true;
    QString nameText;
    if (_name->text().trimmed().isEmpty()) nameText = QStringLiteral("请输入名称");
    showWorkspaceFieldError(_nameError, nameText);
    ok = ok && nameText.isEmpty();

    const QString path = _path->text().trimmed();
    QString pathText;
    if (path.isEmpty())
        pathText = QStringLiteral("请选择或输入路径");
    else if (!WorkspacePathValidator::isSafe(path))
        pathText = QStringLiteral("不允许挂载系统目录");
    showWorkspaceFieldError(_pathError, pathText);
    ok = ok && pathText.isEmpty();

    const QString alias = _alias->text().trimmed();
    QString aliasText;
    if (alias.isEmpty())
        aliasText = QStringLiteral("请输入别名");
    else if (!WorkspacePathValidator::isValidAlias(alias))
        aliasText = QStringLiteral("格式不正确（小写字母/数字/下划线，1-32字符）");
    else if (_aliases.contains(alias))
        aliasText = QStringLiteral("别名已被使用");
    showWorkspaceFieldError(_aliasError, aliasText);
    return ok && aliasText.isEmpty();
}

void AddWorkspaceDialog::_submit() {
    if (_submitting) return;
    showWorkspaceFieldError(_pathError, {});
    if (!validate()) return;
    if (_type != ExtendedWorkspaceType::client) {
        _commit();
        return;
    }
    _submitting = true;
    framework::bindTo(
        this, submitFlow(), [this] { _submitting = false; },
        QStringLiteral("AddWorkspaceDialog._submit"));
}

QCoro::Task<> AddWorkspaceDialog::submitFlow() {
    QPointer<AddWorkspaceDialog> self(this);
    const std::optional<bool> confirmed = co_await framework::showConfirm(
        this,
        QStringLiteral("您即将挂载包含患者信息的资料夹。\n\n请确保：\n• 您有权限使用这些数据\n"
                       "• 已获得必要的知情同意\n• 记录内容不会共享给未授权人员"),
        {.cancelButtonText = QStringLiteral("取消"),
         .confirmButtonText = QStringLiteral("我已了解，继续"),
         .dialogType = framework::DialogType::warning,
         .title = QStringLiteral("⚠️ 隐私提示")});
    if (self && confirmed.value_or(false)) _commit();
}

void AddWorkspaceDialog::_commit() {
    const QString path = _path->text().trimmed();
    if (!QFileInfo(path).isDir()) {
        // Checked again at mount; said here so it is not lost when the dialog closes.
        const QString notice = QStringLiteral("路径不存在，仍可添加（挂载时才检查）");
        showWorkspaceFieldError(_pathError, notice);
        framework::Application::toast(notice);
    }
    ExtendedWorkspace workspace =
        ExtendedWorkspace::create(_name->text().trimmed(), path, _type, _alias->text().trimmed(),
                                  WorkspacePermissions{.read = true, .write = !isReadOnly()});
    workspace.autoMount = _autoMount->isChecked();
    _result = std::move(workspace);
    accept();
}

}  // namespace quintarel
