#include "quintarel/widgets/file/murn_file_detail_panel_state.h"

#include <QApplication>
#include <QClipboard>
#include <QCoroFuture>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QTabBar>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtConcurrent>

#include "framework/config/application.h"
#include "framework/constants/app_colors.h"
#include "framework/platform/freed_memory_return.h"
#include "framework/platform/image_decode.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/code_editor.h"
#include "framework/widgets/code_highlighter.h"
#include "framework/widgets/html_preview.h"
#include "framework/widgets/long_run_wrap.h"
#include "framework/widgets/plain_text_appending.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/widgets/file/murn_code_editor.h"
#include "quintarel/widgets/file/murn_code_theme.h"
#include "velmora/core/path/path_confinement.h"
#include "velmora/widgets/common/chat_widget_kit.h"
#include "widgets/markdown/drisk_markdown.h"

namespace quintarel {

namespace {

bool extIsOneOf(const QString& ext, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (ext == QLatin1String(name)) return true;
    }
    return false;
}

// What a read on the worker found.
struct MurnFileRead {
    bool missing = false;
    std::optional<QString> text;
    QImage image;
    std::optional<QString> error;
};

MurnFileRead readMurnFile(const QString& path, bool asImage) {
    MurnFileRead out;
    const QFileInfo info(path);
    if (!info.exists()) {
        out.missing = true;
        return out;
    }
    const qint64 cap = asImage ? 40 * 1024 * 1024 : framework::kMaxEditorFileBytes;
    if (info.size() > cap) {
        out.error = QStringLiteral("文件过大");
        return out;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = file.errorString();
        return out;
    }
    const QByteArray bytes = file.read(cap + 1);
    if (asImage) {
        out.image = framework::decodeImageNow(bytes);
        return out;
    }
    if (bytes.size() > cap) {
        out.error = QStringLiteral("文件过大");
        return out;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError()) {
        out.error = QStringLiteral("不是有效的 UTF-8 文本");
        return out;
    }
    out.text = std::move(text);
    return out;
}

QCoro::Task<MurnFileRead> readMurnFileOnWorker(QString path, bool asImage) {
    // Named: g++ 12 destroys a temporary awaiter of a co_await expression twice.
    QFuture<MurnFileRead> read =
        QtConcurrent::run([path, asImage] { return readMurnFile(path, asImage); });
    co_return co_await read;
}

// A picture that the wheel zooms (0.5 to 4 times) and the mouse drags.
class MurnImageView : public QGraphicsView {
public:
    MurnImageView(const QImage& image, QWidget* parent) : QGraphicsView(parent) {
        auto* scene = new QGraphicsScene(this);
        scene->addPixmap(QPixmap::fromImage(image));
        setScene(scene);
        setDragMode(QGraphicsView::ScrollHandDrag);
        setAlignment(Qt::AlignCenter);
        setFrameShape(QFrame::NoFrame);
    }

protected:
    void wheelEvent(QWheelEvent* event) override {
        const double factor = event->angleDelta().y() > 0 ? 1.15 : 1 / 1.15;
        const double next = std::clamp(_scale * factor, 0.5, 4.0);
        scale(next / _scale, next / _scale);
        _scale = next;
    }

private:
    double _scale = 1.0;
};

// Through a style sheet: the application's sheet sets the font of every editor.
void useMonospaceFont(QWidget* editor, double points) {
    const QString family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    editor->setStyleSheet(
        QStringLiteral("font-family: \"%1\", monospace; font-size: %2pt;").arg(family).arg(points));
}

// The panel never writes a file, so a source view takes no typing: it can be read, selected
// and copied, by mouse and by keyboard.
void makeReadOnly(QPlainTextEdit* editor) {
    editor->setReadOnly(true);
    editor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

}  // namespace

QString mdViewModeText(MdViewMode mode) {
    return mode == MdViewMode::edit ? QStringLiteral("_MdViewMode.edit")
                                    : QStringLiteral("_MdViewMode.preview");
}

QString htmlViewModeText(HtmlViewMode mode) {
    return mode == HtmlViewMode::code ? QStringLiteral("_HtmlViewMode.code")
                                      : QStringLiteral("_HtmlViewMode.preview");
}

bool MurnOpenTab::isImage() const {
    return extIsOneOf(ext(), {"png", "jpg", "jpeg", "gif", "webp", "bmp", "svg"});
}

bool MurnOpenTab::isMd() const { return extIsOneOf(ext(), {"md", "mdx"}); }

bool MurnOpenTab::isHtml() const { return extIsOneOf(ext(), {"html", "htm"}); }

bool MurnOpenTab::isCode() const {
    return ext() == QLatin1String(kMurnExtraSourceExtension) ||
           extIsOneOf(ext(), {"py",   "js",   "ts",  "jsx",   "tsx",  "json", "yaml", "yml",  "xml",
                              "toml", "ini",  "css", "scss",  "html", "htm",  "sh",   "bash", "go",
                              "rs",   "java", "kt",  "swift", "c",    "cpp",  "h"});
}

MurnFileDetailPanelState::MurnFileDetailPanelState(MurnFileDetailOptions options, QWidget* parent)
    : MurnFileDetailPanel(parent), _options(std::move(options)) {
    setObjectName(QStringLiteral("murnFileDetail"));
    const auto& scheme = velmora::chatScheme();
    const QColor main = framework::AppColors::mainColor();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _stack = new QStackedWidget(this);
    outer->addWidget(_stack);

    _emptyState = new QWidget(_stack);
    auto* empty = new QVBoxLayout(_emptyState);
    empty->addStretch(1);
    auto* icon = new QLabel(_emptyState);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(framework::kitIconPixmap(QStringLiteral("insert_drive_file"),
                                             velmora::withAlpha(scheme.onSurfaceVariant, 0.5), 48));
    empty->addWidget(icon);
    auto* hint = new QLabel(QStringLiteral("点击左侧文件查看详情"), _emptyState);
    hint->setAlignment(Qt::AlignCenter);
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.onSurfaceVariant.name()));
    empty->addWidget(hint);
    empty->addStretch(1);
    _stack->addWidget(_emptyState);

    _tabsPage = new QWidget(_stack);
    auto* column = new QVBoxLayout(_tabsPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* barRow = new QHBoxLayout;
    barRow->setContentsMargins(4, 0, 4, 0);
    _tabBar = new QTabBar(_tabsPage);
    _tabBar->setObjectName(QStringLiteral("murnFileTabs"));
    _tabBar->setTabsClosable(true);
    _tabBar->setExpanding(false);
    _tabBar->setUsesScrollButtons(true);
    _tabBar->setDocumentMode(true);
    _tabBar->setFixedHeight(36);
    _tabBar->setStyleSheet(
        QStringLiteral("QTabBar::tab { padding: 4px 8px; margin-right: 2px; }"
                       "QTabBar::tab:selected { background: %1; color: %2; font-weight: 600;"
                       " border-bottom: 2px solid %2; }")
            .arg(velmora::withAlpha(main, 0.12).name(QColor::HexArgb), main.name()));
    connect(_tabBar, &QTabBar::tabCloseRequested, this, [this](int index) {
        if (index >= 0 && index < _tabs.size()) _closeTab(_tabs[index].id);
    });
    connect(_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        if (!_rendering && index >= 0 && index < _tabs.size()) activate(_tabs[index].id);
    });
    barRow->addWidget(_tabBar, 1);
    auto* separator = new QFrame(_tabsPage);
    separator->setFrameShape(QFrame::VLine);
    barRow->addWidget(separator);
    _closeAll = new QToolButton(_tabsPage);
    _closeAll->setObjectName(QStringLiteral("closeAllTabs"));
    _closeAll->setAutoRaise(true);
    _closeAll->setToolTip(QStringLiteral("关闭所有标签"));
    _closeAll->setIcon(framework::kitIcon(QStringLiteral("close"), scheme.onSurfaceVariant, 16));
    connect(_closeAll, &QToolButton::clicked, this, &MurnFileDetailPanelState::_closeAllTabs);
    barRow->addWidget(_closeAll);
    column->addLayout(barRow);
    auto* line = new QFrame(_tabsPage);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.outlineVariant.name()));
    column->addWidget(line);
    _contentColumn = new QVBoxLayout;
    _contentColumn->setContentsMargins(0, 0, 0, 0);
    column->addLayout(_contentColumn, 1);
    _stack->addWidget(_tabsPage);
    render();
}

MurnFileDetailPanelState::~MurnFileDetailPanelState() {
    for (MurnOpenTab& tab : _tabs) disposeTab(tab);
}

MurnOpenTab* MurnFileDetailPanelState::find(const QString& id) {
    for (MurnOpenTab& tab : _tabs) {
        if (tab.id == id) return &tab;
    }
    return nullptr;
}

const MurnOpenTab* MurnFileDetailPanelState::tab(const QString& id) const {
    for (const MurnOpenTab& t : _tabs) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

QWidget* MurnFileDetailPanelState::currentView() const { return _content; }

void MurnFileDetailPanelState::_updateTab(const QString& id,
                                          const std::function<void(MurnOpenTab&)>& change) {
    MurnOpenTab* tab = find(id);
    if (!tab) return;
    change(*tab);
    tab->lastAccessed = ++_clock;
    render();
}

void MurnFileDetailPanelState::_openEntry(const MurnFileEntry& entry) {
    if (entry.isDir) return;
    if (find(entry.path)) {
        _activeTabId = entry.path;
        _updateTab(entry.path, [](MurnOpenTab&) {});
        return;
    }
    if (_tabs.size() >= _options.maxTabs) _evictOldest();
    MurnOpenTab tab;
    tab.id = entry.path;
    tab.entry = entry;
    tab.lastAccessed = ++_clock;
    _tabs.append(std::move(tab));
    _activeTabId = entry.path;
    render();
    _loadContent(entry.path);
}

void MurnFileDetailPanelState::_loadContent(const QString& id) {
    MurnOpenTab* tab = find(id);
    if (!tab) return;
    const bool asImage = tab->isImage();
    _updateTab(id, [](MurnOpenTab& t) {
        t.isLoading = true;
        t.errorMessage.reset();
    });
    framework::bindTo(
        this, readMurnFileOnWorker(id, asImage),
        [this, id](MurnFileRead read) {
            _updateTab(id, [this, &read, &id](MurnOpenTab& t) {
                t.isLoading = false;
                if (read.missing) {
                    t.errorMessage = QStringLiteral("文件不存在: ") + id;
                } else if (read.error) {
                    qCWarning(lcQuintarel).noquote()
                        << "MurnFileDetailPanel: load failed: " + *read.error;
                    t.errorMessage = QStringLiteral("读取失败: ") + *read.error;
                } else if (t.isImage()) {
                    t.image = std::move(read.image);
                } else {
                    t.content = std::move(read.text);
                    _initControllers(t);
                }
            });
            Q_EMIT tabLoaded(id);
        },
        QStringLiteral("MurnFileDetailPanel._loadContent"));
}

void MurnFileDetailPanelState::_initControllers(MurnOpenTab& tab) {
    if (!tab.content) return;
    if (tab.isHtml()) {
        auto* page = new framework::HtmlPreview(this);
        page->hide();
        page->setHtml(*tab.content, QFileInfo(tab.id).absolutePath());
        tab.webViewController = page;
    }
    if (tab.isCode()) tab.codeController = _makeCodeController(*tab.content, tab.ext());
}

QPlainTextEdit* MurnFileDetailPanelState::_makeCodeController(const QString& content,
                                                              const QString& ext) {
    auto* editor = new MurnCodeEditor(this);
    editor->hide();
    editor->setObjectName(QStringLiteral("murnCodeEditor"));
    useMonospaceFont(editor, 12.5);
    auto* highlighter =
        new framework::CodeHighlighter(editor->document(), murnCodeLanguage(ext), murnCodeTheme());
    makeReadOnly(editor);
    // Only the lines shown are coloured, so a large text is not laid out line by line.
    highlighter->followViewport(editor);
    // The blocks of a large text take the UI thread hundreds of milliseconds: its first lines
    // show at once, and the rest follows a slice a turn.
    framework::showPlainTextInTurns(editor, content, [editor, highlighter](const QString& first) {
        highlighter->loadPlainText(editor, first);
    });
    return editor;
}

void MurnFileDetailPanelState::_evictOldest() {
    if (_tabs.isEmpty()) return;
    const MurnOpenTab* oldest = &_tabs.first();
    for (const MurnOpenTab& t : _tabs) {
        if (t.lastAccessed < oldest->lastAccessed) oldest = &t;
    }
    _closeTab(oldest->id);
}

void MurnFileDetailPanelState::disposeTab(MurnOpenTab& tab) {
    for (QWidget* editor : std::initializer_list<QWidget*>{tab.codeController, tab.mdEditController,
                                                           tab.webViewController}) {
        if (!editor) continue;
        editor->disconnect(this);
        editor->hide();
        framework::returnFreedMemoryAfter(editor);
        editor->deleteLater();
    }
    tab.codeController = nullptr;
    tab.mdEditController = nullptr;
    tab.webViewController = nullptr;
}

void MurnFileDetailPanelState::_closeTab(const QString& id) {
    qsizetype index = -1;
    for (qsizetype i = 0; i < _tabs.size(); ++i) {
        if (_tabs[i].id == id) index = i;
    }
    if (index < 0) return;
    disposeTab(_tabs[index]);
    _tabs.removeAt(index);
    if (_activeTabId == id) {
        if (_tabs.isEmpty())
            _activeTabId.reset();
        else
            _activeTabId = _tabs[std::min(index, _tabs.size() - 1)].id;
    }
    render();
    if (_tabs.isEmpty() && _options.onClose) _options.onClose();
}

void MurnFileDetailPanelState::_closeAllTabs() {
    if (_tabs.isEmpty()) return;
    for (MurnOpenTab& tab : _tabs) disposeTab(tab);
    _tabs.clear();
    _activeTabId.reset();
    render();
    if (_options.onClose) _options.onClose();
}

void MurnFileDetailPanelState::activate(const QString& id) {
    if (!find(id) || _activeTabId == id) return;
    _activeTabId = id;
    render();
}

void MurnFileDetailPanelState::toggleViewMode(const QString& id) {
    _updateTab(id, [](MurnOpenTab& t) {
        if (t.isMd())
            t.mdViewMode =
                t.mdViewMode == MdViewMode::edit ? MdViewMode::preview : MdViewMode::edit;
        else if (t.isHtml())
            t.htmlViewMode =
                t.htmlViewMode == HtmlViewMode::code ? HtmlViewMode::preview : HtmlViewMode::code;
    });
}

void MurnFileDetailPanelState::_copyContent(const QString& id) {
    const MurnOpenTab* t = find(id);
    if (!t) return;
    // The views are read-only, so the content is what they show (a large code file's view may
    // still show only its first lines).
    const QString text = t->content.value_or(QString());
    QGuiApplication::clipboard()->setText(text);
    framework::Application::toast(QStringLiteral("已复制：") + t->entry.name);
}

void MurnFileDetailPanelState::_openExternal(const QString& id) {
    const MurnOpenTab* t = find(id);
    if (!t) return;
    const QFileInfo info(t->id);
    // Programs and scripts are never launched from here.
    const bool refused =
        !info.isFile() || info.isExecutable() || extIsOneOf(t->ext(), {"desktop", "sh", "bash"});
    if (refused || !QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())))
        framework::Application::toast(QStringLiteral("无法打开文件"));
}

void MurnFileDetailPanelState::render() {
    _rendering = true;
    while (_tabBar->count() > _tabs.size()) _tabBar->removeTab(_tabBar->count() - 1);
    for (qsizetype i = 0; i < _tabs.size(); ++i) {
        const MurnOpenTab& t = _tabs[i];
        if (i >= _tabBar->count()) _tabBar->addTab(QString());
        _tabBar->setTabText(int(i), t.entry.name);
        _tabBar->setTabToolTip(int(i), t.id);
        _tabBar->setTabData(int(i), t.id);
    }
    // The tab shown: the active one, else the last.
    MurnOpenTab* shown = nullptr;
    if (_activeTabId) shown = find(*_activeTabId);
    if (!shown && !_tabs.isEmpty()) shown = &_tabs.last();
    if (shown) _tabBar->setCurrentIndex(int(shown - _tabs.data()));
    _stack->setCurrentWidget(_tabs.isEmpty() ? _emptyState : _tabsPage);

    // The content is built again only when what it shows changed, so typing keeps its focus.
    QString signature;
    if (shown)
        signature = shown->id + u'|' + QString::number(shown->isLoading) + u'|' +
                    shown->errorMessage.value_or(QString()) + u'|' +
                    QString::number(shown->content.has_value()) + u'|' +
                    QString::number(int(shown->mdViewMode)) +
                    QString::number(int(shown->htmlViewMode)) + u'|' +
                    QString::number(shown->image.isNull());
    if (!_content || _content->property("signature").toString() != signature) {
        for (MurnOpenTab& t : _tabs) {
            for (QWidget* editor : std::initializer_list<QWidget*>{
                     t.codeController, t.mdEditController, t.webViewController}) {
                if (!editor) continue;
                editor->hide();
                editor->setParent(this);
            }
        }
        delete _content;
        _content = shown ? buildContent(*shown) : new QWidget(_tabsPage);
        _content->setProperty("signature", signature);
        _contentColumn->addWidget(_content);
    }
    _rendering = false;
}

QWidget* MurnFileDetailPanelState::buildActionBar(MurnOpenTab& tab, QWidget* parent) {
    const QColor neutral = velmora::chatScheme().onSurfaceVariant;
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("murnFileActions"));
    bar->setFixedHeight(32);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 0);
    row->addStretch(1);
    const QString id = tab.id;
    auto addButton = [&](const QString& icon, const QString& tip, std::function<void()> act) {
        auto* button = new QToolButton(bar);
        button->setAutoRaise(true);
        button->setToolTip(tip);
        button->setIcon(framework::kitIcon(icon, neutral, 16));
        connect(button, &QToolButton::clicked, this, std::move(act));
        row->addWidget(button);
    };
    if (tab.isMd()) {
        const bool preview = tab.mdViewMode == MdViewMode::preview;
        addButton(preview ? QStringLiteral("code") : QStringLiteral("visibility"),
                  preview ? QStringLiteral("查看代码") : QStringLiteral("切换到预览"),
                  [this, id] { toggleViewMode(id); });
    } else if (tab.isHtml()) {
        const bool preview = tab.htmlViewMode == HtmlViewMode::preview;
        addButton(preview ? QStringLiteral("code") : QStringLiteral("language"),
                  preview ? QStringLiteral("查看代码") : QStringLiteral("预览"),
                  [this, id] { toggleViewMode(id); });
    }
    addButton(QStringLiteral("content_copy"), QStringLiteral("复制内容"),
              [this, id] { _copyContent(id); });
    addButton(QStringLiteral("open_in_new"), QStringLiteral("在外部打开"),
              [this, id] { _openExternal(id); });
    return bar;
}

QWidget* MurnFileDetailPanelState::buildTextView(const QString& text, QWidget* parent) {
    auto* view = new QWidget(parent);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 0, 8, 0);
    bar->addStretch(1);
    auto* copy = new QToolButton(view);
    copy->setAutoRaise(true);
    copy->setToolTip(QStringLiteral("复制"));
    copy->setIcon(framework::kitIcon(QStringLiteral("content_copy"),
                                     velmora::chatScheme().onSurfaceVariant, 16));
    connect(copy, &QToolButton::clicked, this, [text] {
        QGuiApplication::clipboard()->setText(text);
        framework::Application::toast(QStringLiteral("已复制"));
    });
    bar->addWidget(copy);
    column->addLayout(bar);
    auto* body = new QPlainTextEdit(view);
    body->setObjectName(QStringLiteral("murnTextView"));
    body->setReadOnly(true);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont font = body->font();
    font.setPointSizeF(12.5);
    body->setFont(font);
    framework::fitWordWrapToText(body, text);
    body->setPlainText(text);
    column->addWidget(body, 1);
    return view;
}

QWidget* MurnFileDetailPanelState::buildContent(MurnOpenTab& tab) {
    const auto& scheme = velmora::chatScheme();
    auto* view = new QWidget(_tabsPage);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto centred = [&](const QString& icon, const QString& text, const QColor& color) {
        column->addStretch(1);
        auto* picture = new QLabel(view);
        picture->setAlignment(Qt::AlignCenter);
        picture->setPixmap(framework::kitIconPixmap(icon, color, 40));
        column->addWidget(picture);
        if (!text.isEmpty()) {
            auto* label = new QLabel(text, view);
            label->setObjectName(QStringLiteral("murnFileMessage"));
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignCenter);
            label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
            column->addWidget(label);
        }
        column->addStretch(1);
    };
    if (tab.isLoading) {
        centred(QStringLiteral("hourglass_empty"), QString(), scheme.onSurfaceVariant);
        view->setObjectName(QStringLiteral("murnFileLoading"));
        return view;
    }
    if (tab.errorMessage) {
        centred(QStringLiteral("error_outline"), *tab.errorMessage, scheme.error);
        view->setObjectName(QStringLiteral("murnFileError"));
        return view;
    }
    if (tab.isImage()) {
        if (tab.image.isNull()) {
            centred(QStringLiteral("broken_image"), QString(), scheme.onSurfaceVariant);
            view->setObjectName(QStringLiteral("murnFileBrokenImage"));
        } else {
            view->setObjectName(QStringLiteral("murnFileImage"));
            column->addWidget(new MurnImageView(tab.image, view), 1);
        }
        return view;
    }
    const QString text = tab.content.value_or(QString());
    if (tab.isMd()) {
        view->setObjectName(QStringLiteral("murnFileMarkdown"));
        column->addWidget(buildActionBar(tab, view));
        if (tab.mdViewMode == MdViewMode::preview) {
            auto* scroll = new QScrollArea(view);
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            auto* markdown = new widgets::DriskMarkdown(text, scroll);
            markdown->setObjectName(QStringLiteral("murnMarkdownPreview"));
            scroll->setWidget(markdown);
            column->addWidget(scroll, 1);
        } else {
            if (!tab.mdEditController) {
                auto* editor = new QPlainTextEdit(this);
                editor->setObjectName(QStringLiteral("murnMarkdownEditor"));
                editor->setFrameShape(QFrame::NoFrame);
                useMonospaceFont(editor, 13);
                framework::fitWordWrapToText(editor, text);
                editor->setPlainText(text);
                makeReadOnly(editor);
                tab.mdEditController = editor;
            }
            column->addWidget(tab.mdEditController, 1);
            tab.mdEditController->show();
        }
        return view;
    }
    if (tab.isHtml() && tab.htmlViewMode == HtmlViewMode::preview && tab.webViewController) {
        view->setObjectName(QStringLiteral("murnFileHtml"));
        column->addWidget(buildActionBar(tab, view));
        column->addWidget(tab.webViewController, 1);
        tab.webViewController->show();
        return view;
    }
    if ((tab.isCode() || tab.isHtml()) && tab.codeController) {
        view->setObjectName(QStringLiteral("murnFileCode"));
        column->addWidget(buildActionBar(tab, view));
        column->addWidget(tab.codeController, 1);
        tab.codeController->show();
        return view;
    }
    view->setObjectName(QStringLiteral("murnFileText"));
    column->addWidget(buildTextView(text, view), 1);
    return view;
}

}  // namespace quintarel
