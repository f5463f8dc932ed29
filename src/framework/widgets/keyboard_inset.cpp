#include "framework/widgets/keyboard_inset.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QRectF>
#include <algorithm>

namespace framework {

KeyboardInset& KeyboardInset::instance() {
    static KeyboardInset* inset = new KeyboardInset;  // lives as long as the application
    return *inset;
}

KeyboardInset::KeyboardInset() {
    if (QInputMethod* im = QGuiApplication::inputMethod()) {
        connect(im, &QInputMethod::keyboardRectangleChanged, this, [this] {
            if (_override) return;
            const int now = systemInset();
            if (now == std::exchange(_last, now)) return;
            Q_EMIT changed(now);
        });
    }
    _last = systemInset();
}

int KeyboardInset::systemInset() const {
    const QInputMethod* im = QGuiApplication::inputMethod();
    return im && im->isVisible() ? std::max(0, int(im->keyboardRectangle().height())) : 0;
}

int KeyboardInset::inset() const { return _override.value_or(systemInset()); }

void KeyboardInset::setOverride(std::optional<int> inset) {
    const int before = this->inset();
    _override = inset ? std::optional(std::max(0, *inset)) : std::nullopt;
    _last = this->inset();
    if (_last != before) Q_EMIT changed(_last);
}

}  // namespace framework
