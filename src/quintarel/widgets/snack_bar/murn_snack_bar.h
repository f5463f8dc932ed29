#pragma once

#include <QString>

class QWidget;

namespace framework {
class ToastCard;
}

namespace quintarel {

// A toned toast on `context`'s window: white text on green for a success, on red for a failure,
// closing itself after `durationMs` (the toast layer's own five seconds when longer). UI thread.
framework::ToastCard* showMurnSnackBar(QWidget* context, const QString& text, bool success,
                                       int durationMs);

}  // namespace quintarel
