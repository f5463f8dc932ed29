#include "velmora/widgets/resource/file_preview_panel.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "framework/core/errors.h"
#include "framework/platform/owner_bound.h"
#include "velmora/core/worker_thread.h"
#include "velmora/widgets/file_preview/read_only_file_viewer.h"
#include "velmora/widgets/resource/file_tab_bar.h"
#include "velmora/widgets/resource/models/open_file_tab.h"

namespace velmora {

namespace {

struct PanelText {
    QString text;
    bool editable = false;  // whole file, valid UTF-8
    bool readable = true;
};

// On a worker: the file as text when it is small and valid UTF-8.
struct ReadPanelText {
    QString path;
    PanelText operator()() const {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {{}, false, false};
        if (file.size() > ReadOnlyFileViewer::maxTextBytes) return {{}, false, true};
        const QByteArray bytes = file.readAll();
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8(bytes);
        if (utf8.hasError()) return {{}, false, true};
        return {text, true, true};
    }
};

QLabel* panelMessage(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

}  // namespace

struct FilePreviewPanel::Tab {
    OpenFileTab state;
    QString resolved;  // canonical path inside the roots, empty when refused
    QWidget* page = nullptr;
    QPlainTextEdit* editor = nullptr;
    QPushButton* saveButton = nullptr;
    QLabel* status = nullptr;
};

FilePreviewPanel::FilePreviewPanel(AttachmentRoots roots, QWidget* parent)
    : QWidget(parent), _roots(std::move(roots)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _tabBar = new FileTabBar(160, this);
    column->addWidget(_tabBar);
    _pages = new QStackedWidget(this);
    _empty = panelMessage(QStringLiteral("没有打开的文件"), _pages);
    _pages->addWidget(_empty);
    column->addWidget(_pages, 1);
    connect(_tabBar, &FileTabBar::tabSelected, this,
            [this](const QString& path) { activate(path); });
    connect(_tabBar, &FileTabBar::tabClosed, this, [this](const QString& path) { closeTab(path); });
    connect(_tabBar, &FileTabBar::closeAllRequested, this, [this] {
        while (!_tabs.isEmpty()) closeTab(_tabs.first()->state.id());
    });
}

void FilePreviewPanel::setSaveHandler(SaveHandler handler) { _save = std::move(handler); }

void FilePreviewPanel::setRoots(AttachmentRoots roots) { _roots = std::move(roots); }

QList<QString> FilePreviewPanel::openPaths() const {
    QList<QString> paths;
    for (const Tab* tab : _tabs) paths.append(tab->state.id());
    return paths;
}

FilePreviewPanel::Tab* FilePreviewPanel::find(const QString& path) const {
    for (Tab* tab : _tabs)
        if (tab->state.id() == path) return tab;
    return nullptr;
}

QPlainTextEdit* FilePreviewPanel::editorFor(const QString& path) const {
    const Tab* tab = find(path);
    return tab ? tab->editor : nullptr;
}

QPushButton* FilePreviewPanel::saveButtonFor(const QString& path) const {
    const Tab* tab = find(path);
    return tab ? tab->saveButton : nullptr;
}

QLabel* FilePreviewPanel::statusFor(const QString& path) const {
    const Tab* tab = find(path);
    return tab ? tab->status : nullptr;
}

void FilePreviewPanel::refreshBar() {
    QList<OpenFileTab> tabs;
    for (const Tab* tab : _tabs) tabs.append(tab->state);
    _tabBar->setTabs(tabs, _active);
}

void FilePreviewPanel::activate(const QString& path) {
    Tab* tab = find(path);
    if (!tab) return;
    tab->state.touch();
    _active = path;
    _pages->setCurrentWidget(tab->page);
    refreshBar();
}

// The tab records are the panel's own; their pages are its children.
FilePreviewPanel::~FilePreviewPanel() { qDeleteAll(_tabs); }

void FilePreviewPanel::closeTab(const QString& path) {
    Tab* tab = find(path);
    if (!tab) return;
    // A copy: the caller may pass the tab's own id, which goes with the tab.
    const QString closing = path;
    const int index = _tabs.indexOf(tab);
    _tabs.removeAt(index);
    _pages->removeWidget(tab->page);
    tab->page->deleteLater();
    delete tab;
    if (_active == closing) {
        _active.reset();
        if (!_tabs.isEmpty()) {
            activate(_tabs.at(std::min<int>(index, int(_tabs.size()) - 1))->state.id());
            return;
        }
        _pages->setCurrentWidget(_empty);
    }
    refreshBar();
}

void FilePreviewPanel::_openFile(const WorkspaceFile& file) {
    if (find(file.path)) {
        activate(file.path);
        return;
    }
    while (_tabs.size() >= kMaxTabs) closeTab(_tabs.first()->state.id());
    auto* tab = new Tab{OpenFileTab(file), _roots.resolve(file.path)};
    tab->state.isLoading = true;
    tab->page = new QWidget(_pages);
    auto* column = new QVBoxLayout(tab->page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(panelMessage(QStringLiteral("正在加载…"), tab->page));
    _pages->addWidget(tab->page);
    _tabs.append(tab);
    activate(file.path);

    if (tab->resolved.isEmpty()) {
        showMessage(*tab, QStringLiteral("无法打开：文件不存在或不在工作区内"));
        return;
    }
    if (file.isImage() || !_save) {
        showReadOnly(*tab);
        return;
    }
    const QString path = file.path;
    framework::bindTo(
        tab->page, runOnWorker(ReadPanelText{tab->resolved}),
        [this, path](PanelText read) {
            Tab* current = find(path);
            if (!current) return;
            if (!read.readable) {
                showMessage(*current, QStringLiteral("无法读取文件"));
            } else if (read.editable && _save) {
                showContent(*current, read.text, true);
            } else {
                showReadOnly(*current);
            }
        },
        QStringLiteral("File preview text"));
}

namespace {
void replacePage(QWidget* page, QWidget* content) {
    QLayout* column = page->layout();
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    column->addWidget(content);
}
}  // namespace

void FilePreviewPanel::showMessage(Tab& tab, const QString& text) {
    replacePage(tab.page, panelMessage(text, tab.page));
    tab.state = tab.state.copyWith({.isLoading = false, .errorMessage = text});
    refreshBar();
    Q_EMIT fileLoaded(tab.state.id());
}

void FilePreviewPanel::showReadOnly(Tab& tab) {
    auto* viewer = new ReadOnlyFileViewer(1, tab.page);
    viewer->tabs()->tabBar()->hide();
    const QString path = tab.state.id();
    connect(viewer, &ReadOnlyFileViewer::fileLoaded, this, [this, path] {
        if (Tab* current = find(path)) {
            current->state = current->state.copyWith({.isLoading = false});
            refreshBar();
        }
        Q_EMIT fileLoaded(path);
    });
    replacePage(tab.page, viewer);
    viewer->openFile(tab.resolved);
}

void FilePreviewPanel::showContent(Tab& tab, const QString& text, bool editable) {
    auto* body = new QWidget(tab.page);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto* actions = new QHBoxLayout();
    actions->setContentsMargins(8, 4, 8, 4);
    tab.status = new QLabel(body);
    tab.status->setTextFormat(Qt::PlainText);
    actions->addWidget(tab.status, 1);
    tab.saveButton = new QPushButton(QStringLiteral("保存"), body);
    tab.saveButton->setEnabled(false);
    actions->addWidget(tab.saveButton);
    column->addLayout(actions);
    tab.editor = new QPlainTextEdit(body);
    tab.editor->setPlainText(text);
    tab.editor->setReadOnly(!editable);
    column->addWidget(tab.editor, 1);
    replacePage(tab.page, body);
    tab.state = tab.state.copyWith({.content = text, .isLoading = false});

    const QString path = tab.state.id();
    connect(tab.editor, &QPlainTextEdit::textChanged, this, [this, path] {
        Tab* current = find(path);
        if (!current || current->state.hasEdited) return;
        current->state = current->state.copyWith({.hasEdited = true});
        current->saveButton->setEnabled(true);
        current->status->clear();
        refreshBar();
    });
    connect(tab.saveButton, &QPushButton::clicked, this, [this, path] { save(path); });
    refreshBar();
    Q_EMIT fileLoaded(path);
}

void FilePreviewPanel::save(const QString& path) {
    Tab* tab = find(path);
    if (!tab || !tab->editor || !_save) return;
    const QString content = tab->editor->toPlainText();
    tab->saveButton->setEnabled(false);
    tab->status->setText(QStringLiteral("正在保存…"));
    auto run = [](SaveHandler handler, WorkspaceFile file,
                  QString text) -> QCoro::Task<std::optional<QString>> {
        try {
            auto saving = handler(std::move(file), std::move(text));
            co_await std::move(saving);
        } catch (...) {
            co_return framework::errorText(std::current_exception());
        }
        co_return std::nullopt;
    };
    framework::bindTo(
        tab->page, run(_save, tab->state.file, content),
        [this, path, content](std::optional<QString> failure) {
            Tab* current = find(path);
            if (!current) return;
            if (failure) {
                current->status->setText(QStringLiteral("保存失败：") + *failure);
                current->saveButton->setEnabled(true);
            } else {
                const bool changedSince = current->editor->toPlainText() != content;
                current->state =
                    current->state.copyWith({.content = content, .hasEdited = changedSince});
                current->saveButton->setEnabled(changedSince);
                current->status->setText(QStringLiteral("已保存"));
                refreshBar();
            }
            Q_EMIT saveFinished(path, !failure);
        },
        QStringLiteral("File preview save"));
}

}  // namespace velmora
