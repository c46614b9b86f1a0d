/*
 * Checks the compiled string table together with LoadString. The table must be sorted by strictly
 * rising Id, and each entry must load by its own id with the same non-empty text. Ids outside the
 * table must give an empty string. Texts other than two look-up keys must avoid certain desktop
 * words. A list of hard-to-type texts must match exactly. CountTextId must pick the singular or
 * plural id of each pair for counts 0, 1 and 2.
 */
#include "res/StringTable.h"
#include "res/StringIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>

#include <QRegularExpression>

namespace {

TEST(StringTable, IsSortedByIdWithoutDuplicates)
{
    const auto table = GetStringTable();
    // An empty table would let every loop below pass without checking anything.
    ASSERT_FALSE(table.empty());
    // Strict less-than proves both order and uniqueness in one pass: ids 5 then 5 fail, as do 6
    // then 5.
    for (std::size_t i = 1; i < table.size(); ++i)
        EXPECT_LT(table[i - 1].Id, table[i].Id) << "entry " << i << " (id " << table[i].Id << ")";
}

TEST(StringTable, EveryEntryIsFoundByItsIdAndHasAText)
{
    for (const SStringEntry& entry : GetStringTable()) {
        const QString text = LoadString(entry.Id);
        // An empty text could not be told apart from an unknown id, which LoadString also answers
        // with an empty string.
        EXPECT_FALSE(text.isEmpty()) << "id " << entry.Id;
        EXPECT_EQ(text, QString::fromUtf16(entry.Text)) << "id " << entry.Id;
    }
}

TEST(StringTable, UnknownIdGivesEmptyText)
{
    // Zero and UINT_MAX, the ends of the unsigned range, make sure a lookup falls off neither end
    // of the table.
    for (unsigned id : {0u, 1u, 99u, 101u, 1220u, 1235u, 57602u, 63003u, 63999u, UINT_MAX})
        EXPECT_TRUE(LoadString(id).isEmpty()) << "id " << id;
}

TEST(StringTable, TextsSpeakAsALinuxDesktopAndOfResponses)
{
    // The two look-up keys of the sibling programs' open commands are data, never shown.
    const unsigned notShown[] = {63110, 63564};
    const char* const words[] = {"Explorer",      "modalit",        "Windows",     "registry",
                                 "Control Panel", "folder browser", "click Start", "My Documents"};
    for (const SStringEntry& entry : GetStringTable()) {
        // The two skipped ids are checked for exact content in kTrickyTexts instead.
        if (std::find(std::begin(notShown), std::end(notShown), entry.Id) != std::end(notShown))
            continue;
        // Matching is case-insensitive and on substrings, so "modalit" catches both "modality" and
        // "modalities".
        const QString text = QString::fromUtf16(entry.Text);
        for (const char* word : words)
            EXPECT_FALSE(text.contains(QLatin1String(word), Qt::CaseInsensitive))
                << "id " << entry.Id << ": " << qPrintable(text);
    }
    // One reworded text is pinned in full.
    EXPECT_EQ(LoadString(63361), QStringLiteral("The campaign has been packaged. Would you like "
                                                "to open its folder in the file manager?"));
}

// Pairs an id with its text spelled with explicit escapes; LoadString must return it character for
// character, including trailing blanks and line breaks.
struct STrickyText
{
    unsigned Id;
    // Read up to its terminating zero by QString::fromUtf16.
    const char16_t* Expected;
};

// Texts whose line breaks, tabs, bullets, quotes, backslashes or surrounding blanks are easy to
// get wrong; each is spelled out here with explicit escapes.
const STrickyText kTrickyTexts[] = {
    {63038, u"True"},
    {63131, u"PelkoPlim was unable to open the campaign due to a database error. The database "
            u"error message returned was: \n\n%s"},
    {63225, u"An error occurred attempting to connect to the database using the specified "
            u"connection string. Further error information: \n\tSource: %s\n\tDescription: %s"},
    {63240, u"The campaign and source questions could not be rematched for the following "
            u"reason(s):\t\n"},
    {63241, u"  \u2022 The questions have different loop hierarchies\n"},
    {63136, u"\u2022 Break question matching between campaign question \"%s\" and source "
            u"question \"%s\"\n"},
    {63453, u"\u2022 Remove the campaign response '%s' (entry code %s) as a duplicate of the "
            u"campaign response '%s' (entry code %s).\n"},
    {64156, u"\u2022 Add response matching between campaign response \"%s\" (entry code %s) and "
            u"source response \"%s\"\n"},
    {63147, u"%s (merged to \"%s\")"},
    {63278, u"Command line: \"%s\""},
    {63182, u"[%0*d]"},
    {63203, u"The file '%s' is not \nexactly the same as the source file originally used to "
            u"define this volume\nand may cause reconciliation errors in the DUV.\n\nAre you "
            u"sure you wish to change the files? "},
    {63310, u"Warning: any manual matching you have done for this wave will be lost!\n\n Are "
            u"you sure you wish to redo reconciliation for this wave?"},
    {63379, u"There are <b>%d</b> invalid response matches to  source responses which no longer "
            u"exist in <b>%d</b> volumes\n"},
    {63383, u"Invalid response match: campaign response '%s' ( ID %d, question '%s'), matched "
            u"to a source response with the code '%s'\n"},
    {63402, u"Volume matching options: "},
    {63513, u" "},
    {63536, u"ID '%d', shortcut \"%s\"\n"},
    {63110, u"Applications\\QuillU.exe\\shell\\open\\command"},
    {63564, u"Applications\\TallyU.exe\\shell\\open\\command"},
    {63499, u"Plim Files (*.duv)|*.duv|All Files (*.*)|*.*||"},
    {63554, u"%d questions updated."},
};

TEST(StringTable, TrickyTextsAreExact)
{
    for (const STrickyText& t : kTrickyTexts)
        EXPECT_EQ(LoadString(t.Id), QString::fromUtf16(t.Expected)) << "id " << t.Id;
}

TEST(StringTable, CountSentencesAgreeWithZeroOneAndTwo)
{
    // Each sentence as a count chooses it: one takes the singular, zero and two the plural.
    const struct
    {
        // Singular and Plural are handed to CountTextId; One and Other are fragments looked for in
        // whichever text it picks.
        unsigned Singular;
        unsigned Plural;
        const char* One; // a part of the singular's text
        // A part of the plural's text, expected for counts 0 and 2.
        const char* Other;
    } cases[] = {
        {IDS_NEW_LANGUAGE, IDS_NEW_LANGUAGE + 1, "There is <b>%d</b> new language in",
         "There are <b>%d</b> new languages in"},
        {IDS_REMOVE_SUB_QUESTION, IDS_REMOVE_SUB_QUESTIONS,
         "has %d sub-question. Would you like "
         "to remove the sub question,",
         "has %d sub-questions. Would you like to remove the sub "
         "questions,"},
        {IDS_QUESTION_METHOD_COUNT_ONE, IDS_QUESTION_METHOD_COUNT,
         "%d new question matching was made", "%d new question matchings were made"},
        {IDS_RESPONSE_METHOD_COUNT_ONE, IDS_RESPONSE_METHOD_COUNT,
         "%d new response matching was made", "%d new response matchings were made"},
        {IDS_QUESTION_METHODS_COUNT_ONE, IDS_QUESTION_METHODS_COUNT,
         "%d new question matching was made", "%d new question matchings were made"},
        {IDS_RESPONSE_METHODS_COUNT_ONE, IDS_RESPONSE_METHODS_COUNT,
         "%d new response matching was made", "%d new response matchings were made"},
        {IDS_QUESTIONS_STILL_VALID_ONE, IDS_QUESTIONS_STILL_VALID, "matchings is still valid",
         "matchings are still valid"},
        {IDS_RESPONSES_STILL_VALID_ONE, IDS_RESPONSES_STILL_VALID, "matchings is still valid",
         "matchings are still valid"},
        {IDS_QUESTION_UPDATED, IDS_QUESTIONS_UPDATED, "%d question updated.",
         "%d questions updated."},
        {IDS_INVALID_QUESTION, IDS_INVALID_QUESTION + 1,
         "match to a source question which no "
         "longer exists in <b>%d</b> volume\n",
         "exist in <b>%d</b> volumes\n"},
    };
    for (const auto& c : cases) {
        // Ids print only as numbers, so the singular fragment names the failing pair.
        SCOPED_TRACE(c.One);
        for (const int count : {0, 1, 2}) {
            // For the pair IDS_QUESTION_UPDATED/IDS_QUESTIONS_UPDATED, count 0 must load "%d
            // questions updated." and count 1 "%d question updated.".
            const QString text = LoadString(CountTextId(count, c.Singular, c.Plural));
            EXPECT_TRUE(text.contains(QString::fromUtf8(count == 1 ? c.One : c.Other)))
                << count << ": " << qPrintable(text);
        }
    }

    // No count is followed by a word that leaves its number open ("%d volume(s)").
    const QRegularExpression open(QStringLiteral("%d(</b>)? [A-Za-z-]+\\(s\\)"));
    for (const SStringEntry& entry : GetStringTable()) {
        const QString text = QString::fromUtf16(entry.Text);
        EXPECT_FALSE(open.match(text).hasMatch()) << entry.Id << ": " << qPrintable(text);
    }
}

} // namespace
