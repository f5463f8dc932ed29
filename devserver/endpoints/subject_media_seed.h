#pragma once

#include <QList>
#include <QtGlobal>

namespace devserver {

// One seeded subject file: its name, its path (null for none), its type (2 a recording, 7 a
// picture), its stat, and what its download answers.
struct SubjectMediaSeed {
    enum class Download { bytes, serverError };

    const char* name;
    const char* path;
    qint64 type;
    qint64 stat;
    Download download = Download::bytes;
};

// The files that bring a subject holding `held` files up to ten, in the order they are added:
// names every subject shares, an empty path, paths that would climb out of a folder, and for the
// demo subject (5) one recording whose download fails with 500. Empty from ten on.
QList<SubjectMediaSeed> subjectMediaTopUp(qint64 subjectId, qsizetype held);

}  // namespace devserver
