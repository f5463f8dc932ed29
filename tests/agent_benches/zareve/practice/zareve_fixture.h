#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <string>

#include "agent_benches/zareve/practice/zareve_source_bundle.h"

namespace SQLite {
class Database;
}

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

// Every row of a query, its columns joined by "|" (NULL as "∅").
QStringList zareveRowsOf(SQLite::Database& db, const std::string& sql);

}  // namespace velmora_testing
