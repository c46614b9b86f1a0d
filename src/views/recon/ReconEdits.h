#pragma once

#include <QString>

#include <memory>
#include <optional>

class CCmdVirtual;
class CMetaCmd;
class CPageItems;
class QWidget;

namespace pelko_wave {
class CModality;
class CQuestion;
class CVolume;
} // namespace pelko_wave
namespace qnr {
class CModalite;
class CQuestion;
} // namespace qnr

// The reconciliation page's edits: each command of the page that changes the campaign builds its
// undoable command from what the rows show (CPageItems), asks the user where it must, and runs it
// through the command road with the page named as its issuer. The page brings its rows up to date
// and selects what the step's record asks when the history announces the step; an edit only
// issues. The page's interactions use the road and the edits they share with its menus (removing
// a campaign question or response left behind).
class CPageEdits
{
public:
    // The items of the page's rows; the page, which issues the edits and parents their dialogs.
    CPageEdits(const CPageItems& items, QWidget& page) : m_items(items), m_page(page) {}

    // The command road: runs the command (IssueCommand) with the page as its issuer, and a
    // snapshot of the panes when asked for. False when it failed (its error was shown).
    bool Issue(std::unique_ptr<CCmdVirtual> command, bool withSnapshot = true) const;
    // Asks Yes or No; true for Yes.
    static bool AskYesNo(const QString& text);
    // The window the edits' dialogs open over: the page.
    QWidget* DialogParent() const { return &m_page; }

    // Questions ---------------------------------------------------------------------------------

    // "Break This Matching" on the question grid's focus row.
    void BreakQuestionMatching() const;
    // Marks the question (and, when the user wants, its sub-questions) removed as of the wave and
    // ends its matchings from the wave on, in one undoable step; asks first when ask is set.
    // False when nothing ran or the command failed.
    bool RemoveCampaignQuestion(const pelko_wave::CQuestion* question, bool ask) const;
    // Offers to remove the campaign question a re-matched source question left, when it first
    // appeared in the page's wave.
    void OfferRemoveLeftQuestion(int questionId) const;
    // "View Question Differences...": the differences dialog on the focus row's pair; the values
    // chosen there change the campaign question in one undoable step, its New Question makes a
    // campaign question of the source question instead.
    void ViewQuestionDifferences() const;
    // "Create New Campaign Question" on a source question that no campaign question holds: a
    // campaign question of the same shortcut and kind that first appears after the row's volume
    // and is not matched elsewhere in the wave takes it (appearing from the volume on), else a
    // new campaign question is made of it.
    void CreateCampaignQuestion() const;
    // "Re-order Campaign Responses": the current question's responses in its source's order.
    void ReorderCampaignResponses() const;

    // Responses ---------------------------------------------------------------------------------

    // "Break This Matching" on the response grid's focus row.
    void BreakResponseMatching() const;
    // Marks the response removed as of the wave, its matchings ended from the wave on, in one
    // undoable step. False when nothing ran or the command failed.
    bool RemoveCampaignResponse(const pelko_wave::CModality* response) const;
    // Offers to remove the campaign response a re-matched source response left, when it first
    // appeared in the page's wave.
    void OfferRemoveLeftResponse(int responseId) const;
    // Adds to the composite the deep break that ends the response's matchings, own and
    // inherited, in the first volume of the page's wave and in every volume after it, whether or
    // not the volume shown matches it: a response removed or merged as of the wave is matched in
    // none of the wave's volumes nor in a later wave's. The source response is named in the
    // break's record only. Adds nothing when no matching holds there.
    void AddEndOfResponseMatchings(CMetaCmd& composite, pelko_wave::CQuestion& question,
                                   pelko_wave::CModality& response,
                                   const qnr::CModalite* source) const;
    // "Create New Campaign Response" for the focus row's source response: a campaign response of
    // the same caption that appears later takes it, else a new one is made.
    void CreateCampaignResponse() const;
    // "View Response Differences...": the response differences dialog, then the changes chosen
    // in one step, or a new campaign response for the source response.
    void ViewResponseDifferences() const;
    // "Move the response up" ("down"): the focused campaign response changes places with the
    // campaign response the user sees next to it in the question's order, past rows of source
    // responses alone. The move, when there is one (every response filter on), is the one rule of
    // the command and of its enabling.
    struct SResponseMove
    {
        pelko_wave::CModality* Moved = nullptr;
        pelko_wave::CModality* Neighbour = nullptr;
    };
    std::optional<SResponseMove> FindResponseMove(bool up) const;
    void MoveResponse(bool up) const;

    // The wave ----------------------------------------------------------------------------------

    // "Update all campaign questions": the Update dialog on the wave. Whatever it fixes is one
    // undoable step, which the views hear of once; when it fixes nothing the history is as
    // before.
    void UpdateAllQuestions() const;
    // "Apply Caption Libraries": after the caption library dialog, merges the responses of the
    // wave's campaign questions that the libraries call the same into the one with the group's
    // base caption, all in one undoable step, which the views hear of once.
    void ApplyCaptionLibraries() const;
    // "Validate Matches": in a wave of one volume, makes every question matching without
    // differences again, in one undoable step.
    void ValidateMatches() const;

private:
    // Makes a campaign question of the source question at the order (-1: last), matched to it in
    // the volume from the volume on (breaking breakFrom's matching there first when given, and
    // then put right after breakFrom and its own sub-questions, at its indent), the
    // volumes below and the new question's responses matched again: three steps that one Undo
    // takes back. A source loop that breaks from a campaign loop takes along the questions
    // inside it that the volume matches: their matchings end as the loop's (as do those of every
    // question inside the old loop matched from the volume on), and each gets a new campaign
    // question inside the new loop, matched as the loop is. When a step fails, its error is
    // shown and the steps before it are taken back. False when nothing was made.
    bool NewCampaignQuestionRoad(pelko_wave::CVolume& volume, const qnr::CQuestion& source,
                                 int order, pelko_wave::CQuestion* breakFrom) const;
    // Makes a campaign response of the question from the source response in two steps that undo
    // as one: the new response (breaking breakFrom's matching first when given), then its
    // matching in the volume. When the second step fails the first is taken back. False when a
    // step failed.
    bool NewCampaignResponseRoad(pelko_wave::CVolume& volume, pelko_wave::CQuestion& question,
                                 const qnr::CQuestion& sourceQuestion, const qnr::CModalite& source,
                                 int order, pelko_wave::CModality* breakFrom) const;

    const CPageItems& m_items;
    QWidget& m_page;
};
