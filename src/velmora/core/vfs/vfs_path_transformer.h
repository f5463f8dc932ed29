#pragma once

#include <QString>

namespace velmora {

class VFSContext;

// Scrubs the physical paths of one context out of tool output before the model sees it.
class VFSPathTransformer {
public:
    explicit VFSPathTransformer(const VFSContext& context) : _context(context) {}

    // "/Users/<name>/", "/home/<name>/", "C:\Users\" or "D:\" occurs in the text.
    bool containsPhysicalPaths(const QString& text) const;
    // The workspace root's text becomes "workspace://", each external folder's path
    // "external://<id>/", by plain substitution.
    QString physicalToVirtual(const QString& text) const;
    // physicalToVirtual when containsPhysicalPaths, else the text unchanged.
    QString sanitize(const QString& text) const;

private:
    const VFSContext& _context;
};

}  // namespace velmora
