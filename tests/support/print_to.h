#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <ostream>

// Readable values in GoogleTest failure messages.
void PrintTo(const QString& s, std::ostream* os);
void PrintTo(const QByteArray& b, std::ostream* os);
void PrintTo(const QImage& image, std::ostream* os);
