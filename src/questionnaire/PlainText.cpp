/*
 * Turns captions that may hold HTML-like markup into plain text. Character references are decoded,
 * tags, comments and "<!" or "<?" constructs are dropped, block tags leave a blank, and white
 * space collapses to single spaces with none at the ends. PlainCaption scans once, feeding a
 * writer that holds back a pending blank, while two forward finders locate tag and comment ends
 * without rescanning. Text that IsPlain shows would come out unchanged is returned as given.
 */
#include "questionnaire/PlainText.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace qnr {

namespace {

struct SEntity
{
    const char* name;
    char32_t code;
};

// The named entities that authoring tools write into labels: the markup characters, every
// Latin-1 letter and sign, and the common typographic ones.
constexpr SEntity kEntities[] = {
    {"AElig", 198},   {"Aacute", 193},  {"Acirc", 194},   {"Agrave", 192},  {"Aring", 197},
    {"Atilde", 195},  {"Auml", 196},    {"Ccedil", 199},  {"Dagger", 8225}, {"ETH", 208},
    {"Eacute", 201},  {"Ecirc", 202},   {"Egrave", 200},  {"Euml", 203},    {"Iacute", 205},
    {"Icirc", 206},   {"Igrave", 204},  {"Iuml", 207},    {"Ntilde", 209},  {"OElig", 338},
    {"Oacute", 211},  {"Ocirc", 212},   {"Ograve", 210},  {"Oslash", 216},  {"Otilde", 213},
    {"Ouml", 214},    {"Prime", 8243},  {"Scaron", 352},  {"THORN", 222},   {"Uacute", 218},
    {"Ucirc", 219},   {"Ugrave", 217},  {"Uuml", 220},    {"Yacute", 221},  {"Yuml", 376},
    {"aacute", 225},  {"acirc", 226},   {"acute", 180},   {"aelig", 230},   {"agrave", 224},
    {"amp", 38},      {"apos", 39},     {"aring", 229},   {"atilde", 227},  {"auml", 228},
    {"bdquo", 8222},  {"brvbar", 166},  {"bull", 8226},   {"ccedil", 231},  {"cedil", 184},
    {"cent", 162},    {"circ", 710},    {"copy", 169},    {"curren", 164},  {"dagger", 8224},
    {"deg", 176},     {"divide", 247},  {"eacute", 233},  {"ecirc", 234},   {"egrave", 232},
    {"emsp", 8195},   {"ensp", 8194},   {"eth", 240},     {"euml", 235},    {"euro", 8364},
    {"fnof", 402},    {"frac12", 189},  {"frac14", 188},  {"frac34", 190},  {"ge", 8805},
    {"gt", 62},       {"hellip", 8230}, {"iacute", 237},  {"icirc", 238},   {"iexcl", 161},
    {"igrave", 236},  {"iquest", 191},  {"iuml", 239},    {"laquo", 171},   {"larr", 8592},
    {"ldquo", 8220},  {"le", 8804},     {"lsaquo", 8249}, {"lsquo", 8216},  {"lt", 60},
    {"macr", 175},    {"mdash", 8212},  {"micro", 181},   {"middot", 183},  {"minus", 8722},
    {"nbsp", 160},    {"ndash", 8211},  {"ne", 8800},     {"not", 172},     {"ntilde", 241},
    {"oacute", 243},  {"ocirc", 244},   {"oelig", 339},   {"ograve", 242},  {"ordf", 170},
    {"ordm", 186},    {"oslash", 248},  {"otilde", 245},  {"ouml", 246},    {"para", 182},
    {"permil", 8240}, {"plusmn", 177},  {"pound", 163},   {"prime", 8242},  {"quot", 34},
    {"raquo", 187},   {"rarr", 8594},   {"rdquo", 8221},  {"reg", 174},     {"rsaquo", 8250},
    {"rsquo", 8217},  {"sbquo", 8218},  {"scaron", 353},  {"sect", 167},    {"shy", 173},
    {"sup1", 185},    {"sup2", 178},    {"sup3", 179},    {"szlig", 223},   {"thinsp", 8201},
    {"thorn", 254},   {"tilde", 732},   {"times", 215},   {"trade", 8482},  {"uacute", 250},
    {"ucirc", 251},   {"ugrave", 249},  {"uml", 168},     {"uuml", 252},    {"yacute", 253},
    {"yen", 165},     {"yuml", 255},    {"zwj", 8205},    {"zwnj", 8204},
};

// Compile-time check that each name sorts strictly after the previous one by unsigned byte order.
// This rules out duplicates and is the order lower_bound in DecodeEntity needs; capitals come
// first, so "Yuml" precedes "aacute".
constexpr bool EntitiesAreSorted()
{
    for (size_t i = 1; i < std::size(kEntities); ++i) {
        const char* a = kEntities[i - 1].name;
        const char* b = kEntities[i].name;
        while (*a && *a == *b) {
            ++a;
            ++b;
        }
        if (static_cast<unsigned char>(*a) >= static_cast<unsigned char>(*b))
            return false;
    }
    return true;
}
static_assert(EntitiesAreSorted(), "the entity table must be sorted by name, each name once");

// Longest entity name of the table, and most digits of a numeric reference ("&#x0010FFFF;").
constexpr qsizetype kMaxEntityName = 6;
// Eight digits keep any value within 32 bits, at most 0xFFFFFFFF or 99,999,999, so code cannot
// overflow before the range check.
constexpr qsizetype kMaxEntityDigits = 8;

// Lower-case names of tags that separate text: each, opening or closing, puts a blank between the
// words around it.
constexpr const char* kLineBreakingTags[] = {
    "address", "article", "aside",    "blockquote", "br",    "caption", "center", "dd", "div",
    "dl",      "dt",      "fieldset", "footer",     "form",  "h1",      "h2",     "h3", "h4",
    "h5",      "h6",      "header",   "hr",         "li",    "nav",     "ol",     "p",  "pre",
    "section", "table",   "tbody",    "td",         "tfoot", "th",      "thead",  "tr", "ul",
};

bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsAsciiLetterOrDigit(QChar c)
{
    return IsAsciiLetter(c) || (c >= u'0' && c <= u'9');
}

int HexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// The code of the entity starting at text[at] ('&'), and its length through ';'; 0 when the
// text there is no entity.
char32_t DecodeEntity(QStringView text, qsizetype at, qsizetype& length)
{
    const qsizetype size = text.size();
    qsizetype i = at + 1;
    // Numeric reference, hex after 'x' or 'X': "&#233;" gives 233 and "&#x41;" gives 65, each with
    // length 6.
    if (i < size && text[i] == u'#') {
        ++i;
        const bool hex = i < size && (text[i] == u'x' || text[i] == u'X');
        if (hex)
            ++i;
        const qsizetype digitsStart = i;
        char32_t code = 0;
        while (i < size && i - digitsStart < kMaxEntityDigits) {
            const int digit = hex                                  ? HexDigit(text[i])
                              : text[i] >= u'0' && text[i] <= u'9' ? text[i].unicode() - u'0'
                                                                   : -1;
            if (digit < 0)
                break;
            code = code * (hex ? 16 : 10) + char32_t(digit);
            ++i;
        }
        // No digits, the text's end, or anything but ';' after the digits (a ninth digit included)
        // means no entity, and the '&' is kept as written.
        if (i == digitsStart || i >= size || text[i] != u';')
            return 0;
        // Zero, values past U+10FFFF and surrogate values are rejected, so a decoded number is
        // always a Unicode scalar value.
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return 0;
        length = i + 1 - at;
        return code;
    }
    const qsizetype nameStart = i;
    // Named reference: letters and digits up to ';', with the scan capped just past the longest
    // table name.
    while (i < size && i - nameStart <= kMaxEntityName && IsAsciiLetterOrDigit(text[i]))
        ++i;
    if (i == nameStart || i >= size || text[i] != u';')
        return 0;
    const QStringView name = text.sliced(nameStart, i - nameStart);
    // Binary search over the sorted table, then an exact, case-sensitive match: "&amp;" gives 38,
    // while "&AMP;" is no entity.
    const auto found = std::lower_bound(
        std::begin(kEntities), std::end(kEntities), name,
        [](const SEntity& entity, QStringView key) {
            return QStringView(key).compare(QLatin1String(entity.name), Qt::CaseSensitive) > 0;
        });
    if (found == std::end(kEntities) || name.compare(QLatin1String(found->name)) != 0)
        return 0;
    length = i + 1 - at;
    return found->code;
}

// Builds the plain text: white space and control characters become one pending blank, written
// only before the next visible character, so that runs collapse and the ends are trimmed.
class CPlainWriter
{
public:
    explicit CPlainWriter(qsizetype capacity) { m_text.reserve(capacity); }

    // A blank before any text is dropped, and a pending one is written only by the next visible
    // Put, so none ends up at either end.
    void Blank() { m_blank = !m_text.isEmpty(); }
    void Put(QChar c)
    {
        // White space, a decoded &nbsp; (U+00A0) included, and C0 control characters only mark a
        // pending blank.
        if (c.isSpace() || c.unicode() < 0x20) {
            Blank();
            return;
        }
        if (m_blank)
            m_text += u' ';
        m_blank = false;
        m_text += c;
    }
    void Put(char32_t code)
    {
        if (code < 0x10000) {
            Put(QChar(static_cast<char16_t>(code)));
            return;
        }
        // Beyond U+FFFF: the high surrogate goes through Put so a pending blank precedes the pair,
        // and the low one follows it at once.
        const QChar pair[2] = {QChar::highSurrogate(code), QChar::lowSurrogate(code)};
        Put(pair[0]);
        m_text += pair[1];
    }
    QString Take()
    {
        // Moves the text out, so Take is the last call on a writer.
        m_text.squeeze();
        return std::move(m_text);
    }

private:
    QString m_text;
    bool m_blank = false;
};

// Finds the next occurrence of a marker at or after a position, remembering it: the readers
// ask again only from positions beyond the last one found, so that all the searches of a text
// together look at each character once.
class CForwardFinder
{
public:
    CForwardFinder(QStringView text, QStringView marker) : m_text(text), m_marker(marker) {}

    // The position of the marker at or after `from`; -1 when there is none.
    qsizetype From(qsizetype from)
    {
        // A cached hit at or after from is still the first one, since positions asked for never go
        // back; -1 means none after an earlier start, so none after a later one. The initial -2
        // forces the first search. In "<a><b>", From(1) finds 2, then From(4) searches again and
        // finds 5.
        if (m_found >= from || m_found == -1)
            return m_found;
        m_found = m_text.indexOf(m_marker, from);
        return m_found;
    }

private:
    QStringView m_text;
    QStringView m_marker;
    qsizetype m_found = -2; // -2: not searched yet
};

// Whether a text is its own plain caption: no markup or entity can start in it, its blanks are
// single spaces, and it has none at its ends.
bool IsPlain(QStringView text)
{
    // Any '<' or '&' sends a text to the full conversion, even "a & b", which it would give back
    // unchanged; a text passes only when the conversion could not change it.
    if (text.isEmpty())
        return true;
    if (text.front() == u' ' || text.back() == u' ')
        return false;
    bool blank = false;
    for (const QChar c : text) {
        // blank flags a space just seen, catching two in a row. Other white space and control
        // characters would become a space, so they fail too.
        if (c == u'<' || c == u'&' || (blank && c == u' '))
            return false;
        blank = c == u' ';
        if (!blank && (c.isSpace() || c.unicode() < 0x20))
            return false;
    }
    return true;
}

} // namespace

bool IsLineBreakingTag(QStringView name)
{
    // Exact, case-sensitive match, so the name must come lower-cased, as PlainCaption passes it.
    return std::any_of(std::begin(kLineBreakingTags), std::end(kLineBreakingTags),
                       [name](const char* tag) { return name == QLatin1String(tag); });
}

QString PlainCaption(QStringView text)
{
    const qsizetype size = text.size();
    CPlainWriter plain(size);
    CForwardFinder tagEnd(text, u">");
    CForwardFinder commentEnd(text, u"-->");
    qsizetype i = 0;
    while (i < size) {
        const QChar c = text[i];
        // An '&' that starts no entity falls through and is written as itself.
        if (c == u'&') {
            qsizetype length = 0;
            if (const char32_t code = DecodeEntity(text, i, length); code != 0) {
                plain.Put(code);
                i += length;
                continue;
            }
        } else if (c == u'<' && i + 1 < size) {
            const QChar next = text[i + 1];
            // '<' starts markup only before a letter, '/' and a letter, '!' or '?', so "a < b" and
            // "x<3" keep it. With no '>' after it, markup too stays as text.
            const bool closing = next == u'/' && i + 2 < size && IsAsciiLetter(text[i + 2]);
            const bool markup = IsAsciiLetter(next) || closing || next == u'!' || next == u'?';
            qsizetype end = -1;
            // A comment ends at "-->", not at its first '>': "a<!-- x > y -->b" gives "ab" rather
            // than "a y -->b", and end is moved onto the final '>'. Without "-->" the comment ends
            // at the next '>' like a tag.
            if (markup && text.sliced(i).startsWith(u"<!--")) {
                end = commentEnd.From(i + 4);
                if (end >= 0)
                    end += 2;
            }
            if (markup && end < 0)
                end = tagEnd.From(i + 1);
            if (end >= 0) {
                // The name: letters and digits after '<' or "</".
                const qsizetype nameStart = i + (closing ? 2 : 1);
                // The name is capped at 11 characters, more than any listed tag; "<!--" and "<?"
                // give an empty one.
                qsizetype nameEnd = nameStart;
                while (nameEnd < end && nameEnd - nameStart <= 10 &&
                       IsAsciiLetterOrDigit(text[nameEnd]))
                    ++nameEnd;
                // Block tags give a blank and inline tags vanish: "<p>Hello</p><p>World</p>" gives
                // "Hello World", and "Hello<b>bold</b>" gives "Hellobold".
                if (IsLineBreakingTag(
                        text.sliced(nameStart, nameEnd - nameStart).toString().toLower()))
                    plain.Blank();
                i = end + 1;
                continue;
            }
        }
        plain.Put(c);
        ++i;
    }
    return plain.Take();
}

QString PlainCaption(const QString& text)
{
    // A plain text is returned as given, its data shared, without a pass through the writer.
    return IsPlain(text) ? text : PlainCaption(QStringView(text));
}

} // namespace qnr
