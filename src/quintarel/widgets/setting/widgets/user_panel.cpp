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
#include "quintarel/stores/murn_asset_store.h"
#include "quintarel/widgets/setting/widgets/markdown_split_editor.h"
#include "quintarel/widgets/setting/widgets/note_panel_parts.h"
#include "widgets/markdown/drisk_markdown.h"

namespace quintarel {

namespace {

const QColor kUserBlue(0xFF438AFFu);
const QString kUserTarget = QStringLiteral("user");

enum UserView { emptyView = 0, showView = 1, editView = 2 };

}  // namespace

UserPanel::UserPanel(std::shared_ptr<MurnAssetStore> store, QWidget* parent)
    : QWidget(parent), _assetStore(std::move(store)) {
    setObjectName(QStringLiteral("userPanel"));
    _views = new QStackedLayout(this);
    if (!_assetStore) {
        addMissingStoreNotice(_views, this);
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
    QLabel* title =
        addNoteEmptyPrompt(column, QStringLiteral("person"), 56, QStringLiteral("暂无用户画像"),
                           QStringLiteral("点击编辑按钮创建用户画像"), page);
    title->setObjectName(QStringLiteral("userPanelEmpty"));
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600;"));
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
    auto* head = noteHeading(QStringLiteral("person"), QStringLiteral("用户画像"), page);
    auto* edit = new QPushButton(framework::kitIcon(QStringLiteral("edit"), kUserBlue, 16),
                                 QStringLiteral("编辑"), page);
    edit->setObjectName(QStringLiteral("userPanelEdit"));
    edit->setFlat(true);
    connect(edit, &QPushButton::clicked, this, &UserPanel::_startEdit);
    head->addWidget(edit);
    column->addLayout(head);
    addNoteDivider(column, page);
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
    const NoteEditorView view =
        buildNoteEditorView(QStringLiteral("输入用户画像内容（支持 Markdown）..."), this);
    view.icon->setPixmap(
        framework::kitIconPixmap(QStringLiteral("edit"), kUserBlue, 18, devicePixelRatioF()));
    view.title->setText(QStringLiteral("编辑用户画像"));
    _counter = view.counter;
    _counter->setObjectName(QStringLiteral("userPanelCounter"));
    _counter->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
    _editor = view.editor;
    view.cancel->setObjectName(QStringLiteral("userPanelCancel"));
    connect(view.cancel, &QPushButton::clicked, this, &UserPanel::_cancelEdit);
    _confirm = view.confirm;
    _confirm->setText(QStringLiteral("保存"));
    _confirm->setObjectName(QStringLiteral("userPanelSave"));
    connect(_confirm, &QPushButton::clicked, this, &UserPanel::_save);
    connect(_editor->editor(), &QPlainTextEdit::textChanged, this, &UserPanel::refreshEditorHeader);
    return view.page;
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
            if (result.written) {
                _editing = false;
                refresh();
            } else {
                refreshEditorHeader();
            }
            showNoteWriteOutcome(this, result, QStringLiteral("已保存"));
        },
        QStringLiteral("UserPanel: save"));
}

}  // namespace quintarel
