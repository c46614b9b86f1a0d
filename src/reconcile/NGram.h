#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <map>
#include <vector>

// The text similarity behind every text comparison of the reconciliation: a Dice coefficient
// over the character n-grams of two texts, compared with the threshold of the n-gram options.

struct SMatchingSettings;

// One comparison of two texts, made as a local object by each caller. Each text is stored
// framed by "#" on both sides ("#%s#"), trimmed first when the trim flag is set; its grams are
// counted into an ordered map. A text and the length can be changed again; the maps follow.
class CNGram
{
public:
    using GramMap = std::map<QString, int>;

    CNGram() = default;

    // When set, grams are upper-cased before counting (case-insensitive comparison). Neither
    // setter recounts: set the flags before the texts.
    void SetUpperCase(int upperCase) { m_upperCase = upperCase; }
    void SetTrim(int trim) { m_trim = trim; }
    int GetUpperCase() const { return m_upperCase; }
    int GetTrim() const { return m_trim; }

    // Stores the text and recounts that side's grams; returns the number of grams taken.
    int SetFirstText(const QString& text);
    int SetSecondText(const QString& text);
    // A different length recounts both sides; the same length does nothing.
    void SetLength(int length);
    int GetLength() const { return m_length; }

    // Empties the map and counts the grams of a stored (framed) text into it. The window that
    // ends with the closing "#" is not counted: "#ab#" gives "#a" and "ab". Returns the number
    // of grams taken.
    int CountGrams(GramMap& map, const QString& storedText) const;

    // 2 * shared / (first total + second total); bothEmptyResult (1.0 when non-zero, else 0.0)
    // when neither text has a gram.
    double GetSimilarity(int bothEmptyResult) const;

    const QString& GetFirstText() const { return m_firstText; }
    const QString& GetSecondText() const { return m_secondText; }
    const GramMap& GetFirstGrams() const { return m_firstGrams; }
    const GramMap& GetSecondGrams() const { return m_secondGrams; }
    int GetFirstTotal() const { return m_firstTotal; }
    int GetSecondTotal() const { return m_secondTotal; }

private:
    QString StoreText(const QString& text) const;

    int m_upperCase = 1;
    int m_trim = 1;
    int m_length = 2;
    QString m_firstText;
    QString m_secondText;
    GramMap m_firstGrams;
    GramMap m_secondGrams;
    int m_firstTotal = 0;
    int m_secondTotal = 0;
};

// The text as CNGram stores it: trimmed when asked, then framed by "#" on both sides.
QString FrameNGramText(const QString& text, bool trim);
// Upper-cases every UTF-16 unit on its own, so that the text keeps its length and a gram its
// characters (a letter whose upper case needs more than one unit stays as it is).
void UpperCaseEachUnit(QString& text);
// Whether two texts are the same text once trimmed (when asked) and upper-cased unit by unit
// (when asked), as CNGram sees them. Two texts can share all their grams and still differ (the
// same words in another order); only texts that are the same are one text for the scans.
bool AreSameNGramTexts(const QString& first, const QString& second, bool upperCase, bool trim);
// A hash of the text as AreSameNGramTexts compares it: texts it finds the same hash the same.
quint64 HashNGramText(const QString& text, bool upperCase, bool trim);
// The text as the scans compare it: trimmed when asked (a view of the text, nothing copied).
QStringView NGramTextBody(const QString& text, bool trim);
// How many grams CollectNGramKeys takes from the text (one ending at each unit of its body),
// without making them.
int CountNGramKeys(const QString& text, bool trim);
// The grams of two characters of the text as CNGram counts them (framed, trimmed and
// upper-cased as asked), each as one key of its two UTF-16 units, sorted; returns their number.
int CollectNGramKeys(const QString& text, bool upperCase, bool trim, std::vector<uint32_t>& keys);
// The grams that two sorted key lists share, a gram counted as often as both hold it.
int CountSharedNGramKeys(const std::vector<uint32_t>& first, const std::vector<uint32_t>& second);
// The score of two texts as a CNGram with these flags and gram length gives it (grams of two
// are counted as sorted keys, without the CNGram's maps).
double GetNGramScore(const QString& first, const QString& second, int upperCase, int trim,
                     int length, int bothEmptyResult);
// The score from the shared gram count and both totals, as CNGram computes it. Every scorer of
// the engine goes through it so that equal counts give bit-identical scores.
double NGramDiceScore(int shared, int firstTotal, int secondTotal, int bothEmptyResult);

// Whether two texts are similar for the text matching methods: gram length 2, trimmed as the
// settings' IgnoreWhitespace says, upper-cased when asked; similar when the settings' threshold
// is strictly below the score. Returns 1 or 0.
int IsTextSimilar(const SMatchingSettings& settings, const QString& text1, const QString& text2,
                  int upperCase, int bothEmptyResult);
