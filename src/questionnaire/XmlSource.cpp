/*
 * Wraps QXmlStreamReader so that the readers move through a source one token at a time through
 * Next, which counts element depth and fails past the nesting and text-length caps.
 * NextStartElement, SkipElement, ReadToEnd and the text readers all pass through Next and stop as
 * soon as HasError is true, so a single Fail ends every loop. Fail keeps only the first message
 * and its position, and ErrorText gives that message before the stream reader's own. The free
 * functions parse numbers and pick the first non-empty caption.
 */
#include "questionnaire/XmlSource.h"

#include "questionnaire/PlainText.h"

#include <QIODevice>

#include <cmath>
#include <limits>

namespace qnr {

CXmlSource::CXmlSource(QIODevice& device, const QString& name) : m_xml(&device), m_name(name)
{
    // Internal entities may not grow the text past this many characters; external ones are
    // never fetched by the stream reader.
    m_xml.setEntityExpansionLimit(1024);
}

QXmlStreamReader::TokenType CXmlSource::Next()
{
    const QXmlStreamReader::TokenType token = m_xml.readNext();
    if (token == QXmlStreamReader::StartElement) {
        // m_depth counts the open elements: the root's start element makes it 1, and each end
        // element lowers it again.
        if (++m_depth > kMaxDepth)
            Fail(QStringLiteral("the elements are nested more than %1 deep").arg(kMaxDepth));
    } else if (token == QXmlStreamReader::EndElement) {
        --m_depth;
    } else if (token == QXmlStreamReader::Characters) {
        // Only the single token is checked here; the text readers check the length of the text
        // they gather on their own.
        if (m_xml.text().size() > kMaxTextLength)
            Fail(QStringLiteral("a text is longer than %1 characters").arg(kMaxTextLength));
    }
    return token;
}

bool CXmlSource::NextStartElement(int depth)
{
    while (!HasError() && !m_xml.atEnd()) {
        const QXmlStreamReader::TokenType token = Next();
        if (HasError())
            return false;
        if (token == QXmlStreamReader::StartElement)
            return true;
        // A depth of -1 never stops early. With depth d, the end element that takes m_depth below
        // d returns false: ReadSurvey at depth 2 stops on </survey>, where m_depth falls to 1.
        if (token == QXmlStreamReader::EndElement && depth >= 0 && m_depth < depth)
            return false;
    }
    return false;
}

QString CXmlSource::ReadText()
{
    return ReadTextWithBreaks(false);
}

QString CXmlSource::ReadCaptionText()
{
    return ReadTextWithBreaks(true);
}

QString CXmlSource::ReadTextWithBreaks(bool captionBreaks)
{
    QString text;
    // This is the depth of the element being read, so the loop ends on its matching end element
    // and leaves the reader there.
    const int depth = m_depth;
    const auto breaksLine = [this] { return IsLineBreakingTag(m_xml.name().toString().toLower()); };
    while (!HasError() && !m_xml.atEnd()) {
        const QXmlStreamReader::TokenType token = Next();
        if (token == QXmlStreamReader::Characters || token == QXmlStreamReader::EntityReference) {
            AppendTokenText(text);
            if (text.size() > kMaxTextLength) {
                Fail(QStringLiteral("a text is longer than %1 characters").arg(kMaxTextLength));
                break;
            }
        } else if (token == QXmlStreamReader::StartElement) {
            // In caption mode, both the start and the end of a line-breaking tag add a blank:
            // "a<p>b</p>c" gives "a b c". In plain mode, only a <br> start adds a line break.
            if (captionBreaks ? breaksLine() : m_xml.name() == QLatin1String("br"))
                text += captionBreaks ? QLatin1Char(' ') : QLatin1Char('\n');
        } else if (token == QXmlStreamReader::EndElement) {
            if (m_depth < depth)
                break;
            if (captionBreaks && breaksLine())
                text += QLatin1Char(' ');
        }
    }
    return text;
}

void CXmlSource::AppendTokenText(QString& text) const
{
    // An EntityReference token without text is an undeclared entity.
    if (m_xml.tokenType() != QXmlStreamReader::EntityReference || !m_xml.text().isEmpty()) {
        text += m_xml.text();
        return;
    }
    text += QLatin1Char('&');
    text += m_xml.name();
    text += QLatin1Char(';');
}

void CXmlSource::SkipElement()
{
    const int depth = m_depth;
    while (!HasError() && !m_xml.atEnd()) {
        if (Next() == QXmlStreamReader::EndElement && m_depth < depth)
            return;
    }
}

void CXmlSource::ReadToEnd()
{
    while (!HasError() && !m_xml.atEnd())
        Next();
}

bool CXmlSource::IsElement(const char* name) const
{
    return m_xml.name() == QLatin1String(name);
}

QString CXmlSource::Attribute(const char* name) const
{
    return m_xml.attributes().value(QLatin1String(name)).toString();
}

bool CXmlSource::HasAttribute(const char* name) const
{
    return m_xml.attributes().hasAttribute(QLatin1String(name));
}

void CXmlSource::Fail(const QString& message)
{
    // Later failures are ignored, so the message and position stay those of the first problem.
    if (!m_failure.isEmpty())
        return;
    m_failure = message;
    m_failureLine = m_xml.lineNumber();
    m_failureColumn = m_xml.columnNumber();
    // Raising the error on the stream reader makes its hasError true as well, so loops that test
    // either source of error stop.
    m_xml.raiseError(message);
}

bool CXmlSource::HasError() const
{
    return !m_failure.isEmpty() || m_xml.hasError();
}

QString CXmlSource::ErrorText() const
{
    const bool ours = !m_failure.isEmpty();
    QString message = ours ? m_failure : m_xml.errorString();
    // The stream reader's message for this error is replaced by one that points to a cut-off file.
    if (!ours && m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        message = QStringLiteral("the document ends too early (truncated file?)");
    return QStringLiteral("%1, line %2, column %3: %4")
        .arg(m_name)
        .arg(ours ? m_failureLine : m_xml.lineNumber())
        .arg(ours ? m_failureColumn : m_xml.columnNumber())
        .arg(message);
}

bool CXmlSource::Succeeded(QString& error) const
{
    if (!HasError())
        return true;
    error = ErrorText();
    return false;
}

bool ParseInt(const QString& text, int& value)
{
    bool ok = false;
    // The text is read in base 10, so "0x10" fails. The value is left untouched on any failure.
    const int result = QStringView(text).trimmed().toInt(&ok, 10);
    if (ok)
        value = result;
    return ok;
}

bool ParseDouble(const QString& text, double& value)
{
    bool ok = false;
    const double result = QStringView(text).trimmed().toDouble(&ok);
    // Infinite and NaN results are rejected like unparsable text, and the value is left untouched.
    if (!ok || !std::isfinite(result))
        return false;
    value = result;
    return true;
}

int ClampToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // The value is clamped before the cast: 3e9 gives INT_MAX instead of an undefined conversion.
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

int DecimalsOf(const QString& number)
{
    const QString text = number.trimmed();
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    // For "12.50", the dot is at index 2 and the size is 5, which gives 2. For "12.", the result
    // is 0.
    return dot < 0 ? 0 : static_cast<int>(text.size() - dot - 1);
}

QString FirstNonEmpty(std::initializer_list<QString> texts)
{
    for (const QString& text : texts) {
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

} // namespace qnr
