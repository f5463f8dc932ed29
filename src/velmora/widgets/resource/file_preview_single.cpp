#include "velmora/widgets/resource/file_preview_single.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/code_editor.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/html_preview.h"
#include "velmora/core/worker_thread.h"
#include "velmora/widgets/common/widgets_logging.h"
#include "velmora/widgets/resource/file_preview_tables.h"
#include "velmora/widgets/resource/file_view_parts.h"

namespace velmora {

namespace {

const QMargins kSingleViewMargins(16, 12, 16, 32);

const framework::ColorScheme& singleScheme() { return framework::AppTheme::tokens().scheme; }

// What the body shows; a change of kind rebuilds the view.
enum class SingleBody {
    loading,
    error,
    image,
    mdEditor,
    mdPreview,
    web,
    noWeb,
    codeEditor,
    code,
    text,
    none
};

}  // namespace

void FilePreviewSingleOpener::openPreview(const WorkspaceFile& file, const AttachmentRoots& roots,
                                          QWidget* context) {
    FilePreviewSingle::open(context, file, roots);
}

FilePreviewSingle* FilePreviewSingle::open(QWidget* context, const WorkspaceFile& file,
                                           AttachmentRoots roots) {
    QWidget* window = context ? context->window() : nullptr;
    auto* page = new FilePreviewSingle(window, file, std::move(roots));
    if (window) {
        page->setGeometry(window->rect());
        window->installEventFilter(page);
    }
    page->show();
    page->raise();
    page->setFocus();
    return page;
}

FilePreviewSingle::FilePreviewSingle(QWidget* window, const WorkspaceFile& file,
                                     AttachmentRoots roots)
    : QWidget(window), _roots(std::move(roots)), _tab([&] {
          // The view is chosen by the name and the write goes to the path: both from the path.
          WorkspaceFile named = file;
          named.name = QFileInfo(file.path).fileName();
          return OpenFileTab(named);
      }()) {
    setObjectName(QStringLiteral("filePreviewSingle"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#filePreviewSingle { background: %1; }")
                      .arg(singleScheme().surface.name(QColor::HexArgb)));
    setFocusPolicy(Qt::StrongFocus);
    _resolved = _roots.resolve(file.path);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _appBar = new QWidget(this);
    new QHBoxLayout(_appBar);
    column->addWidget(_appBar);
    _pages = new QStackedWidget(this);
    column->addWidget(_pages, 1);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    _loadFileContent();
}

bool FilePreviewSingle::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void FilePreviewSingle::closeEvent(QCloseEvent* event) {
    if (!_tab.hasEdited || _leaveConfirmed) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    if (_askingToLeave) return;
    _askingToLeave = true;
    framework::bindTo(
        this, framework::showConfirm(this, QStringLiteral("文件有未保存的修改，确定关闭吗？")),
        [this](std::optional<bool> confirmed) {
            _askingToLeave = false;
            if (!confirmed.value_or(false)) return;
            _leaveConfirmed = true;
            close();
        },
        QStringLiteral("File preview page close"));
}

void FilePreviewSingle::_loadFileContent() {
    _tab = _tab.copyWith({.isLoading = true, .clearContent = true, .clearError = true});
    const QString path = _tab.id();
    if (_resolved.isEmpty()) {
        _tab = _tab.copyWith(
            {.isLoading = false, .errorMessage = QStringLiteral("文件不存在: ") + path});
    } else if (_tab.file.isImage()) {
        _tab = _tab.copyWith({.isLoading = false});
    } else {
        _buildAppBar();
        _buildBody();
        framework::bindTo(
            this, runOnWorker(ReadWorkspaceText{_resolved}),
            [this, path](FileTextRead read) {
                if (!read.exists) {
                    _tab = _tab.copyWith({.isLoading = false,
                                          .errorMessage = QStringLiteral("文件不存在: ") + path});
                } else if (!read.text) {
                    qCCritical(lcVelmoraWidgets).noquote()
                        << QStringLiteral("加载文件内容失败: ") + read.error;
                    _tab =
                        _tab.copyWith({.isLoading = false,
                                       .errorMessage = QStringLiteral("加载失败: ") + read.error});
                } else {
                    _tab = _tab.copyWith({.content = *read.text, .isLoading = false});
                    _initControllers();
                }
                _buildAppBar();
                _buildBody();
                // Queued: a read that ends before the wait begins resumes inside open(), before
                // its caller could connect.
                QMetaObject::invokeMethod(
                    this, [this] { Q_EMIT loaded(); }, Qt::QueuedConnection);
            },
            QStringLiteral("File preview page load"));
        return;
    }
    _buildAppBar();
    _buildBody();
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT loaded(); }, Qt::QueuedConnection);
}

void FilePreviewSingle::_initControllers() {
    if (!_tab.content || !_tab.isHtmlFile() || _webView) return;
    _webView = new framework::HtmlPreview(_pages);
    _webView->setHtml(*_tab.content, QFileInfo(_resolved).absolutePath());
    _pages->addWidget(_webView);
}

void FilePreviewSingle::_onEdited() {
    if (_tab.hasEdited) return;
    const QPlainTextEdit* shown = editor();
    if (!shown || shown->toPlainText() == _tab.content.value_or(QString())) return;
    _tab = _tab.copyWith({.hasEdited = true});
    _buildAppBar();
}

QPlainTextEdit* FilePreviewSingle::editor() const {
    if (_shown == int(SingleBody::mdEditor)) return _mdEditor;
    if (_shown == int(SingleBody::codeEditor)) return _codeEditor;
    return nullptr;
}

void FilePreviewSingle::_toggleMdViewMode() {
    if (_tab.mdViewMode == MdViewMode::preview) {
        if (!_mdEditor && _tab.content) {
            _mdEditor = buildMarkdownEditor(*_tab.content, kSingleViewMargins, _pages);
            _pages->addWidget(_mdEditor);
            connect(_mdEditor, &QPlainTextEdit::textChanged, this, [this] { _onEdited(); });
        }
        _tab = _tab.copyWith({.mdViewMode = MdViewMode::edit});
    } else {
        OpenFileTab::Changes changes{.mdViewMode = MdViewMode::preview};
        if (_mdEditor) changes.content = _mdEditor->toPlainText();
        _tab = _tab.copyWith(changes);
    }
    _shown = -1;
    _buildAppBar();
    _buildBody();
}

void FilePreviewSingle::_toggleHtmlViewMode() {
    if (_tab.htmlViewMode == HtmlViewMode::preview) {
        if (!_codeEditor && _tab.content) {
            _codeEditor = new framework::CodeEditor(_pages);
            _codeEditor->setObjectName(QStringLiteral("htmlCodeEditor"));
            styleFileEditor(_codeEditor, kSingleViewMargins);
            _codeEditor->setLanguage(highlightLanguage(QStringLiteral("html")));
            _codeEditor->setText(*_tab.content);
            _pages->addWidget(_codeEditor);
            connect(_codeEditor, &QPlainTextEdit::textChanged, this, [this] { _onEdited(); });
        }
        _tab = _tab.copyWith({.htmlViewMode = HtmlViewMode::code});
    } else {
        if (_webView && _codeEditor) _webView->reloadWith(_codeEditor->text());
        _tab = _tab.copyWith({.htmlViewMode = HtmlViewMode::preview});
    }
    _shown = -1;
    _buildAppBar();
    _buildBody();
}

void FilePreviewSingle::_copyContent() {
    std::optional<QString> text = _tab.content;
    if (const QPlainTextEdit* shown = editor()) text = shown->toPlainText();
    if (!text) return;
    QGuiApplication::clipboard()->setText(*text);
    framework::Application::toast(QStringLiteral("已复制到剪贴板"));
}

void FilePreviewSingle::_saveContent() {
    // Markdown from its editor, HTML from its code view; the rest has nothing to write.
    const QPlainTextEdit* source = _tab.extension() == QStringLiteral("md") ? _mdEditor
                                   : _tab.isHtmlFile()                      ? _codeEditor
                                                                            : nullptr;
    if (!source) return;
    const QString text = source->toPlainText();
    const QString target = _roots.resolve(_tab.id());
    if (target.isEmpty() || target != _resolved) {
        framework::Application::toast(QStringLiteral("保存失败: 文件不存在: ") + _tab.id());
        Q_EMIT saveFinished(false);
        return;
    }
    framework::bindTo(
        this, runOnWorker(WriteWorkspaceText{target, text}),
        [this, text](std::optional<QString> failure) {
            if (failure) {
                qCWarning(lcVelmoraWidgets).noquote()
                    << QStringLiteral("保存 MD 文件失败: ") + *failure;
                framework::Application::toast(QStringLiteral("保存失败: ") + *failure);
                Q_EMIT saveFinished(false);
                return;
            }
            const QPlainTextEdit* shown =
                _tab.isHtmlFile() ? static_cast<QPlainTextEdit*>(_codeEditor) : _mdEditor;
            const bool changedSince = shown && shown->toPlainText() != text;
            if (_webView) _webView->reloadWith(text);
            _tab = _tab.copyWith({.content = text, .hasEdited = changedSince});
            _buildAppBar();
            framework::Application::toast(QStringLiteral("已保存"));
            Q_EMIT saveFinished(true);
        },
        QStringLiteral("File preview page save"));
}

void FilePreviewSingle::_openInBrowser() { openFileInBrowser(_resolved); }

void FilePreviewSingle::_refreshHtmlPreview() {
    if (!_webView) return;
    _webView->reloadWith(_codeEditor ? _codeEditor->text() : _tab.content.value_or(QString()));
}

QString FilePreviewSingle::_getSubtitle() const {
    return fileInfoParts(_tab).join(QStringLiteral(" · "));
}

QToolButton* FilePreviewSingle::actionButton(const QString& tip) const {
    for (QToolButton* button : _appBar->findChildren<QToolButton*>())
        if (button->toolTip() == tip && !button->property("gone").toBool()) return button;
    return nullptr;
}

void FilePreviewSingle::_buildAppBar() {
    QLayout* old = _appBar->layout();
    while (QLayoutItem* item = old->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->setProperty("gone", true);
            widget->hide();
            widget->deleteLater();
        }
        delete item->layout();
        delete item;
    }
    const framework::ColorScheme& scheme = singleScheme();
    auto* row = static_cast<QHBoxLayout*>(old);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(0);
    QToolButton* back = buildFileIconButton(QStringLiteral("arrow_back"), 20, QString(), _appBar);
    back->setObjectName(QStringLiteral("previewBack"));
    back->setIcon(framework::kitIcon(QStringLiteral("arrow_back"), scheme.onSurface, 20));
    connect(back, &QToolButton::clicked, this, &QWidget::close);
    row->addWidget(back);
    row->addWidget(buildFileHeaderIcon(_tab.name(), 28, 16, 6, _appBar));
    row->addSpacing(8);

    auto* titles = new QWidget(_appBar);
    auto* column = new QVBoxLayout(titles);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(0);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    auto* name = new QLabel(titles);
    name->setObjectName(QStringLiteral("fileName"));
    name->setTextFormat(Qt::PlainText);
    name->setText(_tab.name());
    name->setToolTip(_tab.id());
    name->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600;"));
    nameRow->addWidget(name);
    if (_tab.hasEdited) nameRow->addWidget(buildEditedBadge(5, 1, titles));
    nameRow->addStretch(1);
    column->addLayout(nameRow);
    if (const QString subtitle = _getSubtitle(); !subtitle.isEmpty()) {
        auto* info = new QLabel(subtitle, titles);
        info->setObjectName(QStringLiteral("fileInfo"));
        info->setTextFormat(Qt::PlainText);
        info->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;")
                                .arg(scheme.onSurfaceVariant.name(QColor::HexArgb)));
        column->addWidget(info);
    }
    auto* path = new QLabel(titles);
    path->setObjectName(QStringLiteral("filePath"));
    path->setTextFormat(Qt::PlainText);
    path->setText(_tab.id());
    path->setStyleSheet(QStringLiteral("font-size: 11px; color: %1;")
                            .arg(scheme.onSurfaceVariant.name(QColor::HexArgb)));
    column->addWidget(path);
    row->addWidget(titles, 1);

    auto addToggle = [&](const QString& icon, const QString& tip, bool active,
                         void (FilePreviewSingle::*action)()) {
        QToolButton* toggle = buildModeToggle(icon, 18, 8, active, tip, _appBar);
        toggle->setContentsMargins(2, 10, 2, 10);
        connect(toggle, &QToolButton::clicked, this, [this, active, action] {
            if (!active) (this->*action)();
        });
        row->addWidget(toggle);
        row->addSpacing(4);
    };
    auto addButton = [&](const QString& icon, const QString& tip,
                         void (FilePreviewSingle::*action)()) {
        QToolButton* button = buildFileIconButton(icon, 20, tip, _appBar);
        connect(button, &QToolButton::clicked, this, [this, action] { (this->*action)(); });
        row->addWidget(button);
    };
    if (_tab.extension() == QStringLiteral("md")) {
        addToggle(QStringLiteral("visibility"), QStringLiteral("预览"),
                  _tab.mdViewMode == MdViewMode::preview, &FilePreviewSingle::_toggleMdViewMode);
        addToggle(QStringLiteral("edit"), QStringLiteral("编辑"),
                  _tab.mdViewMode == MdViewMode::edit, &FilePreviewSingle::_toggleMdViewMode);
        row->addSpacing(2);
    }
    if (_tab.isHtmlFile()) {
        addToggle(QStringLiteral("visibility"), QStringLiteral("预览"),
                  _tab.htmlViewMode == HtmlViewMode::preview,
                  &FilePreviewSingle::_toggleHtmlViewMode);
        addToggle(QStringLiteral("code"), QStringLiteral("代码"),
                  _tab.htmlViewMode == HtmlViewMode::code, &FilePreviewSingle::_toggleHtmlViewMode);
        row->addSpacing(2);
        addButton(QStringLiteral("open_in_new"), QStringLiteral("在浏览器中打开"),
                  &FilePreviewSingle::_openInBrowser);
        if (_tab.htmlViewMode == HtmlViewMode::preview)
            addButton(QStringLiteral("refresh"), QStringLiteral("刷新"),
                      &FilePreviewSingle::_refreshHtmlPreview);
    }
    if (_tab.hasEdited)
        addButton(QStringLiteral("save"), QStringLiteral("保存"), &FilePreviewSingle::_saveContent);
    if (_tab.content)
        addButton(QStringLiteral("content_copy"), QStringLiteral("复制"),
                  &FilePreviewSingle::_copyContent);
    row->addSpacing(4);
}

void FilePreviewSingle::_buildBody() {
    const std::optional<QString> extension = _tab.extension();
    SingleBody kind = SingleBody::none;
    if (_tab.isLoading)
        kind = SingleBody::loading;
    else if (_tab.errorMessage)
        kind = SingleBody::error;
    else if (_tab.file.isImage())
        kind = SingleBody::image;
    else if (_tab.content && extension == QStringLiteral("md"))
        kind = _tab.mdViewMode == MdViewMode::edit && _mdEditor ? SingleBody::mdEditor
                                                                : SingleBody::mdPreview;
    else if (_tab.content && _tab.isHtmlFile())
        kind = _tab.htmlViewMode == HtmlViewMode::preview
                   ? (_webView ? SingleBody::web : SingleBody::noWeb)
                   : (_codeEditor ? SingleBody::codeEditor : SingleBody::code);
    else if (_tab.content && _tab.file.isCode())
        kind = SingleBody::code;
    else if (_tab.content)
        kind = SingleBody::text;
    if (_shown == int(kind)) return;
    _shown = int(kind);
    if (_body) {
        _pages->removeWidget(_body);
        _body->deleteLater();
        _body = nullptr;
    }
    const framework::ColorScheme& scheme = singleScheme();
    const QString text = _tab.content.value_or(QString());
    switch (kind) {
        case SingleBody::mdEditor:
            _pages->setCurrentWidget(_mdEditor);
            return;
        case SingleBody::web:
            _pages->setCurrentWidget(_webView);
            return;
        case SingleBody::codeEditor:
            _pages->setCurrentWidget(_codeEditor);
            return;
        case SingleBody::loading:
            _body = buildFileViewLoading(_pages);
            break;
        case SingleBody::error:
            _body = buildFileViewNotice(QStringLiteral("error_outline"), 52, scheme.error,
                                        *_tab.errorMessage, _pages);
            break;
        case SingleBody::image:
            _body = new FileImageView(_resolved, _pages);
            break;
        case SingleBody::mdPreview:
            _body = buildMarkdownPreview(text, false, kSingleViewMargins, _pages);
            break;
        case SingleBody::noWeb:
            _body = buildFileViewNotice(QStringLiteral("language"), 52, scheme.onSurfaceVariant,
                                        QStringLiteral("无法加载预览"), _pages);
            break;
        case SingleBody::code:
            _body = buildTextPreview(text, highlightLanguage(extension), false, kSingleViewMargins,
                                     _pages);
            break;
        case SingleBody::text:
            _body = buildTextPreview(text, std::nullopt, true, kSingleViewMargins, _pages);
            break;
        case SingleBody::none:
            _body = buildFileViewNotice(QStringLiteral("description"), 52, scheme.onSurfaceVariant,
                                        QStringLiteral("暂无内容"), _pages);
            break;
    }
    _pages->addWidget(_body);
    _pages->setCurrentWidget(_body);
}

}  // namespace velmora
