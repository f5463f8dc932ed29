#include "widgets/markdown/markdown_warm_up.h"

#include <QList>

#include "widgets/markdown/markdown_layout.h"

namespace widgets {

void warmUpMarkdown(const framework::TextStyle& style) {
    static QList<framework::TextStyle> warmed;
    if (warmed.contains(style)) return;
    warmed.append(style);
    // Each kind of block and run once, in Chinese and Latin letters, digits and punctuation (a
    // font loads its fallbacks as characters need them); a formula's source stands in for it
    // until it is typeset. No picture, which would be fetched.
    static const QString sample = QStringLiteral(
        "# 标题 Title 1\n\n## 标题 Title 2\n\n### 标题 Title 3\n\n#### 标题 Title 4\n\n"
        "##### 标题 Title 5\n\n###### 标题 Title 6\n\n"
        "正文 Text 1.0，（括号）：“引号”、书名《号》！**粗体 Bold 2.0** *斜体 Italic* `代码 code` "
        "~~删除 gone~~ 公式 \\(\\frac{a_1}{b^2} = \\sum_{i} [x_i] (y) | z\\)。\n\n"
        "| 表头 Head | 值 |\n| --- | ---: |\n| 单元 Cell | 1.0 |\n\n"
        "```python\n# 代码 code: !\"#$%&'()*+,-./0123456789:;<=>?@ABCXYZ[\\]^_`abcxyz{|}~\n```\n\n"
        "> 引用 Quote 1.0\n\n1. 列表 Item 1.0\n\n- 列表 Item 2.0\n");
    MarkdownLayout layout;
    layout.setStyle(style);
    layout.setContent(sample);
    layout.heightAt(600);
}

}  // namespace widgets
