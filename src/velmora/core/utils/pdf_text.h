#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

namespace velmora {

// The text lines of a PDF's pages in page order, as the page lays them out, each without its
// trailing blanks (empty lines kept). None when the bytes do not open as an unlocked PDF. Reads
// only its argument: safe on a worker thread.
std::optional<QStringList> pdfTextLines(const QByteArray& bytes);

}  // namespace velmora
