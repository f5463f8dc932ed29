#pragma once

#include <QColor>
#include <QString>

#include "quintarel/models/auto_dream_meta.h"

namespace quintarel {

// The chip of a dream status: grey at rest, the main colour while working, green when done,
// orange when interrupted, red when failed.
struct DreamStatusLook {
    QString label;
    QColor color;
};

DreamStatusLook dreamStatusLook(AutoDreamStatus status);

}  // namespace quintarel
