#pragma once

#include <QString>

// The boxes that tell why an item cannot go where it was dropped or picked on the
// reconciliation page, as the user reads them: a head, then a line a reason.
namespace refusal_texts {

inline const QString kQuestionHead = QStringLiteral(
    "The campaign and source questions could not be rematched for the following reason(s):\t\n");
inline const QString kResponseHead = QStringLiteral(
    "The campaign and source responses could not be rematched for the following reason(s):\t\n");
inline const QString kMergeHead =
    QStringLiteral("The campaign responses could not be merged for the following reason(s):\t\n");
inline const QString kDuplicateHead = QStringLiteral(
    "The campaign response could not be removed as a duplicate for the following reason(s):\t\n");

inline const QString kQuestionRemoved =
    QStringLiteral("  • The campaign question has been removed\n");
inline const QString kQuestionTypes =
    QStringLiteral("  • The questions are of different and incompatible types\n");
inline const QString kNoResponse =
    QStringLiteral("  • There is no campaign response on this row\n");
inline const QString kResponseRemoved =
    QStringLiteral("  • The campaign response has been removed\n");
inline const QString kNotResponseCell = QStringLiteral(
    "  • Only the code, entry code or caption of a campaign response can be chosen\n");
inline const QString kMerged =
    QStringLiteral("  • One of the campaign responses is already merged with another\n");
inline const QString kBothMatched =
    QStringLiteral("  • Both campaign responses are matched in this volume\n");

} // namespace refusal_texts
