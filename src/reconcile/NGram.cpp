/*
 * Scores how alike two texts are by the Dice coefficient of their character n-grams, and groups
 * texts that are exactly the same. CNGram keeps the grams of any length as counted QString keys in
 * ordered maps. Grams of length 2 take a faster path: CollectNGramKeys packs each pair of UTF-16
 * units into one 32-bit key, sorts the keys, and CountSharedNGramKeys merges two sorted lists.
 * Both paths trim and upper-case alike and end in NGramDiceScore, so equal counts give equal
 * scores. AreSameNGramTexts and HashNGramText read the same trimmed, upper-cased body, so texts
 * found equal always hash alike.
 */
#include "reconcile/NGram.h"

#include "reconcile/MatchingSettings.h"

#include <algorithm>

QString FrameNGramText(const QString& text, bool trim)
{
    // Trimming comes before framing, so blanks at the ends never land inside a gram: "  ab " with
    // trim stored as "#ab#".
    const QString body = trim ? text.trimmed() : text;
    QString framed;
    framed.reserve(body.size() + 2);
    framed += QLatin1Char('#');
    framed += body;
    framed += QLatin1Char('#');
    return framed;
}

namespace {

// One UTF-16 unit upper-cased on its own, the letters of ASCII without a table look-up.
inline char16_t UpperCaseUnit(QChar unit)
{
    const char16_t code = unit.unicode();
    // Only a to z change below 0x80; '#', digits and signs pass through, so the frame is never
    // altered by upper-casing.
    if (code < 0x80)
        return code >= u'a' && code <= u'z' ? char16_t(code - (u'a' - u'A')) : code;
    return unit.toUpper().unicode();
}

} // namespace

void UpperCaseEachUnit(QString& text)
{
    for (QChar& unit : text)
        unit = QChar(UpperCaseUnit(unit));
}

QStringView NGramTextBody(const QString& text, bool trim)
{
    return trim ? QStringView(text).trimmed() : QStringView(text);
}

int CountNGramKeys(const QString& text, bool trim)
{
    return int(NGramTextBody(text, trim).size());
}

bool AreSameNGramTexts(const QString& first, const QString& second, bool upperCase, bool trim)
{
    // The frame is left out on both sides: it adds the same "#" to each, so equality of the bodies
    // decides.
    const QStringView a = NGramTextBody(first, trim);
    const QStringView b = NGramTextBody(second, trim);
    // Upper-casing unit by unit keeps the length, so texts of different lengths can never compare
    // equal.
    if (a.size() != b.size())
        return false;
    if (!upperCase)
        return a == b;
    for (qsizetype p = 0; p < a.size(); ++p) {
        // Units equal as they stand skip the case mapping; only differing units are upper-cased.
        if (a[p] != b[p] && UpperCaseUnit(a[p]) != UpperCaseUnit(b[p]))
            return false;
    }
    return true;
}

quint64 HashNGramText(const QString& text, bool upperCase, bool trim)
{
    const QStringView body = NGramTextBody(text, trim);
    // FNV-1a over the units as compared, then mixed so that the low bits spread too.
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const QChar unit : body) {
        hash ^= upperCase ? UpperCaseUnit(unit) : unit.unicode();
        hash *= 0x100000001b3ULL;
    }
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdULL;
    hash ^= hash >> 33;
    return hash;
}

int CollectNGramKeys(const QString& text, bool upperCase, bool trim, std::vector<uint32_t>& keys)
{
    // The framed text is "#", the body, "#"; every window of two that ends before the closing
    // "#" is a gram, so there are as many grams as the body has units.
    const QStringView body = NGramTextBody(text, trim);
    const qsizetype taken = body.size();
    keys.clear();
    keys.reserve(size_t(taken));
    // The first key pairs '#' with the first unit, as the framed gram "#a"; the closing '#' never
    // enters a key. "ab" gives the keys ('#','a') and ('a','b').
    char16_t previous = u'#';
    for (qsizetype p = 0; p < taken; ++p) {
        const char16_t unit = upperCase ? UpperCaseUnit(body[p]) : body[p].unicode();
        keys.push_back((uint32_t(previous) << 16) | unit);
        previous = unit;
    }
    // Sorted so that CountSharedNGramKeys can compare two lists in one merging pass.
    std::sort(keys.begin(), keys.end());
    return int(taken);
}

int CountSharedNGramKeys(const std::vector<uint32_t>& first, const std::vector<uint32_t>& second)
{
    int shared = 0;
    auto a = first.begin();
    auto b = second.begin();
    // Equal keys are taken one pair at a time, so a key held twice on one side and once on the
    // other counts once: [1,1,2] and [1,3] share 1.
    while (a != first.end() && b != second.end()) {
        if (*a < *b) {
            ++a;
        } else if (*b < *a) {
            ++b;
        } else {
            ++shared;
            ++a;
            ++b;
        }
    }
    return shared;
}

double NGramDiceScore(int shared, int firstTotal, int secondTotal, int bothEmptyResult)
{
    // Both totals are zero only when neither text gives a gram (empty bodies, or a CNGram length
    // below 1); the caller decides whether that counts as alike.
    if (firstTotal == 0 && secondTotal == 0)
        return bothEmptyResult != 0 ? 1.0 : 0.0;
    // "#ab#" against "#ac#": grams {#a, ab} and {#a, ac}, shared 1, score 2 * 1 / (2 + 2) = 0.5.
    return static_cast<double>(2 * shared) / static_cast<double>(firstTotal + secondTotal);
}

QString CNGram::StoreText(const QString& text) const
{
    return FrameNGramText(text, m_trim != 0);
}

int CNGram::SetFirstText(const QString& text)
{
    m_firstText = StoreText(text);
    m_firstTotal = CountGrams(m_firstGrams, m_firstText);
    return m_firstTotal;
}

int CNGram::SetSecondText(const QString& text)
{
    m_secondText = StoreText(text);
    m_secondTotal = CountGrams(m_secondGrams, m_secondText);
    return m_secondTotal;
}

void CNGram::SetLength(int length)
{
    if (length == m_length)
        return;
    m_length = length;
    // Both sides are recounted from the stored texts, so a length set after the texts still takes
    // effect.
    m_firstTotal = CountGrams(m_firstGrams, m_firstText);
    m_secondTotal = CountGrams(m_secondGrams, m_secondText);
}

int CNGram::CountGrams(GramMap& map, const QString& storedText) const
{
    map.clear();
    // A length below 1 gives no grams, so both totals are zero and the score falls to
    // bothEmptyResult.
    if (m_length < 1)
        return 0;
    // Upper-casing unit by unit gives the same grams whether it is done per gram or once.
    QString text = storedText;
    if (m_upperCase)
        UpperCaseEachUnit(text);
    int taken = 0;
    // The windows stop one short of the closing '#': with length 3, "#ab#" gives only "#ab".
    for (qsizetype p = 0; p + m_length < text.size(); ++p) {
        ++map[text.mid(p, m_length)];
        ++taken;
    }
    return taken;
}

double CNGram::GetSimilarity(int bothEmptyResult) const
{
    int shared = 0;
    for (const auto& [gram, count] : m_firstGrams) {
        const auto other = m_secondGrams.find(gram);
        if (other != m_secondGrams.end())
            shared += std::min(count, other->second);
    }
    return NGramDiceScore(shared, m_firstTotal, m_secondTotal, bothEmptyResult);
}

double SMatchingSettings::GetMatchingThreshold() const
{
    if (NGram.GetEnableNGramAnalysis())
        return NGram.GetThresholdFraction();
    // Without n-gram analysis a fixed threshold applies.
    return 0.95f;
}

double GetNGramScore(const QString& first, const QString& second, int upperCase, int trim,
                     int length, int bothEmptyResult)
{
    // Only grams of two units fit a 32-bit key; other lengths go through the maps.
    if (length != 2) {
        CNGram ngram;
        ngram.SetUpperCase(upperCase);
        ngram.SetTrim(trim);
        ngram.SetLength(length);
        ngram.SetFirstText(first);
        ngram.SetSecondText(second);
        return ngram.GetSimilarity(bothEmptyResult);
    }
    // Raw equal texts stay equal after trimming and upper-casing, so no keys are built: the score
    // is 1, or bothEmptyResult for an empty body.
    if (first == second) {
        // The same grams on both sides: every gram is shared.
        const int total = CountNGramKeys(first, trim != 0);
        return NGramDiceScore(total, total, total, bothEmptyResult);
    }
    std::vector<uint32_t> firstKeys;
    std::vector<uint32_t> secondKeys;
    const int firstTotal = CollectNGramKeys(first, upperCase != 0, trim != 0, firstKeys);
    const int secondTotal = CollectNGramKeys(second, upperCase != 0, trim != 0, secondKeys);
    return NGramDiceScore(CountSharedNGramKeys(firstKeys, secondKeys), firstTotal, secondTotal,
                          bothEmptyResult);
}

int IsTextSimilar(const SMatchingSettings& settings, const QString& text1, const QString& text2,
                  int upperCase, int bothEmptyResult)
{
    const double score = GetNGramScore(text1, text2, upperCase,
                                       settings.NGram.GetIgnoreWhitespace(), 2, bothEmptyResult);
    // A score equal to the threshold is not similar: with threshold 0.5, a score of 0.5 gives 0.
    return settings.GetMatchingThreshold() < score ? 1 : 0;
}
