#pragma once

#include <QList>

#include "agent_benches/creative/graph/creative_bench_compiler.h"
#include "agent_benches/creative/spec/creative_spec.h"

namespace agent_benches {

// The revisions of the form the author works on, with undo and redo. Never validates;
// keeps every revision (revisions share their unchanged cards). UI thread only.
class CreativeBenchEditor {
public:
    explicit CreativeBenchEditor(CreativeSpec initial);

    // Compiles the current revision.
    CreativeBenchCompilation compile() const;
    // Drops the redo history and appends `spec` as the current revision, even when equal.
    void replace(CreativeSpec spec);
    void undo();
    void redo();

    const CreativeSpec& current() const { return _revisions[_index]; }
    qsizetype index() const { return _index; }
    // The index plus 1: the local revision of cloud drafts and preview artifacts.
    qint64 revisionNumber() const { return qint64(_index) + 1; }
    qsizetype revisionCount() const { return _revisions.size(); }

private:
    QList<CreativeSpec> _revisions;
    qsizetype _index = 0;
};

}  // namespace agent_benches
