#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QWidget>

#include "framework/theme/app_theme.h"

namespace testing_support {

// Where pictures for a reviewer go: the folder WORKSTATION_TEST_PICTURES names, else
// test-output/ beside the test binary.
inline QString pictureDir() {
    const QString named = qEnvironmentVariable("WORKSTATION_TEST_PICTURES");
    return named.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/test-output")
                           : named;
}

// Writes a picture of the widget (<name>.png in pictureDir()) for a reviewer,
// in the light theme. Layout requests and deferred shows are delivered first, so the picture is
// what a user would see after the next frame; a layout whose items changed size after it was
// shown is recomputed. A width above 0 keeps the picture that wide; otherwise the widget takes
// its natural size.
inline QImage savePreview(QWidget* widget, const QString& name, int width = 0) {
    static const bool themed = [] {
        framework::AppTheme::instance().install(framework::Brightness::Light);
        return true;
    }();
    Q_UNUSED(themed);
    QApplication::processEvents();
    if (QLayout* layout = widget->layout()) {
        layout->invalidate();
        layout->activate();
    }
    if (width > 0) {
        widget->resize(width, widget->hasHeightForWidth() ? widget->heightForWidth(width)
                                                          : widget->sizeHint().height());
    } else {
        widget->adjustSize();
    }
    QApplication::processEvents();
    const QImage image = widget->grab().toImage();
    const QString dir = pictureDir();
    QDir().mkpath(dir);
    if (image.isNull() || !image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"))) {
        ADD_FAILURE() << "no preview written for " << name.toStdString() << " (" << widget->width()
                      << "x" << widget->height() << ")";
    }
    return image;
}

// The same for a widget at the size it has (a whole window with its overlays), unthemed.
inline QImage saveShot(QWidget* widget, const QString& name) {
    QApplication::processEvents();
    const QImage image = widget->grab().toImage();
    const QString dir = pictureDir();
    QDir().mkpath(dir);
    if (image.isNull() || !image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png")))
        ADD_FAILURE() << "no picture written for " << name.toStdString();
    return image;
}

}  // namespace testing_support
