#include "quintarel/widgets/setting/widgets/user_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/toast_overlay.h"
#include "quintarel/stores/murn_asset_store.h"
#include "quintarel/widgets/setting/widgets/markdown_split_editor.h"
#include "quintarel/widgets/snack_bar/murn_snack_bar.h"
#include "widgets/markdown/drisk_markdown.h"

namespace quintarel {

namespace {

const QColor kUserBlue(0xFF438AFFu);
const QColor kUserMuted(0xFF9E9E9Eu);
const QString kUserTarget = QStringLiteral("user");

enum UserView { emptyView = 0, showView = 1, editView = 2 };

}  // namespace

UserPanel::UserPanel(std::shared_ptr<MurnAssetStore> store, QWidget* parent)
    : QWidget(parent), _assetStore(std::move(store)) {
    setObjectName(QStringLiteral("userPanel"));
    _views = new QStackedLayout(this);
    if (!_assetStore) {
        auto* notice = new QLabel(QStringLiteral("Murn 模块未初始化"), this);
        notice->setAlignment(Qt::AlignCenter);
        _views->addWidget(notice);
        return;
    }
    _views->addWidget(buildEmptyView());
    _views->addWidget(buildShowView());
    _views->addWidget(buildEditorView());
    connect(_assetStore.get(), &MurnAssetStore::userProfileContentChanged, this,
            &UserPanel::refresh);
    refresh();
}

bool UserPanel::isEmptyProfile(const QString& text) {
    if (text.trimmed().isEmpty()) return true;
    return text.contains(kPlaceholderMarker) && !text.contains(QStringLiteral("\n## "));
}

QWidget* UserPanel::buildEmptyView() {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    auto* icon = new QLabel(page);
    icon->setPixmap(
        framework::kitIconPixmap(QStringLiteral("person"), kUserMuted, 56, devicePixelRatioF()));
    column->addWidget(icon, 0, Qt::AlignCenter);
    auto* title = new QLabel(QStringLiteral("暂无用户画像"), page);
    title->setObjectName(QStringLiteral("userPanelEmpty"));
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600;"));
    column->addWidget(title, 0, Qt::AlignCenter);
    auto* hint = new QLabel(QStringLiteral("点击编辑按钮创建用户画像"), page);
    hint->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
    column->addWidget(hint, 0, Qt::AlignCenter);
    auto* create = new QPushButton(framework::kitIcon(QStringLiteral("add"), Qt::white, 18),
                                   QStringLiteral("创建用户画像"), page);
    create->setObjectName(QStringLiteral("userPanelCreate"));
    create->setStyleSheet(
        QStringLiteral("QPushButton { background: #438AFF; color: white; border-radius: 8px; "
                       "padding: 8px 18px; }"));
    connect(create, &QPushButton::clicked, this, &UserPanel::_startEdit);
    column->addWidget(create, 0, Qt::AlignCenter);
    column->addStretch(1);
    return page;
}

QWidget* UserPanel::buildShowView() {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 12, 16, 12);
    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(page);
    icon->setPixmap(
        framework::kitIconPixmap(QStringLiteral("person"), kUserBlue, 18, devicePixelRatioF()));
    head->addWidget(icon);
    head->addWidget(new QLabel(QStringLiteral("用户画像"), page));
    head->addStretch(1);
    auto* edit = new QPushButton(framework::kitIcon(QStringLiteral("edit"), kUserBlue, 16),
                                 QStringLiteral("编辑"), page);
    edit->setObjectName(QStringLiteral("userPanelEdit"));
    edit->setFlat(true);
    connect(edit, &QPushButton::clicked, this, &UserPanel::_startEdit);
    head->addWidget(edit);
    column->addLayout(head);
    auto* line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #EEEEEE;"));
    column->addWidget(line);
    auto* scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* holder = new QWidget;
    auto* holderColumn = new QVBoxLayout(holder);
    _rendered = new widgets::DriskMarkdown(holder);
    _rendered->setObjectName(QStringLiteral("userPanelRendered"));
    holderColumn->addWidget(_rendered);
    holderColumn->addStretch(1);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);
    return page;
}

QWidget* UserPanel::buildEditorView() {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 12, 16, 12);
    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(page);
    icon->setPixmap(
        framework::kitIconPixmap(QStringLiteral("edit"), kUserBlue, 18, devicePixelRatioF()));
    head->addWidget(icon);
    auto* title = new QLabel(QStringLiteral("编辑用户画像"), page);
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    head->addWidget(title);
    head->addStretch(1);
    _counter = new QLabel(page);
    _counter->setObjectName(QStringLiteral("userPanelCounter"));
    _counter->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
    head->addWidget(_counter);
    column->addLayout(head);
    _editor = new MarkdownSplitEditor(QStringLiteral("输入用户画像内容（支持 Markdown）..."), page);
    column->addWidget(_editor, 1);
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("取消"), page);
    cancel->setObjectName(QStringLiteral("userPanelCancel"));
    cancel->setFlat(true);
    connect(cancel, &QPushButton::clicked, this, &UserPanel::_cancelEdit);
    foot->addWidget(cancel);
    _confirm = new QPushButton(QStringLiteral("保存"), page);
    _confirm->setObjectName(QStringLiteral("userPanelSave"));
    _confirm->setStyleSheet(QStringLiteral(
        "QPushButton { background: #438AFF; color: white; border-radius: 6px; padding: 6px 18px; }"
        "QPushButton:disabled { background: #B7CFFA; }"));
    connect(_confirm, &QPushButton::clicked, this, &UserPanel::_save);
    foot->addWidget(_confirm);
    column->addLayout(foot);
    connect(_editor->editor(), &QPlainTextEdit::textChanged, this, &UserPanel::refreshEditorHeader);
    return page;
}

void UserPanel::refresh() {
    const QString text = _assetStore->userProfileContent();
    if (_editing) {
        _views->setCurrentIndex(editView);
    } else if (isEmptyProfile(text)) {
        _views->setCurrentIndex(emptyView);
    } else {
        _rendered->setContent(renderedNoteText(text));
        _views->setCurrentIndex(showView);
    }
    refreshEditorHeader();
}

void UserPanel::refreshEditorHeader() {
    const QString text = _editor->editor()->toPlainText();
    _unsaved.mark(_editing && text != _assetStore->userProfileContent());
    _counter->setText(QStringLiteral("%1 字").arg(text.size()));
    _confirm->setEnabled(!_writing && !text.trimmed().isEmpty());
}

void UserPanel::_startEdit() {
    if (!_assetStore) return;
    _editor->editor()->setPlainText(_assetStore->userProfileContent());
    _editing = true;
    refresh();
}

void UserPanel::_cancelEdit() {
    _editing = false;
    if (_assetStore) refresh();
}

void UserPanel::_save() {
    if (!_assetStore || !_editing || _writing) return;
    const QString text = _editor->editor()->toPlainText();
    if (text.trimmed().isEmpty()) return;
    _writing = true;
    refreshEditorHeader();
    framework::bindTo(
        this, _assetStore->replaceMemoryContent(text, kUserTarget),
        [this](MemoryWriteResult result) {
            _writing = false;
            if (!result.written) {
                refreshEditorHeader();
                showMurnSnackBar(this,
                                 QStringLiteral("保存失败：") + result.reason.value_or(QString()),
                                 false, framework::ToastCard::kAutoCloseMs);
                return;
            }
            _editing = false;
            refresh();
            showMurnSnackBar(this, QStringLiteral("已保存"), true,
                             framework::ToastCard::kAutoCloseMs);
        },
        QStringLiteral("UserPanel: save"));
}

}  // namespace quintarel
