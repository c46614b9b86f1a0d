#include "CommandTestSupport.h"
#include "SampleStudyFile.h"

#include "commands/CampaignValidation.h"
#include "commands/ChangeNotifier.h"
#include "commands/DuplicateCommands.h"
#include "commands/LanguageCommands.h"
#include "commands/MatchingCommands.h"
#include "commands/MetaCmd.h"
#include "commands/MetaCommands.h"
#include "commands/OrderCommands.h"
#include "commands/PlaceHolderCommands.h"
#include "commands/PropertyCommands.h"
#include "commands/QuestionCommands.h"
#include "commands/ReconcileCommands.h"
#include "commands/RematchCommands.h"
#include "commands/UnreconcileCommands.h"
#include "commands/VolumeCommands.h"
#include "commands/WaveCommands.h"
#include "model/Campaign.h"
#include "model/CampaignOrder.h"
#include "model/ModelIds.h"
#include "model/QuestionKinds.h"
#include "model/QuestionnaireLoading.h"
#include "questionnaire/Modalite.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/SourceComparison.h"
#include "res/StringIds.h"
#include "storage/DBAccessDAO.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <typeinfo>

using namespace pelko_wave;
using namespace command_test;

namespace {

// The campaign's first question of its own (not the reserved one) that has responses; null when
// none has.
CQuestion* FirstQuestionWithResponses(const CCampaign& campaign)
{
    for (int i = 0; i < campaign.GetQuestionCount(); ++i)
        if (CQuestion* question = campaign.GetQuestion(i);
            !campaign.IsReservedQuestion(question) && question->GetModalityCount() > 0)
            return question;
    return nullptr;
}

// Builds commands of every kind on the campaign as it is at the moment, with targets and values
// drawn from a seeded generator: the same seed gives the same sequence.
class CCommandGenerator
{
public:
    CCommandGenerator(CCampaign& campaign, unsigned seed) : m_campaign(campaign), m_random(seed) {}

    using Maker = std::function<std::unique_ptr<CCmdVirtual>(CCommandGenerator&)>;
    // Runs one command of a group as a step (false when its Do failed), and takes back the
    // group's steps run so far.
    using Execute = std::function<bool(std::unique_ptr<CCmdVirtual>& command)>;
    using TakeBack = std::function<void()>;
    // A step of several commands run one after another under one group id, as the left view adds
    // a volume; whether every command succeeded.
    using GroupStep = std::function<bool(CCampaign&, const Execute&, const TakeBack&)>;
    struct SKind;

    // A new command, or null when the kind drawn finds nothing to work on. The kind "validate"
    // gives no command: the caller runs the validation on Lists() instead; a kind that is a
    // group of commands gives none either, but the step in group.
    std::unique_ptr<CCmdVirtual> Next(QString& kind, GroupStep& group)
    {
        static const std::vector<int> weights = [] {
            std::vector<int> list;
            for (const SKind& kind : Kinds())
                list.push_back(kind.Weight);
            return list;
        }();
        return Next(
            Kinds()[std::discrete_distribution<size_t>(weights.begin(), weights.end())(m_random)],
            kind, group);
    }

    // A new step of the given kind, as Next draws one.
    std::unique_ptr<CCmdVirtual> Next(const SKind& drawn, QString& kind, GroupStep& group)
    {
        kind = QString::fromLatin1(drawn.Name);
        m_group = nullptr;
        m_check = nullptr;
        std::unique_ptr<CCmdVirtual> command = drawn.Make ? drawn.Make(*this) : nullptr;
        group = std::move(m_group);
        return command;
    }

    // What the command drawn last must leave once done (and redone), found before it ran; null
    // for a kind that says nothing of its own.
    using Check = std::function<::testing::AssertionResult()>;
    Check TakeCheck() { return std::move(m_check); }

    // The add-volume step (as NewVolume draws it) of a volume reading the sample study's file
    // into the wave, under the parent (-1: a root).
    static GroupStep AddVolumeStep(int waveId, const char* file, int type, int parentId,
                                   bool strict)
    {
        SNewVolumeProperties properties;
        properties.ParentVolumeId = parentId;
        properties.SourceType = type;
        properties.IsMatchingStrict = strict;
        properties.QuestionMatchingMethods = {1, 2, 3};
        properties.ResponseMatchingMethods = {2, 1};
        properties.MetaData.SourceFilePathFormat = PATH_ABSOLUTE;
        properties.MetaData.SourceString =
            QDir(QStringLiteral(PLIM_SOURCE_DIR "/samples")).filePath(QLatin1String(file));
        properties.CaseData = properties.MetaData;
        return [waveId, properties](CCampaign& campaign, const Execute& execute,
                                    const TakeBack& takeBack) {
            GUID group;
            CreateGuid(group);
            std::unique_ptr<CCmdVirtual> holder =
                std::make_unique<CCmdNewVolumePlaceHolder>(63343, group, -1);
            auto made = std::make_unique<CCmdNewVolume>(
                &campaign, campaign.FindWave(waveId),
                QFileInfo(properties.MetaData.SourceString).fileName(), properties);
            made->SetGroupId(group);
            CCmdNewVolume* volume = made.get();
            std::unique_ptr<CCmdVirtual> command = std::move(made);
            if (!execute(holder))
                return false;
            if (!execute(command)) {
                takeBack();
                return false;
            }
            std::unique_ptr<CCmdVirtual> analysis =
                std::make_unique<CCmdAddVolAnalyseMatching>(&campaign, volume->GetNewVolume());
            analysis->SetGroupId(group);
            if (!execute(analysis)) {
                takeBack();
                return false;
            }
            return true;
        };
    }

    // A kind of step, drawn as often as its weight says.
    struct SKind
    {
        const char* Name;
        Maker Make;
        int Weight = 2;
    };

    // Every kind of command the generator draws. Reconciling is drawn most, so that the volumes
    // added come to be shown and worked on; removing least, so that the campaign keeps some
    // waves to work on.
    static const std::vector<SKind>& Kinds()
    {
        static const std::vector<SKind> kinds = {
            {"change question", &CCommandGenerator::ChangeQuestion},
            {"change question caption", &CCommandGenerator::ChangeQuestionCaption},
            {"change response", &CCommandGenerator::ChangeModality},
            {"change response caption", &CCommandGenerator::ChangeModalityCaption},
            {"change wave", &CCommandGenerator::ChangeWave},
            {"change volume", &CCommandGenerator::ChangeVolume},
            {"change language", &CCommandGenerator::ChangeLanguage},
            {"change campaign", &CCommandGenerator::ChangeCampaign},
            {"change question composite", &CCommandGenerator::ChangeQuestionComposite},
            {"swap responses", &CCommandGenerator::SwapResponses},
            {"reorder responses", &CCommandGenerator::ReorderResponses},
            {"order campaign", &CCommandGenerator::OrderCampaign},
            {"new question", &CCommandGenerator::NewQuestion},
            {"new chapter", &CCommandGenerator::NewChapter},
            {"new response", &CCommandGenerator::NewModality},
            {"merge", &CCommandGenerator::Merge},
            {"merge as the page does", &CCommandGenerator::MergeAsThePageDoes},
            {"maximise", &CCommandGenerator::Maximise},
            {"match question", &CCommandGenerator::MatchQuestion},
            {"match response", &CCommandGenerator::MatchModality},
            {"break question", &CCommandGenerator::BreakQuestion},
            {"break response", &CCommandGenerator::BreakModality},
            {"deep break question", &CCommandGenerator::DeepBreakQuestion},
            {"deep break response", &CCommandGenerator::DeepBreakModality},
            {"remove question matching", &CCommandGenerator::RemoveQuestionMatching},
            {"remove response matching", &CCommandGenerator::RemoveModalityMatching},
            {"remove duplicate question", &CCommandGenerator::RemoveDuplicateQuestion},
            {"remove duplicate response", &CCommandGenerator::RemoveDuplicateModality},
            {"drop duplicate on a later wave", &CCommandGenerator::DropDuplicateOnALaterWave},
            {"rematch", &CCommandGenerator::Rematch},
            {"new wave", &CCommandGenerator::NewWave},
            {"new volume", &CCommandGenerator::NewVolume, 3},
            {"reconcile", &CCommandGenerator::Reconcile, 8},
            {"re-reconcile", &CCommandGenerator::ReReconcile},
            {"reconcile unmatched only", &CCommandGenerator::ReconcileUnmatchedOnly},
            {"unreconcile", &CCommandGenerator::Unreconcile},
            {"remove volume", &CCommandGenerator::RemoveVolume},
            {"remove wave", &CCommandGenerator::RemoveWave, 1},
            {"remove a wave of removals", &CCommandGenerator::RemoveWaveOfRemovals, 1},
            {"validate", nullptr},
        };
        return kinds;
    }

    // Problems as the comparison with the sources would list them: matchings that hold broken
    // as invalid or deleted, languages the campaign lacks (now and then one it has, which makes
    // the whole correction fail), and a question or response that is not there.
    SSourceComparisonLists Lists()
    {
        SSourceComparisonLists lists;
        for (int i = Between(0, 3); i > 0; --i) {
            CVolume* volume = AnyVolume();
            CQuestion* question = AnyQuestion();
            if (!volume || !question)
                break;
            if (volume->FindQuestionMatchingInherited(question->GetQuestionId(),
                                                      volume->GetVolumeId()))
                (Chance(0.5) ? lists.InvalidQuestionMatches : lists.DeletedQuestionMatches)
                    .emplace(question->GetQuestionId(), volume->GetVolumeId());
            CModality* response = AnyResponse();
            if (response && volume->FindModalityMatchingInherited(response->GetModalityId(),
                                                                  volume->GetVolumeId()))
                (Chance(0.5) ? lists.InvalidModalityMatches : lists.DeletedModalityMatches)
                    .emplace(CModalityKey{response->GetQuestionId(), response->GetModalityId()},
                             volume->GetVolumeId());
        }
        static const int languages[] = {1031, 1040, 3082, 1043, 2057};
        if (Chance(0.5)) {
            const int id = languages[Pick(std::size(languages))];
            lists.NewLanguages.emplace(id, SNewLanguage{id, 0, Word(), Word()});
        }
        if (Chance(0.2))
            lists.MissingQuestions.emplace(99999, QStringLiteral("GONE"));
        if (Chance(0.2))
            lists.MissingModalities.emplace(CModalityKey{99999, 99999}, QStringLiteral("Gone"));
        return lists;
    }

private:
    size_t Pick(size_t count)
    {
        return std::uniform_int_distribution<size_t>(0, count - 1)(m_random);
    }
    int Between(int low, int high)
    {
        return std::uniform_int_distribution<int>(low, high)(m_random);
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(m_random); }

    static CValue Text(const QString& text)
    {
        CValue value;
        value.SetText(text);
        return value;
    }
    QString Word() { return QStringLiteral("w%1").arg(Between(0, 999)); }
    int Language()
    {
        static const int languages[] = {2057, 1036, 1031};
        return languages[Pick(3)];
    }

    CQuestion* AnyQuestion()
    {
        std::vector<CQuestion*> questions;
        for (int i = 0; i < m_campaign.GetQuestionCount(); ++i) {
            if (!m_campaign.IsReservedQuestion(m_campaign.GetQuestion(i)))
                questions.push_back(m_campaign.GetQuestion(i));
        }
        return questions.empty() ? nullptr : questions[Pick(questions.size())];
    }
    CQuestion* AnyLoop()
    {
        std::vector<CQuestion*> loops;
        for (int i = 0; i < m_campaign.GetQuestionCount(); ++i)
            if (GetQuestionLoopBit(*m_campaign.GetQuestion(i)) != 0)
                loops.push_back(m_campaign.GetQuestion(i));
        return loops.empty() ? nullptr : loops[Pick(loops.size())];
    }
    CQuestion* QuestionWithResponses(int least)
    {
        std::vector<CQuestion*> questions;
        for (int i = 0; i < m_campaign.GetQuestionCount(); ++i) {
            if (m_campaign.GetQuestion(i)->GetModalityCount() >= least)
                questions.push_back(m_campaign.GetQuestion(i));
        }
        return questions.empty() ? nullptr : questions[Pick(questions.size())];
    }
    CModality* AnyResponse(const CQuestion& question)
    {
        return question.GetModalityCount()
                   ? question.GetModality(int(Pick(size_t(question.GetModalityCount()))))
                   : nullptr;
    }
    CModality* AnyResponse()
    {
        CQuestion* question = QuestionWithResponses(1);
        return question ? AnyResponse(*question) : nullptr;
    }
    std::vector<CVolume*> Volumes()
    {
        std::vector<CVolume*> volumes;
        for (int w = 0; w < m_campaign.GetWaveCount(); ++w) {
            for (int v = 0; v < m_campaign.GetWave(w)->GetVolumeCount(); ++v)
                volumes.push_back(m_campaign.GetWave(w)->GetVolume(v));
        }
        return volumes;
    }
    CVolume* AnyVolume()
    {
        const std::vector<CVolume*> volumes = Volumes();
        return volumes.empty() ? nullptr : volumes[Pick(volumes.size())];
    }
    CWave* AnyWave()
    {
        return m_campaign.GetWaveCount()
                   ? m_campaign.GetWave(int(Pick(size_t(m_campaign.GetWaveCount()))))
                   : nullptr;
    }
    // A volume that the reconciliation page shows, where items are matched by hand: one of a
    // wave none of whose volumes is unreconciled.
    CVolume* ShownVolume()
    {
        std::vector<CVolume*> volumes;
        for (CVolume* volume : Volumes()) {
            if (!SomeVolume(*m_campaign.FindWave(volume->GetWaveId()), IsUnreconciled))
                volumes.push_back(volume);
        }
        return volumes.empty() ? nullptr : volumes[Pick(volumes.size())];
    }
    // Whether some volume of the wave passes the test.
    static bool SomeVolume(const CWave& wave, const std::function<bool(const CVolume&)>& test)
    {
        for (int v = 0; v < wave.GetVolumeCount(); ++v) {
            if (test(*wave.GetVolume(v)))
                return true;
        }
        return false;
    }
    static bool IsUnreconciled(const CVolume& volume)
    {
        return volume.GetStatus() == VOLUME_UNRECONCILED;
    }
    static bool IsNotReconciled(const CVolume& volume)
    {
        return volume.GetStatus() != VOLUME_RECONCILED;
    }
    // A wave for which the campaign tree offers a step, by the test it makes on the wave.
    CWave* AnyWaveWhere(const std::function<bool(const CWave&)>& offered)
    {
        std::vector<CWave*> waves;
        for (int w = 0; w < m_campaign.GetWaveCount(); ++w) {
            if (offered(*m_campaign.GetWave(w)))
                waves.push_back(m_campaign.GetWave(w));
        }
        return waves.empty() ? nullptr : waves[Pick(waves.size())];
    }
    // Ids of any volume and wave; ids that name none when the campaign has none.
    int AnyVolumeId()
    {
        const CVolume* volume = AnyVolume();
        return volume ? volume->GetVolumeId() : NO_VOLUME_ID;
    }
    int AnyWaveId()
    {
        const CWave* wave = AnyWave();
        return wave ? wave->GetWaveId() : NO_WAVE_ID;
    }
    const qnr::CQuestion* AnySource(CVolume& volume)
    {
        if (!EnsureVolumeQuestionnaire(volume))
            return nullptr;
        const qnr::CQuestionnaire& questionnaire = volume.GetQuestionnaire();
        return questionnaire.GetNbreQuestion()
                   ? questionnaire.GetQuestion(int(Pick(size_t(questionnaire.GetNbreQuestion()))))
                   : nullptr;
    }
    // The source question that the question's matching at the volume names.
    const qnr::CQuestion* MatchedSource(CVolume& volume, const CQuestion& question)
    {
        const CQuestionMatching* matching =
            volume.FindQuestionMatchingInherited(question.GetQuestionId(), volume.GetVolumeId());
        if (!matching || !EnsureVolumeQuestionnaire(volume))
            return nullptr;
        return volume.GetQuestionnaire().FindQuestionById(matching->GetSourceId().toInt());
    }

    // A value for a question or response property of the given kind.
    CValue QuestionValue(int property)
    {
        switch (property) {
        case QUESTION_PROP_SHORTCUT:
        case QUESTION_PROP_USER_DATA:
            return Text(Word());
        case QUESTION_PROP_MIN_VALUE:
        case QUESTION_PROP_MAX_VALUE:
            return Text(QString::number(std::uniform_real_distribution<double>(-100, 100)(m_random),
                                        'g', 17));
        case QUESTION_PROP_ORDER:
            return CValue(Between(0, m_campaign.GetQuestionCount() + 5));
        case QUESTION_PROP_APPEARANCE_VOLUME:
            return CValue(AnyVolumeId());
        case QUESTION_PROP_DELETION_WAVE:
            return CValue(Chance(0.5) ? NO_WAVE_ID : AnyWaveId());
        case QUESTION_PROP_INDENT:
        case QUESTION_PROP_ELEMENT_TYPE:
        case QUESTION_PROP_QUESTION_TYPE:
        case QUESTION_PROP_MAX_RESPONSES:
        case QUESTION_PROP_DECIMALS:
        case QUESTION_PROP_LINK_QUESTION:
        case QUESTION_PROP_DATE_TYPE:
            return CValue(Between(0, 5));
        default:
            return CValue(Chance(0.5));
        }
    }

    std::unique_ptr<CCmdVirtual> ChangeQuestion()
    {
        static const int properties[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                         13, 14, 15, 16, 17, 18, 21, 22, 23, 24, 27, 28};
        CQuestion* question = AnyQuestion();
        if (!question)
            return nullptr;
        const int property = properties[Pick(std::size(properties))];
        // A caption takes its language with it, which a plain value has not.
        if (property == QUESTION_PROP_SHORT_CAPTION || property == QUESTION_PROP_LONG_CAPTION)
            return std::make_unique<CCmdChangeQuestion>(&m_campaign, question, property,
                                                        CCaptionValue(Text(Word()), Language()));
        return std::make_unique<CCmdChangeQuestion>(&m_campaign, question, property,
                                                    QuestionValue(property));
    }
    std::unique_ptr<CCmdVirtual> ChangeQuestionCaption()
    {
        CQuestion* question = AnyQuestion();
        if (!question)
            return nullptr;
        const CCaptionValue value(Text(Word()), Language());
        if (Chance(0.5))
            return std::make_unique<CCmdChangeQuestionShortCaption>(&m_campaign, question, 23,
                                                                    value);
        return std::make_unique<CCmdChangeQuestionLongCaption>(&m_campaign, question, 24, value);
    }
    std::unique_ptr<CCmdVirtual> ChangeQuestionComposite()
    {
        CQuestion* question = AnyQuestion();
        if (!question)
            return nullptr;
        auto composite = std::make_unique<CMetaChangeQuestionCmd>(63336, question->GetQuestionId());
        composite->AddCmd(
            std::make_unique<CCmdChangeQuestion>(&m_campaign, question, 0, CValue(true)));
        composite->AddCmd(
            std::make_unique<CCmdChangeQuestion>(&m_campaign, question, 28, CValue(AnyWaveId())));
        return composite;
    }
    std::unique_ptr<CCmdVirtual> ChangeModality()
    {
        CModality* response = AnyResponse();
        if (!response)
            return nullptr;
        const int property = Between(1, 11);
        CValue value;
        switch (property) {
        case MODALITY_PROP_ORDER:
            value = CValue(Between(0, 12));
            break;
        case MODALITY_PROP_VALUE:
            value = Text(
                QString::number(std::uniform_real_distribution<double>(0, 10)(m_random), 'g', 17));
            break;
        case MODALITY_PROP_ENTRY_CODE:
        case MODALITY_PROP_VERSIONS:
        case MODALITY_PROP_USER_DATA:
            value = Text(Word());
            break;
        case MODALITY_PROP_ROTATION:
            value = CValue(Between(0, 2));
            break;
        case MODALITY_PROP_SHORT_CAPTION:
            return std::make_unique<CCmdChangeModality>(&m_campaign, response, property,
                                                        CCaptionValue(Text(Word()), Language()));
        case MODALITY_PROP_DELETION_WAVE:
            value = CValue(AnyWaveId());
            break;
        case MODALITY_PROP_APPEARANCE_VOLUME:
            value = CValue(AnyVolumeId());
            break;
        default:
            value = CValue(Chance(0.5));
        }
        return std::make_unique<CCmdChangeModality>(&m_campaign, response, property, value);
    }
    std::unique_ptr<CCmdVirtual> ChangeModalityCaption()
    {
        CModality* response = AnyResponse();
        if (!response)
            return nullptr;
        return std::make_unique<CCmdChangeModalityShortCaption>(
            &m_campaign, response, 9, CCaptionValue(Text(Word()), Language()));
    }
    std::unique_ptr<CCmdVirtual> ChangeWave()
    {
        CWave* wave = AnyWave();
        if (!wave)
            return nullptr;
        const int property = Between(0, 4);
        CValue value = Text(Word());
        if (property >= WAVE_PROP_START)
            value = Text(
                Chance(0.2) ? QString()
                            : QDateTime(QDate(2020 + Between(0, 5), Between(1, 12), Between(1, 28)),
                                        QTime(Between(0, 23), Between(0, 59)))
                                  .toString(Qt::ISODateWithMs));
        return std::make_unique<CCmdChangeWave>(&m_campaign, wave, property, value);
    }
    std::unique_ptr<CCmdVirtual> ChangeVolume()
    {
        CVolume* volume = AnyVolume();
        if (!volume)
            return nullptr;
        const int property = Between(0, 10);
        VolumePropertyValue value;
        switch (property) {
        case VOLUME_PROP_NAME:
            value = Word();
            break;
        case VOLUME_PROP_INTERVIEW_SOURCE:
            value = QStringLiteral("/data/%1.dat").arg(Word());
            break;
        case VOLUME_PROP_PATH_FORMAT:
            value = ESourcePathFormat(Between(0, 3));
            break;
        case VOLUME_PROP_QUESTIONNAIRE_SOURCE:
            // The same source read again.
            value = volume->GetMetaData().SourceString;
            break;
        case VOLUME_PROP_QUESTIONNAIRE_SURVEY:
        case VOLUME_PROP_INTERVIEW_SURVEY:
            value = Between(0, 9);
            break;
        case VOLUME_PROP_QUESTION_METHODS:
        case VOLUME_PROP_RESPONSE_METHODS: {
            QList<quint32> methods;
            for (int i = Between(1, 3); i > 0; --i)
                methods << quint32(Between(0, 5));
            value = methods;
            break;
        }
        default:
            value = Chance(0.5);
        }
        return std::make_unique<CCmdChangeVolume>(&m_campaign, volume, property, value);
    }
    std::unique_ptr<CCmdVirtual> ChangeLanguage()
    {
        CLanguage* language =
            m_campaign.GetLanguage(int(Pick(size_t(m_campaign.GetLanguageCount()))));
        const int property = Between(0, 3);
        static const int ids[] = {1031, 3084, 2057, 1036, 1040};
        const CValue value = property == LANGUAGE_PROP_ID ? CValue(ids[Pick(std::size(ids))])
                             : property == LANGUAGE_PROP_IS_DEFAULT ? CValue(Chance(0.5))
                                                                    : Text(Word());
        return std::make_unique<CCmdChangeLanguage>(&m_campaign, language, property, value);
    }
    std::unique_ptr<CCmdVirtual> ChangeCampaign()
    {
        const int property = Between(0, 3);
        const CValue value =
            property <= CAMPAIGN_PROP_CURRENT_LANGUAGE
                ? CValue(m_campaign.GetLanguage(int(Pick(size_t(m_campaign.GetLanguageCount()))))
                             ->GetLanguageId())
                : Text(Word());
        return std::make_unique<CCmdChangeCampaign>(&m_campaign, property, value);
    }
    std::unique_ptr<CCmdVirtual> SwapResponses()
    {
        CQuestion* question = QuestionWithResponses(2);
        if (!question)
            return nullptr;
        return std::make_unique<CCmdSwapResponseOrder>(&m_campaign, AnyResponse(*question),
                                                       AnyResponse(*question));
    }
    std::unique_ptr<CCmdVirtual> ReorderResponses()
    {
        CQuestion* question = QuestionWithResponses(2);
        CWave* wave = AnyWave();
        if (!question || !wave)
            return nullptr;
        return std::make_unique<CCmdReorderQuesModalities>(&m_campaign, wave, question);
    }
    std::unique_ptr<CCmdVirtual> OrderCampaign()
    {
        CWave* wave = AnyWave();
        if (!wave)
            return nullptr;
        auto composite = std::make_unique<CMetaOrderCampaignCmd>(63346, wave->GetWaveId());
        composite->AddCmd(std::make_unique<CCmdOrderCampaignQuestions>(&m_campaign, wave));
        composite->AddCmd(std::make_unique<CCmdOrderCampaignModalities>(&m_campaign, wave));
        return composite;
    }
    std::unique_ptr<CCmdVirtual> NewQuestion()
    {
        CVolume* volume = ShownVolume();
        const qnr::CQuestion* source = volume ? AnySource(*volume) : nullptr;
        if (!source)
            return nullptr;
        const int order = Chance(0.5) ? -1 : Between(0, m_campaign.GetQuestionCount());
        return std::make_unique<CCmdNewQuestion>(&m_campaign, volume, source, order);
    }
    std::unique_ptr<CCmdVirtual> NewChapter()
    {
        // A chapter made while the campaign has no volume appears in none, which a campaign
        // file cannot keep: it reads back as appearing in the first volume added since.
        if (!AnyVolume())
            return nullptr;
        const int order = Chance(0.5) ? -1 : Between(0, m_campaign.GetQuestionCount());
        return std::make_unique<CCmdCreateChapter>(&m_campaign, Chance(0.5) ? AnyVolume() : nullptr,
                                                   Word(), order);
    }
    std::unique_ptr<CCmdVirtual> NewModality()
    {
        CQuestion* question = AnyQuestion();
        CVolume* volume = ShownVolume();
        const qnr::CQuestion* source = volume && question ? AnySource(*volume) : nullptr;
        if (!source || !source->GetNbreModalite())
            return nullptr;
        const qnr::CModalite* response =
            source->GetModalite(int(Pick(size_t(source->GetNbreModalite()))));
        const int order = Chance(0.5) ? -1 : Between(0, question->GetModalityCount() + 1);
        return std::make_unique<CCmdNewModality>(&m_campaign, volume, question, response, order);
    }
    std::unique_ptr<CCmdVirtual> Merge()
    {
        CQuestion* question = QuestionWithResponses(2);
        CVolume* volume = ShownVolume();
        if (!question || !volume)
            return nullptr;
        CModality* master = AnyResponse(*question);
        CModality* child = AnyResponse(*question);
        if (master == child || !CanMergeModalities(m_campaign, volume, master->GetModalityId(),
                                                   child->GetModalityId()))
            return nullptr;
        return std::make_unique<CCmdMergeModalities>(&m_campaign, volume, master, child);
    }
    // As the reconciliation page merges on a wave's page: the response merged gives up its
    // matchings from the wave on and is removed as of the wave, then merged into the other in the
    // volume. Neither may be removed as of the wave already.
    std::unique_ptr<CCmdVirtual> MergeAsThePageDoes()
    {
        CQuestion* question = QuestionWithResponses(2);
        CVolume* volume = ShownVolume();
        if (!question || !volume)
            return nullptr;
        CModality* master = AnyResponse(*question);
        CModality* child = AnyResponse(*question);
        const int waveId = volume->GetWaveId();
        const auto removed = [&](const CModality& response) {
            return response.GetDeletionWaveId() == waveId ||
                   m_campaign.IsWaveBefore(response.GetDeletionWaveId(), waveId);
        };
        if (master == child || removed(*master) || removed(*child) ||
            !CanMergeModalities(m_campaign, volume, master->GetModalityId(),
                                child->GetModalityId()))
            return nullptr;
        auto composite = std::make_unique<CMetaCmd>(IDS_MERGE_RESPONSES);
        const int pivot = GetFirstVolumeIdFromWave(m_campaign, waveId);
        if (IsModalityMatchedFrom(m_campaign, child->GetModalityId(), pivot))
            composite->AddCmd(std::make_unique<CCmdDeepBreakModMatching>(&m_campaign, question,
                                                                         child, nullptr, pivot));
        composite->AddCmd(std::make_unique<CCmdChangeModality>(
            &m_campaign, child, MODALITY_PROP_IS_DELETED, CValue(true)));
        composite->AddCmd(std::make_unique<CCmdChangeModality>(
            &m_campaign, child, MODALITY_PROP_DELETION_WAVE, CValue(waveId)));
        composite->AddCmd(
            std::make_unique<CCmdMergeModalities>(&m_campaign, volume, master, child));
        return composite;
    }
    std::unique_ptr<CCmdVirtual> Maximise()
    {
        return std::make_unique<CCmdMaximiseResponseCnt>(&m_campaign, false);
    }
    // As the reconciliation page does it: the matching that holds broken first, then the new
    // one made, then the volumes below matched again.
    std::unique_ptr<CCmdVirtual> MatchQuestion()
    {
        CVolume* volume = ShownVolume();
        CQuestion* question = AnyQuestion();
        const qnr::CQuestion* source = volume && question ? AnySource(*volume) : nullptr;
        if (!source)
            return nullptr;
        auto composite = std::make_unique<CMetaCmd>(63340);
        if (volume->FindQuestionMatchingInherited(question->GetQuestionId(), volume->GetVolumeId()))
            composite->AddCmd(
                std::make_unique<CCmdBreakQuesMatching>(&m_campaign, volume, question, source));
        composite->AddCmd(std::make_unique<CCmdCreateQuesMatching>(&m_campaign, volume, question,
                                                                   source, SMatchingSettings()));
        if (Chance(0.5))
            composite->AddCmd(std::make_unique<CCmdDeepRematchQuestion>(
                &m_campaign, volume, question, CNGramSettings()));
        return composite;
    }
    std::unique_ptr<CCmdVirtual> MatchModality()
    {
        CVolume* volume = ShownVolume();
        CQuestion* question = QuestionWithResponses(1);
        if (!question || !volume)
            return nullptr;
        const qnr::CQuestion* source = MatchedSource(*volume, *question);
        if (!source || !source->GetNbreModalite())
            return nullptr;
        CModality* response = AnyResponse(*question);
        const qnr::CModalite* sourceResponse =
            source->GetModalite(int(Pick(size_t(source->GetNbreModalite()))));
        auto composite = std::make_unique<CMetaCmd>(63341);
        if (volume->FindModalityMatchingInherited(response->GetModalityId(), volume->GetVolumeId()))
            composite->AddCmd(std::make_unique<CCmdBreakModMatching>(&m_campaign, volume, response,
                                                                     sourceResponse));
        composite->AddCmd(std::make_unique<CCmdCreateModMatching>(
            &m_campaign, volume, response, sourceResponse, CNGramSettings()));
        if (Chance(0.5))
            composite->AddCmd(std::make_unique<CCmdDeepRematchModality>(
                &m_campaign, volume, question, 0, response, CNGramSettings()));
        return composite;
    }
    // A break of a matching that holds for the volume, mostly; now and then of one that does
    // not, which fails.
    std::unique_ptr<CCmdVirtual> BreakQuestion()
    {
        CVolume* volume = ShownVolume();
        if (!volume)
            return nullptr;
        QList<CQuestionMatching*> matchings;
        volume->CollectValidQuestionMatchings(volume->GetVolumeId(), matchings);
        // Now and then one of a loop or inside one: a loop left matched in one volume alone,
        // and the questions inside it in others, is what removing that volume meets.
        if (Chance(0.25)) {
            QList<CQuestionMatching*> loops;
            for (CQuestionMatching* matching : std::as_const(matchings))
                if (const CQuestion* question =
                        m_campaign.GetQuestionById(matching->GetQuestionId());
                    question && (GetQuestionLoopBit(*question) != 0 ||
                                 ReduceLoopMask(GetQuestionLoopMask(m_campaign, *question)) != 0))
                    loops << matching;
            if (!loops.isEmpty())
                matchings = loops;
        }
        CQuestion* question =
            matchings.isEmpty() || Chance(0.2)
                ? AnyQuestion()
                : m_campaign.GetQuestionById(
                      matchings[qsizetype(Pick(size_t(matchings.size())))]->GetQuestionId());
        if (!question)
            return nullptr;
        return std::make_unique<CCmdBreakQuesMatching>(&m_campaign, volume, question,
                                                       QStringLiteral("0"));
    }
    std::unique_ptr<CCmdVirtual> BreakModality()
    {
        CVolume* volume = ShownVolume();
        if (!volume)
            return nullptr;
        QList<CModalityMatching*> matchings;
        volume->CollectValidModalityMatchings(volume->GetVolumeId(), matchings);
        CModality* response =
            matchings.isEmpty() || Chance(0.2)
                ? AnyResponse()
                : m_campaign.GetModalityById(
                      matchings[qsizetype(Pick(size_t(matchings.size())))]->GetModalityId());
        if (!response)
            return nullptr;
        return std::make_unique<CCmdBreakModMatching>(&m_campaign, volume, response,
                                                      QStringLiteral("0"));
    }
    // A question (now and then a loop) broken from a shown volume on.
    std::unique_ptr<CCmdVirtual> DeepBreakQuestion()
    {
        CQuestion* question = AnyQuestion();
        if (Chance(0.25))
            if (CQuestion* loop = AnyLoop())
                question = loop;
        if (!question || !ShownVolume())
            return nullptr;
        return std::make_unique<CCmdDeepBreakQuesMatching>(&m_campaign, question, nullptr,
                                                           ShownVolume()->GetVolumeId());
    }
    std::unique_ptr<CCmdVirtual> DeepBreakModality()
    {
        CQuestion* question = QuestionWithResponses(1);
        if (!question || !ShownVolume())
            return nullptr;
        return std::make_unique<CCmdDeepBreakModMatching>(
            &m_campaign, question, AnyResponse(*question), nullptr, ShownVolume()->GetVolumeId());
    }
    std::unique_ptr<CCmdVirtual> RemoveQuestionMatching()
    {
        CVolume* volume = ShownVolume();
        if (!volume || !volume->GetQuestionMatchingCount())
            return nullptr;
        return std::make_unique<CCmdRemoveQuestionMatching>(
            &m_campaign,
            volume->GetQuestionMatching(int(Pick(size_t(volume->GetQuestionMatchingCount())))));
    }
    std::unique_ptr<CCmdVirtual> RemoveModalityMatching()
    {
        CVolume* volume = ShownVolume();
        if (!volume || !volume->GetModalityMatchingCount())
            return nullptr;
        return std::make_unique<CCmdRemoveModalityMatching>(
            &m_campaign,
            volume->GetModalityMatching(int(Pick(size_t(volume->GetModalityMatchingCount())))));
    }
    std::unique_ptr<CCmdVirtual> RemoveDuplicateQuestion()
    {
        CQuestion* kept = AnyQuestion();
        CQuestion* duplicate = AnyQuestion();
        if (kept == duplicate)
            return nullptr;
        return std::make_unique<CCmdRemoveDuplicateQuestion>(&m_campaign, kept, duplicate);
    }
    std::unique_ptr<CCmdVirtual> RemoveDuplicateModality()
    {
        CQuestion* question = QuestionWithResponses(2);
        if (!question)
            return nullptr;
        CModality* kept = AnyResponse(*question);
        CModality* duplicate = AnyResponse(*question);
        CWave* wave = AnyWave();
        if (kept == duplicate || !wave)
            return nullptr;
        CVolume* shown = Chance(0.5) ? ShownVolume() : nullptr;
        m_check =
            DuplicatePasses(shown ? shown->GetWaveId() : wave->GetWaveId(), *kept, *duplicate);
        return std::make_unique<CCmdRemoveDuplicateModality>(&m_campaign, wave, shown, 0, kept,
                                                             duplicate);
    }
    std::unique_ptr<CCmdVirtual> Rematch()
    {
        CVolume* volume = ShownVolume();
        CQuestion* question = AnyQuestion();
        if (!volume || !question)
            return nullptr;
        if (Chance(0.5) || !question->GetModalityCount())
            return std::make_unique<CCmdDeepRematchQuestion>(&m_campaign, volume, question,
                                                             CNGramSettings());
        return std::make_unique<CCmdDeepRematchModality>(&m_campaign, volume, question, 0,
                                                         AnyResponse(*question), CNGramSettings());
    }

    // Wave-level steps, where the campaign tree's menus offer them.
    std::unique_ptr<CCmdVirtual> NewWave()
    {
        // After the last wave once every volume is reconciled; before a wave at any time (its
        // volumes then stop inheriting across the new one).
        bool allReconciled = true;
        for (const CVolume* volume : Volumes())
            allReconciled = allReconciled && volume->GetStatus() == VOLUME_RECONCILED;
        const bool append = allReconciled && (Chance(0.5) || !m_campaign.GetWaveCount());
        if (!append && !m_campaign.GetWaveCount())
            return nullptr;
        const int position = append ? -1 : Between(1, m_campaign.GetWaveCount());
        return std::make_unique<CCmdNewWave>(&m_campaign, position, Word(), Word(), QDateTime(),
                                             QDateTime(), QDateTime());
    }
    // The add-volume step: a place holder, the volume and its item of the wave question under
    // one group id; a later command that fails takes the group back. The source is one of the
    // sample study's files, the parent (now and then) a volume of an earlier wave.
    std::unique_ptr<CCmdVirtual> NewVolume()
    {
        CWave* wave = AnyWave();
        if (!wave)
            return nullptr;
        static const std::pair<const char*, int> sources[] = {
            {"wave1.zoz", SOURCE_ZOZ},        {"wave2.zoz", SOURCE_ZOZ},
            {"wave3.zoz", SOURCE_ZOZ},        {"wave1.sss", SOURCE_TRIPLE_S},
            {"wave2.sss", SOURCE_TRIPLE_S},   {"wave3.mdd", SOURCE_DIMENSIONS},
            {"wave2.mdd", SOURCE_DIMENSIONS},
        };
        const auto& [file, type] = sources[Pick(std::size(sources))];
        std::vector<int> parents;
        for (const CVolume* volume : Volumes()) {
            if (m_campaign.IsWaveBefore(volume->GetWaveId(), wave->GetWaveId()))
                parents.push_back(volume->GetVolumeId());
        }
        const int parentId = parents.empty() || Chance(0.3) ? -1 : parents[Pick(parents.size())];
        m_group = AddVolumeStep(wave->GetWaveId(), file, type, parentId, Chance(0.3));
        return nullptr;
    }
    std::unique_ptr<CCmdVirtual> ReconcileWave(CWave* wave, bool unmatchedOnly)
    {
        if (!wave)
            return nullptr;
        SReconcileWaveOptions options;
        options.UseCaptionLibraries = Chance(0.3);
        options.KeepSourceCodes = Chance(0.3);
        options.ReconcileUnmatchedOnly = unmatchedOnly;
        return MakeReconcileWaveCmd(&m_campaign, wave, options);
    }
    // A wave with a volume still to reconcile.
    std::unique_ptr<CCmdVirtual> Reconcile()
    {
        return ReconcileWave(
            AnyWaveWhere([](const CWave& wave) { return SomeVolume(wave, IsUnreconciled); }),
            false);
    }
    // A wave whose volumes are all reconciled.
    std::unique_ptr<CCmdVirtual> ReconcileUnmatchedOnly()
    {
        return ReconcileWave(AnyWaveWhere([](const CWave& wave) {
                                 return wave.GetVolumeCount() && !SomeVolume(wave, IsNotReconciled);
                             }),
                             true);
    }
    // A wave with a volume whose reconciliation has started.
    std::unique_ptr<CCmdVirtual> ReReconcile()
    {
        CWave* wave = AnyWaveWhere([](const CWave& wave) {
            return SomeVolume(wave, [](const CVolume& volume) { return !IsUnreconciled(volume); });
        });
        if (!wave)
            return nullptr;
        return MakeReReconcileWaveCmd(&m_campaign, wave, Chance(0.5), {});
    }
    // A reconciled volume; half the time one with a parent of which a later volume not
    // reconciled yet descends too.
    std::unique_ptr<CCmdVirtual> Unreconcile()
    {
        std::vector<int> volumes;
        const bool beside = Chance(0.5);
        const std::vector<CVolume*> ordered = GetVolumesInCampaignOrder(m_campaign);
        for (size_t i = 0; i < ordered.size(); ++i) {
            const CVolume* volume = ordered[i];
            if (volume->GetStatus() != VOLUME_RECONCILED)
                continue;
            const auto besideIt = [&] {
                const CVolume* parent = volume->IsRoot() ? nullptr : volume->GetParent();
                for (size_t later = i + 1; parent && later < ordered.size(); ++later) {
                    const std::vector<CVolume*> ancestry = ordered[later]->GetAncestry();
                    if (IsUnreconciled(*ordered[later]) &&
                        std::find(ancestry.begin(), ancestry.end(), parent) != ancestry.end())
                        return true;
                }
                return false;
            };
            if (!beside || besideIt())
                volumes.push_back(volume->GetVolumeId());
        }
        if (volumes.empty())
            return nullptr;
        m_check = NoMatchingForTheUnreconciled();
        return std::make_unique<CCmdUnreconcileVolume>(&m_campaign, volumes[Pick(volumes.size())],
                                                       false);
    }
    // What unreconciling a volume leaves: the volumes that were not reconciled yet hold no
    // matching they did not hold before (their reconciliation makes them; a copy would stand
    // beside those).
    Check NoMatchingForTheUnreconciled()
    {
        const auto held = [](const CCampaign& campaign, const std::set<int>& volumeIds) {
            std::set<std::tuple<int, char, int>> matchings;
            for (const int id : volumeIds) {
                const CVolume* volume = campaign.FindVolume(id);
                for (int i = 0; volume && i < volume->GetQuestionMatchingCount(); ++i)
                    matchings.emplace(id, 'Q', volume->GetQuestionMatching(i)->GetQuestionId());
                for (int i = 0; volume && i < volume->GetModalityMatchingCount(); ++i)
                    matchings.emplace(id, 'R', volume->GetModalityMatching(i)->GetModalityId());
            }
            return matchings;
        };
        std::set<int> unreconciled;
        for (const CVolume* volume : Volumes())
            if (IsUnreconciled(*volume))
                unreconciled.insert(volume->GetVolumeId());
        const CCampaign& campaign = m_campaign;
        return [&campaign, held, unreconciled,
                before = held(m_campaign, unreconciled)]() -> ::testing::AssertionResult {
            for (const auto& [volumeId, kind, item] : held(campaign, unreconciled))
                if (!before.count({volumeId, kind, item}))
                    return ::testing::AssertionFailure()
                           << "volume " << volumeId << ", not reconciled, now holds a matching of "
                           << (kind == 'Q' ? "question " : "response ") << item;
            return ::testing::AssertionSuccess();
        };
    }
    // The last volume of a wave; half the time one of those that alone matches a loop.
    std::unique_ptr<CCmdVirtual> RemoveVolume()
    {
        const auto alonePerLoop = [this](const CWave& wave) {
            if (wave.GetVolumeCount() == 0)
                return false;
            const CVolume* last = wave.GetVolume(wave.GetVolumeCount() - 1);
            for (int i = 0; i < last->GetQuestionMatchingCount(); ++i) {
                const CQuestion* loop =
                    m_campaign.GetQuestionById(last->GetQuestionMatching(i)->GetQuestionId());
                if (!loop || GetQuestionLoopBit(*loop) == 0)
                    continue;
                bool alone = true;
                for (const CVolume* volume : Volumes())
                    alone = alone && (volume == last ||
                                      !volume->FindQuestionMatching(loop->GetQuestionId()));
                if (alone)
                    return true;
            }
            return false;
        };
        CWave* wave = Chance(0.5) ? AnyWaveWhere(alonePerLoop) : nullptr;
        if (!wave)
            wave = AnyWaveWhere([](const CWave& wave) { return wave.GetVolumeCount() > 0; });
        if (!wave)
            return nullptr;
        return std::make_unique<CCmdRemoveVolume>(
            &m_campaign, wave->GetVolume(wave->GetVolumeCount() - 1)->GetVolumeId());
    }
    std::unique_ptr<CCmdVirtual> RemoveWave()
    {
        CWave* wave = AnyWave();
        if (!wave)
            return nullptr;
        return MakeRemoveWaveCmd(&m_campaign, wave->GetWaveId());
    }
    // A wave that campaign questions or responses are removed as of.
    std::unique_ptr<CCmdVirtual> RemoveWaveOfRemovals()
    {
        std::set<int> removals;
        for (int i = 0; i < m_campaign.GetQuestionCount(); ++i)
            removals.insert(m_campaign.GetQuestion(i)->GetDeletionWaveId());
        for (int i = 0; i < m_campaign.GetModalityCount(); ++i)
            removals.insert(m_campaign.GetModality(i)->GetDeletionWaveId());
        CWave* wave = AnyWaveWhere(
            [&removals](const CWave& wave) { return removals.count(wave.GetWaveId()) > 0; });
        if (!wave)
            return nullptr;
        return MakeRemoveWaveCmd(&m_campaign, wave->GetWaveId());
    }
    // A response dropped on another on the page of a wave after the first: removed as of that
    // wave, the earlier waves keep what they match. Half the time the response dropped is one
    // whose matching two volumes of the wave inherit from one volume of an earlier wave, and the
    // one it is dropped on is matched in neither or one of them.
    std::unique_ptr<CCmdVirtual> DropDuplicateOnALaterWave()
    {
        if (Chance(0.5)) {
            const std::vector<SDuplicateRoad> roads = SharedDuplicateRoads();
            if (!roads.empty()) {
                const SDuplicateRoad& road = roads[Pick(roads.size())];
                m_check = DuplicatePasses(road.Volume->GetWaveId(), *road.Kept, *road.Duplicate);
                return std::make_unique<CCmdRemoveDuplicateModality>(
                    &m_campaign, m_campaign.FindWave(road.Volume->GetWaveId()), road.Volume, 0,
                    road.Kept, road.Duplicate);
            }
        }
        CQuestion* question = QuestionWithResponses(2);
        std::vector<CVolume*> volumes;
        for (CVolume* volume : Volumes()) {
            if (m_campaign.GetWaveCount() > 0 &&
                volume->GetWaveId() != m_campaign.GetWave(0)->GetWaveId() &&
                !SomeVolume(*m_campaign.FindWave(volume->GetWaveId()), IsUnreconciled))
                volumes.push_back(volume);
        }
        if (!question || volumes.empty())
            return nullptr;
        CModality* kept = AnyResponse(*question);
        CModality* duplicate = AnyResponse(*question);
        CVolume* volume = volumes[Pick(volumes.size())];
        if (kept == duplicate)
            return nullptr;
        m_check = DuplicatePasses(volume->GetWaveId(), *kept, *duplicate);
        return std::make_unique<CCmdRemoveDuplicateModality>(
            &m_campaign, m_campaign.FindWave(volume->GetWaveId()), volume, 0, kept, duplicate);
    }
    // A response to drop on another of its question on the page of a wave (shown on the row of
    // the volume), whose matching two volumes of the wave inherit from one volume of an earlier
    // wave, while the other response is matched in at most one of those volumes.
    struct SDuplicateRoad
    {
        CVolume* Volume;
        CModality* Kept;
        CModality* Duplicate;
    };
    std::vector<SDuplicateRoad> SharedDuplicateRoads()
    {
        std::vector<SDuplicateRoad> roads;
        for (int w = 1; w < m_campaign.GetWaveCount(); ++w) {
            CWave& wave = *m_campaign.GetWave(w);
            if (wave.GetVolumeCount() < 2 || SomeVolume(wave, IsUnreconciled))
                continue;
            for (int i = 0; i < m_campaign.GetModalityCount(); ++i) {
                CModality* duplicate = m_campaign.GetModality(i);
                // The volumes of the wave that hold it, by the earlier volume's matching.
                std::map<const CModalityMatching*, std::vector<CVolume*>> sharing;
                for (int v = 0; v < wave.GetVolumeCount(); ++v) {
                    CVolume* volume = wave.GetVolume(v);
                    const CModalityMatching* held = volume->FindModalityMatchingInherited(
                        duplicate->GetModalityId(), volume->GetVolumeId());
                    const CVolume* holder =
                        held ? m_campaign.FindVolume(held->GetVolumeId()) : nullptr;
                    if (holder && m_campaign.IsWaveBefore(holder->GetWaveId(), wave.GetWaveId()))
                        sharing[held].push_back(volume);
                }
                const CQuestion* question = m_campaign.GetQuestionById(duplicate->GetQuestionId());
                if (!question)
                    continue;
                for (const auto& [held, volumes] : sharing) {
                    if (volumes.size() < 2)
                        continue;
                    for (CModality* kept : question->GetModalities()) {
                        int keptIn = 0;
                        for (const CVolume* volume : volumes)
                            keptIn += volume->FindModalityMatchingInherited(
                                          kept->GetModalityId(), volume->GetVolumeId()) != nullptr;
                        if (kept != duplicate && keptIn < 2)
                            roads.push_back({volumes[Pick(volumes.size())], kept, duplicate});
                    }
                }
            }
        }
        return roads;
    }
    // What a duplicate response removed as of the wave leaves: no volume from the wave on holds
    // a matching of it, and every such volume where it held one and the kept response, not
    // removed there, held none holds one of the kept response to the same source answer.
    Check DuplicatePasses(int waveId, const CModality& kept, const CModality& duplicate)
    {
        struct SPassed
        {
            int VolumeId;
            QString SourceId;
        };
        std::vector<SPassed> passed;
        const int keptId = kept.GetModalityId();
        const int duplicateId = duplicate.GetModalityId();
        const int firstId = GetFirstVolumeIdFromWave(m_campaign, waveId);
        std::vector<int> fromTheWave;
        for (const CVolume* volume : GetVolumesInCampaignOrder(m_campaign)) {
            const int id = volume->GetVolumeId();
            if (firstId < 0 || m_campaign.IsVolumeBefore(id, firstId))
                continue;
            fromTheWave.push_back(id);
            const CModalityMatching* held = volume->FindModalityMatchingInherited(duplicateId, id);
            const int removal = kept.GetDeletionWaveId();
            if (held && !volume->FindModalityMatchingInherited(keptId, id) &&
                m_campaign.GetQuestionById(kept.GetQuestionId()) &&
                removal != volume->GetWaveId() &&
                !m_campaign.IsWaveBefore(removal, volume->GetWaveId()))
                passed.push_back({id, held->GetModalitySourceId()});
        }
        const CCampaign& campaign = m_campaign;
        return [&campaign, passed, fromTheWave, keptId,
                duplicateId]() -> ::testing::AssertionResult {
            for (const int id : fromTheWave) {
                const CVolume* volume = campaign.FindVolume(id);
                if (volume && volume->FindModalityMatchingInherited(duplicateId, id))
                    return ::testing::AssertionFailure()
                           << "volume " << id << " still matches the duplicate " << duplicateId;
            }
            for (const SPassed& each : passed) {
                const CVolume* volume = campaign.FindVolume(each.VolumeId);
                const CModalityMatching* matching =
                    volume ? volume->FindModalityMatchingInherited(keptId, each.VolumeId) : nullptr;
                if (!matching || matching->GetModalitySourceId() != each.SourceId)
                    return ::testing::AssertionFailure()
                           << "volume " << each.VolumeId << " matched the duplicate " << duplicateId
                           << " to " << each.SourceId.toStdString() << ", and now the kept "
                           << keptId << " to "
                           << (matching ? matching->GetModalitySourceId().toStdString()
                                        : std::string("nothing"));
            }
            return ::testing::AssertionSuccess();
        };
    }

    CCampaign& m_campaign;
    std::mt19937 m_random;
    GroupStep m_group;
    Check m_check;
};

// What every state of the campaign must keep: the arrays sorted by order, and no volume holding
// two matchings of one item.
::testing::AssertionResult KeepsItsInvariants(const CCampaign& campaign)
{
    for (int w = 1; w < campaign.GetWaveCount(); ++w) {
        if (campaign.GetWave(w - 1)->GetWaveOrder() >= campaign.GetWave(w)->GetWaveOrder())
            return ::testing::AssertionFailure() << "waves out of order at " << w;
    }
    for (int i = 1; i < campaign.GetQuestionCount(); ++i) {
        if (campaign.GetQuestion(i - 1)->GetOrder() > campaign.GetQuestion(i)->GetOrder())
            return ::testing::AssertionFailure() << "questions out of order at " << i;
    }
    for (int i = 0; i < campaign.GetQuestionCount(); ++i) {
        const CQuestion& question = *campaign.GetQuestion(i);
        for (int r = 1; r < question.GetModalityCount(); ++r) {
            if (question.GetModality(r - 1)->GetModalityOrder() >
                question.GetModality(r)->GetModalityOrder())
                return ::testing::AssertionFailure()
                       << "responses of question " << question.GetQuestionId() << " out of order";
        }
    }
    for (int w = 0; w < campaign.GetWaveCount(); ++w) {
        for (int v = 0; v < campaign.GetWave(w)->GetVolumeCount(); ++v) {
            const CVolume& volume = *campaign.GetWave(w)->GetVolume(v);
            std::set<int> questions;
            for (int i = 0; i < volume.GetQuestionMatchingCount(); ++i) {
                if (!questions.insert(volume.GetQuestionMatching(i)->GetQuestionId()).second)
                    return ::testing::AssertionFailure()
                           << "volume " << volume.GetVolumeId()
                           << " holds two matchings of question "
                           << volume.GetQuestionMatching(i)->GetQuestionId();
            }
            std::set<int> responses;
            for (int i = 0; i < volume.GetModalityMatchingCount(); ++i) {
                if (!responses.insert(volume.GetModalityMatching(i)->GetModalityId()).second)
                    return ::testing::AssertionFailure()
                           << "volume " << volume.GetVolumeId()
                           << " holds two matchings of response "
                           << volume.GetModalityMatching(i)->GetModalityId();
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// A merging that holds its child's removal (the child removed as of the merge volume's wave or
// before it, as a merge removes it): the two responses it names.
struct SMergeRemoval
{
    int Child;
    int Master;
};

std::vector<SMergeRemoval> MergeRemovals(const CCampaign& campaign)
{
    std::vector<SMergeRemoval> held;
    for (int i = 0; i < campaign.GetModalityMergingCount(); ++i) {
        const CModalityMerging& merging = *campaign.GetModalityMerging(i);
        const CModality* child = campaign.GetModalityById(merging.GetChildModalityId());
        const CVolume* volume = campaign.FindVolume(merging.GetMergeVolumeId());
        if (!child || !volume)
            continue;
        const int removal = child->GetDeletionWaveId();
        if (removal == volume->GetWaveId() || campaign.IsWaveBefore(removal, volume->GetWaveId()))
            held.push_back({merging.GetChildModalityId(), merging.GetMasterModalityId()});
    }
    return held;
}

// Whether every merging that held its child's removal before a step still merges the child into
// its master after it: no step drops the merge that says why a response went while the response
// stays removed, both responses stay and a volume is left from the wave of the removal on.
::testing::AssertionResult MergingsStayWithTheirRemovals(const CCampaign& campaign,
                                                         const std::vector<SMergeRemoval>& before)
{
    for (const SMergeRemoval& held : before) {
        const CModality* child = campaign.GetModalityById(held.Child);
        if (!child || !campaign.ContainsModality(held.Master) ||
            !campaign.FindWave(child->GetDeletionWaveId()) ||
            GetFirstVolumeIdFromWave(campaign, child->GetDeletionWaveId()) < 0)
            continue;
        bool merged = false;
        for (int i = 0; i < campaign.GetModalityMergingCount() && !merged; ++i)
            merged = campaign.GetModalityMerging(i)->GetChildModalityId() == held.Child &&
                     campaign.GetModalityMerging(i)->GetMasterModalityId() == held.Master;
        if (!merged)
            return ::testing::AssertionFailure()
                   << "response " << held.Child << " stays removed as of wave "
                   << child->GetDeletionWaveId() << " without its merging into response "
                   << held.Master;
    }
    return ::testing::AssertionSuccess();
}

// A dump without what a campaign file does not keep as such: the default language and the one
// in which captions are shown (reading takes the language marked default for both), the
// languages' abbreviations (they follow the id) and the source paths' kinds (they follow the
// stored path).
QString AsReadBack(QString dump)
{
    static const QRegularExpression derived(
        QStringLiteral(" (current|default)Language=\\d+| abbreviation=\"[^\"]*\"| format=\\d+"));
    return dump.remove(derived);
}

// The appearance volume of every question and response, by id.
struct SAppearances
{
    std::map<int, int> Questions;
    std::map<int, int> Responses;

    explicit SAppearances(const CCampaign& campaign)
    {
        for (int i = 0; i < campaign.GetQuestionCount(); ++i)
            Questions[campaign.GetQuestion(i)->GetQuestionId()] =
                campaign.GetQuestion(i)->GetAppearanceVolumeId();
        for (int i = 0; i < campaign.GetModalityCount(); ++i)
            Responses[campaign.GetModality(i)->GetModalityId()] =
                campaign.GetModality(i)->GetAppearanceVolumeId();
    }
};

// An item that a step moved to another appearance volume is matched there (its own matching or
// one inherited), when any volume still matches it.
::testing::AssertionResult MovedAppearancesMatch(const CCampaign& campaign,
                                                 const SAppearances& before)
{
    const auto check = [&](const std::map<int, int>& was, const std::map<int, int>& now,
                           const char* what, auto matches) {
        for (const auto& [id, volumeId] : now) {
            const auto it = was.find(id);
            if (it == was.end() || it->second == volumeId)
                continue;
            bool matchedSomewhere = false;
            for (int w = 0; w < campaign.GetWaveCount() && !matchedSomewhere; ++w) {
                for (int v = 0; v < campaign.GetWave(w)->GetVolumeCount(); ++v)
                    matchedSomewhere =
                        matchedSomewhere || matches(*campaign.GetWave(w)->GetVolume(v), id, -1);
            }
            const CVolume* volume = campaign.FindVolume(volumeId);
            if (matchedSomewhere && (!volume || !matches(*volume, id, volumeId)))
                return ::testing::AssertionFailure() << what << " " << id << " moved to volume "
                                                     << volumeId << ", which does not match it";
        }
        return ::testing::AssertionSuccess();
    };
    // With a volume id, the matching valid there; without, the volume's own. A chapter that a
    // re-reconciliation keeps stays where it appeared, matched there or not.
    const auto questionMatched = [&campaign](const CVolume& volume, int id, int at) {
        const CQuestion* question = campaign.GetQuestionById(id);
        if (at >= 0 && question && question->GetElementType() == 0)
            return true;
        return at < 0 ? volume.FindQuestionMatching(id) != nullptr
                      : volume.FindQuestionMatchingInherited(id, at) != nullptr;
    };
    const auto responseMatched = [](const CVolume& volume, int id, int at) {
        return at < 0 ? volume.FindModalityMatching(id) != nullptr
                      : volume.FindModalityMatchingInherited(id, at) != nullptr;
    };
    const SAppearances after(campaign);
    if (auto moved = check(before.Questions, after.Questions, "question", questionMatched); !moved)
        return moved;
    if (auto moved = check(before.Responses, after.Responses, "response", responseMatched); !moved)
        return moved;
    // A loop that stays for the questions inside it alone, matched nowhere, first appears where
    // the earliest of them does.
    for (int i = 0; i < campaign.GetQuestionCount(); ++i) {
        const CQuestion& loop = *campaign.GetQuestion(i);
        const int id = loop.GetQuestionId();
        const auto was = before.Questions.find(id);
        if (GetQuestionLoopBit(loop) == 0 || was == before.Questions.end() ||
            was->second == loop.GetAppearanceVolumeId())
            continue;
        bool matched = false;
        for (const CVolume* volume : GetVolumesInCampaignOrder(campaign))
            matched = matched || volume->FindQuestionMatching(id);
        int earliest = -1;
        for (int p = i + 1; !matched && p < campaign.GetQuestionCount() &&
                            campaign.GetQuestion(p)->GetIndent() > loop.GetIndent();
             ++p) {
            const int inside = campaign.GetQuestion(p)->GetAppearanceVolumeId();
            if (earliest < 0 || campaign.IsVolumeBefore(inside, earliest))
                earliest = inside;
        }
        if (earliest >= 0 && earliest != loop.GetAppearanceVolumeId())
            return ::testing::AssertionFailure()
                   << "loop " << id << ", matched nowhere, moved to volume "
                   << loop.GetAppearanceVolumeId() << "; the earliest question inside it first "
                   << "appears in volume " << earliest;
    }
    return ::testing::AssertionSuccess();
}

class RandomCommands : public CSampleStudyTest
{
protected:
    // Runs a command of a group through the application's history.
    CCommandGenerator::Execute Executer()
    {
        return [this](std::unique_ptr<CCmdVirtual>& command) {
            return app.ExecuteCommand(command, nullptr, nullptr, true);
        };
    }

    // What every state must keep, and what a campaign file written from it gives back; dump is
    // the state's dump.
    ::testing::AssertionResult HoldsAndReadsBack(const CCampaign& campaign, const QString& path,
                                                 const QString& dump)
    {
        if (auto kept = KeepsItsInvariants(campaign); !kept)
            return kept;
        if (auto kept = KeepsItsReferences(campaign); !kept)
            return kept;
        QString error;
        const QString back = SaveAndReload(campaign, path, &error);
        if (back.isEmpty())
            return ::testing::AssertionFailure() << "not read back: " << error.toStdString();
        if (const QString problems = CheckCampaignFile(path); !problems.isEmpty())
            return ::testing::AssertionFailure() << "the file: " << problems.toStdString();
        return SameDump(AsReadBack(back), AsReadBack(dump));
    }

    // The campaign file written after every step: in memory where the system has a folder
    // for that, so that the checks wait for no disk.
    static QString StepFilePath(unsigned seed)
    {
        const QString name = QStringLiteral("plim-random-%1-%2.duv")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(seed);
        const QFileInfo memory(QStringLiteral("/dev/shm"));
        return memory.isDir() && memory.isWritable() ? memory.filePath() + u'/' + name
                                                     : FilePath(name);
    }

    // Runs the given number of steps drawn with the seed, each taken back and put back at once,
    // with a few longer undo and redo round trips and abandoned redo branches on the way,
    // checking every state reached; then takes
    // everything back to the start and forward again, and checks the campaign file written at
    // the end. The kinds of step that succeeded are counted in done.
    void Run(unsigned seed, int steps, QMap<QString, int>& done)
    {
        SCOPED_TRACE(seed);
        CCampaign& campaign = Campaign();
        CommandHistory& history = app.GetCommandHistory();
        ASSERT_NO_FATAL_FAILURE(AddVolumesUnderTheFirstWave());
        const QString start = Dump(campaign);
        const QString path = StepFilePath(seed);
        const auto removeFile = qScopeGuard([&] { QFile::remove(path); });
        CCommandGenerator generator(campaign, seed);
        std::mt19937 random(seed ^ 0x5eed);
        QMap<QString, int> failed;
        QString current = start;
        const int undoneBefore = history.GetUndoCount();
        for (int step = 0; step < steps; ++step) {
            QString kind;
            CCommandGenerator::GroupStep group;
            std::unique_ptr<CCmdVirtual> command = generator.Next(kind, group);
            const bool validate = kind == QLatin1String("validate");
            if (!command && !group && !validate)
                continue;
            SCOPED_TRACE(QStringLiteral("step %1: %2").arg(step).arg(kind).toStdString());
            const CCommandGenerator::Check check = generator.TakeCheck();
            const QString before = current;
            const SAppearances appearances(campaign);
            const std::vector<SMergeRemoval> mergeRemovals = MergeRemovals(campaign);
            SSourceComparisonLists lists;
            if (validate)
                lists = generator.Lists();
            std::atomic<int> doneCount{0};
            const bool succeeded = validate ? ValidateCampaign(app, doneCount, campaign, lists)
                                   : group  ? group(campaign, Executer(), [this] { app.Undo(); })
                                            : app.ExecuteCommand(command, nullptr, nullptr, true);
            if (succeeded) {
                ++done[kind];
                if (check) {
                    ASSERT_TRUE(check());
                }
                ASSERT_TRUE(MergingsStayWithTheirRemovals(campaign, mergeRemovals));
                // Taken back and put back at once: exactly the states before and after.
                current = Dump(campaign);
                ASSERT_TRUE(app.Undo()) << "undo of " << kind.toStdString();
                ASSERT_TRUE(SameDump(Dump(campaign), before)) << "undo of " << kind.toStdString();
                ASSERT_TRUE(app.Redo()) << "redo of " << kind.toStdString();
                ASSERT_TRUE(SameDump(Dump(campaign), current)) << "redo of " << kind.toStdString();
                if (check) {
                    ASSERT_TRUE(check()) << "redo of " << kind.toStdString();
                }
                ASSERT_TRUE(MergingsStayWithTheirRemovals(campaign, mergeRemovals))
                    << "redo of " << kind.toStdString();
            } else {
                ++failed[kind];
                ASSERT_TRUE(SameDump(Dump(campaign), before)) << "a failed " << kind.toStdString();
            }
            ASSERT_TRUE(HoldsAndReadsBack(campaign, path, current));
            ASSERT_TRUE(MovedAppearancesMatch(campaign, appearances));
            // Now and then some steps back and forth again, or back and a new branch.
            const int roll = std::uniform_int_distribution<int>(0, 19)(random);
            if (roll == 0 && history.GetUndoCount() >= 3) {
                int undone = 0;
                for (; undone < 3 && history.CanUndo(); ++undone)
                    ASSERT_TRUE(app.Undo());
                for (int i = 0; i < undone; ++i)
                    ASSERT_TRUE(app.Redo());
                ASSERT_TRUE(SameDump(Dump(campaign), current));
            } else if (roll == 1 && history.CanUndo()) {
                ASSERT_TRUE(app.Undo());
                current = Dump(campaign);
                ASSERT_TRUE(HoldsAndReadsBack(campaign, path, current)) << "after an undo";
            }
        }
        ASSERT_GT(history.GetUndoCount() - undoneBefore, steps / 4);
        if (qEnvironmentVariableIsSet("PLIM_RANDOM_COMMANDS_STATS")) {
            for (const auto& kind : CCommandGenerator::Kinds()) {
                const QString name = QString::fromLatin1(kind.Name);
                printf("%-28s done %3d failed %3d\n", kind.Name, done.value(name),
                       failed.value(name));
            }
        }
        // Grouped steps go back and forth together.
        const QString end = current;
        int count = 0;
        for (; history.CanUndo(); ++count)
            ASSERT_TRUE(app.Undo()) << "undo " << count;
        EXPECT_TRUE(SameDump(Dump(campaign), start));
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(app.Redo()) << "redo " << i;
        EXPECT_TRUE(SameDump(Dump(campaign), end));
    }

    // Roads the sample study lacks, taken before the steps: wave 2 gets a volume of wave2.zoz
    // under wave 1's volume, beside wave 2's first volume that inherits from it too, reconciled;
    // wave 3 one of wave3.zoz under wave 1's volume, left unreconciled. The history starts after
    // them.
    void AddVolumesUnderTheFirstWave()
    {
        CCampaign& campaign = Campaign();
        ASSERT_GE(campaign.GetWaveCount(), 3);
        const int firstVolumeId = campaign.GetWave(0)->GetVolume(0)->GetVolumeId();
        const int secondWaveId = campaign.GetWave(1)->GetWaveId();
        const int thirdWaveId = campaign.GetWave(2)->GetWaveId();
        const auto takeBack = [this] { app.Undo(); };
        ASSERT_TRUE(CCommandGenerator::AddVolumeStep(secondWaveId, "wave2.zoz", SOURCE_ZOZ,
                                                     firstVolumeId,
                                                     false)(campaign, Executer(), takeBack));
        std::unique_ptr<CCmdVirtual> reconcile =
            MakeReconcileWaveCmd(&campaign, campaign.FindWave(secondWaveId), {});
        ASSERT_TRUE(app.ExecuteCommand(reconcile, nullptr, nullptr, true));
        ASSERT_TRUE(CCommandGenerator::AddVolumeStep(thirdWaveId, "wave3.zoz", SOURCE_ZOZ,
                                                     firstVolumeId,
                                                     false)(campaign, Executer(), takeBack));
        const CWave& second = *campaign.FindWave(secondWaveId);
        ASSERT_EQ(second.GetVolumeCount(), 3);
        ASSERT_EQ(second.GetVolume(2)->GetStatus(), VOLUME_RECONCILED);
        ASSERT_EQ(second.GetVolume(2)->GetParent(), campaign.FindVolume(firstVolumeId));
        app.GetCommandHistory().Clear();
    }

    // Every kind of step was done at least once.
    static void ExpectEveryKind(const QMap<QString, int>& done)
    {
        for (const auto& kind : CCommandGenerator::Kinds())
            EXPECT_TRUE(done.contains(QString::fromLatin1(kind.Name)))
                << kind.Name << " never succeeded";
    }
};

TEST_F(RandomCommands, AFixedSeedUndoneToTheStartAndRedoneToTheEnd)
{
    QMap<QString, int> done;
    Run(20240611, 300, done);
    ExpectEveryKind(done);
}

// The long run: PLIM_RANDOM_COMMANDS=<steps> runs that many steps for each seed of
// PLIM_RANDOM_SEEDS: "N" for the seeds 1 to N, "FIRST-LAST" for a range (so that several
// processes can share the seeds); 1 to 10 when not set.
TEST_F(RandomCommands, LongRunsBehindAnEnvironmentVariable)
{
    const int steps = qEnvironmentVariableIntValue("PLIM_RANDOM_COMMANDS");
    if (steps <= 0)
        GTEST_SKIP() << "set PLIM_RANDOM_COMMANDS to the number of steps per seed";
    const QStringList range = qEnvironmentVariable("PLIM_RANDOM_SEEDS", QStringLiteral("10"))
                                  .split(u'-', Qt::SkipEmptyParts);
    const unsigned first = range.size() == 2 ? range[0].toUInt() : 1;
    const unsigned last = range.isEmpty() ? 0 : range.back().toUInt();
    ASSERT_TRUE(range.size() <= 2 && first >= 1 && first <= last)
        << "PLIM_RANDOM_SEEDS: a count, or FIRST-LAST";
    QMap<QString, int> done;
    for (unsigned seed = first; seed <= last; ++seed) {
        Run(seed, steps, done);
        if (HasFatalFailure())
            return;
        LoadStudy();
    }
    ExpectEveryKind(done);
}

// Change records ---------------------------------------------------------------------------------
//
// Every step announces what it touched (its record's scope) and what the user should see focused
// after it (its focus): the views bring themselves up to date from these alone. Each kind of
// record declares both; the test below runs steps of every kind, their Undo and their Redo, and
// checks each announced step against what the step changed in the campaign.

// What the user should see after a step of a kind, in one phase.
enum class EFocus
{
    // Nothing: the kind says that the views keep their selection.
    Stays,
    // A campaign question the step touched.
    Question,
    // A campaign response the step touched.
    Response,
    // An item of the campaign tree.
    Tree,
    // An item of the property pane.
    Properties,
    // A page of the right-hand view.
    Page,
    // The states of the question tree page's items.
    QuestionTree,
    // What the kind's parts ask (a composite that gathers its parts' focus), if anything: an
    // item the step touched, and one it brought back when it brought a question or response
    // back without showing a tree item or a page.
    Parts,
    // A question or response the step brought back, when it brought one back; nothing
    // otherwise.
    BroughtBack,
    // The kind is only ever a part of a composite, whose focus the step announces.
    OnlyAPart,
};

struct SRecordKind
{
    const char* Name;
    // After the step is done, undone and redone.
    EFocus Done;
    EFocus Undone;
    EFocus Redone;
    // The kind's steps remove campaign questions or responses as of a wave, or merge responses
    // into others, and the page marks their rows: its steps name as edited away exactly the
    // questions and responses whose removal or merge they changed, done, undone or redone (the
    // page marks those the step leaves removed or merged). The steps of other kinds name none.
    bool EditsAway = false;
};

// Every kind of change record, with the focus its steps ask for.
const std::vector<SRecordKind>& RecordKinds()
{
    using enum EFocus;
    static const std::vector<SRecordKind> kinds = {
        // Matchings made and broken select the item they concern.
        {"CCallBackInfoCreateQuesMatching", Question, Question, Question},
        {"CCallBackInfoCreateModMatching", Response, Response, Response},
        {"CCallBackInfoBreakQuesMatching", Question, Question, Question},
        {"CCallBackInfoBreakModMatching", Response, Response, Response},
        {"CCallBackInfoDeepBreakQuesMatching", Question, Question, Question},
        {"CCallBackInfoDeepBreakModMatching", Stays, Stays, Stays},
        {"CCallBackInfoBreakMatchingsAcrossLoops", Stays, Stays, Stays},
        {"CCallBackInfoDeepRematchQuestion", Stays, Stays, Stays},
        {"CCallBackInfoDeepRematchModality", Stays, Stays, Stays},
        {"CCallBackInfoRemoveQuestionMatching", Stays, Stays, Stays},
        {"CCallBackInfoRemoveModalityMatching", Stays, Stays, Stays},
        {"CCallBackInfoRemoveDuplicateQuestion", Stays, Stays, Stays},
        {"CCallBackInfoRemoveDuplicateModality", Stays, Stays, Stays, true},
        // Waves, volumes and languages: the campaign tree selects what the step made or left.
        {"CCallBackInfoReconcileWave", OnlyAPart, OnlyAPart, OnlyAPart},
        {"CCallBackInfoPrepDefLang", OnlyAPart, OnlyAPart, OnlyAPart},
        {"CCallBackInfoNewWave", Tree, Tree, Tree},
        {"CCallBackInfoNewVolume", Tree, Tree, Tree},
        {"CCallBackInfoNewVolumePlaceHolder", Stays, Stays, Stays},
        {"CCallBackInfoFixAllPlaceHolderCmd", Stays, Stays, Stays},
        {"CCallBackInfoAddVolAnalyseMatchingCmd", Stays, Stays, Stays},
        {"CCallBackInfoUnreconcileVolume", Tree, Tree, Tree},
        {"CCallBackInfoRemoveVolume", Tree, Tree, Tree},
        {"CCallBackInfoRemoveWave", OnlyAPart, OnlyAPart, OnlyAPart},
        {"CCallBackInfoAddLanguage", OnlyAPart, OnlyAPart, OnlyAPart},
        {"CCallBackInfoMoveToMostRecentVersion", Stays, Stays, Stays},
        // Composites.
        {"CCallBackInfoMetaCmd", Parts, Parts, Parts},
        {"CCallBackInfoMetaReconcileWaveCmd", Page, Page, Page},
        {"CCallBackInfoMetaReReconcileWaveCmd", Page, Page, Page},
        {"CCallBackInfoMetaRemoveWaveCmd", Tree, Tree, Tree},
        {"CCallBackInfoMetaOrderCampaignCmd", Page, Page, Page},
        {"CCallBackInfoMetaChangeQuestionCmd", Stays, Stays, Stays},
        {"CCallBackInfoMetaChangeModalityCmd", Stays, Stays, Stays},
        {"CCallBackInfoMetaChangeQuesAppVolIDCmd", Question, Stays, Question},
        {"CCallBackInfoMetaChangeModAppVolIDCmd", Response, Stays, Response},
        {"CCallBackInfoMetaMoveQuestionsCmd", QuestionTree, QuestionTree, QuestionTree},
        {"CCallBackInfoMetaRemoveDuplicatesCmd", Parts, Parts, Parts},
        {"CCallBackInfoMetaRemoveQuestionCmd", Question, Question, Question},
        // Questions and responses.
        {"CCallBackInfoNewQuestion", Stays, Stays, Stays},
        {"CCallBackInfoCreateChapter", Question, Stays, Question},
        {"CCallBackInfoNewModality", Stays, Stays, Stays},
        {"CCallBackInfoMergeModalities", Response, Stays, Response, true},
        {"CCallBackInfoMaximiseResponseCnt", Stays, Stays, Stays},
        {"CCallBackInfoSwapResponseOrder", Response, Response, Response},
        {"CCallBackInfoReorderQuesModalities", Question, Question, Question},
        {"CCallBackInfoOrderCampaignQuestions", OnlyAPart, OnlyAPart, OnlyAPart},
        {"CCallBackInfoOrderCampaignModalities", OnlyAPart, OnlyAPart, OnlyAPart},
        // Properties: changed in the property pane, whose item an Undo or Redo shows again.
        {"CCallBackInfoChangeCampaign", Stays, Properties, Properties},
        {"CCallBackInfoChangeWave", Stays, Properties, Properties},
        {"CCallBackInfoChangeLanguage", Stays, Properties, Properties},
        // A question's or response's removal flag cleared selects the item brought back.
        {"CCallBackInfoChangeQuestion", BroughtBack, BroughtBack, BroughtBack, true},
        {"CCallBackInfoChangeQuestionShortCaption", Stays, Stays, Stays},
        {"CCallBackInfoChangeQuestionLongCaption", Stays, Stays, Stays},
        {"CCallBackInfoChangeModality", BroughtBack, BroughtBack, BroughtBack, true},
        {"CCallBackInfoChangeModalityShortCaption", Stays, Stays, Stays},
        {"CCallBackInfoChangeVolume", Stays, Properties, Properties},
    };
    return kinds;
}

const SRecordKind* FindRecordKind(const QString& name)
{
    for (const SRecordKind& kind : RecordKinds())
        if (name == QLatin1String(kind.Name))
            return &kind;
    return nullptr;
}

// The kinds of change records the commands declare, read from the commands' headers so that a
// kind added there is a kind this test must know: every class derived from CCallBackInfo, and the
// records of every command that changes a property (a class that names itself to its base),
// CCallBackInfoPropertyChange<TCommand>, by the name of their alias where they have one.
struct SDeclaredKinds
{
    QStringList Names;
    // Alias by the class it names, written without spaces.
    QMap<QString, QString> Aliases;
};

const SDeclaredKinds& DeclaredKinds()
{
    static const SDeclaredKinds kinds = [] {
        SDeclaredKinds read;
        static const QRegularExpression declared(
            QStringLiteral("(template\\s*<[^>]*>\\s*)?class\\s+(CCallBackInfo\\w+)\\b[^;{]*:"));
        static const QRegularExpression alias(QStringLiteral(
            "using\\s+(CCallBackInfo\\w+)\\s*=\\s*(CCallBackInfo\\w+\\s*<[^;]*>)\\s*;"));
        static const QRegularExpression propertyCommand(
            QStringLiteral("class\\s+(CCmd\\w+)\\b[^;{]*:\\s*public\\s+\\w+\\s*<\\s*\\1\\s*[,>]"));
        static const QRegularExpression space(QStringLiteral("\\s+"));
        QStringList instances;
        const QDir folder(QStringLiteral(PLIM_SOURCE_DIR "/src/commands"));
        for (const QString& header : folder.entryList({QStringLiteral("*.h")}, QDir::Files)) {
            QFile file(folder.filePath(header));
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto it = declared.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                // A template is a base of kinds, not a kind.
                if (match.captured(1).isEmpty())
                    read.Names << match.captured(2);
            }
            for (auto it = alias.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                const QString target = match.captured(2).remove(space);
                read.Aliases.insert(target, match.captured(1));
                instances << target;
            }
            for (auto it = propertyCommand.globalMatch(text); it.hasNext();)
                instances
                    << QStringLiteral("CCallBackInfoPropertyChange<%1>").arg(it.next().captured(1));
        }
        instances.removeDuplicates();
        for (const QString& instance : instances)
            read.Names << read.Aliases.value(instance, instance);
        read.Names.sort();
        return read;
    }();
    return kinds;
}

// The class name of a record, or the alias that names it.
QString KindName(const CCallBackInfo& record)
{
    const char* mangled = typeid(record).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && plain ? plain : mangled);
    std::free(plain);
    name.remove(u' ');
    return DeclaredKinds().Aliases.value(name, name);
}

// The records of a command and, for a composite, of its sub-commands, as made after a step.
void CollectKinds(const CCmdVirtual& command, QStringList& kinds, bool part = false)
{
    if (const std::unique_ptr<CCallBackInfo> record = command.CreateCallBackInfo())
        kinds << (part ? QStringLiteral("part ") : QString()) + KindName(*record);
    if (const auto* composite = dynamic_cast<const CMetaCmd*>(&command))
        for (int i = 0; i < composite->GetCmdCount(); ++i)
            CollectKinds(*composite->GetCmd(i), kinds, true);
}

// What a dump line records, by the ids a scope names it by.
struct SDumpLine
{
    QString Kind;
    int Id = -1;
    QMap<QString, int> Numbers;
};

SDumpLine ReadDumpLine(const QString& line)
{
    static const QRegularExpression head(QStringLiteral("^(\\w+)(?: (-?\\d+))?"));
    static const QRegularExpression number(QStringLiteral(" (\\w+)=(-?\\d+)(?= |$)"));
    SDumpLine read;
    const QRegularExpressionMatch match = head.match(line);
    read.Kind = match.captured(1);
    read.Id = match.captured(2).isEmpty() ? -1 : match.captured(2).toInt();
    for (auto it = number.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch field = it.next();
        read.Numbers.insert(field.captured(1), field.captured(2).toInt());
    }
    return read;
}

// A dump's lines, without the places in the arrays: an item put before others moves them without
// changing them.
QSet<QString> DumpLines(const QString& dump)
{
    static const QRegularExpression place(QStringLiteral(" position=\\d+"));
    QSet<QString> lines;
    for (QString line : dump.split(u'\n', Qt::SkipEmptyParts))
        lines.insert(line.remove(place));
    return lines;
}

// What the lines of two dumps tell about the items they record.
struct SDumpItems
{
    // Each wave's order, each volume's wave, each question's and response's appearance volume
    // and each response's question, as either dump has them.
    QMap<int, int> WaveOrder;
    QMap<int, int> WaveOfVolume;
    QMap<int, int> QuestionAppearance;
    QMap<int, int> ResponseAppearance;
    QMap<int, int> QuestionOfResponse;
    // Whether the waves, the questions and each question's responses stand in the same order in
    // both dumps (the orders renumbered at most).
    bool SameWaveOrder = true;
    bool SameQuestionOrder = true;
    std::set<int> QuestionsWithResponsesReordered;

    // The dumps as made, with the places of the waves and questions in their arrays.
    SDumpItems(const QString& before, const QString& after)
    {
        // Kind -> id -> order, in each dump; a response's order is within its question.
        QMap<QString, QMap<int, int>> orders[2];
        int side = 0;
        for (const QString* dump : {&before, &after}) {
            for (const QString& line : dump->split(u'\n', Qt::SkipEmptyParts)) {
                const SDumpLine read = ReadDumpLine(line);
                const auto number = [&read](const char* name) {
                    return read.Numbers.value(QLatin1String(name), -1);
                };
                if (read.Kind == QLatin1String("Wave")) {
                    WaveOrder[read.Id] = number("order");
                    orders[side][read.Kind][read.Id] = number("position");
                } else if (read.Kind == QLatin1String("Volume")) {
                    WaveOfVolume[read.Id] = number("wave");
                } else if (read.Kind == QLatin1String("Question")) {
                    QuestionAppearance[read.Id] = number("appearance");
                    orders[side][read.Kind][read.Id] = number("position");
                } else if (read.Kind == QLatin1String("Modality")) {
                    ResponseAppearance[read.Id] = number("appearance");
                    QuestionOfResponse[read.Id] = number("question");
                    orders[side][QStringLiteral("Modality %1").arg(number("question"))][read.Id] =
                        number("order");
                }
            }
            ++side;
        }
        // The items of both dumps, by their order in each.
        const auto sameOrder = [&orders](const QString& kind) {
            const auto sequence = [&](int which) {
                std::vector<std::pair<int, int>> items;
                for (auto it = orders[which][kind].cbegin(); it != orders[which][kind].cend(); ++it)
                    if (orders[1 - which][kind].contains(it.key()))
                        items.emplace_back(it.value(), it.key());
                std::sort(items.begin(), items.end());
                std::vector<int> ids;
                for (const auto& item : items)
                    ids.push_back(item.second);
                return ids;
            };
            return sequence(0) == sequence(1);
        };
        SameWaveOrder = sameOrder(QStringLiteral("Wave"));
        SameQuestionOrder = sameOrder(QStringLiteral("Question"));
        for (const QString& kind : orders[0].keys() + orders[1].keys())
            if (kind.startsWith(QLatin1String("Modality ")) && !sameOrder(kind))
                QuestionsWithResponsesReordered.insert(kind.mid(9).toInt());
    }
};

// Each line that differs between the dumps before and after a step that the step's scope does not
// name; empty when the scope names everything the step changed, so that every view that shows it
// shows it anew.
QStringList UnnamedChanges(const QString& before, const QString& after, const CChangeScope& scope)
{
    QStringList unnamed;
    if (scope.Everything || scope.AllWaves)
        return unnamed;
    const QSet<QString> was = DumpLines(before);
    const QSet<QString> is = DumpLines(after);
    const SDumpItems items(before, after);
    // The same record in the other dump, by its kind and id.
    QMap<QString, QString> byKey[2];
    static const QRegularExpression key(
        QStringLiteral("^((Wave|Volume|Question|Modality) -?\\d+|QuestionMatching holder=\\d+ "
                       "question=\\d+|ModalityMatching holder=\\d+ modality=\\d+)"));
    int side = 0;
    for (const QSet<QString>* lines : {&was, &is}) {
        for (const QString& line : *lines)
            if (const QRegularExpressionMatch match = key.match(line); match.hasMatch())
                byKey[side][match.captured(0)] = line;
        ++side;
    }
    // Whether the line and its counterpart differ only in the fields given.
    const auto onlyIn = [&](const QString& line, int inOther, const QStringList& fields) {
        const QRegularExpressionMatch match = key.match(line);
        const QString other = byKey[inOther].value(match.captured(0));
        if (!match.hasMatch() || other.isEmpty())
            return false;
        QString a = line;
        QString b = other;
        for (const QString& field : fields) {
            const QRegularExpression value(QStringLiteral(" %1=(\\[[^\\]]*\\]|-?\\d+)").arg(field));
            a.remove(value);
            b.remove(value);
        }
        return a == b;
    };
    // The matchings held in a volume, and the items that first appear in it, are named when its
    // wave's matchings, or an earlier wave's (a volume may inherit), may all have changed.
    const auto volumeNamed = [&](int volumeId) {
        if (scope.Volumes.contains(volumeId))
            return true;
        if (!items.WaveOfVolume.contains(volumeId))
            return !scope.MatchedWaves.empty();
        const int wave = items.WaveOfVolume.value(volumeId);
        for (const int matched : scope.MatchedWaves)
            if (matched == wave || items.WaveOrder.value(matched) <= items.WaveOrder.value(wave))
                return true;
        return false;
    };
    const auto named = [&](const SDumpLine& line, const QString& text, int other) {
        const auto number = [&line](const char* name) {
            return line.Numbers.value(QLatin1String(name), -1);
        };
        const QString& kind = line.Kind;
        if (kind == QLatin1String("Campaign") || kind == QLatin1String("Language"))
            return scope.Campaign;
        if (kind == QLatin1String("Wave"))
            return scope.Waves.contains(line.Id) || scope.MatchedWaves.contains(line.Id) ||
                   (items.SameWaveOrder && onlyIn(text, other, {QStringLiteral("order")}));
        if (kind == QLatin1String("Volume")) {
            if (volumeNamed(line.Id) || scope.Waves.contains(number("wave")))
                return true;
            // A parent's list of children, which no view shows but the campaign tree, which
            // shows its volumes anew.
            return onlyIn(text, other, {QStringLiteral("children")}) && !scope.MatchedWaves.empty();
        }
        // The question of the waves, whose responses are the volumes, changes with them: no view
        // shows it but the campaign tree, which shows them anew.
        if (((kind == QLatin1String("Question") && line.Id == RESERVED_QUESTION_ID) ||
             (kind.startsWith(QLatin1String("Modality")) &&
              number("question") == RESERVED_QUESTION_ID)) &&
            (!scope.Volumes.empty() || !scope.MatchedWaves.empty()))
            return true;
        if (kind == QLatin1String("Question") || kind == QLatin1String("QuestionCaption")) {
            const int id = kind == QLatin1String("Question") ? line.Id : number("holder");
            return scope.Questions.contains(id) || scope.Order ||
                   volumeNamed(items.QuestionAppearance.value(id, -1)) ||
                   (items.SameQuestionOrder && onlyIn(text, other, {QStringLiteral("order")}));
        }
        if (kind == QLatin1String("Modality") || kind == QLatin1String("ModalityCaption")) {
            const int id = kind == QLatin1String("Modality") ? line.Id : number("holder");
            const int question = number("question");
            return scope.Responses.contains(id) || scope.Questions.contains(question) ||
                   scope.Order || volumeNamed(items.ResponseAppearance.value(id, -1)) ||
                   (!items.QuestionsWithResponsesReordered.contains(question) &&
                    onlyIn(text, other, {QStringLiteral("order")}));
        }
        // A matching's end moves with the waves after its volume, which the step names: what
        // the matching's own volume shows stays as it was.
        const bool endOnly =
            onlyIn(text, other, {QStringLiteral("end")}) && !scope.MatchedWaves.empty();
        if (kind == QLatin1String("QuestionMatching"))
            return scope.Questions.contains(number("question")) || volumeNamed(number("holder")) ||
                   endOnly;
        if (kind == QLatin1String("ModalityMatching"))
            return scope.Responses.contains(number("modality")) ||
                   scope.Questions.contains(number("question")) || volumeNamed(number("holder")) ||
                   endOnly;
        if (kind == QLatin1String("ModalityMerging"))
            return (scope.Responses.contains(number("master")) &&
                    scope.Responses.contains(number("child"))) ||
                   volumeNamed(number("volume"));
        // What no view shows: the counters, the question classes and the versions.
        return true;
    };
    for (const QSet<QString>* lines : {&was, &is}) {
        const QSet<QString>& other = lines == &was ? is : was;
        const int otherSide = lines == &was ? 1 : 0;
        for (const QString& line : *lines)
            if (!other.contains(line) && !named(ReadDumpLine(line), line, otherSide))
                unnamed << (lines == &was ? QStringLiteral("- ") : QStringLiteral("+ ")) +
                               line.left(160);
    }
    unnamed.sort();
    // A few lines say what is missing.
    if (unnamed.size() > 6)
        unnamed = unnamed.mid(0, 6) << QStringLiteral("... %1 more").arg(unnamed.size() - 6);
    return unnamed;
}

// The campaign questions and responses, in both dumps, whose removal (the flag and the wave they
// are removed as of) or mergings into another response differ between them.
struct SEditedAway
{
    std::set<int> Questions;
    std::set<int> Responses;
};

SEditedAway EditedAway(const QString& before, const QString& after)
{
    // Kind -> id -> what the dump says of its removal, or of its mergings as the child.
    QMap<QString, QMap<int, QString>> states[2];
    int side = 0;
    for (const QString* dump : {&before, &after}) {
        for (const QString& line : dump->split(u'\n', Qt::SkipEmptyParts)) {
            const SDumpLine read = ReadDumpLine(line);
            const auto number = [&read](const char* name) {
                return read.Numbers.value(QLatin1String(name), -1);
            };
            if (read.Kind == QLatin1String("Question") || read.Kind == QLatin1String("Modality"))
                states[side][read.Kind][read.Id] =
                    QStringLiteral("%1 %2").arg(number("deleted")).arg(number("deletion"));
            else if (read.Kind == QLatin1String("ModalityMerging"))
                states[side][read.Kind][number("child")] +=
                    QStringLiteral("%1>%2 ").arg(number("volume")).arg(number("master"));
        }
        ++side;
    }
    const auto changed = [&states](const char* kind, std::set<int>& ids) {
        const QMap<int, QString>& was = states[0][QLatin1String(kind)];
        const QMap<int, QString>& is = states[1][QLatin1String(kind)];
        for (auto it = is.cbegin(); it != is.cend(); ++it)
            if (was.contains(it.key()) && was.value(it.key()) != it.value())
                ids.insert(it.key());
    };
    SEditedAway edited;
    changed("Question", edited.Questions);
    changed("Modality", edited.Responses);
    // A response merged or unmerged that stays in the campaign.
    std::set<int> merged;
    const QMap<int, QString>& mergedBefore = states[0][QStringLiteral("ModalityMerging")];
    const QMap<int, QString>& mergedAfter = states[1][QStringLiteral("ModalityMerging")];
    for (const QMap<int, QString>* side : {&mergedBefore, &mergedAfter})
        for (auto it = side->cbegin(); it != side->cend(); ++it)
            if (mergedBefore.value(it.key()) != mergedAfter.value(it.key()))
                merged.insert(it.key());
    for (const int id : merged)
        if (states[0][QStringLiteral("Modality")].contains(id) &&
            states[1][QStringLiteral("Modality")].contains(id))
            edited.Responses.insert(id);
    return edited;
}

QString Ids(const std::set<int>& ids)
{
    QStringList texts;
    for (const int id : ids)
        texts << QString::number(id);
    return QStringLiteral("{%1}").arg(texts.join(u' '));
}

// Whether the step names as edited away what its kinds must: never an item whose removal or
// merge it left as it was; with a kind that edits away, every item whose removal or merge it
// changed; with only kinds that do not, none.
::testing::AssertionResult EditedAwayAsDeclared(const QStringList& kinds, const SEditedAway& edited,
                                                const CChangeScope& scope)
{
    bool editsAway = false;
    bool known = !kinds.isEmpty();
    for (QString kind : kinds) {
        kind.remove(QRegularExpression(QStringLiteral("^part ")));
        const SRecordKind* found = FindRecordKind(kind);
        known = known && found;
        editsAway = editsAway || (found && found->EditsAway);
    }
    const auto includes = [](const std::set<int>& all, const std::set<int>& some) {
        return std::includes(all.begin(), all.end(), some.begin(), some.end());
    };
    bool as = includes(edited.Questions, scope.QuestionsEditedAway) &&
              includes(edited.Responses, scope.ResponsesEditedAway);
    if (known && editsAway)
        as = as && edited.Questions == scope.QuestionsEditedAway &&
             edited.Responses == scope.ResponsesEditedAway;
    if (known && !editsAway)
        as = as && scope.QuestionsEditedAway.empty() && scope.ResponsesEditedAway.empty();
    if (as)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "names questions " << Ids(scope.QuestionsEditedAway).toStdString()
           << " and responses " << Ids(scope.ResponsesEditedAway).toStdString()
           << " as edited away, where it removed or merged questions "
           << Ids(edited.Questions).toStdString() << " and responses "
           << Ids(edited.Responses).toStdString()
           << (!known      ? " (its kinds unknown: it may name no more)"
               : editsAway ? " (a kind of it edits away: it names exactly those)"
                           : " (no kind of it edits away: it names none)");
}

// The campaign questions and responses a step brought back: those whose removal flag it
// cleared and, undone, those it put back in the campaign (removed or not).
struct SBroughtBack
{
    std::set<int> Questions;
    std::set<int> Responses;

    bool Any() const { return !Questions.empty() || !Responses.empty(); }
};

SBroughtBack BroughtBack(const QString& before, const QString& after, EStepPhase phase)
{
    // Each question's and response's removal flag, by kind and id.
    const auto flags = [](const QString& dump) {
        QMap<QString, QMap<int, int>> read;
        for (const QString& line : dump.split(u'\n', Qt::SkipEmptyParts)) {
            const SDumpLine item = ReadDumpLine(line);
            if (item.Kind == QLatin1String("Question") || item.Kind == QLatin1String("Modality"))
                read[item.Kind][item.Id] = item.Numbers.value(QStringLiteral("deleted"), 0);
        }
        return read;
    };
    const QMap<QString, QMap<int, int>> was = flags(before);
    const QMap<QString, QMap<int, int>> is = flags(after);
    SBroughtBack back;
    for (const auto& [kind, items] : {std::pair{QStringLiteral("Question"), &back.Questions},
                                      std::pair{QStringLiteral("Modality"), &back.Responses}}) {
        const QMap<int, int>& then = was.value(kind);
        const QMap<int, int>& now = is.value(kind);
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            const bool back = then.contains(it.key()) ? then.value(it.key()) != 0 && it.value() == 0
                                                      : phase == EStepPhase::Undone;
            if (back)
                items->insert(it.key());
        }
    }
    return back;
}

// Whether the focus asks for what the kind's steps ask for in the phase, and names only what the
// step touched.
::testing::AssertionResult FocusAsDeclared(const SRecordKind& kind, EStepPhase phase,
                                           const CHistoryStep& step, const SBroughtBack& back)
{
    const EFocus expected = phase == EStepPhase::Done     ? kind.Done
                            : phase == EStepPhase::Undone ? kind.Undone
                                                          : kind.Redone;
    const CChangeFocus& focus = step.Focus;
    const bool question = focus.QuestionId >= 0;
    const bool response = focus.ResponseId >= 0;
    if (question && !step.Scope.Questions.contains(focus.QuestionId))
        return ::testing::AssertionFailure()
               << "focuses question " << focus.QuestionId << ", which the step did not touch";
    if (response && !step.Scope.Responses.contains(focus.ResponseId))
        return ::testing::AssertionFailure()
               << "focuses response " << focus.ResponseId << ", which the step did not touch";
    bool as = true;
    switch (expected) {
    case EFocus::Stays:
        as = !focus.HasItem();
        break;
    case EFocus::Question:
        as = question;
        break;
    case EFocus::Response:
        as = response;
        break;
    case EFocus::Tree:
        as = focus.Tree.IsSet();
        break;
    case EFocus::Properties:
        as = focus.Properties.IsSet();
        break;
    case EFocus::Page:
        as = focus.Page != CChangeFocus::EPage::Kept;
        break;
    case EFocus::QuestionTree:
        as = !focus.QuestionStates.empty();
        break;
    case EFocus::Parts:
        // A tree item or a page shows what a wave's or volume's step brought back.
        if (focus.Tree.IsSet() || focus.Page != CChangeFocus::EPage::Kept)
            break;
        [[fallthrough]];
    case EFocus::BroughtBack:
        if (back.Any())
            as = back.Questions.contains(focus.QuestionId) ||
                 back.Responses.contains(focus.ResponseId);
        else
            as = expected == EFocus::Parts || !focus.HasItem();
        break;
    case EFocus::OnlyAPart:
        return ::testing::AssertionFailure() << "a step of its own";
    }
    static const char* const names[] = {"nothing",
                                        "a question",
                                        "a response",
                                        "a tree item",
                                        "an item's properties",
                                        "a page",
                                        "the question tree's items",
                                        "what its parts ask",
                                        "an item it brought back"};
    if (!as)
        return ::testing::AssertionFailure()
               << "focuses question " << focus.QuestionId << ", response " << focus.ResponseId
               << ", tree item " << focus.Tree.Kind << " " << focus.Tree.Id << ", properties of "
               << focus.Properties.Kind << " " << focus.Properties.Id << ", page "
               << int(focus.Page) << ", " << focus.QuestionStates.size()
               << " question states, where its kind asks for " << names[int(expected)];
    return ::testing::AssertionSuccess();
}

class ChangeRecords : public RandomCommands
{
protected:
    ChangeRecords()
    {
        QObject::connect(app.GetChangeNotifier(), &CChangeNotifier::StepRun, &m_listener,
                         [this](const CHistoryStep& step) { m_heard.push_back(step); });
    }

    // Runs the history operation (a step done, undone or redone) and checks the step announced
    // against the campaign's change; false when the operation failed.
    bool Check(const QStringList& kinds, EStepPhase phase, const std::function<bool()>& operation)
    {
        const QString before = Dump(Campaign());
        m_heard.clear();
        if (!operation())
            return false;
        const QString after = Dump(Campaign());
        const char* phaseName = phase == EStepPhase::Done     ? "done"
                                : phase == EStepPhase::Undone ? "undone"
                                                              : "redone";
        SCOPED_TRACE(testing::Message()
                     << kinds.join(QStringLiteral(", ")).toStdString() << " " << phaseName);
        EXPECT_FALSE(m_heard.empty()) << "no step announced";
        if (m_heard.empty())
            return true;
        CHistoryStep step = m_heard.front();
        for (size_t i = 1; i < m_heard.size(); ++i)
            step.Merge(m_heard[i]);
        if (before != after) {
            EXPECT_FALSE(step.Scope.IsEmpty()) << "the campaign changed, the scope names nothing";
        }
        const QStringList unnamed = UnnamedChanges(before, after, step.Scope);
        EXPECT_TRUE(unnamed.isEmpty()) << "changed, not named in the scope:\n  "
                                       << unnamed.join(QStringLiteral("\n  ")).toStdString();
        EXPECT_TRUE(EditedAwayAsDeclared(kinds, EditedAway(before, after), step.Scope));
        // A step of one command: its kind's focus.
        const SRecordKind* kind =
            m_heard.size() == 1 && !kinds.isEmpty() ? FindRecordKind(kinds.front()) : nullptr;
        if (kind) {
            EXPECT_TRUE(FocusAsDeclared(*kind, phase, step, BroughtBack(before, after, phase)));
        }
        return true;
    }

    // Every kind of the command and its parts is listed, and every part names something it
    // touched (a step of its own is checked against the campaign's change).
    void ExpectKnownKinds(const CCmdVirtual& command, bool part = false)
    {
        if (const std::unique_ptr<CCallBackInfo> record = command.CreateCallBackInfo()) {
            const QString name = KindName(*record);
            m_seen.insert(name);
            EXPECT_NE(FindRecordKind(name), nullptr) << name.toStdString() << " is not listed";
            // Every kind names its focus after each phase, or says that the selection stays.
            for (const EStepPhase phase :
                 {EStepPhase::Done, EStepPhase::Undone, EStepPhase::Redone}) {
                EXPECT_TRUE(record->GetOwnFocus(phase).IsNamed())
                    << name.toStdString() << " names no focus after phase " << int(phase);
            }
            // A composite's own fields may name nothing; its parts do.
            if (part && !dynamic_cast<const CMetaCmd*>(&command)) {
                EXPECT_FALSE(record->GetScope().IsEmpty())
                    << name.toStdString() << " names nothing it touched";
            }
        }
        if (const auto* composite = dynamic_cast<const CMetaCmd*>(&command))
            for (int i = 0; i < composite->GetCmdCount(); ++i)
                ExpectKnownKinds(*composite->GetCmd(i), true);
    }

    // Runs the command as a step of the history and checks it; false when its Do failed.
    bool Execute(std::unique_ptr<CCmdVirtual>& command)
    {
        QStringList kinds;
        CollectKinds(*command, kinds);
        const CCmdVirtual* made = command.get();
        CommandHistory& history = app.GetCommandHistory();
        if (!Check(kinds, EStepPhase::Done,
                   [&] { return app.ExecuteCommand(command, nullptr, nullptr, true); }))
            return false;
        // The history keeps the commands it can take back.
        ExpectKnownKinds(history.GetUndoTopCommand() == made ? *made : *command);
        return true;
    }

    // Takes the step on top of the history back and puts it back, checking both.
    void UndoAndRedo(const QStringList& kinds)
    {
        EXPECT_TRUE(Check(kinds, EStepPhase::Undone, [this] { return app.Undo(); })) << "undo";
        EXPECT_TRUE(Check(kinds, EStepPhase::Redone, [this] { return app.Redo(); })) << "redo";
    }

    // Runs the command, its Undo and its Redo, and checks each.
    // Runs the command, its Undo and its Redo, and checks each; false when its Do failed.
    bool RunCommand(std::unique_ptr<CCmdVirtual> command)
    {
        QStringList kinds;
        CollectKinds(*command, kinds);
        const bool undoable = command->CanUndo();
        if (!Execute(command))
            return false;
        if (undoable)
            UndoAndRedo(kinds);
        return true;
    }

    // Runs a step drawn by the generator (of the given kind, or of any), its Undo and its Redo,
    // and checks each; false when the kind found nothing to work on or its step failed.
    bool RunStep(CCommandGenerator& generator, const CCommandGenerator::SKind* kind = nullptr)
    {
        QString name;
        CCommandGenerator::GroupStep group;
        std::unique_ptr<CCmdVirtual> command =
            kind ? generator.Next(*kind, name, group) : generator.Next(name, group);
        CommandHistory& history = app.GetCommandHistory();
        SCOPED_TRACE(name.toStdString());
        if (name == QLatin1String("validate")) {
            SSourceComparisonLists lists = generator.Lists();
            std::atomic<int> done{0};
            const int steps = history.GetUndoCount();
            if (!Check({}, EStepPhase::Done,
                       [&] { return ValidateCampaign(app, done, Campaign(), lists); }) ||
                history.GetUndoCount() == steps)
                return false;
            ExpectKnownKinds(*history.GetUndoTopCommand());
            QStringList kinds;
            CollectKinds(*history.GetUndoTopCommand(), kinds);
            UndoAndRedo(kinds);
            return true;
        }
        if (group) {
            // Each command of the group is a step of its own; the group is undone as one.
            if (!group(
                    Campaign(),
                    [this](std::unique_ptr<CCmdVirtual>& made) { return Execute(made); },
                    [this] { app.Undo(); }))
                return false;
            UndoAndRedo({});
            return true;
        }
        return command && RunCommand(std::move(command));
    }

    // The steps of the kinds the generator does not draw, on the campaign as it is: composites
    // of the views' and dialogs' own kinds, the place holder of the differences' fixes and the
    // move of an old campaign to the program's version.
    void RunOtherKinds()
    {
        CCampaign& campaign = Campaign();
        CQuestion* question = FirstQuestionWithResponses(campaign);
        ASSERT_NE(question, nullptr);
        CModality* response = question->GetModality(0);
        const int questionId = question->GetQuestionId();
        const int responseId = response->GetModalityId();
        const int volumeId = question->GetAppearanceVolumeId();
        int edits = 0;
        const auto questionEdit = [&] {
            CValue text;
            text.SetText(QStringLiteral("note %1").arg(++edits));
            return std::make_unique<CCmdChangeQuestion>(&campaign, question,
                                                        QUESTION_PROP_USER_DATA, text);
        };
        const auto responseEdit = [&] {
            CValue text;
            text.SetText(QStringLiteral("note %1").arg(++edits));
            return std::make_unique<CCmdChangeModality>(&campaign, response,
                                                        MODALITY_PROP_USER_DATA, text);
        };
        const auto composite = [&](std::unique_ptr<CMetaCmd> made,
                                   std::unique_ptr<CCmdVirtual> part) {
            made->AddCmd(std::move(part));
            RunCommand(std::move(made));
        };
        composite(std::make_unique<CMetaChangeQuestionCmd>(IDS_FIX_ALL_DIFFERENCES, questionId),
                  questionEdit());
        composite(std::make_unique<CMetaChangeModalityCmd>(IDS_FIX_ALL_DIFFERENCES, responseId),
                  responseEdit());
        composite(std::make_unique<CMetaChangeQuesAppVolIDCmd>(IDS_FIX_ALL_DIFFERENCES, volumeId,
                                                               questionId, 1),
                  questionEdit());
        composite(std::make_unique<CMetaChangeModAppVolIDCmd>(IDS_FIX_ALL_DIFFERENCES, volumeId,
                                                              responseId, 1),
                  responseEdit());
        composite(std::make_unique<CMetaMoveQuestionsCmd>(
                      IDS_FIX_ALL_DIFFERENCES, std::set<int>{questionId},
                      std::map<int, int>{{questionId, question->GetOrder()}},
                      std::map<int, int>{{questionId, question->GetOrder()}}),
                  questionEdit());
        composite(std::make_unique<CMetaRemoveDuplicatesCmd>(IDS_FIX_ALL_DIFFERENCES),
                  questionEdit());
        // The differences' fixes: a place holder and the fixes under one group id.
        GUID group;
        CreateGuid(group);
        std::unique_ptr<CCmdVirtual> holder =
            std::make_unique<CCmdPlaceHolder>(IDS_FIX_ALL_DIFFERENCES, group);
        std::unique_ptr<CCmdVirtual> fix = questionEdit();
        fix->SetGroupId(group);
        if (Execute(holder) && Execute(fix))
            UndoAndRedo({});
        // The reconciliation page's removals of a question and of a response, made of the
        // changes of their removal flags (the question matched nowhere in the wave): undone, each
        // selects the item it brings back.
        ASSERT_GT(campaign.GetWaveCount(), 0);
        const int waveId = campaign.GetWave(0)->GetWaveId();
        auto removeResponse = std::make_unique<CMetaCmd>(IDS_REMOVE_CAMPAIGN_RESPONSE);
        removeResponse->AddCmd(std::make_unique<CCmdChangeModality>(
            &campaign, response, MODALITY_PROP_IS_DELETED, CValue(true)));
        removeResponse->AddCmd(std::make_unique<CCmdChangeModality>(
            &campaign, response, MODALITY_PROP_DELETION_WAVE, CValue(waveId)));
        RunCommand(std::move(removeResponse));
        auto removeQuestion = std::make_unique<CMetaCmd>(IDS_REMOVE_QUESTION);
        removeQuestion->AddCmd(std::make_unique<CCmdChangeQuestion>(
            &campaign, question, QUESTION_PROP_IS_DELETED, CValue(true)));
        removeQuestion->AddCmd(std::make_unique<CCmdChangeQuestion>(
            &campaign, question, QUESTION_PROP_DELETION_WAVE, CValue(waveId)));
        RunCommand(std::move(removeQuestion));
        // The removal of another question from its row in a volume: the step shows that row,
        // done, undone and redone.
        CQuestion* other = nullptr;
        for (int i = 0; i < campaign.GetQuestionCount() && !other; ++i)
            if (CQuestion* each = campaign.GetQuestion(i); each != question && !each->IsDeleted())
                other = each;
        ASSERT_NE(other, nullptr);
        auto removeFromRow = std::make_unique<CMetaRemoveQuestionCmd>(
            IDS_REMOVE_QUESTION, other->GetQuestionId(), other->GetAppearanceVolumeId());
        removeFromRow->AddCmd(std::make_unique<CCmdChangeQuestion>(
            &campaign, other, QUESTION_PROP_IS_DELETED, CValue(true)));
        removeFromRow->AddCmd(std::make_unique<CCmdChangeQuestion>(
            &campaign, other, QUESTION_PROP_DELETION_WAVE, CValue(waveId)));
        RunCommand(std::move(removeFromRow));
        // A loop's matching broken in the volume it first appeared in, then, alone, the
        // matchings of the questions inside it left in another loop than their sources there and
        // after, which Break This Matching on a loop's row breaks with it in one step.
        CQuestion* loop = nullptr;
        for (int i = 0; i < campaign.GetQuestionCount() && !loop; ++i)
            if (CQuestion* each = campaign.GetQuestion(i);
                GetQuestionLoopBit(*each) != 0 && !each->IsDeleted())
                loop = each;
        ASSERT_NE(loop, nullptr);
        CVolume* first = campaign.FindVolume(loop->GetAppearanceVolumeId());
        ASSERT_NE(first, nullptr);
        RunCommand(
            std::make_unique<CCmdBreakQuesMatching>(&campaign, first, loop, QStringLiteral("0")));
        RunCommand(
            std::make_unique<CCmdBreakMatchingsAcrossLoops>(&campaign, loop, first->GetVolumeId()));
        // A language added in validation's step, as one a source brings, and a short caption
        // changed, which the generator draws only now and then.
        for (const int id : {1040, 1043})
            if (!campaign.FindLanguage(id)) {
                composite(std::make_unique<CMetaCmd>(IDS_VALIDATED_CAMPAIGN),
                          std::make_unique<CCmdAddLanguage>(&campaign, id, false,
                                                            QStringLiteral("Added"),
                                                            QStringLiteral("ADD")));
                break;
            }
        CCaptionValue shortCaption;
        shortCaption.SetText(QStringLiteral("short"));
        shortCaption.SetLanguageId(campaign.GetDefaultLanguageId());
        RunCommand(std::make_unique<CCmdChangeQuestionShortCaption>(&campaign, question, 23,
                                                                    shortCaption));
        // An old campaign brought up to the program's version, which cannot be taken back.
        CDBAccessDAO storage;
        storage.SetFilePath(FilePath(QStringLiteral("records.duv")));
        ASSERT_TRUE(storage.CreateDatabase() && storage.Save(campaign))
            << storage.GetErrorText().toStdString();
        RunCommand(std::make_unique<CCmdMoveToMostRecentVersion>(&campaign, &storage));
    }

    QObject m_listener;
    std::vector<CHistoryStep> m_heard;
    QSet<QString> m_seen;
};

// Every kind of change record is listed, and the steps of every kind name what they changed and
// what the user should see after their Do, Undo and Redo.
TEST_F(ChangeRecords, EveryKindNamesWhatItsStepChangedAndWhatToFocus)
{
    const QStringList& declared = DeclaredKinds().Names;
    ASSERT_GT(declared.size(), 40);
    QStringList listed;
    for (const SRecordKind& kind : RecordKinds())
        listed << QLatin1String(kind.Name);
    listed.sort();
    EXPECT_EQ(listed, declared) << "every kind of change record, and only those, is listed";

    RunOtherKinds();
    CCommandGenerator generator(Campaign(), 20261214);
    // Each kind of step the generator makes, done once at least.
    for (const CCommandGenerator::SKind& kind : CCommandGenerator::Kinds())
        for (int tries = 0; tries < 100 && !HasFatalFailure(); ++tries)
            if (RunStep(generator, &kind))
                break;
    // Should a kind of record still be missing (one that only some draws give), random steps until
    // every kind has been seen. Many random steps are the long runs' work.
    const auto unseen = [&] {
        QStringList never;
        for (const QString& kind : declared)
            if (!m_seen.contains(kind))
                never << kind;
        return never;
    };
    for (int step = 0; step < 400 && !unseen().isEmpty() && !HasFatalFailure(); ++step)
        RunStep(generator);
    const QStringList never = unseen();
    EXPECT_TRUE(never.isEmpty()) << "no step of " << never.join(u' ').toStdString();
}

// Reconciling the one wave of a campaign again gives the campaign the default language of the
// wave's first volume again: the step names the campaign, whose languages it changed, when
// another language was made the default in the meantime.
TEST_F(ChangeRecords, ReconcilingTheOnlyWaveAgainNamesTheDefaultLanguageItGivesBack)
{
    CCampaign& campaign = Campaign();
    while (campaign.GetWaveCount() > 1 && !HasFatalFailure())
        RunCommand(MakeRemoveWaveCmd(&campaign, campaign.GetWave(1)->GetWaveId()));
    ASSERT_EQ(campaign.GetWaveCount(), 1);
    CLanguage* other = nullptr;
    for (int i = 0; i < campaign.GetLanguageCount() && !other; ++i)
        if (!campaign.GetLanguage(i)->IsDefault())
            other = campaign.GetLanguage(i);
    ASSERT_NE(other, nullptr) << "the sample campaign has a language besides its default one";
    RunCommand(std::make_unique<CCmdChangeLanguage>(&campaign, other, LANGUAGE_PROP_IS_DEFAULT,
                                                    CValue(true)));
    ASSERT_TRUE(other->IsDefault());
    RunCommand(MakeReReconcileWaveCmd(&campaign, campaign.GetWave(0), false, {}));
    EXPECT_FALSE(other->IsDefault()) << "the first volume's default language is the default again";
}

// The wave a question or a response is removed as of is part of its removal: a step that gives it
// another wave names the item as edited away, done, undone and redone, as a step of the removal
// flag does; one that sets it to the wave it holds already removes nothing and puts nothing back,
// and names nothing edited away.
TEST_F(ChangeRecords, ADeletionWaveChangedEditsItsItemAwayAndOneSetToItsOwnValueNothing)
{
    CCampaign& campaign = Campaign();
    CQuestion* question = FirstQuestionWithResponses(campaign);
    ASSERT_NE(question, nullptr);
    CModality* response = question->GetModality(0);
    ASSERT_GE(campaign.GetWaveCount(), 2);
    const int firstWave = campaign.GetWave(0)->GetWaveId();
    const int secondWave = campaign.GetWave(1)->GetWaveId();

    struct SCase
    {
        const char* What;
        bool Response;
        bool OwnValue;
    };
    const SCase cases[] = {
        {"a question's deletion wave set to its own value", false, true},
        {"a question's deletion wave set to another wave", false, false},
        {"a response's deletion wave set to its own value", true, true},
        {"a response's deletion wave set to another wave", true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.What);
        const int held = c.Response ? response->GetDeletionWaveId() : question->GetDeletionWaveId();
        const int value = c.OwnValue ? held : held == firstWave ? secondWave : firstWave;
        std::unique_ptr<CCmdVirtual> command;
        if (c.Response)
            command = std::make_unique<CCmdChangeModality>(
                &campaign, response, MODALITY_PROP_DELETION_WAVE, CValue(value));
        else
            command = std::make_unique<CCmdChangeQuestion>(
                &campaign, question, QUESTION_PROP_DELETION_WAVE, CValue(value));
        QStringList kinds;
        CollectKinds(*command, kinds);
        const int id = c.Response ? response->GetModalityId() : question->GetQuestionId();
        const std::set<int> expected = c.OwnValue ? std::set<int>{} : std::set<int>{id};
        // What the step just announced names as edited away: questions, then responses.
        const auto editedAway = [this] {
            CHistoryStep step = m_heard.empty() ? CHistoryStep() : m_heard.front();
            for (size_t i = 1; i < m_heard.size(); ++i)
                step.Merge(m_heard[i]);
            return std::make_pair(step.Scope.QuestionsEditedAway, step.Scope.ResponsesEditedAway);
        };
        const auto expectedPair = c.Response ? std::make_pair(std::set<int>{}, expected)
                                             : std::make_pair(expected, std::set<int>{});
        ASSERT_TRUE(Execute(command));
        EXPECT_EQ(editedAway(), expectedPair) << "done";
        ASSERT_TRUE(Check(kinds, EStepPhase::Undone, [this] { return app.Undo(); }));
        EXPECT_EQ(editedAway(), expectedPair) << "undone";
        EXPECT_EQ(c.Response ? response->GetDeletionWaveId() : question->GetDeletionWaveId(), held);
        ASSERT_TRUE(Check(kinds, EStepPhase::Redone, [this] { return app.Redo(); }));
        EXPECT_EQ(editedAway(), expectedPair) << "redone";
        EXPECT_EQ(c.Response ? response->GetDeletionWaveId() : question->GetDeletionWaveId(),
                  value);
    }
}

} // namespace
