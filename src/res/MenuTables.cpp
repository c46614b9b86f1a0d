#include "res/MenuTables.h"

#include "res/CommandIds.h"

namespace {

using enum EPlace;

// Main menu (128). The commands are grouped as a user looks for them: campaign files under
// File, editing and the reconciliation page's matching checks under Edit, moving through the
// page under View, campaign-wide tools and options under Tools. The main window leaves the
// matching checks out of its Edit menu (IsLeftOutOfMenuBar); Check for Duplicates stays in
// Tools.
constexpr EPlace kFile[] = {FileCampaignFile, FileCampaign, FileRecent, FileExit};
constexpr EPlace kEdit[] = {EditHistory, EditClipboard, EditFind, EditMatches};
constexpr EPlace kView[] = {ViewDifferences, ViewResponses};
constexpr EPlace kTools[] = {ToolsCampaign, ToolsOptionSets, ToolsApplications, ToolsOptions};
constexpr EPlace kHelp[] = {HelpGuide, HelpAbout};
constexpr SPopupFrame kMain[] = {
    {u"&File", kFile}, {u"&Edit", kEdit}, {u"&View", kView}, {u"&Tools", kTools}, {u"&Help", kHelp},
};

// Campaign tree (182): one pop-up per item kind, at the index of the kind.
constexpr EPlace kTreeCampaign[] = {TreeCampaign};
constexpr EPlace kTreeWave[] = {TreeWaveAdd, TreeWaveReconcile, TreeWaveRedo};
constexpr EPlace kTreeVolume[] = {TreeVolume};
constexpr SPopupFrame kTree[] = {
    {u"Campaign", kTreeCampaign},
    {u"Wave", kTreeWave},
    {u"Volume", kTreeVolume},
};

// Reconciliation page, question grid (201): data cells, then heading cells.
constexpr EPlace kQuestionData[] = {QuestionDifferences, QuestionMatching, QuestionEditing};
constexpr EPlace kQuestionHeading[] = {QuestionHeading};
constexpr SPopupFrame kQuestionGrid[] = {
    {u"Question", kQuestionData},
    {u"Heading", kQuestionHeading},
};

// Reconciliation page, response grid (211): data cells, then heading cells.
constexpr EPlace kResponseData[] = {ResponseDifferences, ResponseMatching, ResponseEditing};
constexpr EPlace kResponseHeading[] = {ResponseHeading};
constexpr SPopupFrame kResponseGrid[] = {
    {u"Response", kResponseData},
    {u"Heading", kResponseHeading},
};

// Languages dialog (264).
constexpr EPlace kLanguageItems[] = {Language};
constexpr SPopupFrame kLanguage[] = {{u"Language", kLanguageItems}};

constexpr SMenuFrame kMenus[] = {
    {IDR_MAINFRAME, kMain},
    {IDR_CAMPAIGN_TREE_MENU, kTree},
    {IDR_QUESTION_GRID_MENU, kQuestionGrid},
    {IDR_RESPONSE_GRID_MENU, kResponseGrid},
    {IDR_LANGUAGE_MENU, kLanguage},
};

constexpr EPlace kMainBar[] = {MainBarFile, MainBarClipboard, MainBarHistory};
constexpr EPlace kReconciliationBar[] = {ReconciliationBarFind, ReconciliationBarUpdate,
                                         ReconciliationBarDifferences, ReconciliationBarResponses};
constexpr EPlace kOptionsBar[] = {OptionsBar};

constexpr SToolBarFrame kToolBars[] = {
    {IDR_MAINFRAME, 16, 15, kMainBar},
    {IDR_RECONCILIATION_BAR, 16, 15, kReconciliationBar},
    {IDR_OPTIONS_BAR, 16, 15, kOptionsBar},
};

} // namespace

std::span<const SMenuFrame> GetMenuFrames()
{
    return kMenus;
}

std::span<const SToolBarFrame> GetToolBarFrames()
{
    return kToolBars;
}

bool IsLeftOutOfMenuBar(EPlace place)
{
    return place == EditMatches;
}

const SMenuItem* FindMenuCommand(std::span<const SMenuItem> items, unsigned id)
{
    for (const SMenuItem& item : items) {
        if (item.IsPopup()) {
            if (const SMenuItem* found = FindMenuCommand(item.Items, id))
                return found;
        } else if (!item.IsSeparator() && item.Id == id) {
            return &item;
        }
    }
    return nullptr;
}

QString ToolBarBitmapPath(unsigned id)
{
    return QStringLiteral(":/toolbars/%1.png").arg(id);
}
