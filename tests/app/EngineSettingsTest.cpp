#include "support/TestWaveApp.h"

#include "app/EngineSettings.h"
#include "model/CaptionLibrary.h"
#include "reconcile/MatchingSettings.h"

#include <gtest/gtest.h>

namespace {

using namespace pelko_wave;

// The matching settings carry the application's options as they stand when made, and its
// caption libraries only when it holds caption groups too: libraries without groups, or groups
// without libraries, give the engine nothing to match through.
TEST(MatchingSettings, CarryTheOptionsAndTheLibrariesOnlyWithGroups)
{
    const SMatchingSettings none = GetMatchingSettings(nullptr);
    EXPECT_EQ(none.NGram.GetNGramThreshold(), CNGramSettings().GetNGramThreshold());
    EXPECT_TRUE(none.GetCheckTypes());
    EXPECT_FALSE(none.HasCaptionLibraries());

    CTestWaveApp app;
    app.NGramSettings.SetNGramThreshold(70);
    app.NGramSettings.SetIgnoreWhitespace(0);
    app.ReconciliationSettings.SetCheckQuesTypeForMatches(0);
    SMatchingSettings settings = GetMatchingSettings(&app);
    EXPECT_EQ(settings.GetMatchingThreshold(), double(0.7f));
    EXPECT_EQ(settings.NGram.GetIgnoreWhitespace(), 0);
    EXPECT_FALSE(settings.GetCheckTypes());
    EXPECT_FALSE(settings.HasCaptionLibraries());

    auto* library = new CResponseLibrary(QStringLiteral("Answers"));
    app.Libraries.append(library);
    EXPECT_FALSE(GetMatchingSettings(&app).HasCaptionLibraries());

    auto* group = new CResponseCaptionGroup(QStringLiteral("Yes"));
    library->AddGroup(group);
    app.Groups.append(group);
    settings = GetMatchingSettings(&app);
    ASSERT_TRUE(settings.HasCaptionLibraries());
    EXPECT_EQ(settings.CaptionLibraries.first(), library);
}

} // namespace
