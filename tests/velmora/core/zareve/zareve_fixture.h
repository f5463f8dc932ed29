#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include "velmora/core/zareve/zareve_source_bundle.h"

namespace velmora_testing {

// The seven files of a small valid practice bundle, by file name: resources, relations,
// documents and sections listed out of id order, JSON columns with unsorted keys and white space,
// and sections with and without a text hash.
QMap<QString, QByteArray> zareveFixtureFiles();

// Writes the files into `directory`, making it.
void writeZareveFiles(const QString& directory, const QMap<QString, QByteArray>& files);

// Loads the files through a temporary folder.
velmora::ZareveSourceBundle zareveBundleOf(const QMap<QString, QByteArray>& files);

// "sha256:" and the hex digest of the bytes, computed here rather than by the code under test.
QByteArray zareveHashOf(const QByteArray& utf8);

}  // namespace velmora_testing
