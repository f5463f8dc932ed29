#include "quintarel/widgets/workspace/murn_workspace_browser_panel_state.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <limits>

#include "framework/config/application.h"
#include "framework/constants/app_colors.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "quintarel/stores/extended_workspace_store.h"
#include "quintarel/widgets/file/murn_file_browser.h"
#include "velmora/widgets/common/chat_widget_kit.h"

namespace quintarel {

namespace {

const QColor kClientAmber(0xFFFFB300);

QLabel* browserPanelText(const QString& text, QWidget* parent, const QString& style = {}) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (!style.isEmpty()) label->setStyleSheet(style);
    return label;
}

QLabel* browserPanelIcon(const QString& name, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(framework::kitIcon(name, color, 18).pixmap(18, 18));
    return label;
}

}  // namespace

MurnWorkspaceBrowserPanelState::MurnWorkspaceBrowserPanelState(
    MurnWorkspaceBrowserInputs inputs, std::shared_ptr<framework::FilePicker> picker,
    QWidget* parent)
    : MurnWorkspaceBrowserPanel(parent), _picker(std::move(picker)) {
    setObjectName(QStringLiteral("murnWorkspaceBrowser"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    _column = new QVBoxLayout(content);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    setInputs(std::move(inputs));
}

void MurnWorkspaceBrowserPanelState::setInputs(MurnWorkspaceBrowserInputs inputs) {
    const bool otherStore = inputs.extendedWorkspaceStore != _inputs.extendedWorkspaceStore;
    _inputs = std::move(inputs);
    if (otherStore) {
        disconnect(_listChanged);
        disconnect(_mountsChanged);
        if (ExtendedWorkspaceStore* store = _inputs.extendedWorkspaceStore.get()) {
            _listChanged = connect(store, &ExtendedWorkspaceStore::workspacesChanged, this,
                                   &MurnWorkspaceBrowserPanelState::rebuild);
            _mountsChanged = connect(store, &ExtendedWorkspaceStore::mountedIdsChanged, this,
                                     &MurnWorkspaceBrowserPanelState::rebuild);
        }
    }
    rebuild();
}

QList<MurnFileBrowser*> MurnWorkspaceBrowserPanelState::browsers() const {
    QList<MurnFileBrowser*> out;
    for (const QString& key : _order) out.append(_browsers.value(key));
    return out;
}

void MurnWorkspaceBrowserPanelState::rebuild() {
    QHash<QString, MurnFileBrowser*> old = std::exchange(_browsers, {});
    _order.clear();
    // The trees are kept (and keep their listings); everything else is built anew.
    for (MurnFileBrowser* browser : old) _column->removeWidget(browser);
    velmora::discardLayoutItems(_column);
    _buildMainWorkspaceSection(old);
    if (_inputs.extendedWorkspaceStore) _buildExtWorkspaceSection(old);
    if (_inputs.clientWorkspace) _buildClientSection(old);
    _column->addSpacing(16);
    _column->addStretch(1);
    for (MurnFileBrowser* gone : old) gone->deleteLater();
}

MurnFileBrowser* MurnWorkspaceBrowserPanelState::keepBrowser(
    QHash<QString, MurnFileBrowser*>& old, const QString& key, const QString& root,
    const QString& title, std::optional<QString> alias, bool readOnly, bool expanded,
    const QString& source, std::function<void()> onDenied) {
    MurnFileBrowserOptions options;
    options.rootPath = root;
    options.title = title;
    options.vfsAlias = std::move(alias);
    options.readOnly = readOnly;
    options.initiallyExpanded = expanded;
    options.selectedPath = _inputs.selectedPath;
    options.maxDepth = 4;
    options.onAccessDenied = std::move(onDenied);
    QPointer<MurnWorkspaceBrowserPanelState> self(this);
    options.onFileTap = [self, source](MurnFileEntry entry) {
        if (self && self->_inputs.onOpenFile) self->_inputs.onOpenFile(std::move(entry), source);
    };
    MurnFileBrowser* browser = old.take(key);
    if (browser)
        browser->setOptions(std::move(options));
    else
        browser = new MurnFileBrowser(std::move(options), _column->parentWidget());
    browser->setProperty("browserKey", key);
    _browsers.insert(key, browser);
    _order.append(key);
    _column->addWidget(browser);
    return browser;
}

void MurnWorkspaceBrowserPanelState::addDivider() {
    auto* line = new QFrame(_column->parentWidget());
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(
        QStringLiteral("color: %1;").arg(velmora::chatScheme().outlineVariant.name()));
    _column->addWidget(line);
}

void MurnWorkspaceBrowserPanelState::_buildMainWorkspaceSection(
    QHash<QString, MurnFileBrowser*>& old) {
    keepBrowser(old, QStringLiteral("main"), _inputs.workspaceFolder, QStringLiteral("主工作区"),
                QStringLiteral("workspace"), false, true, QStringLiteral("主工作区"), {});
    addDivider();
}

void MurnWorkspaceBrowserPanelState::_buildExtWorkspaceSection(
    QHash<QString, MurnFileBrowser*>& old) {
    const ExtendedWorkspaceStore& store = *_inputs.extendedWorkspaceStore;
    if (store.workspaces().isEmpty()) {
        _column->addWidget(_buildExtEmptyHint());
        return;
    }
    _column->addWidget(
        _buildSectionLabel(QStringLiteral("资料夹"), QStringLiteral("folder_special")));
    for (const ExtendedWorkspace& workspace : store.workspaces()) {
        if (!store.mountedIds().contains(workspace.id)) {
            _column->addWidget(_buildUnmountedWorkspaceRow(workspace));
            addDivider();
            continue;
        }
        if (_reGrant.contains(workspace.id)) _column->addWidget(_buildReGrantBanner(workspace));
        const QString alias = QStringLiteral("ext_") + workspace.vfsAlias;
        const QString title = QFileInfo(workspace.localPath).isDir()
                                  ? workspace.name
                                  : workspace.name + QStringLiteral("（路径不存在）");
        const QString id = workspace.id;
        QPointer<MurnWorkspaceBrowserPanelState> self(this);
        keepBrowser(old, id + u'_' + QString::number(reloadCounter(id)), workspace.localPath, title,
                    alias, !workspace.permissions.write, false, alias, [self, id] {
                        if (!self || self->_reGrant.contains(id)) return;
                        self->_reGrant.insert(id);
                        // Not from inside the tree's own callback: the rebuild moves it.
                        QMetaObject::invokeMethod(
                            self, [self] { self->rebuild(); }, Qt::QueuedConnection);
                    });
        addDivider();
    }
}

void MurnWorkspaceBrowserPanelState::_buildClientSection(QHash<QString, MurnFileBrowser*>& old) {
    const MurnClientWorkspaceContext& client = *_inputs.clientWorkspace;
    _column->addWidget(_buildClientHeader(client));
    struct ClientFolder {
        const char* key;
        QString root;
        const char* title;
        bool readOnly;
        bool expanded;
        const char* source;
    };
    const ClientFolder folders[] = {
        {"client_inbox", client.inboxPath(), "收件箱", true, true, "客户工作区/inbox"},
        {"client_workspace", client.workspacePath(), "AI 草稿区", false, false,
         "客户工作区/workspace"},
        {"client_artifacts", client.artifactsPath(), "生成物", false, false,
         "客户工作区/artifacts"},
        {"client_exports", client.exportsPath(), "导出文件", true, false, "客户工作区/exports"},
    };
    for (const ClientFolder& folder : folders) {
        const bool inbox = QLatin1String(folder.key) == QLatin1String("client_inbox");
        keepBrowser(
            old, QString::fromLatin1(folder.key), folder.root, QString::fromUtf8(folder.title),
            inbox ? std::optional<QString>(QStringLiteral("ext_") + client.vfsAlias) : std::nullopt,
            folder.readOnly, folder.expanded, QString::fromUtf8(folder.source), {});
        addDivider();
    }
}

QWidget* MurnWorkspaceBrowserPanelState::_buildSectionLabel(const QString& text,
                                                            const QString& icon) {
    auto* row = new QWidget(_column->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 8, 12, 4);
    layout->addWidget(browserPanelIcon(icon, framework::AppColors::mainColor(), row));
    layout->addWidget(browserPanelText(text, row, QStringLiteral("font-weight: 600;")), 1);
    return row;
}

QWidget* MurnWorkspaceBrowserPanelState::_buildExtEmptyHint() {
    auto* row = new QWidget(_column->parentWidget());
    row->setObjectName(QStringLiteral("extEmptyHint"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 8, 12, 8);
    const QColor dim = velmora::chatScheme().onSurfaceVariant;
    layout->addWidget(
        browserPanelIcon(QStringLiteral("folder"), velmora::withAlpha(dim, 0.5), row));
    layout->addWidget(browserPanelText(QStringLiteral("暂无配置的资料夹"), row,
                                       QStringLiteral("color: %1;").arg(dim.name())),
                      1);
    return row;
}

QWidget* MurnWorkspaceBrowserPanelState::_buildUnmountedWorkspaceRow(
    const ExtendedWorkspace& workspace) {
    const auto& scheme = velmora::chatScheme();
    auto* row = new QWidget(_column->parentWidget());
    row->setObjectName(QStringLiteral("unmountedWorkspace"));
    row->setProperty("workspaceId", workspace.id);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 6, 8, 6);
    layout->addWidget(browserPanelIcon(QStringLiteral("folder"),
                                       velmora::withAlpha(scheme.onSurfaceVariant, 0.5), row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(browserPanelText(workspace.name, row));
    // Shown whole: a path has few spaces, so its lines break anywhere to fit the panel.
    auto* path =
        new framework::ElidedLabel(workspace.localPath, std::numeric_limits<int>::max(), row);
    path->setObjectName(QStringLiteral("workspacePath"));
    path->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    path->setStyleSheet(
        QStringLiteral("color: %1; font-size: 11px;").arg(scheme.onSurfaceVariant.name()));
    texts->addWidget(path);
    layout->addLayout(texts, 1);
    auto* mount = new QPushButton(QStringLiteral("挂载"), row);
    mount->setObjectName(QStringLiteral("mountButton"));
    connect(mount, &QPushButton::clicked, this, [this, workspace] {
        if (_inputs.onMount)
            framework::fireAndForget(_inputs.onMount(workspace),
                                     QStringLiteral("MurnWorkspaceBrowserPanel.mount"));
    });
    layout->addWidget(mount);
    return row;
}

QWidget* MurnWorkspaceBrowserPanelState::_buildReGrantBanner(const ExtendedWorkspace& workspace) {
    const auto& scheme = velmora::chatScheme();
    auto* banner = new QWidget(_column->parentWidget());
    banner->setObjectName(QStringLiteral("reGrantBanner"));
    banner->setProperty("workspaceId", workspace.id);
    banner->setAttribute(Qt::WA_StyledBackground);
    banner->setStyleSheet(QStringLiteral("#reGrantBanner { background: %1; }")
                              .arg(velmora::withAlpha(scheme.error, 0.12).name(QColor::HexArgb)));
    auto* layout = new QHBoxLayout(banner);
    layout->setContentsMargins(12, 6, 8, 6);
    layout->addWidget(browserPanelIcon(QStringLiteral("lock"), scheme.error, banner));
    layout->addWidget(browserPanelText(QStringLiteral("沙盒权限已失效，需重新授权"), banner,
                                       QStringLiteral("color: %1;").arg(scheme.error.name())),
                      1);
    auto* button = new QPushButton(QStringLiteral("重新授权"), banner);
    button->setObjectName(QStringLiteral("reGrantButton"));
    connect(button, &QPushButton::clicked, this, [this, workspace] {
        framework::bindTo(
            this, _reGrantAccess(workspace), [] {},
            QStringLiteral("MurnWorkspaceBrowserPanel._reGrantAccess"));
    });
    layout->addWidget(button);
    return banner;
}

QWidget* MurnWorkspaceBrowserPanelState::_buildClientHeader(
    const MurnClientWorkspaceContext& client) {
    auto* header = new QWidget(_column->parentWidget());
    header->setObjectName(QStringLiteral("clientHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#clientHeader { background: %1; }")
                              .arg(velmora::withAlpha(kClientAmber, 0.12).name(QColor::HexArgb)));
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(browserPanelIcon(QStringLiteral("person"), kClientAmber, header));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(browserPanelText(client.name, header, QStringLiteral("font-weight: 600;")));
    texts->addWidget(velmora::monospaceLabel(QStringLiteral("🔒 患者数据 · 仅本会话"), header));
    layout->addLayout(texts, 1);
    return header;
}

QCoro::Task<> MurnWorkspaceBrowserPanelState::_reGrantAccess(ExtendedWorkspace workspace) {
    QPointer<MurnWorkspaceBrowserPanelState> self(this);
    if (const std::shared_ptr<framework::FilePicker> picker = _picker) {
        // The chosen folder is not used: choosing it is how access is granted again.
        co_await picker->pickFolder(this, QStringLiteral("重新授权访问：") + workspace.name,
                                    workspace.localPath);
    }
    if (!self) co_return;
    _reGrant.remove(workspace.id);
    _counters[workspace.id] = reloadCounter(workspace.id) + 1;
    rebuild();
}

}  // namespace quintarel
