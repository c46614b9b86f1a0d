#pragma once

#include <QString>
#include <QStringList>
#include <ostream>
#include <utility>
#include <vector>

// Texts that score exactly 1.0 against each other without being the same text, and the cases
// of the question and response scans that meet them.

namespace perfect_score {

// An array question's caption holding its two sub-labels, in one order and in the other: the
// same grams, so a score of exactly 1.0, but another text.
inline const QString kLabels =
    QStringLiteral("(Some example subquestion - Y-scale)(Third subquestion - X-Scale)");
inline const QString kSwapped =
    QStringLiteral("(Third subquestion - Y-scale)(Some example subquestion - X-Scale)");
// The swapped caption with one letter more: above the default threshold against both, below 1.0.
inline const QString kSwappedPlural =
    QStringLiteral("(Third subquestion - Y-scale)(Some example subquestion - X-Scales)");

// One scan by caption: the campaign items' and the source items' captions in their order, and
// the pairs it must make as (campaign position, source position), by campaign position.
struct SCase
{
    const char* Name;
    QStringList Campaign;
    QStringList Sources;
    bool CaseSensitive;
    std::vector<std::pair<int, int>> Pairs;
};

inline const std::vector<SCase>& Cases()
{
    static const std::vector<SCase> cases = {
        // The earlier campaign item scores 1.0 too, but only the later one is the same text.
        {"LaterCampaignItemIsTheSameText", {kSwapped, kLabels}, {kLabels}, false, {{1, 0}}},
        // The earlier one then takes its best proposal still open.
        {"TheOtherCampaignItemTakesItsNextProposal",
         {kSwapped, kLabels},
         {kLabels, kSwappedPlural},
         false,
         {{0, 1}, {1, 0}}},
        // The mirror: two source items, the later one the same text.
        {"LaterSourceItemIsTheSameText", {kLabels}, {kSwapped, kLabels}, false, {{0, 1}}},
        {"TheOtherSourceItemGoesToTheNextProposal",
         {kLabels, kSwappedPlural},
         {kSwapped, kLabels},
         false,
         {{0, 1}, {1, 0}}},
        // The case rule: without case-sensitive matching letters in another case are the same.
        {"OtherCaseIsTheSameTextIgnoringCase",
         {kSwapped, kLabels.toUpper()},
         {kLabels},
         false,
         {{1, 0}}},
        // Case-sensitive: the upper-cased caption scores low; the swapped one pairs by proposal.
        {"OtherCaseIsAnotherTextCaseSensitive",
         {kSwapped, kLabels.toUpper()},
         {kLabels},
         true,
         {{0, 0}}},
        {"SameTextCaseSensitive", {kSwapped, kLabels}, {kLabels}, true, {{1, 0}}},
        // Blanks around a caption are trimmed before comparing (the n-gram options' default).
        {"SurroundingBlanksAreTrimmed",
         {kSwapped, QStringLiteral("  ") + kLabels + QStringLiteral(" ")},
         {kLabels},
         false,
         {{1, 0}}},
    };
    return cases;
}

// The pairs as "campaign id>source code" texts, campaign and source ids counted from the first.
inline QStringList PairTexts(const SCase& c, int firstCampaignId, int firstSourceCode)
{
    QStringList texts;
    for (const auto& [campaign, source] : c.Pairs)
        texts.append(
            QStringLiteral("%1>%2").arg(firstCampaignId + campaign).arg(firstSourceCode + source));
    return texts;
}

inline void PrintTo(const SCase& c, std::ostream* out)
{
    *out << c.Name;
}

} // namespace perfect_score
