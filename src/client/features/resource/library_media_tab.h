#pragma once

#include <QList>
#include <QWidget>
#include <memory>

#include "client/features/resource/library_listing.h"
#include "client/features/resource/library_media_service.h"
#include "client/features/resource/library_tab_stack.h"

class QComboBox;
class QLineEdit;
class QToolButton;

namespace client {

class LibraryTileGrid;

// One media tab of the resource library (pictures, videos or audio): the kind's sub-types, a
// search submitted with Enter and "刷新" over the query's result — picture tiles, or rows with a
// cover thumbnail for videos and audio. Without a service the whole tab is the "素材服务未注册"
// notice and nothing is asked. A query overtaken by a newer one is not shown. UI thread.
class LibraryMediaTab : public QWidget {
    Q_OBJECT
public:
    enum class State { unregistered, loading, failed, empty, listed };

    LibraryMediaTab(LibraryMediaKind kind, std::shared_ptr<const LibraryMediaService> service,
                    QWidget* parent = nullptr);

    void _reload();
    // "—" for none or not above 0, else the local "yyyy-MM-dd HH:mm".
    static QString _formatMillis(std::optional<qint64> millis);
    static QString _label(LibraryMediaKind kind);
    static QString _kindIcon(LibraryMediaKind kind);

    State state() const { return _state; }
    models::ResSubTypes subType() const { return _subType; }
    const QList<models::LibraryMediaItem>& items() const { return _listing.items(); }
    QComboBox* subTypeField() const { return _subTypes; }
    QLineEdit* searchField() const { return _search; }
    QToolButton* refreshButton() const { return _refresh; }
    LibraryTileGrid* grid() const { return _grid; }
    ResourceUnavailable* notice() const { return _stack->notice(); }
    QWidget* makeCard(qsizetype index);

private:
    QWidget* buildImageTile(const models::LibraryMediaItem& item);
    QWidget* buildMediaRow(const models::LibraryMediaItem& item);
    QWidget* _buildCoverThumbnail(const models::LibraryMediaItem& item);
    void showState(State state);

    LibraryMediaKind _kind;
    std::shared_ptr<const LibraryMediaService> _service;
    models::ResSubTypes _subType;
    State _state = State::loading;
    LibraryListing<models::LibraryMediaItem> _listing;
    QComboBox* _subTypes = nullptr;
    QLineEdit* _search = nullptr;
    QToolButton* _refresh = nullptr;
    LibraryTabStack* _stack = nullptr;
    LibraryTileGrid* _grid = nullptr;
};

}  // namespace client
