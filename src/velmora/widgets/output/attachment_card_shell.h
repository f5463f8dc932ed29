#pragma once

#include <QColor>
#include <QFrame>
#include <QString>
#include <functional>
#include <optional>

class QLabel;

namespace velmora {

// The face of an attachment: an icon in its colour beside the title and a muted subtitle, then
// the status, compression and size labels that are given, in small muted text; below, the
// description and the path (monospace) when they are not empty. As tall as its content; every
// text plain.
class AttachmentMetadataView : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        QString title;
        QString subtitle;
        std::optional<QString> statusLabel;
        std::optional<QString> compressionLabel;
        std::optional<QString> sizeLabel;
        std::optional<QString> description;
        std::optional<QString> path;
        QString icon;
        QColor iconColor;
        QColor textColor;
    };

    explicit AttachmentMetadataView(const Texts& texts, QWidget* parent = nullptr);

    // The labels shown, top to bottom (title, subtitle, the short labels, description, path).
    QStringList shownTexts() const;

private:
    QList<QLabel*> _labels;
};

// A card holding an optional media view (an image preview) above a metadata view. With a tap
// action the whole face is clickable. `color` invalid: the theme's card colour. `clip` rounds
// the media's corners into the card's shape.
class AttachmentCardShell : public QFrame {
    Q_OBJECT
public:
    AttachmentCardShell(QWidget* media, AttachmentMetadataView* metadata, QColor color,
                        std::function<void()> onTap, bool clip, QWidget* parent = nullptr);

    bool isTappable() const { return bool(_onTap); }
    QWidget* media() const { return _media; }
    AttachmentMetadataView* metadataView() const { return _metadata; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* _media;
    AttachmentMetadataView* _metadata;
    std::function<void()> _onTap;
};

}  // namespace velmora
