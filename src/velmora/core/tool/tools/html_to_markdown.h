#pragma once

#include <QString>

namespace velmora {

// A rough markdown of an HTML page by a fixed chain of replacements: scripts and styles
// dropped; h1–h4, strong/b, em/i, code, links, images (src before alt), p, br, li, ul and ol
// rewritten; every other tag removed; &lt; &gt; &quot; &apos; and then &amp; decoded; runs of
// three or more line feeds made two; the result trimmed. Tag names are matched whole and in
// lower case (an upper-case tag is only removed), an element ends at its first closing tag,
// and no step looks again at text it has already given up on, so the work stays linear in the
// input. Any thread.
QString htmlToMarkdown(const QString& html);

}  // namespace velmora
