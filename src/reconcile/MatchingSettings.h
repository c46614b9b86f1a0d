#pragma once

#include "model/OptionRecords.h"

#include <QList>

namespace pelko_wave {
class CResponseLibrary;
}

// What the matching methods follow, as their caller gives it: the n-gram similarity of the text
// methods, whether matched questions must be of one type, and the response caption libraries that
// may help the short-caption and user-data response methods. The program makes it from the
// options and libraries the user keeps; the engine never looks them up.
struct SMatchingSettings
{
    CNGramSettings NGram;
    CReconciliationSettings Reconciliation;
    // The caption libraries (borrowed from their owner while the engine runs); empty when there
    // are no caption groups or no libraries.
    QList<pelko_wave::CResponseLibrary*> CaptionLibraries;

    // The threshold of the text matching methods: the n-gram threshold as a fraction when the
    // n-gram analysis is enabled, else the single-precision 0.95. The analysis flag chooses only
    // the threshold; the text methods always compare by n-gram score.
    double GetMatchingThreshold() const;
    bool GetCheckTypes() const { return Reconciliation.GetCheckQuesTypeForMatches() != 0; }
    bool HasCaptionLibraries() const { return !CaptionLibraries.isEmpty(); }
};
