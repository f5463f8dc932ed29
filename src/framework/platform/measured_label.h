#pragma once

#include <QLabel>
#include <QMargins>
#include <array>

namespace framework {

// A QLabel that keeps the heights it gave for the last few widths, until its text or anything
// its text is measured with changes (font, style, wrapping, margins, indent, format, alignment,
// selectability). For text, not pictures.
// A word-wrapped label whose text can be selected lays its text document out twice for every
// height asked (at the width, then back at the width it had), and the layouts of a list row ask
// the same few widths many times while the row is built and measured. Heights are those QLabel
// gives. UI thread only.
class MeasuredLabel : public QLabel {
public:
    explicit MeasuredLabel(QWidget* parent = nullptr) : QLabel(parent) {}

    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;

private:
    struct Measure {
        QString text;
        bool wordWrap = false;
        int margin = 0;
        int indent = 0;
        QMargins contents;
        Qt::TextFormat format = Qt::AutoText;
        Qt::Alignment alignment;
        Qt::TextInteractionFlags interaction;
        bool operator==(const Measure&) const = default;
    };
    Measure measure() const;

    struct Height {
        int width = -1;
        int height = 0;
    };
    mutable Measure _measured;
    mutable std::array<Height, 4> _heights;
    mutable size_t _next = 0;
};

}  // namespace framework
