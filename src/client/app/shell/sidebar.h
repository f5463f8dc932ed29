#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

#include "framework/core/event/event_bus.h"
#include "framework/models/config/side_bar_tiles.h"

class QAbstractButton;
class QButtonGroup;
class QVBoxLayout;

namespace framework {
class AuthStore;
class LanguageStore;
}  // namespace framework

namespace client {

// The shell's column of destination tiles (200 wide, every tile labelled), with the header
// above and, below, the note of a gateway connection that is down and the account footer. The tiles
// are the auth store's: after its first frame the sidebar asks for the account's permissions and
// keeps the permitted candidates of the current edition; "refreshLanguage" relabels them. Choosing
// a tile calls the tap action with its index. The lit tile is the one of the page shown
// (setCurrentKey), none when no tile leads there.
class Sidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 200;

    struct Services {
        std::shared_ptr<framework::AuthStore> auth;
        // Its edition code picks the candidate tiles.
        std::shared_ptr<framework::LanguageStore> languages;
    };

    Sidebar(int selectedIndex, std::function<void(int)> onTap, Services services,
            QWidget* parent = nullptr);
    ~Sidebar() override;

    void setSelectedIndex(int index);
    // The route key of the page shown ("subject" for "/subject/detail"); lights its tile.
    void setCurrentKey(const QString& key);
    // The lit tile's index, -1 when no tile has the current key.
    int shownIndex() const;
    const QList<framework::SideBarTiles>& tiles() const { return _tiles; }
    QList<QAbstractButton*> tileButtons() const;

    // Rebuilds the tiles from the permitted candidates of the current edition; with tiles and a
    // selection outside them, taps the first tile.
    void refresh();

private:
    void rebuildButtons();
    void lightShownTile();

    std::shared_ptr<framework::AuthStore> _authStore;
    std::shared_ptr<framework::LanguageStore> _languageStore;
    std::function<void(int)> _onTap;
    int _selectedIndex;
    QString _currentKey;
    QList<framework::SideBarTiles> _tiles;
    QVBoxLayout* _tileColumn;
    QButtonGroup* _group;
    framework::EventBus::Handle _languageHandle = 0;
};

}  // namespace client
