/*
 * Renders a campaign as plain text, one record per line, each line holding a kind, usually an id,
 * and " name=value" fields. The header comes first, then the counters when DUMP_COUNTERS is set,
 * then languages, question classes and versions. Waves, each followed by its volumes, come in
 * array order, and the question matchings and response matchings of all volumes follow them.
 * Questions come in array order, then their captions, then responses and their captions, then
 * mergings. CRecord builds each line, and CLines gathers the lines of one kind and sorts them by
 * numeric key and then by text, so the array order of those kinds never shows. DUMP_ENGINE_INDEXES
 * adds the non-empty volume and question index lines.
 */
#include "model/CampaignDump.h"

#include "model/Campaign.h"

#include <QStringList>
#include <algorithm>

namespace pelko_wave {

namespace {

// Wraps the text in double quotes, writing backslash, quote, newline, carriage return and tab as
// two-character escapes. The backslash must be doubled first; done later, it would also double the
// backslashes the other replacements add, turning a"b into "a\\\"b" instead of "a\"b".
QString Text(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    escaped.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    escaped.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    escaped.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Seventeen significant digits are enough for a double to read back unchanged, and 'g' drops
// trailing zeros. So 0.5 gives "0.5", while 0.1 gives "0.10000000000000001".
QString Number(double value)
{
    return QString::number(value, 'g', 17);
}

// A null date is written as the bare word null; any other date is written in ISO form with
// milliseconds.
QString Date(const QDateTime& date)
{
    return date.isNull() ? QStringLiteral("null") : date.toString(Qt::ISODateWithMs);
}

// Keeps the list's own order without sorting, so the methods 3 then 1 give [3,1]. An empty list
// gives [].
QString Ids(const QList<quint32>& ids)
{
    QStringList texts;
    for (const quint32 id : ids)
        texts.append(QString::number(id));
    return QLatin1Char('[') + texts.join(QLatin1Char(',')) + QLatin1Char(']');
}

// The source string goes through Text and is quoted; the other three parts are written as bare
// numbers.
QString Path(const CSourcePath& path)
{
    return QLatin1String("{storage=") + QString::number(path.SourceStorageType) +
           QLatin1String(" format=") + QString::number(path.SourceFilePathFormat) +
           QLatin1String(" string=") + Text(path.SourceString) + QLatin1String(" survey=") +
           QString::number(path.SurveyID) + QLatin1Char('}');
}

// Item has overloads for int and QString, so MapText and ListText can write keys and values of
// either type: numbers bare, texts quoted.
QString Item(int value)
{
    return QString::number(value);
}

QString Item(const QString& value)
{
    return Text(value);
}

// The entries of a map in its own order.
QString EntriesText(const QStringList& entries)
{
    // An empty list gives {}.
    return QLatin1Char('{') + entries.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Works with any map whose const iterators offer key() and value(), writing each entry as
// key:value.
template <typename Map> QString MapText(const Map& map)
{
    QStringList entries;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        entries.append(Item(it.key()) + QLatin1Char(':') + Item(it.value()));
    return EntriesText(entries);
}

// Code -> position entries, sorted as texts with the codes written "%d".
QString CodeMapText(const CSourceCodeMap& codes)
{
    // The codes are turned into texts before Item, so they come out quoted ("10":3). The sort then
    // orders them as texts, putting "10" before "9", and the result no longer depends on the order
    // GetEntries yields.
    QStringList entries;
    for (const auto& [code, position] : codes.GetEntries())
        entries.append(Item(QString::number(code)) + QLatin1Char(':') + Item(position));
    entries.sort();
    return EntriesText(entries);
}

// Keeps the container's order; an empty one gives [].
template <typename Container> QString ListText(const Container& values)
{
    QStringList texts;
    for (const auto& value : values)
        texts.append(Item(value));
    return QLatin1Char('[') + texts.join(QLatin1Char(',')) + QLatin1Char(']');
}

// One record: its kind and id, then " name=value" for each field.
class CRecord
{
public:
    // The line starts as the kind, a space and the id, for example "Wave 4".
    CRecord(const char* kind, long long id)
        : m_text(QLatin1String(kind) + QLatin1Char(' ') + QString::number(id))
    {
    }
    // With an empty kind the text begins with the first field's leading space. This lets an index
    // text be appended straight onto a "VolumeIndex 5" or "QuestionIndex 7" record.
    explicit CRecord(const char* kind) : m_text(QLatin1String(kind)) {}
    // The value is appended exactly as given, so the caller must already have quoted or bracketed
    // it. Returning *this lets the calls chain.
    CRecord& Field(const char* name, const QString& formatted)
    {
        m_text += QLatin1Char(' ') + QLatin1String(name) + QLatin1Char('=') + formatted;
        return *this;
    }
    // Flags passed as bool arrive as 0 or 1.
    CRecord& Int(const char* name, long long value) { return Field(name, QString::number(value)); }
    CRecord& Str(const char* name, const QString& value) { return Field(name, Text(value)); }
    CRecord& Real(const char* name, double value) { return Field(name, Number(value)); }
    // The conversion lets a record be appended to a QStringList or joined with + to another
    // QString.
    operator QString() const { return m_text; }

private:
    QString m_text;
};

QString QuestionIndexText(const CQuestionIndex& index)
{
    // Index fields are always written in this fixed order, whatever their contents.
    return CRecord("")
        .Field("codes", CodeMapText(index.CodeMap))
        .Field("new", MapText(index.NewMatchings))
        .Field("reverse", MapText(index.SourceToQuestion))
        .Field("broken", ListText(index.BrokenInherited))
        .Field("unmatched", ListText(index.UnmatchedQuestions))
        .Field("unmatchedSources", ListText(index.UnmatchedSources));
}

QString ResponseIndexText(const CResponseIndex& index)
{
    return CRecord("")
        .Field("codes", CodeMapText(index.CodeMap))
        .Field("new", MapText(index.NewMatchings))
        .Field("broken", ListText(index.BrokenInherited))
        .Field("unmatched", ListText(index.UnmatchedModalities))
        .Field("unmatchedSources", ListText(index.UnmatchedSources));
}

// Lines of one kind, sorted by their keys (numeric ids), then by their text.
class CLines
{
public:
    // The key is a list of ids compared element by element, so a key of any length works.
    void Add(std::vector<long long> key, const QString& line)
    {
        m_lines.push_back({std::move(key), line});
    }
    void AppendSortedTo(QStringList& out)
    {
        // The sort is done in place, so a second call would append every line again. The
        // comparison is lexicographic: {2,5} < {2,7} < {3,1}, and {2} < {2,0}. Lines with equal
        // keys are ordered by their text, which fixes their order too.
        std::sort(m_lines.begin(), m_lines.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : a.second < b.second;
        });
        for (const auto& line : m_lines)
            out.append(line.second);
    }

private:
    std::vector<std::pair<std::vector<long long>, QString>> m_lines;
};

} // namespace

QString DumpCampaign(const CCampaign& campaign, unsigned flags)
{
    QStringList out;
    // These are the parsed numbers, written beside the text they came from. A text such as "5,2"
    // shows as version="5,2" and parts=5.2.0.0.
    const auto& parts = campaign.GetVersionParts();
    out.append(CRecord("Campaign")
                   .Str("name", campaign.GetName())
                   .Str("description", campaign.GetDescription())
                   .Str("version", campaign.GetVersionNumber())
                   .Field("parts", QStringLiteral("%1.%2.%3.%4")
                                       .arg(parts[0])
                                       .arg(parts[1])
                                       .arg(parts[2])
                                       .arg(parts[3]))
                   .Int("defaultLanguage", campaign.GetDefaultLanguageId())
                   .Int("currentLanguage", campaign.GetCurrentLanguageId()));
    // The running counters appear only when DUMP_COUNTERS is set, here and in the maxVolumeId and
    // maxModalityOrder fields below.
    if (flags & DUMP_COUNTERS) {
        out.append(CRecord("Counters")
                       .Int("maxWaveId", campaign.GetMaxWaveId())
                       .Int("maxWaveOrder", campaign.GetMaxWaveOrder())
                       .Int("maxQuestionId", campaign.GetMaxQuestionId())
                       .Int("maxQuestionClassId", campaign.GetMaxQuestionClassId())
                       .Int("maxModalityId", campaign.GetMaxModalityId())
                       .Int("maxQuestionOrder", campaign.GetMaxQuestionOrder()));
    }

    CLines languages;
    // Languages, classes and versions are written in id order, not the order in which they were
    // added.
    for (int i = 0; i < campaign.GetLanguageCount(); ++i) {
        const CLanguage& l = *campaign.GetLanguage(i);
        languages.Add({l.GetLanguageId()}, CRecord("Language", l.GetLanguageId())
                                               .Int("default", l.IsDefault())
                                               .Str("name", l.GetLanguageName())
                                               .Str("abbreviation", l.GetLanguageAbbreviation()));
    }
    languages.AppendSortedTo(out);

    CLines classes;
    for (int i = 0; i < campaign.GetQuestionClassCount(); ++i) {
        const CQuestionClass& c = *campaign.GetQuestionClass(i);
        classes.Add(
            {c.GetQuestionClassId()},
            CRecord("QuestionClass", c.GetQuestionClassId()).Str("caption", c.GetCaption()));
    }
    classes.AppendSortedTo(out);

    CLines versions;
    for (int i = 0; i < campaign.GetVersionCount(); ++i) {
        const CVersion& v = *campaign.GetVersion(i);
        versions.Add({v.GetVersionId()}, CRecord("Version", v.GetVersionId())
                                             .Str("long", v.GetLongCaption())
                                             .Str("short", v.GetShortCaption()));
    }
    versions.AppendSortedTo(out);

    // Waves and volumes in array order: their positions are campaign order.
    CLines questionMatchings;
    CLines modalityMatchings;
    for (int w = 0; w < campaign.GetWaveCount(); ++w) {
        const CWave& wave = *campaign.GetWave(w);
        // The position field records the wave's place in the array alongside its stored order, so
        // a mismatch between the two shows in the output.
        CRecord waveRecord("Wave", wave.GetWaveId());
        waveRecord.Int("position", w)
            .Int("order", wave.GetWaveOrder())
            .Str("name", wave.GetName())
            .Str("description", wave.GetDescription())
            .Field("start", Date(wave.GetWaveStart()))
            .Field("end", Date(wave.GetWaveEnd()))
            .Field("midpoint", Date(wave.GetWaveMidpoint()));
        if (flags & DUMP_COUNTERS)
            waveRecord.Int("maxVolumeId", wave.GetMaxVolumeId());
        out.append(waveRecord);
        for (int v = 0; v < wave.GetVolumeCount(); ++v) {
            const CVolume& volume = *wave.GetVolume(v);
            // The child ids are sorted, so only which children a volume has shows, not the order
            // in which they are linked.
            QList<int> children;
            for (int c = 0; c < volume.GetChildVolumeCount(); ++c)
                children.append(volume.GetChildVolumeAt(c)->GetVolumeId());
            std::sort(children.begin(), children.end());
            // The holding wave's id and the volume's own wave id are both written, so a volume
            // whose stored wave id disagrees with its holder shows up.
            out.append(CRecord("Volume", volume.GetVolumeId())
                           .Int("wave", wave.GetWaveId())
                           .Int("position", v)
                           .Str("name", volume.GetName())
                           .Int("waveId", volume.GetWaveId())
                           .Int("inheritsFrom", volume.GetInheritsFromVolumeId())
                           .Field("parent", volume.GetParent()
                                                ? QString::number(volume.GetParent()->GetVolumeId())
                                                : QStringLiteral("none"))
                           .Field("children", ListText(children))
                           .Int("sourceType", volume.GetSourceType())
                           .Int("strict", volume.IsMatchingStrict())
                           .Field("questionMethods", Ids(volume.GetQuestionMatchingMethods()))
                           .Field("responseMethods", Ids(volume.GetResponseMatchingMethods()))
                           .Int("main", volume.IsMainVolume())
                           .Int("interviewMerge", volume.GetInterviewMergeMethod())
                           .Int("mainLink", volume.GetMainVolumeLinkQuestionId())
                           .Str("thisLink", volume.GetThisVolumeLinkQuestionId())
                           .Int("status", volume.GetStatus())
                           .Field("metaData", Path(volume.GetMetaData()))
                           .Field("caseData", Path(volume.GetCaseData()))
                           .Int("caseSensitive", volume.GetCaseSensitiveMatching())
                           .Int("ancestorValues", volume.GetMatchUsingAncestorValues()));
            // An index line is added only when the flag is set and the index has content, so an
            // empty index adds nothing.
            if ((flags & DUMP_ENGINE_INDEXES) && !volume.GetQuestionIndex().IsEmpty()) {
                out.append(CRecord("VolumeIndex", volume.GetVolumeId()) +
                           QString(QuestionIndexText(volume.GetQuestionIndex())));
            }
            for (int m = 0; m < volume.GetQuestionMatchingCount(); ++m) {
                const CQuestionMatching& q = *volume.GetQuestionMatching(m);
                // Matchings are keyed by holding volume, then question id. They are gathered over
                // all waves and written after every wave and volume line.
                questionMatchings.Add({volume.GetVolumeId(), q.GetQuestionId()},
                                      CRecord("QuestionMatching")
                                          .Int("holder", volume.GetVolumeId())
                                          .Int("question", q.GetQuestionId())
                                          .Int("volume", q.GetVolumeId())
                                          .Str("source", q.GetSourceId())
                                          .Int("start", q.GetStartVolumeId())
                                          .Int("end", q.GetEndVolumeId()));
            }
            for (int m = 0; m < volume.GetModalityMatchingCount(); ++m) {
                const CModalityMatching& r = *volume.GetModalityMatching(m);
                // Keyed by holding volume, then response id; the question id is written but is not
                // part of the key.
                modalityMatchings.Add({volume.GetVolumeId(), r.GetModalityId()},
                                      CRecord("ModalityMatching")
                                          .Int("holder", volume.GetVolumeId())
                                          .Int("modality", r.GetModalityId())
                                          .Int("question", r.GetQuestionId())
                                          .Int("volume", r.GetVolumeId())
                                          .Str("source", r.GetModalitySourceId())
                                          .Int("start", r.GetStartVolumeId())
                                          .Int("end", r.GetEndVolumeId()));
            }
        }
    }
    questionMatchings.AppendSortedTo(out);
    modalityMatchings.AppendSortedTo(out);

    // Questions in array order (kept sorted by order); their captions by language.
    CLines questionCaptions;
    for (int q = 0; q < campaign.GetQuestionCount(); ++q) {
        const CQuestion& question = *campaign.GetQuestion(q);
        // The response ids stay in the question's own order, which is meaningful here, and are not
        // sorted.
        QList<int> responses;
        for (int r = 0; r < question.GetModalityCount(); ++r)
            responses.append(question.GetModality(r)->GetModalityId());
        // Position and order are both written, so a question array out of order by order shows up.
        CRecord record("Question", question.GetQuestionId());
        record.Int("position", q)
            .Int("deleted", question.IsDeleted())
            .Int("order", question.GetOrder())
            .Str("shortcut", question.GetShortcut())
            .Int("indent", question.GetIndent())
            .Int("elementType", question.GetElementType())
            .Int("questionType", question.GetQuestionType())
            .Int("dontKnow", question.IsDontKnow())
            .Int("semiOpen", question.IsSemiOpen())
            .Int("scale", question.IsScale())
            .Int("multiple", question.IsMultiple())
            .Int("ranked", question.IsRanked())
            .Int("maxResponses", question.GetMaxResponseCount())
            .Int("decimals", question.GetDecimals())
            .Real("min", question.GetMinValue())
            .Real("max", question.GetMaxValue())
            .Int("levelLink", question.IsLevelLink())
            .Int("link", question.GetLinkQuestionId())
            .Int("probability", question.IsProbabilityQuestion())
            .Int("dateType", question.GetDateType())
            .Int("class", question.GetQuestionClassId())
            .Str("versions", question.GetVersions())
            .Str("userData", question.GetUserData())
            .Int("developLevels", question.IsDevelopLevels())
            .Int("appearance", question.GetAppearanceVolumeId())
            .Int("deletion", question.GetDeletionWaveId())
            .Field("responses", ListText(responses));
        if (flags & DUMP_COUNTERS)
            record.Int("maxModalityOrder", question.GetMaxModalityOrder());
        out.append(record);
        if ((flags & DUMP_ENGINE_INDEXES) && !question.GetResponseIndex().IsEmpty()) {
            out.append(CRecord("QuestionIndex", question.GetQuestionId()) +
                       QString(ResponseIndexText(question.GetResponseIndex())));
        }
        for (int c = 0; c < question.GetCaptionCount(); ++c) {
            const CQuestionCaption& caption = *question.GetCaption(c);
            // Captions are keyed by question, then language; a question with two captions in one
            // language keeps both, ordered by text.
            questionCaptions.Add({question.GetQuestionId(), caption.GetLanguageId()},
                                 CRecord("QuestionCaption")
                                     .Int("holder", question.GetQuestionId())
                                     .Int("question", caption.GetQuestionId())
                                     .Int("language", caption.GetLanguageId())
                                     .Str("long", caption.GetLongCaption())
                                     .Str("short", caption.GetShortCaption()));
        }
    }
    questionCaptions.AppendSortedTo(out);

    // Responses by id (their array is in order of addition, which an undo does not keep).
    CLines modalities;
    CLines modalityCaptions;
    for (int i = 0; i < campaign.GetModalityCount(); ++i) {
        const CModality& m = *campaign.GetModality(i);
        // Keyed by response id alone; the question id is a field.
        modalities.Add({m.GetModalityId()}, CRecord("Modality", m.GetModalityId())
                                                .Int("question", m.GetQuestionId())
                                                .Int("deleted", m.IsDeleted())
                                                .Int("order", m.GetModalityOrder())
                                                .Real("value", m.GetValue())
                                                .Str("entryCode", m.GetEntryCode())
                                                .Int("exclusive", m.IsExclusive())
                                                .Int("rotation", m.GetRotationBehaviour())
                                                .Str("versions", m.GetVersions())
                                                .Str("userData", m.GetUserData())
                                                .Int("appearance", m.GetAppearanceVolumeId())
                                                .Int("deletion", m.GetDeletionWaveId()));
        for (int c = 0; c < m.GetCaptionCount(); ++c) {
            const CModalityCaption& caption = *m.GetCaption(c);
            modalityCaptions.Add({m.GetModalityId(), caption.GetLanguageId()},
                                 CRecord("ModalityCaption")
                                     .Int("holder", m.GetModalityId())
                                     .Int("modality", caption.GetModalityId())
                                     .Int("question", caption.GetQuestionId())
                                     .Int("language", caption.GetLanguageId())
                                     .Str("short", caption.GetShortCaption()));
        }
    }
    modalities.AppendSortedTo(out);
    modalityCaptions.AppendSortedTo(out);

    CLines mergings;
    for (int i = 0; i < campaign.GetModalityMergingCount(); ++i) {
        const CModalityMerging& m = *campaign.GetModalityMerging(i);
        // Keyed by merge volume, master and child, so duplicate mergings produce two identical
        // adjacent lines.
        mergings.Add({m.GetMergeVolumeId(), m.GetMasterModalityId(), m.GetChildModalityId()},
                     CRecord("ModalityMerging")
                         .Int("volume", m.GetMergeVolumeId())
                         .Int("master", m.GetMasterModalityId())
                         .Int("child", m.GetChildModalityId()));
    }
    mergings.AppendSortedTo(out);

    // Every line, including the last, ends in a newline. A campaign with nothing in it still gives
    // its header line.
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace pelko_wave
