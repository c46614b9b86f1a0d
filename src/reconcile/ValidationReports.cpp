/*
 * Builds the HTML reports made from comparing a campaign with its sources. FormatValidationReport
 * passes the campaign, the comparison lists and the language settings to a CValidationReport. Its
 * Build writes the head, the summary lines, the lists of missing items, the details for each
 * volume and the footer into one string, in that order. Every line goes through AppendLine, and
 * CRows gives the rows of each group their alternating classes. FormatMissingSourceFilesMessage
 * lists the volumes named in its map in campaign order, and writes a wave heading wherever the
 * wave changes.
 */
#include "reconcile/ValidationReports.h"

#include "model/Campaign.h"
#include "model/ConnectionText.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/DisplayCaptions.h"
#include "reconcile/ReconciliationReport.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

using namespace pelko_wave;

namespace {

// A line of these reports: the empty paragraph with its classes, then the text, which brings its
// own line break when its format has one.
void AppendLine(QString& report, const char* classes, const QString& text)
{
    // The paragraph closes itself, so the text follows it rather than sitting inside it, and
    // nothing is added between lines.
    report += QStringLiteral("<p class = \"%1\"/>\n").arg(QLatin1String(classes));
    report += text;
}

// Alternating row backgrounds, restarted for every group.
class CRows
{
public:
    CRows(const char* even, const char* odd) : m_even(even), m_odd(odd) {}
    // The count starts at 0, so the first call gives the even class, then odd, then even. A new
    // CRows therefore always starts on its first class.
    const char* Next() { return m_count++ % 2 == 0 ? m_even : m_odd; }

private:
    const char* m_even;
    const char* m_odd;
    int m_count = 0;
};

// Counts the distinct volume ids held as the values. An empty list gives 0.
template <typename Multimap> int CountVolumes(const Multimap& list)
{
    std::set<int> volumes;
    for (const auto& entry : list)
        volumes.insert(entry.second);
    return int(volumes.size());
}

// The first id (the lowest) of each distinct text, in ascending text order.
template <typename Key> std::map<QString, Key> ByText(const std::map<Key, QString>& list)
{
    // emplace never replaces an existing key, and the map is walked in ascending key order, so
    // each text keeps its lowest id. For example, {3:"A", 5:"A", 7:"B"} gives {"A":3, "B":7}.
    std::map<QString, Key> byText;
    for (const auto& [key, text] : list)
        byText.emplace(text, key);
    return byText;
}

class CValidationReport
{
public:
    CValidationReport(const CCampaign& campaign, const SSourceComparisonLists& lists,
                      const CLanguageSettings& languages)
        : m_campaign(campaign), m_languages(languages), m_lists(lists)
    {
    }

    QString Build()
    {
        // Assigning the head starts m_html afresh, so the result holds only this build.
        m_html = GetListReportHead(true);
        AppendSummary();
        AppendMissingItems();
        AppendDetails();
        m_html += GetReportFooter();
        return m_html;
    }

private:
    void AppendSummary()
    {
        struct SSummaryLine
        {
            unsigned SingularId; // the plural format is the next id
            int Count;
            // The first three lines keep their default OneVolumeId of 0; with Volumes at -1 it is
            // never chosen.
            int Volumes; // -1 for a line without a volume count
            // The plural format for several matches in one volume (one match is in one volume).
            unsigned OneVolumeId = 0;
        };
        // Kept in a variable because it also picks the class of the last summary line.
        const int loops = int(m_lists.LoopHierarchyMatches.size());
        // Missing questions and responses are counted by distinct text, like the rows
        // AppendMissingItems writes, so two ids with one text count once.
        const SSummaryLine lines[] = {
            {IDS_NEW_LANGUAGE, int(m_lists.NewLanguages.size()), -1},
            {IDS_MISSING_QUESTION, int(ByText(m_lists.MissingQuestions).size()), -1},
            {IDS_MISSING_MODALITY, int(ByText(m_lists.MissingModalities).size()), -1},
            {IDS_INVALID_QUESTION, int(m_lists.InvalidQuestionMatches.size()),
             CountVolumes(m_lists.InvalidQuestionMatches), IDS_INVALID_QUESTIONS_ONE_VOLUME},
            {IDS_INVALID_MODALITY, int(m_lists.InvalidModalityMatches.size()),
             CountVolumes(m_lists.InvalidModalityMatches), IDS_INVALID_MODALITIES_ONE_VOLUME},
            {IDS_DELETED_QUESTION, int(m_lists.DeletedQuestionMatches.size()),
             CountVolumes(m_lists.DeletedQuestionMatches), IDS_DELETED_QUESTIONS_ONE_VOLUME},
            {IDS_DELETED_MODALITY, int(m_lists.DeletedModalityMatches.size()),
             CountVolumes(m_lists.DeletedModalityMatches), IDS_DELETED_MODALITIES_ONE_VOLUME},
            {IDS_LOOP_HIERARCHY, loops, CountVolumes(m_lists.LoopHierarchyMatches),
             IDS_LOOP_HIERARCHIES_ONE_VOLUME},
        };
        // Alternating backgrounds; the loop-hierarchy line stands out in red when it counts any,
        // since Plim cannot correct those matchings.
        const char* const classes[] = {
            "font color1 bgcolor1", "font color1 bgcolor2",
            "font color1 bgcolor1", "font color1 bgcolor2",
            "font color1 bgcolor1", "font color1 bgcolor2",
            "font color1 bgcolor1", loops > 0 ? "font color2 bgcolor2" : "font color1 bgcolor2",
        };
        for (size_t i = 0; i < std::size(lines); ++i) {
            const SSummaryLine& line = lines[i];
            unsigned format = CountTextId(line.Count, line.SingularId, line.SingularId + 1);
            // Example: 4 invalid questions, all in one volume, give Volumes 1 and Count 4, so the
            // one-volume plural is used. A count of 1 keeps the singular. A count of 0 has 0
            // volumes, so it keeps the ordinary plural.
            if (line.Count != 1 && line.Volumes == 1)
                format = line.OneVolumeId;
            // A line with no volume count gets a format with one argument, the count; the others
            // also get the volume count.
            AppendLine(m_html, classes[i],
                       line.Volumes < 0 ? FormatReportText(format, line.Count)
                                        : FormatReportText(format, line.Count, line.Volumes));
        }
    }

    void AppendMissingItems()
    {
        // The heading and its rows appear only when the list has entries. There is one row per
        // distinct text, with that text's lowest id.
        if (!m_lists.MissingQuestions.empty()) {
            AppendLine(m_html, "font color0 bgcolor0",
                       FormatReportText(IDS_MISSING_QUESTIONS_HEADING));
            // These rows start on bgcolor2, whereas the summary lines start on bgcolor1.
            CRows rows("indent2 font color1 bgcolor2", "indent2 font color1 bgcolor1");
            for (const auto& [text, questionId] : ByText(m_lists.MissingQuestions))
                AppendLine(m_html, rows.Next(),
                           FormatReportText(IDS_MISSING_QUESTION_ROW, questionId, text));
        }
        if (!m_lists.MissingModalities.empty()) {
            AppendLine(m_html, "font color0 bgcolor0",
                       FormatReportText(IDS_MISSING_MODALITIES_HEADING));
            CRows rows("indent2 font color1 bgcolor2", "indent2 font color1 bgcolor1");
            for (const auto& [text, key] : ByText(m_lists.MissingModalities))
                AppendLine(m_html, rows.Next(),
                           FormatReportText(IDS_MISSING_MODALITY_ROW, key.second, key.first, text));
        }
    }

    // The volumes with problems to detail, wave by wave, each wave's volumes in their order.
    void AppendDetails()
    {
        // A set, so a volume named by several matches or lists is kept once. There are two loops
        // because an initializer list needs one element type, and the question lists and response
        // lists differ in type.
        std::set<int> volumeIds;
        for (const auto* list : {&m_lists.InvalidQuestionMatches, &m_lists.DeletedQuestionMatches,
                                 &m_lists.LoopHierarchyMatches})
            for (const auto& entry : *list)
                volumeIds.insert(entry.second);
        for (const auto* list : {&m_lists.InvalidModalityMatches, &m_lists.DeletedModalityMatches})
            for (const auto& entry : *list)
                volumeIds.insert(entry.second);

        // Volumes are detailed in the campaign's wave and volume order, not by id. A listed volume
        // that no wave holds is never detailed.
        for (int w = 0; w < m_campaign.GetWaveCount(); ++w) {
            const CWave& wave = *m_campaign.GetWave(w);
            bool waveShown = false;
            for (int v = 0; v < wave.GetVolumeCount(); ++v) {
                const CVolume& volume = *wave.GetVolume(v);
                if (!volumeIds.count(volume.GetVolumeId()))
                    continue;
                // The wave heading is written only before the wave's first volume with problems,
                // so a wave without any has no heading.
                if (!waveShown) {
                    AppendLine(m_html, "font color0 bgcolor0",
                               FormatReportText(IDS_DETAIL_WAVE, wave.GetName()));
                    waveShown = true;
                }
                AppendVolume(volume);
            }
        }
    }

    // The volume heading, then the five groups in a fixed order. A group with no entries for this
    // volume writes nothing.
    void AppendVolume(const CVolume& volume)
    {
        const int volumeId = volume.GetVolumeId();
        AppendLine(m_html, "indent1 font color1 bgcolor0",
                   FormatReportText(IDS_DETAIL_VOLUME, volume.GetName(),
                                    GetDisplayedSourceText(volume.GetMetaData())));
        AppendGroup(IDS_INVALID_QUESTIONS_HEADING, m_lists.InvalidQuestionMatches, volumeId,
                    [&](int questionId) { return InvalidQuestionRow(volume, questionId); });
        AppendGroup(IDS_INVALID_MODALITIES_HEADING, m_lists.InvalidModalityMatches, volumeId,
                    [&](const CModalityKey& key) { return InvalidModalityRow(volume, key); });
        AppendGroup(IDS_DELETED_QUESTIONS_HEADING, m_lists.DeletedQuestionMatches, volumeId,
                    [&](int questionId) { return DeletedQuestionRow(volume, questionId); });
        AppendGroup(IDS_DELETED_MODALITIES_HEADING, m_lists.DeletedModalityMatches, volumeId,
                    [&](const CModalityKey& key) { return DeletedModalityRow(volume, key); });
        AppendGroup(IDS_LOOP_HIERARCHY_HEADING, m_lists.LoopHierarchyMatches, volumeId,
                    [&](int questionId) { return LoopHierarchyRow(volume, questionId); });
    }

    // The heading with the number of rows, then a row for each of the volume's entries, in key
    // order.
    template <typename Multimap, typename MakeRow>
    void AppendGroup(unsigned headingId, const Multimap& list, int volumeId, const MakeRow& makeRow)
    {
        // Each group scans its whole list for every volume it details. Keys come in the list's key
        // order, and a key listed twice for the volume gives two rows, both counted in the
        // heading.
        std::vector<typename Multimap::key_type> keys;
        for (const auto& [key, entryVolumeId] : list) {
            if (entryVolumeId == volumeId)
                keys.push_back(key);
        }
        if (keys.empty())
            return;
        AppendLine(m_html, "indent2 font color1 bgcolor0",
                   FormatReportText(headingId, int(keys.size())));
        // Row colours restart for every group.
        CRows rows("indent3 font color1 bgcolor2", "indent3 font color1 bgcolor1");
        for (const auto& key : keys)
            AppendLine(m_html, rows.Next(), makeRow(key));
    }

    static QString QuestionSourceCode(const CVolume& volume, int questionId)
    {
        QString code;
        // code starts empty. The return value is ignored, so if the call does not fill code, the
        // row shows an empty code.
        volume.GetQuestionSourceId(volume.GetVolumeId(), questionId, code);
        return code;
    }

    static QString ModalitySourceCode(const CVolume& volume, int modalityId)
    {
        // The matching valid at the volume's own id, whether held by the volume or inherited; when
        // there is none, the code is empty.
        const CModalityMatching* matching =
            volume.FindModalityMatchingInherited(modalityId, volume.GetVolumeId());
        return matching ? matching->GetModalitySourceId() : QString();
    }

    QString InvalidQuestionRow(const CVolume& volume, int questionId) const
    {
        const QString code = QuestionSourceCode(volume, questionId);
        const CQuestion* question = m_campaign.GetQuestionById(questionId);
        // A question the campaign does not know gets a row with only its id and code.
        if (!question)
            return FormatReportText(IDS_INVALID_QUESTION_ROW_NO_QUESTION, questionId, code);
        return FormatReportText(IDS_INVALID_QUESTION_ROW,
                                GetQuestionDisplayShortCaption(&m_campaign, *question), questionId,
                                code);
    }

    QString InvalidModalityRow(const CVolume& volume, const CModalityKey& key) const
    {
        const auto [questionId, modalityId] = key;
        const QString code = ModalitySourceCode(volume, modalityId);
        const CQuestion* question = m_campaign.GetQuestionById(questionId);
        const CModality* modality = m_campaign.GetModalityById(modalityId);
        // The question's caption is empty when the campaign lacks the question. It is still used
        // when the response is missing too, since a missing response is checked first.
        const QString questionCaption =
            question ? GetQuestionDisplayShortCaption(&m_campaign, *question) : QString();
        if (!modality)
            return FormatReportText(IDS_INVALID_MODALITY_ROW_NO_MODALITY, modalityId,
                                    questionCaption, code);
        if (!question)
            return FormatReportText(IDS_INVALID_MODALITY_ROW_NO_QUESTION,
                                    GetModalityDisplayCaption(&m_campaign, *modality), modalityId,
                                    questionId, code);
        return FormatReportText(IDS_INVALID_MODALITY_ROW,
                                GetModalityDisplayCaption(&m_campaign, *modality), modalityId,
                                questionCaption, code);
    }

    QString DeletedQuestionRow(const CVolume& volume, int questionId) const
    {
        const QString code = QuestionSourceCode(volume, questionId);
        const CQuestion* question = m_campaign.GetQuestionById(questionId);
        if (!question)
            return FormatReportText(IDS_DELETED_QUESTION_ROW_NO_QUESTION, questionId, code);
        const QString caption = GetQuestionDisplayShortCaption(&m_campaign, *question);
        // The wave comes from the question's deletion wave id. When no wave has that id, the row
        // shows the id without a wave name.
        const int waveId = question->GetDeletionWaveId();
        const CWave* wave = m_campaign.FindWave(waveId);
        if (!wave)
            return FormatReportText(IDS_DELETED_QUESTION_ROW_NO_WAVE, caption, questionId, code,
                                    waveId);
        return FormatReportText(IDS_DELETED_QUESTION_ROW, caption, questionId, code,
                                wave->GetName(), waveId);
    }

    QString DeletedModalityRow(const CVolume& volume, const CModalityKey& key) const
    {
        const auto [questionId, modalityId] = key;
        const QString code = ModalitySourceCode(volume, modalityId);
        const CModality* modality = m_campaign.GetModalityById(modalityId);
        if (!modality)
            return FormatReportText(IDS_DELETED_MODALITY_ROW_NO_MODALITY, modalityId, questionId,
                                    code);
        const QString caption = GetModalityDisplayCaption(&m_campaign, *modality);
        const CQuestion* question = m_campaign.GetQuestionById(questionId);
        const int waveId = modality->GetDeletionWaveId();
        const CWave* wave = m_campaign.FindWave(waveId);
        // A missing question and a missing deletion wave share one format. A missing response has
        // already been handled above.
        if (!question || !wave)
            return FormatReportText(IDS_DELETED_MODALITY_ROW_NO_QUESTION_OR_WAVE, caption,
                                    modalityId, questionId, code);
        return FormatReportText(IDS_DELETED_MODALITY_ROW, caption, modalityId,
                                GetQuestionDisplayShortCaption(&m_campaign, *question), code,
                                wave->GetName(), waveId);
    }

    QString LoopHierarchyRow(const CVolume& volume, int questionId) const
    {
        const QString code = QuestionSourceCode(volume, questionId);
        const CQuestion* question = m_campaign.GetQuestionById(questionId);
        // toInt gives 0 for a code that is not a number, so such a code is looked up as id 0.
        // Either caption is empty when its lookup fails, and the row always uses one format.
        const qnr::CQuestion* source = volume.GetQuestionnaire().FindQuestionById(code.toInt());
        return FormatReportText(
            IDS_LOOP_HIERARCHY_ROW,
            question ? GetQuestionDisplayShortCaption(&m_campaign, *question) : QString(),
            questionId,
            source ? GetSourceQuestionDisplayShortCaption(&m_campaign, m_languages, *source)
                   : QString(),
            code);
    }

    // The report only refers to these objects, so it must not outlive them. FormatValidationReport
    // builds and drops it within one statement.
    const CCampaign& m_campaign;
    const CLanguageSettings& m_languages;
    const SSourceComparisonLists& m_lists;
    QString m_html;
};

} // namespace

QString FormatMissingSourceFilesMessage(const CCampaign& campaign,
                                        const std::map<int, int>& missingSourceFiles)
{
    QString html = GetListReportHead(false);
    AppendLine(html, "font color1 bgcolor3", FormatReportText(IDS_SOURCE_FILES_INTRO));

    std::vector<const CVolume*> volumes;
    // Ids of volumes the campaign cannot find are dropped without a row. The problem value is read
    // later, by id.
    for (const auto& [volumeId, problem] : missingSourceFiles) {
        if (const CVolume* volume = campaign.FindVolume(volumeId))
            volumes.push_back(volume);
    }
    // Sorted into campaign order, so volumes of one wave end up together.
    std::sort(volumes.begin(), volumes.end(), [&](const CVolume* a, const CVolume* b) {
        return campaign.IsVolumeBefore(a->GetVolumeId(), b->GetVolumeId());
    });

    const CWave* previousWave = nullptr;
    CRows rows("font indent1 color1 bgcolor1", "font indent1 color1 bgcolor2");
    for (const CVolume* volume : volumes) {
        const CWave* wave = campaign.FindWaveByVolume(volume->GetVolumeId());
        // The first volume always gets a heading. Because a null previous wave also forces one,
        // every volume without a wave gets its own heading with an empty name. Example: waves A,
        // A, none, none give the headings A, empty, empty.
        if (wave != previousWave || previousWave == nullptr) {
            AppendLine(html, "font color0 bgcolor0",
                       FormatReportText(IDS_SOURCE_FILES_WAVE, wave ? wave->GetName() : QString()));
            // Row colours restart under every wave heading.
            rows = CRows("font indent1 color1 bgcolor1", "font indent1 color1 bgcolor2");
            previousWave = wave;
        }
        // The volume came from this map, so at() finds its id. 0 means missing, and any other
        // value means unreadable.
        const int problem = missingSourceFiles.at(volume->GetVolumeId());
        AppendLine(html, rows.Next(),
                   FormatReportText(IDS_SOURCE_FILES_VOLUME, volume->GetName(),
                                    GetDisplayedSourceText(volume->GetMetaData()),
                                    LoadString(problem == 0 ? IDS_SOURCE_FILE_MISSING
                                                            : IDS_SOURCE_FILE_UNREADABLE)));
    }
    html += GetReportFooter();
    return html;
}

// A temporary report, built and returned in one call.
QString FormatValidationReport(const CCampaign& campaign, const SSourceComparisonLists& lists,
                               const CLanguageSettings& languages)
{
    return CValidationReport(campaign, lists, languages).Build();
}
