#include "quintarel/widgets/file/murn_file_browser.h"

#include <QCoroFuture>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "framework/config/application.h"
#include "framework/constants/app_colors.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/widgets/file/murn_file_tree_model.h"
#include "velmora/core/path/path_confinement.h"
#include "velmora/widgets/common/chat_widget_kit.h"

namespace quintarel {

namespace {

constexpr int kBrowserRowHeight = 28;
using BrowserRowKind = MurnFileTreeModel::RowKind;

QCoro::Task<MurnFolderListing> listFolderOnWorker(QString path) {
    // Named: g++ 12 destroys a temporary awaiter of a co_await expression twice.
    QFuture<MurnFolderListing> listing =
        QtConcurrent::run([path] { return MurnFolderListing::list(path); });
    co_return co_await listing;
}

// Paints one row: icon, name and the dimmed size; a selected file tinted with a bar at its left.
class MurnFileRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), kBrowserRowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const auto& scheme = velmora::chatScheme();
        const QColor main = framework::AppColors::mainColor();
        const auto kind = BrowserRowKind(index.data(MurnFileTreeModel::KindRole).toInt());
        const bool selected = index.data(MurnFileTreeModel::SelectedRole).toBool();
        const QString text = index.data(Qt::DisplayRole).toString();
        const QString path = index.data(MurnFileTreeModel::PathRole).toString();
        painter->save();
        QRect rect = option.rect;
        if (selected) {
            painter->fillRect(rect, velmora::withAlpha(main, 0.1));
            painter->fillRect(QRect(rect.left(), rect.top(), 2, rect.height()), main);
        } else if (option.state & QStyle::State_MouseOver) {
            painter->fillRect(rect, velmora::withAlpha(scheme.onSurface, 0.04));
        }
        QString icon;
        QColor iconColor = scheme.onSurfaceVariant;
        QColor textColor = scheme.onSurface;
        QFont font = option.font;
        switch (kind) {
            case BrowserRowKind::file: {
                const MurnFileIconStyle style =
                    murnFileIconStyle(MurnFileEntry::make(path, false, 0).extension());
                icon = style.icon;
                iconColor = selected ? main : style.color;
                if (selected) {
                    textColor = main;
                    font.setWeight(QFont::Medium);
                }
                break;
            }
            case BrowserRowKind::folder: {
                const bool open = option.state & QStyle::State_Open;
                icon = open ? QStringLiteral("folder_open") : QStringLiteral("folder");
                iconColor = open ? velmora::withAlpha(main, 0.8) : scheme.onSurfaceVariant;
                font.setWeight(QFont::Medium);
                break;
            }
            case BrowserRowKind::emptyFolder:
                icon = QStringLiteral("folder");
                iconColor = textColor = velmora::withAlpha(scheme.onSurfaceVariant, 0.5);
                break;
            case BrowserRowKind::deepFolder:
            case BrowserRowKind::empty:
            case BrowserRowKind::loading:
                textColor = velmora::withAlpha(scheme.onSurfaceVariant, 0.7);
                font.setItalic(kind != BrowserRowKind::loading);
                break;
            case BrowserRowKind::error:
                icon = QStringLiteral("error_outline");
                iconColor = textColor = scheme.error;
                break;
            case BrowserRowKind::denied:
                icon = QStringLiteral("lock");
                iconColor = textColor = scheme.error;
                break;
        }
        int x = rect.left() + 4;
        if (!icon.isEmpty()) {
            const QPixmap pixmap = framework::kitIcon(icon, iconColor, 16).pixmap(16, 16);
            painter->drawPixmap(x, rect.center().y() - 8, pixmap);
            x += 22;
        }
        painter->setFont(font);
        painter->setPen(textColor);
        const QString size = index.data(MurnFileTreeModel::SizeTextRole).toString();
        const QFontMetrics metrics(font);
        const int sizeWidth = size.isEmpty() ? 0 : metrics.horizontalAdvance(size) + 8;
        const QRect textRect(x, rect.top(), rect.right() - x - sizeWidth - 4, rect.height());
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                          metrics.elidedText(text, Qt::ElideRight, textRect.width()));
        if (!size.isEmpty()) {
            painter->setPen(velmora::withAlpha(scheme.onSurfaceVariant, 0.7));
            const int used = std::min(metrics.horizontalAdvance(text), textRect.width());
            painter->drawText(QRect(x + used + 8, rect.top(), sizeWidth, rect.height()),
                              Qt::AlignVCenter | Qt::AlignLeft, size);
        }
        painter->restore();
    }
};

QString badgeStyle(const QColor& background, const QColor& text) {
    return QStringLiteral(
               "QLabel { background: %1; color: %2; border-radius: 4px;"
               " padding: 1px 6px; font-size: 11px; }")
        .arg(background.name(QColor::HexArgb), text.name(QColor::HexArgb));
}

}  // namespace

MurnFileBrowser::MurnFileBrowser(MurnFileBrowserOptions options, QWidget* parent)
    : QWidget(parent), _options(std::move(options)) {
    setObjectName(QStringLiteral("murnFileBrowser"));
    const auto& scheme = velmora::chatScheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    _header = new QWidget(this);
    _header->setObjectName(QStringLiteral("murnFileBrowserHeader"));
    _header->setAttribute(Qt::WA_StyledBackground);
    _header->setCursor(Qt::PointingHandCursor);
    _header->setStyleSheet(
        QStringLiteral("#murnFileBrowserHeader { background: %1; }")
            .arg(
                velmora::withAlpha(framework::AppColors::mainColor(), 0.08).name(QColor::HexArgb)));
    _header->installEventFilter(this);
    auto* row = new QHBoxLayout(_header);
    row->setContentsMargins(12 + 12 * _options.depth, 6, 8, 6);
    row->setSpacing(6);
    _chevron = new QLabel(_header);
    _folderIcon = new QLabel(_header);
    _title = new framework::ElidedLabel(_options.title, 1, _header);
    _title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    _count = new QLabel(_header);
    _count->setObjectName(QStringLiteral("murnFileBrowserCount"));
    _count->setStyleSheet(
        badgeStyle(velmora::withAlpha(scheme.onSurfaceVariant, 0.12), scheme.onSurfaceVariant));
    _permission = new QLabel(_header);
    _permission->setObjectName(QStringLiteral("murnFileBrowserPermission"));
    _refresh = new QToolButton(_header);
    _refresh->setObjectName(QStringLiteral("murnFileBrowserRefresh"));
    _refresh->setAutoRaise(true);
    _refresh->setToolTip(QStringLiteral("刷新"));
    _refresh->setIcon(framework::kitIcon(QStringLiteral("refresh"), scheme.onSurfaceVariant, 16));
    connect(_refresh, &QToolButton::clicked, this, &MurnFileBrowser::refresh);
    row->addWidget(_chevron);
    row->addWidget(_folderIcon);
    row->addWidget(_title, 1);
    row->addWidget(_count);
    row->addWidget(_permission);
    row->addWidget(_refresh);
    column->addWidget(_header);

    _model = new MurnFileTreeModel(this);
    _tree = new QTreeView(this);
    _tree->setObjectName(QStringLiteral("murnFileTree"));
    _tree->setModel(_model);
    _tree->setItemDelegate(new MurnFileRowDelegate(_tree));
    _tree->setHeaderHidden(true);
    _tree->setUniformRowHeights(true);
    _tree->setIndentation(12);
    _tree->setExpandsOnDoubleClick(false);
    _tree->setSelectionMode(QAbstractItemView::NoSelection);
    _tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _tree->setFrameShape(QFrame::NoFrame);
    _tree->setMouseTracking(true);
    _tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _tree->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _tree->setStyleSheet(QStringLiteral("QTreeView { background: transparent; margin-left: %1px; }")
                             .arg(12 * _options.depth));
    connect(_tree, &QTreeView::clicked, this, &MurnFileBrowser::openRow);
    connect(_tree, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        const MurnFileTreeModel::Node* folder = _model->nodeOf(index);
        if (folder && !folder->entries && !folder->error && !folder->loading) loadFolder(index);
        fitHeight();
    });
    connect(_tree, &QTreeView::collapsed, this, &MurnFileBrowser::fitHeight);
    connect(_model, &QAbstractItemModel::rowsInserted, this, &MurnFileBrowser::fitHeight);
    connect(_model, &QAbstractItemModel::rowsRemoved, this, &MurnFileBrowser::fitHeight);
    connect(_model, &QAbstractItemModel::modelReset, this, &MurnFileBrowser::fitHeight);
    column->addWidget(_tree);

    _model->reset(_options.rootPath, _options.depth, _options.maxDepth);
    _model->setSelectedPath(_options.selectedPath);
    _internalExpanded = _options.initiallyExpanded;
    refreshHeader();
    fitHeight();
    if (_internalExpanded) _loadEntries();
}

MurnFileBrowser::~MurnFileBrowser() = default;

bool MurnFileBrowser::isLoading() const { return _model->rootNode()->loading; }

const std::optional<QList<MurnFileEntry>>& MurnFileBrowser::entries() const {
    return _model->rootNode()->entries;
}

const std::optional<QString>& MurnFileBrowser::error() const { return _model->rootNode()->error; }

bool MurnFileBrowser::permissionLost() const { return _model->rootNode()->permissionLost; }

void MurnFileBrowser::setOptions(MurnFileBrowserOptions options) {
    const bool otherRoot = options.rootPath != _options.rootPath;
    _options = std::move(options);
    _title->setFullText(_options.title);
    if (otherRoot) {
        _model->reset(_options.rootPath, _options.depth, _options.maxDepth);
        if (_internalExpanded) _loadEntries();
    }
    _model->setSelectedPath(_options.selectedPath);
    refreshHeader();
}

void MurnFileBrowser::_toggleExpanded() {
    _internalExpanded = !_internalExpanded;
    const MurnFileTreeModel::Node* root = _model->rootNode();
    if (_internalExpanded && !root->entries && !root->error && !root->loading) _loadEntries();
    refreshHeader();
    fitHeight();
}

void MurnFileBrowser::refresh() {
    _model->reset(_options.rootPath, _options.depth, _options.maxDepth);
    _loadEntries();
    refreshHeader();
}

void MurnFileBrowser::_loadEntries() { loadFolder({}); }

void MurnFileBrowser::loadFolder(const QModelIndex& index) {
    MurnFileTreeModel::Node* folder = _model->nodeOf(index);
    if (!folder || folder->loading) return;
    const bool isRoot = folder == _model->rootNode();
    const quint64 ticket = _model->beginLoad(folder);
    const QString path = folder->entry.path;
    if (isRoot) refreshHeader();
    framework::bindTo(
        this, listFolderOnWorker(path),
        [this, ticket, path, isRoot](MurnFolderListing listing) {
            if (!_model->applyListing(ticket, listing)) return;
            if (listing.error && !listing.permissionLost)
                qCWarning(lcQuintarel).noquote() << "MurnFileBrowser: " + *listing.error;
            if (isRoot) {
                refreshHeader();
                if (listing.permissionLost && _options.onAccessDenied) _options.onAccessDenied();
            }
            Q_EMIT listingApplied(path);
        },
        QStringLiteral("MurnFileBrowser._loadEntries"));
}

void MurnFileBrowser::openRow(const QModelIndex& index) {
    const MurnFileTreeModel::Node* node = _model->nodeOf(index);
    if (!index.isValid() || !node) return;
    if (node->kind == BrowserRowKind::folder) {
        _tree->setExpanded(index, !_tree->isExpanded(index));
        return;
    }
    if (node->kind != BrowserRowKind::file) return;
    if (!velmora::isConfinedTo(node->entry.path, _options.rootPath)) {
        qCWarning(lcQuintarel) << "MurnFileBrowser: entry outside its root ignored";
        framework::Application::toast(QStringLiteral("文件不在工作区内"));
        return;
    }
    if (_options.onFileTap) _options.onFileTap(node->entry);
}

void MurnFileBrowser::refreshHeader() {
    const auto& scheme = velmora::chatScheme();
    const QColor main = framework::AppColors::mainColor();
    _chevron->setPixmap(framework::kitIcon(_internalExpanded ? QStringLiteral("expand_more")
                                                             : QStringLiteral("chevron_right"),
                                           scheme.onSurfaceVariant, 16)
                            .pixmap(16, 16));
    _folderIcon->setPixmap(framework::kitIcon(QStringLiteral("folder"),
                                              _internalExpanded ? main : scheme.onSurfaceVariant,
                                              16)
                               .pixmap(16, 16));
    const std::optional<QList<MurnFileEntry>>& listed = entries();
    _count->setVisible(listed.has_value());
    if (listed) _count->setText(QString::number(listed->size()));
    if (_options.readOnly) {
        _permission->setText(QStringLiteral("只读"));
        _permission->setStyleSheet(
            badgeStyle(velmora::withAlpha(scheme.onSurfaceVariant, 0.12), scheme.onSurfaceVariant));
    } else {
        _permission->setText(QStringLiteral("读写"));
        _permission->setStyleSheet(
            badgeStyle(velmora::withAlpha(QColor(0xFF4CAF50), 0.12), QColor(0xFF388E3C)));
    }
    _tree->setVisible(_internalExpanded);
}

void MurnFileBrowser::fitHeight() {
    std::function<int(const QModelIndex&)> visibleRows = [&](const QModelIndex& parent) {
        int rows = 0;
        for (int r = 0; r < _model->rowCount(parent); ++r) {
            ++rows;
            const QModelIndex child = _model->index(r, 0, parent);
            if (_tree->isExpanded(child)) rows += visibleRows(child);
        }
        return rows;
    };
    _tree->setFixedHeight(visibleRows({}) * kBrowserRowHeight + 2);
}

bool MurnFileBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _header && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && !_refresh->geometry().contains(mouse->pos())) {
            _toggleExpanded();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quintarel
