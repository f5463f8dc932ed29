#include "velmora/widgets/resource/file_preview_panel.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/config/application.h"
#include "framework/core/errors.h"
#include "framework/platform/freed_memory_return.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/code_editor.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/html_preview.h"
#include "velmora/core/eventbus/velmic_events.h"
#include "velmora/core/worker_thread.h"
#include "velmora/widgets/common/widgets_logging.h"
#include "velmora/widgets/resource/csv_preview_table.h"
#include "velmora/widgets/resource/file_preview_tables.h"
#include "velmora/widgets/resource/file_tab_bar.h"
#include "velmora/widgets/resource/file_view_parts.h"

namespace velmora {

namespace {

constexpr int kPanelPreviewRows = 200;
const QMargins kPanelViewMargins(16, 16, 16, 16);

const framework::ColorScheme& panelScheme() { return framework::AppTheme::tokens().scheme; }

QColor panelAlpha(QColor colour, double alpha) {
    colour.setAlphaF(float(alpha));
    return colour;
}

QColor panelLineColour() {
    const framework::ColorScheme& scheme = panelScheme();
    return scheme.outlineVariant.isValid() ? panelAlpha(scheme.outlineVariant, 0.3)
                                           : scheme.onBackground;
}

// What the body of a tab shows; a change of kind rebuilds the view.
enum class BodyKind {
    loading,
    error,
    image,
    mdEditor,
    mdPreview,
    web,
    noWeb,
    htmlEditor,
    csv,
    text,
    none
};

struct PanelSaveOutcome {
    std::optional<QString> failure;
    bool writeFailed = false;
};

// Writes the text first when `target` is set, then awaits the host's save when there is one.
QCoro::Task<PanelSaveOutcome> runPanelSave(QString target, QString text,
                                           FilePreviewPanel::SaveHandler handler,
                                           WorkspaceFile file) {
    if (!target.isEmpty()) {
        // Named: g++ 12 destroys a temporary argument of a coroutine call inside co_await twice.
        WriteWorkspaceText write{target, text};
        auto writing = runOnWorker(std::move(write));
        std::optional<QString> written = co_await std::move(writing);
        if (written) co_return PanelSaveOutcome{written, true};
    }
    if (!handler) co_return PanelSaveOutcome{};
    std::optional<QString> failure;
    try {
        auto saving = handler(std::move(file), std::move(text));
        co_await std::move(saving);
    } catch (...) {
        failure = framework::errorText(std::current_exception());
    }
    co_return PanelSaveOutcome{failure, false};
}

}  // namespace

struct FilePreviewPanel::Tab {
    OpenFileTab state;
    QString resolved;  // canonical path inside the roots; empty when refused
    QStackedWidget* page = nullptr;
    QWidget* body = nullptr;  // the view made for the current kind, deleted on a change
    std::optional<BodyKind> shown;
    framework::CodeEditor* codeEditor = nullptr;
    framework::CodeEditor* mdEditor = nullptr;
    framework::HtmlPreview* webView = nullptr;
    quint64 load = 0;
};

namespace {
quint64 nextPanelLoad() {
    static quint64 counter = 0;
    return ++counter;
}
}  // namespace

FilePreviewPanel::FilePreviewPanel(AttachmentRoots roots, QWidget* parent)
    : QWidget(parent), _roots(std::move(roots)) {
    setObjectName(QStringLiteral("filePreviewPanel"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#filePreviewPanel { background: %1; border-left: 1px solid %2; }")
                      .arg(panelScheme().surface.name(QColor::HexArgb),
                           panelLineColour().name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 0, 0, 0);
    column->setSpacing(0);
    _tabBar = new FileTabBar(160, this);
    column->addWidget(_tabBar);
    _header = new QWidget(this);
    new QHBoxLayout(_header);
    column->addWidget(_header);
    _divider = new QWidget(this);
    auto* dividerRow = new QHBoxLayout(_divider);
    dividerRow->setContentsMargins(16, 0, 16, 0);
    auto* line = new QWidget(_divider);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(
        QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 transparent, "
                       "stop:0.5 %1, stop:1 transparent);")
            .arg(panelAlpha(panelScheme().outlineVariant, 0.2).name(QColor::HexArgb)));
    dividerRow->addWidget(line);
    column->addWidget(_divider);
    _pages = new QStackedWidget(this);
    _empty = buildFileViewNotice(QStringLiteral("tab"), 48, panelScheme().onSurfaceVariant,
                                 QStringLiteral("点击文件以打开"), _pages);
    _pages->addWidget(_empty);
    column->addWidget(_pages, 1);
    connect(_tabBar, &FileTabBar::tabSelected, this,
            [this](const QString& path) { _selectTab(path); });
    connect(_tabBar, &FileTabBar::tabClosed, this,
            [this](const QString& path) { _closeTab(path); });
    connect(_tabBar, &FileTabBar::closeAllRequested, this, [this] { _closeAllTabs(); });
    try {
        _openFileSubscription = VelmicBus::instance().on<OpenFileEvent>(
            [this](const OpenFileEvent& event) { handleOpenFileEvent(event); });
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraWidgets) << "File preview bus subscription (non-fatal):" << e.what();
    }
    refresh();
}

// The tab records are the panel's own; their pages are its children.
FilePreviewPanel::~FilePreviewPanel() {
    _openFileSubscription.cancel();
    qDeleteAll(_tabs);
    _tabs.clear();
}

void FilePreviewPanel::setSaveHandler(SaveHandler handler) {
    _save = std::move(handler);
    refreshHeader();
}

void FilePreviewPanel::setRoots(AttachmentRoots roots) { _roots = std::move(roots); }

void FilePreviewPanel::setFile(const WorkspaceFile& file) {
    if (_hostFile == file) return;
    _hostFile = file;
    _openFile(file);
}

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

const OpenFileTab* FilePreviewPanel::tabFor(const QString& path) const {
    const Tab* tab = find(path);
    return tab ? &tab->state : nullptr;
}

QPlainTextEdit* FilePreviewPanel::editorFor(const QString& path) const {
    const Tab* tab = find(path);
    if (!tab) return nullptr;
    if (tab->shown == BodyKind::mdEditor) return tab->mdEditor;
    if (tab->shown == BodyKind::htmlEditor) return tab->codeEditor;
    return nullptr;
}

QToolButton* FilePreviewPanel::headerButton(const QString& tip) const {
    for (QToolButton* button : _header->findChildren<QToolButton*>())
        if (button->toolTip() == tip && !button->property("gone").toBool()) return button;
    return nullptr;
}

QToolButton* FilePreviewPanel::saveButtonFor(const QString& path) const {
    return _active == path ? headerButton(QStringLiteral("保存")) : nullptr;
}

void FilePreviewPanel::_openFile(const WorkspaceFile& file) {
    if (find(file.path)) {
        activate(file.path);
        return;
    }
    if (_tabs.size() >= kMaxTabs) {
        Tab* oldest = nullptr;
        for (Tab* tab : _tabs) {
            if (tab->state.hasEdited) continue;
            if (!oldest || tab->state.lastAccessedAt < oldest->state.lastAccessedAt) oldest = tab;
        }
        if (!oldest) {
            framework::Application::toast(QStringLiteral("请先保存或关闭已编辑的文件"));
            return;
        }
        removeTab(QString(oldest->state.id()));
    }
    // The view is chosen by the name and the write goes to the path: both come from the path.
    WorkspaceFile named = file;
    named.name = QFileInfo(file.path).fileName();
    auto* tab = new Tab{OpenFileTab(named), _roots.resolve(file.path)};
    tab->page = new QStackedWidget(_pages);
    _pages->addWidget(tab->page);
    _tabs.append(tab);
    _active = file.path;
    loadFileContent(file.path);
}

void FilePreviewPanel::activate(const QString& path) {
    Tab* tab = find(path);
    if (!tab) return;
    tab->state.touch();
    _active = path;
    // A picture's view tests its file again.
    if (tab->shown == BodyKind::image) tab->shown.reset();
    refresh();
}

void FilePreviewPanel::_selectTab(const QString& path) { activate(path); }

void FilePreviewPanel::_closeTab(const QString& path) {
    const Tab* tab = find(path);
    if (!tab) return;
    if (!tab->state.hasEdited) {
        removeTab(QString(path));
        return;
    }
    const QString closing = path;
    framework::bindTo(
        this,
        framework::showConfirm(this, QStringLiteral("文件有未保存的修改，确定关闭吗？"),
                               {.startOnCancel = true}),
        [this, closing](std::optional<bool> confirmed) {
            if (confirmed.value_or(false)) removeTab(closing);
        },
        QStringLiteral("File preview close"));
}

void FilePreviewPanel::removeTab(const QString& path) {
    Tab* tab = find(path);
    if (!tab) return;
    // A copy: `path` may be the tab's own id, which goes with the tab.
    const QString closing = path;
    const int index = int(_tabs.indexOf(tab));
    _tabs.removeAt(index);
    _pages->removeWidget(tab->page);
    framework::returnFreedMemoryAfter(tab->page);
    tab->page->deleteLater();
    delete tab;
    if (_active == closing) {
        _active.reset();
        if (!_tabs.isEmpty()) {
            Tab* next = _tabs.at(std::min(index, int(_tabs.size()) - 1));
            next->state.touch();
            _active = next->state.id();
        }
    }
    refresh();
    if (_tabs.isEmpty() && _onAllTabsClosed) _onAllTabsClosed();
}

bool FilePreviewPanel::hasUnsavedEdits() const {
    return std::any_of(_tabs.begin(), _tabs.end(),
                       [](const Tab* tab) { return tab->state.hasEdited; });
}

void FilePreviewPanel::_closeAllTabs() {
    if (!hasUnsavedEdits()) {
        removeAllTabs();
        return;
    }
    framework::bindTo(
        this,
        framework::showConfirm(this, QStringLiteral("文件有未保存的修改，确定关闭吗？"),
                               {.startOnCancel = true}),
        [this](std::optional<bool> confirmed) {
            if (confirmed.value_or(false)) removeAllTabs();
        },
        QStringLiteral("File preview close all"));
}

void FilePreviewPanel::removeAllTabs() {
    for (Tab* tab : _tabs) {
        _pages->removeWidget(tab->page);
        framework::returnFreedMemoryAfter(tab->page);
        tab->page->deleteLater();
    }
    qDeleteAll(_tabs);
    _tabs.clear();
    _active.reset();
    refresh();
    if (_onClose) _onClose();
    if (_onAllTabsClosed) _onAllTabsClosed();
}

void FilePreviewPanel::loadFileContent(const QString& path) {
    Tab* tab = find(path);
    if (!tab) return;
    tab->state = tab->state.copyWith({.isLoading = true, .clearContent = true, .clearError = true});
    tab->load = nextPanelLoad();
    if (tab->resolved.isEmpty()) {
        tab->state = tab->state.copyWith(
            {.isLoading = false, .errorMessage = QStringLiteral("文件不存在: ") + path});
        refresh();
        Q_EMIT fileLoaded(path);
        return;
    }
    if (tab->state.file.isImage()) {
        tab->state = tab->state.copyWith({.isLoading = false});
        refresh();
        Q_EMIT fileLoaded(path);
        return;
    }
    refresh();
    const quint64 load = tab->load;
    framework::bindTo(
        this, runOnWorker(ReadWorkspaceText{tab->resolved}),
        [this, path, load](FileTextRead read) {
            Tab* current = find(path);
            if (!current || current->load != load) return;
            if (!read.exists) {
                current->state = current->state.copyWith(
                    {.isLoading = false, .errorMessage = QStringLiteral("文件不存在: ") + path});
            } else if (!read.text) {
                qCCritical(lcVelmoraWidgets).noquote()
                    << QStringLiteral("加载文件内容失败: ") + read.error;
                current->state = current->state.copyWith(
                    {.isLoading = false,
                     .errorMessage = QStringLiteral("加载文件失败: ") + read.error});
            } else {
                current->state =
                    current->state.copyWith({.content = *read.text, .isLoading = false});
                initControllersForTab(*current);
            }
            current->shown.reset();
            refresh();
            Q_EMIT fileLoaded(path);
        },
        QStringLiteral("File preview load"));
}

void FilePreviewPanel::initControllersForTab(Tab& tab) {
    if (!tab.state.content || !tab.state.isHtmlFile() || tab.webView) return;
    tab.webView = new framework::HtmlPreview(tab.page);
    tab.webView->setHtml(*tab.state.content, QFileInfo(tab.resolved).absolutePath());
    tab.page->addWidget(tab.webView);
}

void FilePreviewPanel::onEdited(const QString& path) {
    Tab* tab = find(path);
    if (!tab || tab->state.hasEdited) return;
    QPlainTextEdit* editor = tab->state.mdViewMode == MdViewMode::edit && tab->mdEditor
                                 ? tab->mdEditor
                                 : static_cast<QPlainTextEdit*>(tab->codeEditor);
    if (!editor || editor->toPlainText() == tab->state.content.value_or(QString())) return;
    tab->state = tab->state.copyWith({.hasEdited = true});
    refresh();
}

void FilePreviewPanel::_toggleMdViewMode(const QString& path) {
    Tab* tab = find(path);
    if (!tab) return;
    if (tab->state.mdViewMode == MdViewMode::preview) {
        if (!tab->mdEditor && tab->state.content) {
            tab->mdEditor = buildMarkdownEditor(*tab->state.content, kPanelViewMargins, tab->page);
            tab->page->addWidget(tab->mdEditor);
            connect(tab->mdEditor, &QPlainTextEdit::textChanged, this,
                    [this, path] { onEdited(path); });
        }
        tab->state = tab->state.copyWith({.mdViewMode = MdViewMode::edit});
    } else {
        OpenFileTab::Changes changes{.mdViewMode = MdViewMode::preview};
        if (tab->mdEditor) changes.content = tab->mdEditor->toPlainText();
        tab->state = tab->state.copyWith(changes);
    }
    tab->shown.reset();
    refresh();
}

void FilePreviewPanel::_toggleHtmlViewMode(const QString& path) {
    Tab* tab = find(path);
    if (!tab) return;
    if (tab->state.htmlViewMode == HtmlViewMode::preview) {
        if (!tab->codeEditor && tab->state.content) {
            tab->codeEditor = new framework::CodeEditor(tab->page);
            tab->codeEditor->setObjectName(QStringLiteral("htmlCodeEditor"));
            styleFileEditor(tab->codeEditor, kPanelViewMargins);
            tab->codeEditor->setLanguage(highlightLanguage(QStringLiteral("html")));
            tab->codeEditor->setTheme(fileCodeTheme());
            tab->codeEditor->setText(*tab->state.content);
            tab->page->addWidget(tab->codeEditor);
            connect(tab->codeEditor, &QPlainTextEdit::textChanged, this,
                    [this, path] { onEdited(path); });
        }
        tab->state = tab->state.copyWith({.htmlViewMode = HtmlViewMode::code});
    } else {
        if (tab->webView && tab->codeEditor) tab->webView->reloadWith(tab->codeEditor->text());
        tab->state = tab->state.copyWith({.htmlViewMode = HtmlViewMode::preview});
    }
    tab->shown.reset();
    refresh();
}

void FilePreviewPanel::_copyContent(const QString& path) {
    const Tab* tab = find(path);
    if (!tab) return;
    std::optional<QString> text = tab->state.content;
    if (tab->shown == BodyKind::mdEditor) text = tab->mdEditor->toPlainText();
    if (tab->shown == BodyKind::htmlEditor) text = tab->codeEditor->text();
    if (!text) return;
    QGuiApplication::clipboard()->setText(*text);
    framework::Application::toast(QStringLiteral("已复制到剪贴板"));
}

void FilePreviewPanel::_saveContent(const QString& path) {
    Tab* tab = find(path);
    if (!tab) return;
    const bool markdown = tab->state.extension() == QStringLiteral("md") && tab->mdEditor;
    const bool html = !markdown && _save && tab->codeEditor;
    if (!markdown && !html) return;
    const QString text = markdown ? tab->mdEditor->toPlainText() : tab->codeEditor->text();
    // The path must still resolve to the file that was opened.
    const QString target = _roots.resolve(path);
    if (target.isEmpty() || target != tab->resolved) {
        framework::Application::toast(QStringLiteral("保存失败: 文件不存在: ") + path);
        Q_EMIT saveFinished(path, false);
        return;
    }
    framework::bindTo(
        this, runPanelSave(markdown ? target : QString(), text, _save, tab->state.file),
        [this, path, text](PanelSaveOutcome outcome) {
            if (outcome.writeFailed)
                qCWarning(lcVelmoraWidgets).noquote()
                    << QStringLiteral("保存 MD 文件失败: ") + *outcome.failure;
            finishSave(path, text, outcome.failure);
        },
        QStringLiteral("File preview save"));
}

void FilePreviewPanel::finishSave(const QString& path, const QString& text,
                                  std::optional<QString> failure) {
    if (failure) {
        framework::Application::toast(QStringLiteral("保存失败: ") + *failure);
        Q_EMIT saveFinished(path, false);
        return;
    }
    if (Tab* tab = find(path)) {
        if (tab->webView && tab->state.isHtmlFile()) tab->webView->reloadWith(text);
        // Typing during the save leaves the newer text edited.
        const QPlainTextEdit* editor =
            tab->mdEditor && !tab->state.isHtmlFile() ? tab->mdEditor : tab->codeEditor;
        const bool changedSince = editor && editor->toPlainText() != text;
        tab->state = tab->state.copyWith({.content = text, .hasEdited = changedSince});
        refresh();
    }
    framework::Application::toast(QStringLiteral("已保存"));
    Q_EMIT saveFinished(path, true);
}

void FilePreviewPanel::_openInBrowser(const QString& path) {
    if (const Tab* tab = find(path)) openFileInBrowser(tab->resolved);
}

void FilePreviewPanel::_refreshHtmlPreview(const QString& path) {
    Tab* tab = find(path);
    if (!tab || !tab->webView) return;
    tab->webView->reloadWith(tab->codeEditor ? tab->codeEditor->text()
                                             : tab->state.content.value_or(QString()));
}

void FilePreviewPanel::handleOpenFileEvent(const OpenFileEvent& event) {
    if (event.path.isEmpty()) return;
    WorkspaceFile file;
    file.id = event.path;
    file.path = event.path;
    file.name = QFileInfo(event.path).fileName();
    file.type = WorkspaceFile::inferTypeFromExtension(QFileInfo(event.path).suffix());
    _openFile(file);
}

void FilePreviewPanel::refresh() {
    _unsaved.mark(hasUnsavedEdits());
    QList<OpenFileTab> tabs;
    for (const Tab* tab : _tabs) tabs.append(tab->state);
    _tabBar->setTabs(tabs, _active);
    refreshHeader();
    Tab* active = _active ? find(*_active) : nullptr;
    if (active) {
        refreshBody(*active);
        _pages->setCurrentWidget(active->page);
    } else {
        _pages->setCurrentWidget(_empty);
    }
}

void FilePreviewPanel::refreshHeader() {
    const Tab* tab = _active ? find(*_active) : nullptr;
    _header->setVisible(tab != nullptr);
    _divider->setVisible(tab != nullptr);
    QLayout* old = _header->layout();
    while (QLayoutItem* item = old->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->setProperty("gone", true);
            widget->hide();
            widget->deleteLater();
        }
        delete item->layout();
        delete item;
    }
    if (!tab) return;
    auto* row = static_cast<QHBoxLayout*>(old);
    row->setContentsMargins(16, 12, 12, 12);
    row->setSpacing(0);
    const OpenFileTab& state = tab->state;
    const QString path = state.id();
    const framework::ColorScheme& scheme = panelScheme();
    row->addWidget(buildFileHeaderIcon(state.name(), 32, 20, 8, _header));
    row->addSpacing(12);

    auto* titles = new QWidget(_header);
    auto* titleColumn = new QVBoxLayout(titles);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(2);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    auto* name = new QLabel(titles);
    name->setObjectName(QStringLiteral("fileName"));
    name->setTextFormat(Qt::PlainText);
    name->setText(state.name());
    name->setToolTip(path);
    name->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600;"));
    nameRow->addWidget(name);
    if (state.hasEdited) nameRow->addWidget(buildEditedBadge(6, 2, titles));
    nameRow->addStretch(1);
    titleColumn->addLayout(nameRow);
    auto* info = new QLabel(titles);
    info->setObjectName(QStringLiteral("fileInfo"));
    info->setTextFormat(Qt::PlainText);
    info->setText(fileInfoParts(state).join(QStringLiteral(" • ")));
    info->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;")
                            .arg(scheme.onSurfaceVariant.name(QColor::HexArgb)));
    titleColumn->addWidget(info);
    row->addWidget(titles, 1);

    const bool markdown = state.extension() == QStringLiteral("md");
    const bool html = state.isHtmlFile();
    auto addButton = [&](const QString& icon, const QString& tip, auto action) {
        QToolButton* button = buildFileIconButton(icon, 18, tip, _header);
        connect(button, &QToolButton::clicked, this,
                [this, path, action] { (this->*action)(path); });
        row->addWidget(button);
        row->addSpacing(4);
        return button;
    };
    auto addToggle = [&](const QString& icon, const QString& tip, bool active, auto action) {
        QToolButton* toggle = buildModeToggle(icon, 14, 6, active, tip, _header);
        connect(toggle, &QToolButton::clicked, this, [this, path, active, action] {
            if (!active) (this->*action)(path);
        });
        row->addWidget(toggle);
    };
    if (markdown) {
        addToggle(QStringLiteral("visibility"), QStringLiteral("预览"),
                  state.mdViewMode == MdViewMode::preview, &FilePreviewPanel::_toggleMdViewMode);
        row->addSpacing(4);
        addToggle(QStringLiteral("edit"), QStringLiteral("编辑"),
                  state.mdViewMode == MdViewMode::edit, &FilePreviewPanel::_toggleMdViewMode);
        row->addSpacing(8);
    }
    if (html) {
        addToggle(QStringLiteral("visibility"), QStringLiteral("预览"),
                  state.htmlViewMode == HtmlViewMode::preview,
                  &FilePreviewPanel::_toggleHtmlViewMode);
        row->addSpacing(4);
        addToggle(QStringLiteral("code"), QStringLiteral("代码"),
                  state.htmlViewMode == HtmlViewMode::code, &FilePreviewPanel::_toggleHtmlViewMode);
        row->addSpacing(8);
        addButton(QStringLiteral("open_in_new"), QStringLiteral("在浏览器中打开"),
                  &FilePreviewPanel::_openInBrowser);
        if (state.htmlViewMode == HtmlViewMode::preview)
            addButton(QStringLiteral("refresh"), QStringLiteral("刷新预览"),
                      &FilePreviewPanel::_refreshHtmlPreview);
    }
    if (markdown && state.mdViewMode == MdViewMode::edit && state.hasEdited)
        addButton(QStringLiteral("save"), QStringLiteral("保存"), &FilePreviewPanel::_saveContent);
    if (html && state.htmlViewMode == HtmlViewMode::code && state.hasEdited)
        addButton(QStringLiteral("save"), QStringLiteral("保存"), &FilePreviewPanel::_saveContent)
            ->setEnabled(bool(_save));
    addButton(QStringLiteral("content_copy"), QStringLiteral("复制内容"),
              &FilePreviewPanel::_copyContent)
        ->setEnabled(state.content.has_value());
}

void FilePreviewPanel::refreshBody(Tab& tab) {
    const OpenFileTab& state = tab.state;
    const std::optional<QString> extension = state.extension();
    BodyKind kind = BodyKind::none;
    if (state.isLoading)
        kind = BodyKind::loading;
    else if (state.errorMessage)
        kind = BodyKind::error;
    else if (state.file.isImage())
        kind = BodyKind::image;
    else if (state.content && extension == QStringLiteral("md"))
        kind = state.mdViewMode == MdViewMode::edit && tab.mdEditor ? BodyKind::mdEditor
                                                                    : BodyKind::mdPreview;
    else if (state.content && state.isHtmlFile())
        kind = state.htmlViewMode == HtmlViewMode::preview
                   ? (tab.webView ? BodyKind::web : BodyKind::noWeb)
                   : (tab.codeEditor ? BodyKind::htmlEditor : BodyKind::text);
    else if (state.content && extension == QStringLiteral("csv"))
        kind = BodyKind::csv;
    else if (state.content)
        kind = BodyKind::text;
    if (tab.shown == kind) return;
    tab.shown = kind;
    if (tab.body) {
        tab.page->removeWidget(tab.body);
        tab.body->deleteLater();
        tab.body = nullptr;
    }
    const framework::ColorScheme& scheme = panelScheme();
    const QString text = state.content.value_or(QString());
    switch (kind) {
        case BodyKind::mdEditor:
            tab.page->setCurrentWidget(tab.mdEditor);
            return;
        case BodyKind::web:
            tab.page->setCurrentWidget(tab.webView);
            return;
        case BodyKind::htmlEditor:
            tab.page->setCurrentWidget(tab.codeEditor);
            return;
        case BodyKind::loading:
            tab.body = buildFileViewLoading(tab.page);
            break;
        case BodyKind::error:
            tab.body = buildFileViewNotice(QStringLiteral("error_outline"), 48, scheme.error,
                                           *state.errorMessage, tab.page);
            break;
        case BodyKind::image:
            tab.body = new FileImageView(tab.resolved, tab.page);
            break;
        case BodyKind::mdPreview:
            tab.body = buildMarkdownPreview(text, text.contains(QStringLiteral("[^")),
                                            kPanelViewMargins, tab.page);
            break;
        case BodyKind::noWeb:
            tab.body = buildFileViewNotice(QStringLiteral("language"), 48, scheme.onSurfaceVariant,
                                           QStringLiteral("无法加载预览"), tab.page);
            break;
        case BodyKind::csv:
            tab.body = new CsvPreviewTable(text, kPanelPreviewRows, tab.page);
            break;
        case BodyKind::text:
            tab.body = buildTextPreview(
                text, state.file.isCode() ? highlightLanguage(extension) : std::nullopt, false,
                kPanelViewMargins, tab.page);
            break;
        case BodyKind::none:
            tab.body =
                buildFileViewNotice(QStringLiteral("description"), 48, scheme.onSurfaceVariant,
                                    QStringLiteral("选择文件以预览"), tab.page);
            break;
    }
    tab.page->addWidget(tab.body);
    tab.page->setCurrentWidget(tab.body);
}

}  // namespace velmora
