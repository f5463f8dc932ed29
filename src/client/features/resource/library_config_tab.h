#pragma once

#include <QList>
#include <QWidget>
#include <memory>

#include "client/features/resource/library_listing.h"
#include "client/features/resource/library_media_service.h"
#include "client/features/resource/library_tab_stack.h"

class QLineEdit;
class QToolButton;

namespace client {

class LibraryTileGrid;

// One configuration tab of the resource library (tools or questionnaires) in the language type
// fixed when the tab is made: a search submitted with Enter and "刷新" over a grid of cards
// with cover, name, sub-name, intro and duration. Without a service the whole tab is the
// "配置服务未注册" notice and nothing is asked. A query overtaken by a newer one is not shown.
// UI thread.
class LibraryConfigTab : public QWidget {
    Q_OBJECT
public:
    enum class State { unregistered, loading, failed, empty, listed };
    // The research edition's language type, used when the edition cannot be read.
    static constexpr int kResearchLanguageType = 9;

    LibraryConfigTab(LibraryConfigKind kind, std::shared_ptr<const LibraryMediaService> service,
                     int languageType, QWidget* parent = nullptr);

    void _reload();
    static QString _label(LibraryConfigKind kind);
    static QString _kindIcon(LibraryConfigKind kind);

    State state() const { return _state; }
    int languageType() const { return _languageType; }
    const QList<models::LibraryConfigItem>& items() const { return _listing.items(); }
    QLineEdit* searchField() const { return _search; }
    QToolButton* refreshButton() const { return _refresh; }
    LibraryTileGrid* grid() const { return _grid; }
    ResourceUnavailable* notice() const { return _stack->notice(); }
    QWidget* makeCard(qsizetype index);

private:
    QWidget* _buildCover(const models::LibraryConfigItem& item);
    void showState(State state);

    LibraryConfigKind _kind;
    std::shared_ptr<const LibraryMediaService> _service;
    int _languageType;
    State _state = State::loading;
    LibraryListing<models::LibraryConfigItem> _listing;
    QLineEdit* _search = nullptr;
    QToolButton* _refresh = nullptr;
    LibraryTabStack* _stack = nullptr;
    LibraryTileGrid* _grid = nullptr;
};

}  // namespace client
