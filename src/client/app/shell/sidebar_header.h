#pragma once

#include <QWidget>

namespace client {

// The brand row above the tiles: the application's icon and the product title with the maker's
// word.
class SidebarHeader : public QWidget {
    Q_OBJECT
public:
    explicit SidebarHeader(QWidget* parent = nullptr);
};

}  // namespace client
