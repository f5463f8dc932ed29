#include "agent_benches/creative/editor/creative_bench_editor.h"

#include <utility>

namespace agent_benches {

CreativeBenchEditor::CreativeBenchEditor(CreativeSpec initial) {
    _revisions.append(std::move(initial));
}

CreativeBenchCompilation CreativeBenchEditor::compile() const {
    return CreativeBenchCompiler().compile(current());
}

void CreativeBenchEditor::replace(CreativeSpec spec) {
    _revisions.resize(_index + 1);
    _revisions.append(std::move(spec));
    ++_index;
}

void CreativeBenchEditor::undo() {
    if (_index > 0) --_index;
}

void CreativeBenchEditor::redo() {
    if (_index < _revisions.size() - 1) ++_index;
}

}  // namespace agent_benches
