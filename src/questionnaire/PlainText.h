#pragma once

#include <QString>
#include <QStringView>

namespace qnr {

// A caption as a researcher reads it, from a label text of a source that may carry HTML: tags
// dropped (a line-breaking or block tag such as <br/>, <p>, <div>, <li> or <tr> counts as one
// blank), character entities decoded (&amp;, &nbsp;, &#233;, &#xE9; and the common named
// ones), every run of white space one blank, the ends trimmed. A '<' that does not start a tag
// ("a < b") and an '&' that starts no known entity stay as they are. One pass, linear in the
// text's length.
QString PlainCaption(QStringView text);
// The same; a text that is plain already is handed back as it is, without a copy.
QString PlainCaption(const QString& text);

// Whether a tag of that name (lower-case, without '<' or '/') breaks the line where it stands.
bool IsLineBreakingTag(QStringView name);

} // namespace qnr
