#pragma once

#include <QColor>
#include <QString>

namespace client {

// A hue of the export screens with the shades its views use (50 lightest … 700 darkest).
struct ExportHue {
    QColor base;
    QColor shade50;
    QColor shade100;
    QColor shade200;
    QColor shade600;
    QColor shade700;

    static const ExportHue& blue();    // questionnaires
    static const ExportHue& green();   // forms
    static const ExportHue& orange();  // clinical data, questionnaire dimensions
    static const ExportHue& purple();  // device health data, schemes, groups
    static const ExportHue& teal();    // the time range
    static const ExportHue& indigo();  // projects, the enrolment filter
    static const ExportHue& red();     // errors
    static const ExportHue& grey();    // not implemented, unavailable
};

// The card decorations the export cards share, as style sheet bodies and colours.
class ExportStyles {
public:
    // `color` at `alpha` (0 … 1) as a style sheet colour.
    static QString rgba(const QColor& color, double alpha);
    // A small icon box: the colour at 10 %, corner radius 8.
    static QString iconContainerDecoration(const QColor& color);
    // White, a 1.5-pixel light grey border, corner radius 12.
    static QString unselectedContainerDecoration();
    // A gradient of the colour from 20 % to 8 % (top left to bottom right), a 2-pixel border
    // in the colour, corner radius 12.
    static QString selectedContainerDecoration(const QColor& color);
    // The glyph that stands for a Material icon name of the data-type options; "?" for others.
    static QString glyph(const QString& materialIcon);
};

}  // namespace client
