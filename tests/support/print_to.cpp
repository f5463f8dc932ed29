#include "support/print_to.h"

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

void PrintTo(const QByteArray& b, std::ostream* os) { *os << "hex:" << b.toHex(' ').toStdString(); }

void PrintTo(const QImage& image, std::ostream* os) {
    *os << "QImage(" << image.width() << "x" << image.height() << ")";
}

void PrintTo(const QSize& size, std::ostream* os) {
    *os << "QSize(" << size.width() << "x" << size.height() << ")";
}
