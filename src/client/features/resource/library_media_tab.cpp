#include "client/features/resource/library_media_tab.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/features/resource/library_cover_image.h"
#include "client/features/resource/library_listing.h"
#include "client/features/resource/library_tab_controls.h"
#include "client/features/resource/library_tile_grid.h"
#include "client/features/resource/resource_unavailable.h"
#include "framework/constants/app_colors.h"

namespace client {

namespace {

const QColor kMediaOutline(0x79, 0x74, 0x7E);

QString unnamedOr(const QString& name) {
    return name.isEmpty() ? QStringLiteral("（未命名）") : name;
}

}  // namespace

LibraryMediaTab::LibraryMediaTab(LibraryMediaKind kind,
                                 std::shared_ptr<const LibraryMediaService> service,
                                 QWidget* parent)
    : QWidget(parent),
      _kind(kind),
      _service(std::move(service)),
      _subType(libraryMediaKindSpec(kind).defaultSubType) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QString label = _label(kind);
    _stack = new LibraryTabStack(this);
    if (!_service) {
        _state = State::unregistered;
        _stack->showServiceMissing(_kindIcon(kind), label + QStringLiteral("素材服务未注册"),
                                   label + QStringLiteral("资源列表"));
        layout->addWidget(_stack);
        return;
    }

    _subTypes = new QComboBox(this);
    for (models::ResSubTypes subType : libraryMediaKindSpec(kind).subTypes)
        _subTypes->addItem(models::resSubTypeInfo(subType).label, int(subType));
    _subTypes->setCurrentIndex(_subTypes->findData(int(_subType)));
    connect(_subTypes, &QComboBox::activated, this, [this](int index) {
        const auto chosen = models::ResSubTypes(_subTypes->itemData(index).toInt());
        if (chosen == _subType) return;
        _subType = chosen;
        _reload();
    });
    const LibrarySearchRow row =
        librarySearchRow(QStringLiteral("搜索") + label + QStringLiteral("资源"), _subTypes, this,
                         [this] { _reload(); });
    _search = row.search;
    _refresh = row.refresh;
    layout->addLayout(row.layout);

    const QMargins margins(16, 4, 16, 16);
    const auto make = [this](qsizetype i) { return makeCard(i); };
    _grid = kind == LibraryMediaKind::image
                ? LibraryTileGrid::tiles(240, 220, 12, margins, make, _stack)
                : LibraryTileGrid::rows(76, 8, margins, make, _stack);
    _stack->setGrid(_grid);
    layout->addWidget(_stack, 1);
    _reload();
}

QString LibraryMediaTab::_label(LibraryMediaKind kind) {
    switch (kind) {
        case LibraryMediaKind::image:
            return QStringLiteral("图片");
        case LibraryMediaKind::video:
            return QStringLiteral("视频");
        case LibraryMediaKind::audio:
            return QStringLiteral("音频");
    }
    return {};
}

QString LibraryMediaTab::_kindIcon(LibraryMediaKind kind) {
    switch (kind) {
        case LibraryMediaKind::image:
            return QStringLiteral("image");
        case LibraryMediaKind::video:
            return QStringLiteral("video_camera_back_outlined");
        case LibraryMediaKind::audio:
            return QStringLiteral("music_video_outlined");
    }
    return {};
}

QString LibraryMediaTab::_formatMillis(std::optional<qint64> millis) {
    if (!millis || *millis <= 0) return QStringLiteral("—");
    return QDateTime::fromMSecsSinceEpoch(*millis).toLocalTime().toString(
        QStringLiteral("yyyy-MM-dd HH:mm"));
}

void LibraryMediaTab::showState(State state) {
    _state = state;
    const QString label = _label(_kind);
    switch (state) {
        case State::unregistered:
        case State::loading:
            _stack->showBusy();
            return;
        case State::listed:
            _stack->showGrid();
            return;
        case State::failed:
            _stack->showQueryFailed(_kindIcon(_kind), label + QStringLiteral("资源加载失败"),
                                    [this] { _reload(); });
            return;
        case State::empty:
            _stack->showNotice(new ResourceUnavailable(
                _kindIcon(_kind), QStringLiteral("暂无") + label + QStringLiteral("资源"),
                QStringLiteral("当前商户在该子类型（") + models::resSubTypeInfo(_subType).label +
                    QStringLiteral("）下还没有资源。"),
                std::nullopt, _stack));
            return;
    }
}

void LibraryMediaTab::_reload() {
    if (!_service) return;
    _listing.load<State>(this, _service->query(_kind, _search->text(), _subType),
                         QStringLiteral("Library media query failed: "),
                         QStringLiteral("Library media"), _grid,
                         [this](State state) { showState(state); });
}

QWidget* LibraryMediaTab::makeCard(qsizetype index) {
    const models::LibraryMediaItem& item = _listing.items().at(index);
    return _kind == LibraryMediaKind::image ? buildImageTile(item) : buildMediaRow(item);
}

QWidget* LibraryMediaTab::buildImageTile(const models::LibraryMediaItem& item) {
    QFrame* tile = libraryCardFrame(kImageTileCard);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(0, 0, 0, 10);
    column->setSpacing(8);
    auto* picture =
        new LibraryCoverImage(item.url, {QStringLiteral("broken_image"), 36, kMediaOutline},
                              {QStringLiteral("broken_image"), 36, kMediaOutline}, 12, tile);
    picture->setObjectName(QStringLiteral("libraryImage"));
    column->addWidget(picture, 1);
    auto* name = libraryTextLabel(unnamedOr(item.name), 1, {.pixelSize = 13}, tile);
    name->setObjectName(QStringLiteral("libraryMediaName"));
    name->setContentsMargins(10, 0, 10, 0);
    column->addWidget(name);
    return tile;
}

QWidget* LibraryMediaTab::_buildCoverThumbnail(const models::LibraryMediaItem& item) {
    const QString cover = item.img.value_or(QString());
    const QString icon = _kindIcon(_kind);
    auto* thumbnail = new LibraryCoverImage(cover, {icon, 32, framework::AppColors::mainColor()},
                                            {icon, 28, kMediaOutline}, 6);
    thumbnail->setObjectName(QStringLiteral("libraryCoverThumbnail"));
    thumbnail->setFixedSize(56, 56);
    return thumbnail;
}

QWidget* LibraryMediaTab::buildMediaRow(const models::LibraryMediaItem& item) {
    QFrame* row = libraryCardFrame(kMediaRowCard);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(10, 10, 12, 10);
    line->setSpacing(12);
    line->addWidget(_buildCoverThumbnail(item));
    auto* texts = new QVBoxLayout();
    texts->setSpacing(4);
    auto* name = libraryTextLabel(unnamedOr(item.name), 1, {.pixelSize = 14, .bold = true}, row);
    name->setObjectName(QStringLiteral("libraryMediaName"));
    texts->addWidget(name);
    auto* detail =
        libraryTextLabel(models::resSubTypeInfo(_subType).label + QStringLiteral(" · 更新于 ") +
                             _formatMillis(item.updateTime),
                         1, {.pixelSize = 12, .secondary = true}, row);
    detail->setObjectName(QStringLiteral("libraryMediaDetail"));
    texts->addWidget(detail);
    line->addLayout(texts, 1);
    return row;
}

}  // namespace client
