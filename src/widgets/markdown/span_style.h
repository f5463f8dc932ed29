#pragma once

#include <QSharedData>

#include "framework/theme/text_style.h"

namespace widgets {

// A text style that never changes, shared by every span and generation level that shows it: a
// copy is one reference count, where a TextStyle copies its 112 bytes and bumps its family list's
// count. Reads as the TextStyle it holds; a changed style is a new SpanStyle.
class SpanStyle {
public:
    SpanStyle() = default;  // the default TextStyle
    // Implicit: wherever a span's style is asked for, a TextStyle is one.
    SpanStyle(framework::TextStyle style)  // NOLINT(google-explicit-constructor)
        : _shared(new Shared(std::move(style))) {}

    const framework::TextStyle& get() const { return _shared ? _shared->style : plain(); }
    operator const framework::TextStyle&() const { return get(); }  // NOLINT
    const framework::TextStyle& operator*() const { return get(); }
    const framework::TextStyle* operator->() const { return &get(); }
    // Whether the two are one shared style (or both the default), not just equal ones.
    bool sharesWith(const SpanStyle& other) const { return _shared == other._shared; }

    friend bool operator==(const SpanStyle& a, const SpanStyle& b) {
        return a._shared == b._shared || a.get() == b.get();
    }
    friend bool operator==(const SpanStyle& a, const framework::TextStyle& b) {
        return a.get() == b;
    }

private:
    struct Shared : QSharedData {
        explicit Shared(framework::TextStyle s) : style(std::move(s)) {}
        const framework::TextStyle style;
    };
    static const framework::TextStyle& plain() {
        static const framework::TextStyle style;
        return style;
    }
    QExplicitlySharedDataPointer<const Shared> _shared;  // null: the default style
};

}  // namespace widgets

Q_DECLARE_TYPEINFO(widgets::SpanStyle, Q_RELOCATABLE_TYPE);
