#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "solution/core/solution_catalogue.h"

namespace solution {

// The one set of colours and radii of every solution screen.
struct SolutionPalette {
    QColor primary{0xFF3D6DF5u};
    QColor success{0xFF2EA36Bu};
    QColor warning{0xFFE69138u};
    QColor danger{0xFFD94350u};
    QColor info{0xFF43A6C6u};
    QColor neutral{0xFF9E9E9Eu};
    int radius = 16;
    int smallRadius = 4;

    bool operator==(const SolutionPalette&) const = default;
};

// Colour, kit icon name and label of a scene code or a tool type.
struct SolutionMeta {
    QColor color;
    QString icon;
    QString label;

    bool operator==(const SolutionMeta&) const = default;
};

struct SolutionStatusMeta {
    QColor background;
    QColor foreground;
    QString label;

    bool operator==(const SolutionStatusMeta&) const = default;
};

SolutionMeta sceneMeta(const SolutionPalette& palette, const QString& scene);
SolutionMeta toolTypeMeta(const SolutionPalette& palette, DigitalToolType type);
SolutionStatusMeta statusMeta(DigitalSolutionStatus status);

// Hands one palette to the widgets below it. The palette is fixed for the scope's life, so
// nothing below has to follow a change.
class SolutionPaletteScope : public QWidget {
public:
    explicit SolutionPaletteScope(SolutionPalette palette = {}, QWidget* parent = nullptr);

    const SolutionPalette& palette() const { return _palette; }
    // The palette of the nearest enclosing scope (the widget itself included), else the default.
    static const SolutionPalette& of(const QWidget* widget);

private:
    SolutionPalette _palette;
};

}  // namespace solution
