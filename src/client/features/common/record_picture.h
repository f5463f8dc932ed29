#pragma once

#include <QString>

class QWidget;

namespace client {

// A record's picture in a list row: `size` × `size`, round, covering its box; the kit's fallback
// picture when `img` is blank or cannot be loaded.
QWidget* recordPicture(const QString& img, int size, QWidget* parent = nullptr);

}  // namespace client
