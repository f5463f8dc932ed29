#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <ostream>

// Readable values in GoogleTest failure messages.
void PrintTo(const QString& s, std::ostream* os);
void PrintTo(const QByteArray& b, std::ostream* os);
void PrintTo(const QImage& image, std::ostream* os);
void PrintTo(const QSize& size, std::ostream* os);
