#include "client/features/resource/library_config_tab.h"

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
#include "framework/platform/kit_icon.h"

namespace client {

LibraryConfigTab::LibraryConfigTab(LibraryConfigKind kind,
                                   std::shared_ptr<const LibraryMediaService> service,
                                   int languageType, QWidget* parent)
    : QWidget(parent), _kind(kind), _service(std::move(service)), _languageType(languageType) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QString label = _label(kind);
    _stack = new LibraryTabStack(this);
    if (!_service) {
        _state = State::unregistered;
        _stack->showServiceMissing(_kindIcon(kind), label + QStringLiteral("配置服务未注册"),
                                   label + QStringLiteral("配置列表"));
        layout->addWidget(_stack);
        return;
    }
    const LibrarySearchRow row =
        librarySearchRow(QStringLiteral("搜索") + label + QStringLiteral("配置"), nullptr, this,
                         [this] { _reload(); });
    _search = row.search;
    _refresh = row.refresh;
    layout->addLayout(row.layout);

    _grid = LibraryTileGrid::tiles(
        280, 260, 12, QMargins(16, 4, 16, 16), [this](qsizetype i) { return makeCard(i); }, _stack);
    _stack->setGrid(_grid);
    layout->addWidget(_stack, 1);
    _reload();
}

QString LibraryConfigTab::_label(LibraryConfigKind kind) {
    return kind == LibraryConfigKind::tools ? QStringLiteral("工具") : QStringLiteral("问卷");
}

QString LibraryConfigTab::_kindIcon(LibraryConfigKind kind) {
    return kind == LibraryConfigKind::tools ? QStringLiteral("build")
                                            : QStringLiteral("fact_check");
}

void LibraryConfigTab::showState(State state) {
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
            _stack->showQueryFailed(_kindIcon(_kind), label + QStringLiteral("配置加载失败"),
                                    [this] { _reload(); });
            return;
        case State::empty:
            _stack->showNotice(new ResourceUnavailable(
                _kindIcon(_kind), QStringLiteral("暂无") + label + QStringLiteral("配置"),
                QStringLiteral("当前商户在该语言下还没有") + label + QStringLiteral("配置。"),
                std::nullopt, _stack));
            return;
    }
}

void LibraryConfigTab::_reload() {
    if (!_service) return;
    _listing.load<State>(this, _service->queryConfigs(_kind, _languageType, _search->text()),
                         QStringLiteral("Library configuration query failed: "),
                         QStringLiteral("Library configurations"), _grid,
                         [this](State state) { showState(state); });
}

QWidget* LibraryConfigTab::_buildCover(const models::LibraryConfigItem& item) {
    const QString icon = _kindIcon(_kind);
    const LibraryCoverImage::Icon fallback{icon, 36, framework::AppColors::mainColor()};
    auto* cover = new LibraryCoverImage(item.img.value_or(QString()), fallback, fallback, 12);
    cover->setObjectName(QStringLiteral("libraryConfigCover"));
    return cover;
}

QWidget* LibraryConfigTab::makeCard(qsizetype index) {
    const models::LibraryConfigItem& item = _listing.items().at(index);
    QFrame* card = libraryCardFrame(kConfigCard);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(6);
    column->addWidget(_buildCover(item), 1);
    const auto text = [card, column](const QString& value, int lines, const LibraryTextStyle& style,
                                     const QString& name) {
        QLabel* label = libraryTextLabel(value, lines, style, card);
        label->setObjectName(name);
        label->setContentsMargins(12, 0, 12, 0);
        column->addWidget(label);
    };
    text(item.name.isEmpty() ? QStringLiteral("（未命名）") : item.name, 1,
         {.pixelSize = 15, .bold = true}, QStringLiteral("libraryConfigName"));
    if (item.subName && !item.subName->isEmpty())
        text(*item.subName, 1, {.pixelSize = 13, .secondary = true},
             QStringLiteral("libraryConfigSubName"));
    if (item.intro && !item.intro->isEmpty())
        text(*item.intro, 2, {.pixelSize = 12, .secondary = true},
             QStringLiteral("libraryConfigIntro"));
    if (item.minutes && *item.minutes > 0) {
        auto* duration = new QWidget(card);
        duration->setObjectName(QStringLiteral("libraryConfigDuration"));
        auto* line = new QHBoxLayout(duration);
        line->setContentsMargins(12, 0, 12, 0);
        line->setSpacing(4);
        auto* clock = new QLabel(duration);
        clock->setPixmap(framework::kitIconPixmap(
            QStringLiteral("schedule"), QColor(0x8A, 0x8F, 0x98), 14, card->devicePixelRatioF()));
        line->addWidget(clock);
        QLabel* minutes = libraryTextLabel(QStringLiteral("约 %1 分钟").arg(*item.minutes), 1,
                                           {.pixelSize = 12, .secondary = true}, duration);
        minutes->setObjectName(QStringLiteral("libraryConfigMinutes"));
        // The cut label ignores its width hint, so it takes the line's free width itself: a
        // stretch beside it would leave it none.
        line->addWidget(minutes, 1);
        column->addWidget(duration);
    }
    return card;
}

}  // namespace client
