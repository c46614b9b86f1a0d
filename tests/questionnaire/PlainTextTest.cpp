// Captions as a researcher reads them: label texts of the sources with their markup, entities
// and white space made plain.

#include "questionnaire/PlainText.h"

#include <gtest/gtest.h>

using namespace qnr;

TEST(PlainText, MarkupEntitiesAndWhiteSpace)
{
    struct SCase
    {
        const char16_t* text;
        const char16_t* plain;
    };
    const SCase cases[] = {
        {u"Plain", u"Plain"},
        {u"", u""},
        // White space of any kind: one blank, none at the ends.
        {u"  Tabs\tand\nline ends\r\n    indented  ", u"Tabs and line ends indented"},
        {u"\u00A0\u2003 wide \u3000blanks\u00A0", u"wide blanks"},
        {u"a\u0001b", u"a b"},
        // Inline tags go without a trace, line-breaking and block tags leave a blank.
        {u"<b>Bold</b> and <span class=\"hl\">sp</span>an", u"Bold and span"},
        {u"Line one<br/>Line two<BR>three<br />four", u"Line one Line two three four"},
        {u"<p>First</p><P>Second</P>", u"First Second"},
        {u"<div class=\"intro\">Block</div>after", u"Block after"},
        {u"<ul><li>One</li><li>Two</li></ul>", u"One Two"},
        {u"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", u"a b c"},
        {u"<h2>Head</h2>text<hr/>end", u"Head text end"},
        {u"<font color='#ff0000'>Red</font>dish", u"Reddish"},
        {u"<br/><br/>", u""},
        {u"a</b>b", u"ab"},
        {u"<!-- a > b -->Text<!---->", u"Text"},
        {u"a<?php echo 1 ?>b<!DOCTYPE html>", u"ab"},
        // Entities: markup characters, blanks, Latin-1 letters, numeric in both bases.
        {u"Fish &amp; chips", u"Fish & chips"},
        {u"A&nbsp;&nbsp;B", u"A B"},
        {u"caf&eacute; cr&Egrave;me &euro;5 &ndash; &hellip;", u"café crÈme €5 – …"},
        {u"&#233;&#xE9;&#XE9;&#x1F600;", u"ééé\U0001F600"},
        {u"&#160;x&#10;y&#9;", u"x y"},
        // A decoded '<' is text, never a tag.
        {u"&lt;b&gt;not bold&lt;/b&gt;", u"<b>not bold</b>"},
        {u"&amp;nbsp;", u"&nbsp;"},
        // What starts no tag or entity stays as written.
        {u"a < b and c > d", u"a < b and c > d"},
        {u"1 <2", u"1 <2"},
        {u"x <b", u"x <b"},
        {u"<", u"<"},
        {u"x<", u"x<"},
        {u"< >", u"< >"},
        {u"AT&T &unknown; & &;", u"AT&T &unknown; & &;"},
        {u"&#; &#x; &#0; &#55296; &#1114112; &#123456789; &#12", u"&#; &#x; &#0; &#55296; "
                                                                 u"&#1114112; &#123456789; &#12"},
        {u"&amp", u"&amp"},
        {u"&nbspx;", u"&nbspx;"},
    };
    for (const SCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(PlainCaption(text), QString::fromUtf16(c.plain)) << qPrintable(text);
    }
}

// Markup that opens but never closes is read as text to its end, in one pass: the search for
// each tag's end is never repeated from every '<'.
TEST(PlainText, UnbalancedMarkupIsText)
{
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("<a");
    EXPECT_EQ(PlainCaption(text), text);
    EXPECT_EQ(PlainCaption(text + QStringLiteral(">tail")), QStringLiteral("tail"));
    QString comments;
    for (int i = 0; i < 20000; ++i)
        comments += QStringLiteral("<!--x>");
    EXPECT_EQ(PlainCaption(comments), QString());
}

TEST(PlainText, LineBreakingTags)
{
    for (const char* name : {"br", "p", "div", "li", "tr", "td", "h1", "table", "ul"})
        EXPECT_TRUE(IsLineBreakingTag(QString::fromLatin1(name))) << name;
    for (const char* name : {"b", "i", "span", "font", "a", "sup", "", "brx"})
        EXPECT_FALSE(IsLineBreakingTag(QString::fromLatin1(name))) << name;
}
