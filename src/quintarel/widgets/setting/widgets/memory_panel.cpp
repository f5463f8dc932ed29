#include "quintarel/widgets/setting/widgets/memory_panel.h"

#include <QAbstractListModel>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "framework/config/application.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/virtual_list_delegate.h"
#include "framework/platform/virtual_list_view.h"
#include "quintarel/stores/murn_asset_store.h"
#include "quintarel/widgets/setting/widgets/markdown_split_editor.h"
#include "quintarel/widgets/setting/widgets/note_panel_parts.h"
#include "widgets/markdown/drisk_markdown.h"

namespace quintarel {

namespace {

const QString kEntrySeparator = QStringLiteral("\n---\n");
const QString kResetMemory = QStringLiteral("# Murn Memory\n\n");
const QColor kMemoryError(0xFFE53935u);
const QColor kMemoryAmber(0xFFFFA000u);
const QColor kMemoryGreen(0xFF43A047u);
const QColor kMemoryMuted(0xFF9E9E9Eu);
const QColor kMemoryBlue(0xFF438AFFu);

QColor capacityColour(double ratio) {
    if (ratio > 0.8) return kMemoryError;
    if (ratio > 0.5) return kMemoryAmber;
    return kMemoryGreen;
}

QString capacityText(qsizetype length) {
    return QStringLiteral("%1 / %2 字").arg(length).arg(MurnAssetStore::kMaxMemoryChars);
}

// One entry: its number, its length, "编辑" and "删除", and the entry as markdown.
class MemoryEntryCard : public QFrame {
public:
    MemoryEntryCard(std::function<void(int, const QString&)> edit, std::function<void(int)> remove,
                    QWidget* parent)
        : QFrame(parent) {
        setObjectName(QStringLiteral("memoryEntryCard"));
        setStyleSheet(
            QStringLiteral("#memoryEntryCard { background: white; border: 1px solid #E6E6E6; "
                           "border-radius: 8px; }"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 8, 12, 10);
        auto* head = new QHBoxLayout;
        badge = new QLabel(this);
        badge->setObjectName(QStringLiteral("memoryEntryNumber"));
        badge->setStyleSheet(QStringLiteral(
            "background: #EEF4FF; color: #438AFF; border-radius: 9px; padding: 1px 7px;"));
        head->addWidget(badge);
        length = new QLabel(this);
        length->setStyleSheet(QStringLiteral("color: #9E9E9E; font-size: 12px;"));
        head->addWidget(length);
        head->addStretch(1);
        auto* editButton =
            new QPushButton(framework::kitIcon(QStringLiteral("edit"), kMemoryBlue, 16),
                            QStringLiteral("编辑"), this);
        editButton->setObjectName(QStringLiteral("memoryEntryEdit"));
        editButton->setFlat(true);
        connect(editButton, &QPushButton::clicked, this, [this, edit] { edit(index, text); });
        head->addWidget(editButton);
        auto* deleteButton =
            new QPushButton(framework::kitIcon(QStringLiteral("delete"), kMemoryError, 16),
                            QStringLiteral("删除"), this);
        deleteButton->setObjectName(QStringLiteral("memoryEntryDelete"));
        deleteButton->setFlat(true);
        deleteButton->setStyleSheet(QStringLiteral("color: #E53935;"));
        connect(deleteButton, &QPushButton::clicked, this, [this, remove] { remove(index); });
        head->addWidget(deleteButton);
        column->addLayout(head);
        markdown = new widgets::DriskMarkdown(this);
        column->addWidget(markdown);
    }

    void bind(int row, const QString& entry) {
        index = row;
        text = entry;
        badge->setText(QString::number(row + 1));
        length->setText(QStringLiteral("%1 字").arg(entry.size()));
        markdown->setContent(renderedNoteText(entry));
    }

    int index = -1;
    QString text;
    QLabel* badge;
    QLabel* length;
    widgets::DriskMarkdown* markdown;
};

}  // namespace

// The entries as rows of a virtual list, one card each, 8 px apart.
class MemoryEntryRows : public QAbstractListModel, public framework::VirtualListDelegate {
public:
    MemoryEntryRows(std::function<void(int, const QString&)> edit, std::function<void(int)> remove)
        : _edit(std::move(edit)), _remove(std::move(remove)) {}

    void setEntries(const QStringList& entries) {
        beginResetModel();
        _entries = entries;
        ++_generation;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(_entries.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        switch (role) {
            case framework::VirtualListView::KeyRole:
                return QStringLiteral("entry:%1").arg(index.row());
            case framework::VirtualListView::RevisionRole:
                return QVariant::fromValue<quint64>(_generation * 1000003u +
                                                    qHash(_entries[index.row()]));
            case framework::VirtualListView::KindRole:
                return 0;
            default:
                return {};
        }
    }
    QWidget* createWidget(int, QWidget* parent) override {
        auto* holder = new QWidget(parent);
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(12, 4, 12, 4);
        column->addWidget(new MemoryEntryCard(_edit, _remove, holder));
        return holder;
    }
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) override {
        widget->findChild<MemoryEntryCard*>()->bind(index.row(), _entries[index.row()]);
    }
    void releaseWidget(QWidget* widget, QVariantHash&) override {
        widget->findChild<MemoryEntryCard*>()->bind(-1, QString());
    }
    int estimateHeight(const QModelIndex& index, int) const override {
        return 72 + static_cast<int>(_entries[index.row()].count(QLatin1Char('\n'))) * 20;
    }

private:
    std::function<void(int, const QString&)> _edit;
    std::function<void(int)> _remove;
    QStringList _entries;
    quint64 _generation = 0;
};

MemoryPanel::MemoryPanel(std::shared_ptr<MurnAssetStore> store, QWidget* parent)
    : QWidget(parent), _assetStore(std::move(store)) {
    setObjectName(QStringLiteral("memoryPanel"));
    _views = new QStackedLayout(this);
    if (!_assetStore) {
        addMissingStoreNotice(_views, this);
        return;
    }
    _rows = std::make_unique<MemoryEntryRows>(
        [this](int index, const QString& text) { _startEdit(index, text); },
        [this](int index) { _deleteEntry(index); });
    _views->addWidget(buildListView());
    _views->addWidget(buildEditorView());
    connect(_assetStore.get(), &MurnAssetStore::memoryContentChanged, this, &MemoryPanel::refresh);
    refresh();
}

MemoryPanel::~MemoryPanel() {
    // The view lets go of the rows before they go.
    if (_list) _list->setModel(nullptr);
}

QStringList MemoryPanel::_parseEntries(const QString& text) {
    if (text.trimmed().isEmpty()) return {};
    if (_isMonolithic(text)) return {text.trimmed()};
    QStringList pieces = text.split(kEntrySeparator);
    pieces.removeFirst();
    QStringList entries;
    for (const QString& piece : pieces) {
        const QString entry = piece.trimmed();
        if (!entry.isEmpty()) entries.append(entry);
    }
    return entries;
}

bool MemoryPanel::_isMonolithic(const QString& text) {
    return !text.trimmed().isEmpty() && !text.contains(kEntrySeparator);
}

double MemoryPanel::_capacityRatio(qsizetype length) {
    const qsizetype bounded = std::clamp<qsizetype>(length, 0, MurnAssetStore::kMaxMemoryChars);
    return static_cast<double>(bounded) / static_cast<double>(MurnAssetStore::kMaxMemoryChars);
}

QString MemoryPanel::_buildContent(const QString& current, const QStringList& entries) {
    QString text = current.split(kEntrySeparator).first().trimmed() + QLatin1Char('\n');
    for (const QString& entry : entries)
        text += kEntrySeparator + QLatin1Char('\n') + entry + QLatin1Char('\n');
    return text;
}

QWidget* MemoryPanel::buildListView() {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 12, 16, 12);
    auto* head = noteHeading(QStringLiteral("inbox"), QStringLiteral("记忆容量"), page);
    _gaugeText = new QLabel(page);
    _gaugeText->setObjectName(QStringLiteral("memoryGaugeText"));
    head->addWidget(_gaugeText);
    column->addLayout(head);
    _gauge = new QProgressBar(page);
    _gauge->setObjectName(QStringLiteral("memoryGauge"));
    _gauge->setRange(0, 1000);
    _gauge->setTextVisible(false);
    _gauge->setFixedHeight(6);
    column->addWidget(_gauge);
    addNoteDivider(column, page);

    auto* body = new QWidget(page);
    _listOrEmpty = new QStackedLayout(body);
    auto* empty = new QWidget(body);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    addNoteEmptyPrompt(emptyColumn, QStringLiteral("inbox"), 48, QStringLiteral("暂无记忆"),
                       QStringLiteral("点击下方按钮添加第一条记忆"), empty)
        ->setObjectName(QStringLiteral("memoryEmpty"));
    emptyColumn->addStretch(1);
    _listOrEmpty->addWidget(empty);
    _list = new framework::VirtualListView(body);
    _list->setObjectName(QStringLiteral("memoryEntries"));
    _list->setFrameShape(QFrame::NoFrame);
    _list->setDelegate(_rows.get());
    _list->setModel(_rows.get());
    _listOrEmpty->addWidget(_list);
    column->addWidget(body, 1);

    auto* add = new QPushButton(framework::kitIcon(QStringLiteral("add"), kMemoryBlue, 18),
                                QStringLiteral("新增记忆条目"), page);
    add->setObjectName(QStringLiteral("memoryAdd"));
    add->setMinimumHeight(40);
    add->setStyleSheet(QStringLiteral(
        "QPushButton { border: 1px solid #438AFF; border-radius: 8px; color: #438AFF; }"));
    connect(add, &QPushButton::clicked, this, &MemoryPanel::_startAdd);
    column->addWidget(add);
    return page;
}

QWidget* MemoryPanel::buildEditorView() {
    const NoteEditorView view = buildNoteEditorView(QStringLiteral("输入记忆内容..."), this);
    _editorIcon = view.icon;
    _editorTitle = view.title;
    _editorTitle->setObjectName(QStringLiteral("memoryEditorTitle"));
    _editorCounter = view.counter;
    _editorCounter->setObjectName(QStringLiteral("memoryEditorCounter"));
    _editor = view.editor;
    view.cancel->setObjectName(QStringLiteral("memoryEditorCancel"));
    connect(view.cancel, &QPushButton::clicked, this, &MemoryPanel::_exitEditor);
    _editorConfirm = view.confirm;
    _editorConfirm->setObjectName(QStringLiteral("memoryEditorConfirm"));
    connect(_editorConfirm, &QPushButton::clicked, this,
            [this] { _saveEntry(_editor->editor()->toPlainText().trimmed()); });
    connect(_editor->editor(), &QPlainTextEdit::textChanged, this,
            &MemoryPanel::refreshEditorHeader);
    return view.page;
}

void MemoryPanel::refresh() {
    const QString text = _assetStore->memoryContent();
    _entries = _parseEntries(text);
    const double ratio = _capacityRatio(text.size());
    const QColor colour = capacityColour(ratio);
    _gaugeText->setText(capacityText(text.size()));
    _gaugeText->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;").arg(colour.name()));
    _gauge->setValue(static_cast<int>(ratio * 1000));
    _gauge->setStyleSheet(
        QStringLiteral("QProgressBar { background: #EEEEEE; border: none; border-radius: 3px; }"
                       "QProgressBar::chunk { background: %1; border-radius: 3px; }")
            .arg(colour.name()));
    _rows->setEntries(_entries);
    _listOrEmpty->setCurrentIndex(_entries.isEmpty() ? 0 : 1);
    _views->setCurrentIndex(_editorMode ? 1 : 0);
    refreshEditorHeader();
}

void MemoryPanel::refreshEditorHeader() {
    if (!_editorTitle) return;
    const bool adding = _editorMode == QStringLiteral("add");
    _editorTitle->setText(adding ? QStringLiteral("新增记忆") : QStringLiteral("编辑记忆"));
    _editorIcon->setPixmap(
        framework::kitIconPixmap(adding ? QStringLiteral("add") : QStringLiteral("edit"),
                                 kMemoryBlue, 18, devicePixelRatioF()));
    const QString text = _editor->editor()->toPlainText();
    _unsaved.mark(_editorMode && text.trimmed() != _editorStart.trimmed());
    _editorCounter->setText(capacityText(text.size()));
    _editorCounter->setStyleSheet(
        QStringLiteral("color: %1;")
            .arg((text.size() > MurnAssetStore::kMaxMemoryChars ? kMemoryError : kMemoryMuted)
                     .name()));
    _editorConfirm->setText(adding ? QStringLiteral("添加") : QStringLiteral("保存"));
    _editorConfirm->setEnabled(!_writing && !text.trimmed().isEmpty());
}

void MemoryPanel::_startAdd() {
    if (!_assetStore) return;
    _editorStart.clear();
    _editor->editor()->clear();
    _editorMode = QStringLiteral("add");
    _editingIndex.reset();
    refresh();
}

void MemoryPanel::_startEdit(int index, const QString& text) {
    if (!_assetStore) return;
    _editorStart = text;
    _editor->editor()->setPlainText(text);
    _editorMode = QStringLiteral("edit");
    _editingIndex = index;
    refresh();
}

void MemoryPanel::_exitEditor() {
    _editorMode.reset();
    _editingIndex.reset();
    _unsaved.clear();
    if (_assetStore) refresh();
}

void MemoryPanel::_saveEntry(const QString& text) {
    if (!_assetStore || !_editorMode || _writing) return;
    const bool append = *_editorMode == QStringLiteral("add");
    QString replacement = text;
    if (!append) {
        const QString current = _assetStore->memoryContent();
        if (!_isMonolithic(current)) {
            QStringList entries = _parseEntries(current);
            if (!_editingIndex || *_editingIndex < 0 || *_editingIndex >= entries.size()) return;
            entries[*_editingIndex] = text;
            replacement = _buildContent(current, entries);
        }
    }
    QCoro::Task<MemoryWriteResult> write =
        append ? _assetStore->addMemoryEntry(text) : _assetStore->replaceMemoryContent(replacement);
    _writing = true;
    refreshEditorHeader();
    framework::bindTo(
        this, std::move(write),
        [this](MemoryWriteResult result) {
            _writing = false;
            if (result.written)
                _exitEditor();
            else
                refreshEditorHeader();
            showNoteWriteOutcome(this, result, QStringLiteral("已保存"));
        },
        QStringLiteral("MemoryPanel: save"));
}

void MemoryPanel::_deleteEntry(int index) {
    if (!_assetStore || _writing) return;
    const QString current = _assetStore->memoryContent();
    QString replacement = kResetMemory;
    if (!_isMonolithic(current)) {
        QStringList entries = _parseEntries(current);
        if (index < 0 || index >= entries.size()) return;
        entries.removeAt(index);
        replacement = _buildContent(current, entries);
    }
    QCoro::Task<MemoryWriteResult> write = _assetStore->replaceMemoryContent(replacement);
    _writing = true;
    framework::bindTo(
        this, std::move(write),
        [this](MemoryWriteResult result) {
            _writing = false;
            refreshEditorHeader();
            showNoteWriteOutcome(this, result, QStringLiteral("已删除"));
        },
        QStringLiteral("MemoryPanel: delete"));
}

}  // namespace quintarel
