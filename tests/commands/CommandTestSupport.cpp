/*
 * Helpers for command tests that compare campaigns through their text dumps. DumpDiff keys each
 * dump line to a record so that two dumps can be compared field by field, and the *Text functions
 * render orders and matchings as short sorted or ordered strings. SaveAndReload writes a campaign
 * to a fresh SQLite file and loads it back as a dump, CheckCampaignFile runs SQLite's own checks
 * on such a file, and KeepsItsReferences walks the campaign's cross-references. RunSteps and
 * FailsWithoutChange call one command's Do, Undo and Redo directly and compare dumps after each
 * step. CCommandTest and CycleUndoRedo do the same through a CommandHistory, which takes ownership
 * of the command.
 */
#include "CommandTestSupport.h"

#include "app/WaveApp.h"
#include "model/Campaign.h"
#include "storage/DBAccessDAO.h"

#include <QFile>
#include <QMap>
#include <sqlite3.h>

namespace command_test {

// Comparisons rest on what DumpCampaign emits in its DUMP_STORED mode.
QString Dump(const pelko_wave::CCampaign& campaign)
{
    return pelko_wave::DumpCampaign(campaign, pelko_wave::DUMP_STORED);
}

namespace {

// Names and Values are parallel lists in line order. Key is what identifies the same record in two
// dumps.
struct SRecord
{
    QString Key;
    QStringList Names;
    QStringList Values;
};

// "Kind [id] name=value ...": values are quoted texts, {...} or [...] groups, or plain words.
SRecord ParseRecord(const QString& line)
{
    SRecord record;
    // `at` always points at the space before the next name=value pair, or is -1 once the line is
    // used up.
    qsizetype at = line.indexOf(u' ');
    const QString kind = line.left(at < 0 ? line.size() : at);
    QString id;
    if (at >= 0) {
        const qsizetype next = line.indexOf(u' ', at + 1);
        const QString word = line.mid(at + 1, next < 0 ? -1 : next - at - 1);
        // The second word is taken as an id only when it has no '='. In "Question 5 order=3", for
        // example, the id is "5" and the first pair is order=3.
        if (!word.contains(u'=')) {
            id = word;
            at = next;
        }
    }
    while (at >= 0 && at < line.size()) {
        const qsizetype equals = line.indexOf(u'=', at + 1);
        if (equals < 0)
            break;
        record.Names << line.mid(at + 1, equals - at - 1);
        qsizetype end = equals + 1;
        int depth = 0;
        bool quoted = false;
        // A value ends at the first space that is neither inside quotes nor inside a {...} or
        // [...] group. A backslash inside quotes skips the next character, so an escaped quote
        // does not end the text.
        for (; end < line.size(); ++end) {
            const QChar c = line[end];
            if (quoted) {
                if (c == u'\\')
                    ++end;
                else if (c == u'"')
                    quoted = false;
            } else if (c == u'"') {
                quoted = true;
            } else if (c == u'{' || c == u'[') {
                ++depth;
            } else if (c == u'}' || c == u']') {
                --depth;
            } else if (c == u' ' && depth == 0) {
                break;
            }
        }
        record.Values << line.mid(equals + 1, end - equals - 1);
        // The loop resumes from the space that ended the value. A value running to the end of the
        // line ends the loop.
        at = end < line.size() ? end : -1;
    }
    // The fields that name a record without an id.
    static const QMap<QString, int> naming = {
        {"Campaign", 0},         {"Counters", 0},        {"QuestionMatching", 2},
        {"ModalityMatching", 2}, {"QuestionCaption", 3}, {"ModalityCaption", 4},
        {"ModalityMerging", 3},
    };
    // A record with an id is keyed by kind and id. A kind in the table is keyed by its leading
    // pairs: QuestionCaption, for example, uses its first three name=value pairs, and Campaign and
    // Counters use the kind alone.
    if (!id.isEmpty()) {
        record.Key = kind + u' ' + id;
    } else if (naming.contains(kind)) {
        record.Key = kind;
        // A line with fewer pairs than the table asks for uses as many as it has.
        for (int i = 0; i < naming.value(kind) && i < record.Values.size(); ++i)
            record.Key += u' ' + record.Names[i] + u'=' + record.Values[i];
    } else {
        // Any other line keys on itself, so a change to it shows up as one removal plus one
        // addition.
        record.Key = line;
    }
    return record;
}

QString End(int volumeId)
{
    // The open end is written as "*" so that it reads apart from real volume ids.
    return volumeId == pelko_wave::OPEN_END_ID ? QStringLiteral("*") : QString::number(volumeId);
}

} // namespace

QString QuestionOrdersText(const pelko_wave::CCampaign& campaign)
{
    QStringList items;
    for (int i = 0; i < campaign.GetQuestionCount(); ++i) {
        const pelko_wave::CQuestion& q = *campaign.GetQuestion(i);
        // Each question becomes its shortcut followed by its order, so shortcut AGE with order 3
        // gives "AGE3", in campaign order.
        items << QStringLiteral("%1%2").arg(q.GetShortcut()).arg(q.GetOrder());
    }
    return items.join(u' ');
}

QString ResponseOrdersText(const pelko_wave::CQuestion& question, int languageId)
{
    QStringList items;
    for (const pelko_wave::CModality* m : question.GetModalities())
        items << QStringLiteral("%1%2")
                     .arg(m->GetShortCaption(languageId))
                     .arg(m->GetModalityOrder());
    return items.join(u' ');
}

QString MatchingsText(const pelko_wave::CCampaign& campaign)
{
    QStringList lines;
    for (int w = 0; w < campaign.GetWaveCount(); ++w) {
        const pelko_wave::CWave& wave = *campaign.GetWave(w);
        for (int v = 0; v < wave.GetVolumeCount(); ++v) {
            const pelko_wave::CVolume& volume = *wave.GetVolume(v);
            for (int i = 0; i < volume.GetQuestionMatchingCount(); ++i) {
                const auto& m = *volume.GetQuestionMatching(i);
                // For example, "Q12@4=10[4..*]" is a matching of question 12 held by volume 4,
                // with source 10, starting at volume 4 and left open at the end.
                lines << QStringLiteral("Q%1@%2=%3[%4..%5]")
                             .arg(m.GetQuestionId())
                             .arg(volume.GetVolumeId())
                             .arg(m.GetSourceId())
                             .arg(m.GetStartVolumeId())
                             .arg(End(m.GetEndVolumeId()));
            }
            for (int i = 0; i < volume.GetModalityMatchingCount(); ++i) {
                const auto& m = *volume.GetModalityMatching(i);
                lines << QStringLiteral("R%1@%2=%3[%4..%5]")
                             .arg(m.GetModalityId())
                             .arg(volume.GetVolumeId())
                             .arg(m.GetModalitySourceId())
                             .arg(m.GetStartVolumeId())
                             .arg(End(m.GetEndVolumeId()));
            }
        }
    }
    // Sorting as strings makes the text independent of the order in which waves and volumes store
    // their matchings.
    lines.sort();
    return lines.join(u' ');
}

QStringList DumpDiff(const QString& before, const QString& after)
{
    // QMap::insert replaces an earlier entry with the same key, so when several lines share a key
    // only the last one is compared.
    const auto parse = [](const QString& dump) {
        QMap<QString, std::pair<QString, SRecord>> records;
        for (const QString& line : dump.split(u'\n', Qt::SkipEmptyParts)) {
            SRecord record = ParseRecord(line);
            records.insert(record.Key, {line, record});
        }
        return records;
    };
    const auto from = parse(before);
    const auto to = parse(after);
    QStringList diff;
    // Removed and changed records come out in key order, followed by added ones in key order.
    for (auto it = from.cbegin(); it != from.cend(); ++it) {
        const auto found = to.constFind(it.key());
        if (found == to.cend()) {
            diff << QStringLiteral("- ") + it->first;
            continue;
        }
        // Identical lines need no field comparison.
        if (found->first == it->first)
            continue;
        const SRecord& a = it->second;
        const SRecord& b = found->second;
        // Fields are compared by position up to the shorter list, giving lines such as "Question 5
        // order: 3 -> 4".
        for (int i = 0; i < a.Names.size() && i < b.Names.size(); ++i) {
            if (a.Values[i] != b.Values[i])
                diff << QStringLiteral("%1 %2: %3 -> %4")
                            .arg(it.key(), a.Names[i], a.Values[i], b.Values[i]);
        }
    }
    for (auto it = to.cbegin(); it != to.cend(); ++it) {
        if (!from.contains(it.key()))
            diff << QStringLiteral("+ ") + it->first;
    }
    return diff;
}

QString SaveAndReload(const pelko_wave::CCampaign& campaign, const QString& path, QString* error)
{
    // Removing the old file first makes CreateDatabase start from an empty file.
    QFile::remove(path);
    CDBAccessDAO storage;
    storage.SetFilePath(path);
    if (!storage.CreateDatabase() || !storage.Save(campaign)) {
        if (error)
            *error = storage.GetErrorText();
        // On any failure the result is an empty string, with the storage's error text written out
        // when the caller asks for it.
        return QString();
    }
    // The writer is closed before a second access object opens the same file to load it.
    storage.Close();
    pelko_wave::CCampaign loaded;
    CDBAccessDAO reader;
    SLoadCampaignRecord record;
    record.Campaign = &loaded;
    record.DBAccess = &reader;
    record.Path = path;
    if (!LoadCampaign(record)) {
        if (error)
            *error = reader.GetErrorText();
        return QString();
    }
    reader.Close();
    // The result is the reloaded campaign's dump, for comparison with the dump of the campaign
    // that was saved.
    return Dump(loaded);
}

QString CheckCampaignFile(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even when it fails, so it is closed here as well.
        sqlite3_close(db);
        return QStringLiteral("cannot open ") + path;
    }
    QStringList problems;
    // integrity_check returns a single "ok" row when the file is sound, and foreign_key_check
    // returns no rows, so the result is empty exactly when neither reports a problem.
    for (const char* sql : {"PRAGMA integrity_check", "PRAGMA foreign_key_check"}) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                row << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, c)));
            if (row != QStringList{"ok"})
                problems << row.join(u' ');
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return problems.join(u'\n');
}

::testing::AssertionResult KeepsItsReferences(const pelko_wave::CCampaign& campaign)
{
    using namespace pelko_wave;
    using ::testing::AssertionFailure;
    // The open end counts as an existing end, while start, holding and appearance volumes must be
    // real volumes. The first broken reference found is the one reported.
    const auto volumeExists = [&](int id) { return campaign.FindVolume(id) != nullptr; };
    const auto endExists = [&](int id) { return id == OPEN_END_ID || volumeExists(id); };
    for (int i = 0; i < campaign.GetModalityCount(); ++i) {
        const CModality& modality = *campaign.GetModality(i);
        const CQuestion* question = campaign.GetQuestionById(modality.GetQuestionId());
        // A response is valid only if its question exists and also lists that same response
        // object.
        if (!question || question->FindModalityIndex(&modality) < 0)
            return AssertionFailure() << "response " << modality.GetModalityId()
                                      << " without its question " << modality.GetQuestionId();
        if (!volumeExists(modality.GetAppearanceVolumeId()))
            return AssertionFailure()
                   << "response " << modality.GetModalityId() << " appears in volume "
                   << modality.GetAppearanceVolumeId() << ", which is not in the campaign";
    }
    for (int i = 0; i < campaign.GetQuestionCount(); ++i) {
        const CQuestion& question = *campaign.GetQuestion(i);
        for (int r = 0; r < question.GetModalityCount(); ++r) {
            // Looking the response up by id must give back the very object the question holds, not
            // just one with the same id.
            if (campaign.GetModalityById(question.GetModality(r)->GetModalityId()) !=
                question.GetModality(r))
                return AssertionFailure() << "question " << question.GetQuestionId()
                                          << " lists a response the campaign has not";
        }
        if (!volumeExists(question.GetAppearanceVolumeId()))
            return AssertionFailure()
                   << "question " << question.GetQuestionId() << " appears in volume "
                   << question.GetAppearanceVolumeId() << ", which is not in the campaign";
    }
    for (int w = 0; w < campaign.GetWaveCount(); ++w) {
        for (int v = 0; v < campaign.GetWave(w)->GetVolumeCount(); ++v) {
            const CVolume& volume = *campaign.GetWave(w)->GetVolume(v);
            for (int i = 0; i < volume.GetQuestionMatchingCount(); ++i) {
                const CQuestionMatching& m = *volume.GetQuestionMatching(i);
                if (!campaign.GetQuestionById(m.GetQuestionId()) ||
                    !volumeExists(m.GetVolumeId()) || !volumeExists(m.GetStartVolumeId()) ||
                    !endExists(m.GetEndVolumeId()))
                    return AssertionFailure()
                           << "volume " << volume.GetVolumeId() << " holds a matching of question "
                           << m.GetQuestionId() << " [" << m.GetStartVolumeId() << ".."
                           << m.GetEndVolumeId() << "] naming what is not there";
            }
            for (int i = 0; i < volume.GetModalityMatchingCount(); ++i) {
                const CModalityMatching& m = *volume.GetModalityMatching(i);
                const CModality* modality = campaign.GetModalityById(m.GetModalityId());
                // A response matching must also name the same question as the response it matches.
                if (!modality || modality->GetQuestionId() != m.GetQuestionId() ||
                    !volumeExists(m.GetVolumeId()) || !volumeExists(m.GetStartVolumeId()) ||
                    !endExists(m.GetEndVolumeId()))
                    return AssertionFailure()
                           << "volume " << volume.GetVolumeId() << " holds a matching of response "
                           << m.GetModalityId() << " [" << m.GetStartVolumeId() << ".."
                           << m.GetEndVolumeId() << "] naming what is not there";
            }
        }
    }
    for (int i = 0; i < campaign.GetModalityMergingCount(); ++i) {
        const CModalityMerging& m = *campaign.GetModalityMerging(i);
        if (!volumeExists(m.GetMergeVolumeId()) ||
            !campaign.GetModalityById(m.GetMasterModalityId()) ||
            !campaign.GetModalityById(m.GetChildModalityId()))
            return AssertionFailure() << "a merging of " << m.GetChildModalityId() << " into "
                                      << m.GetMasterModalityId() << " in volume "
                                      << m.GetMergeVolumeId() << " names what is not there";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult RunSteps(CCmdVirtual& command, const pelko_wave::CCampaign& campaign,
                                    QString* afterDo, SStepRecords* records, bool leaveDone)
{
    // Traces Do, then Undo back to the starting dump, then Redo to the dump taken after Do. Unless
    // leaveDone is set, a second Undo must return to the start again.
    const QString before = Dump(campaign);
    std::unique_ptr<CCallBackInfo> record;
    if (!command.Do(record))
        return ::testing::AssertionFailure()
               << "Do failed: " << command.GetErrorText().toStdString();
    if (!record)
        return ::testing::AssertionFailure() << "Do made no record";
    const QString done = Dump(campaign);
    if (afterDo)
        *afterDo = done;
    if (records)
        records->AfterDo = std::move(record);

    // The record is cleared before each step, so a step that makes no record is caught rather than
    // passing on the previous one.
    record.reset();
    if (!command.Undo(record) || !record)
        return ::testing::AssertionFailure() << "Undo failed or made no record";
    if (auto same = SameDump(Dump(campaign), before); !same)
        return ::testing::AssertionFailure() << "Undo: " << same.message();
    if (records)
        records->AfterUndo = std::move(record);

    record.reset();
    if (!command.Redo(record) || !record)
        return ::testing::AssertionFailure() << "Redo failed or made no record";
    if (auto same = SameDump(Dump(campaign), done); !same)
        return ::testing::AssertionFailure() << "Redo: " << same.message();
    if (records)
        records->AfterRedo = std::move(record);
    // With leaveDone the campaign stays in its state after Redo, for checks that need the command
    // applied.
    if (leaveDone)
        return ::testing::AssertionSuccess();

    record.reset();
    if (!command.Undo(record))
        return ::testing::AssertionFailure() << "second Undo failed";
    if (auto same = SameDump(Dump(campaign), before); !same)
        return ::testing::AssertionFailure() << "second Undo: " << same.message();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult FailsWithoutChange(CCmdVirtual& command,
                                              const pelko_wave::CCampaign& campaign)
{
    // A failed Do must return false, make no record and leave the dump unchanged.
    const QString before = Dump(campaign);
    std::unique_ptr<CCallBackInfo> record;
    if (command.Do(record))
        return ::testing::AssertionFailure() << "Do succeeded";
    if (record)
        return ::testing::AssertionFailure() << "a failed Do left a record";
    if (auto same = SameDump(Dump(campaign), before); !same)
        return ::testing::AssertionFailure()
               << "a failed Do changed the campaign: " << same.message();
    return ::testing::AssertionSuccess();
}

} // namespace command_test

bool CCommandTest::Execute(std::unique_ptr<CCmdVirtual> command)
{
    // On failure the command stays in the parameter and is deleted when this returns.
    return m_history.Execute(command);
}

std::unique_ptr<CCallBackInfo> CCommandTest::ExecuteForRecord(std::unique_ptr<CCmdVirtual> command)
{
    // The raw pointer is kept because a successful Execute leaves `command` null once the history
    // takes the command. The pointer stays usable while the history keeps the entry.
    const CCmdVirtual* done = command.get();
    if (!m_history.Execute(command))
        return nullptr;
    return done->CreateCallBackInfo();
}

::testing::AssertionResult CCommandTest::ExecuteAndCycle(std::unique_ptr<CCmdVirtual> command,
                                                         int cycles)
{
    const QString before = Dump();
    std::unique_ptr<CCmdVirtual> held = std::move(command);
    if (!m_history.Execute(held))
        return ::testing::AssertionFailure() << "Do failed: " << held->GetErrorText().toStdString();
    // The dump after Do is taken here, before the first Undo runs, and serves as the target of
    // every Redo.
    return CycleUndoRedo(
        m_history, [this] { return Dump(); }, before, Dump(), cycles);
}

::testing::AssertionResult CycleUndoRedo(CommandHistory& history,
                                         const std::function<QString()>& dump,
                                         const QString& before, const QString& after, int cycles)
{
    // Each cycle must bring the dump back to `before` on Undo and to `after` on Redo. Failures
    // report the 1-based cycle number, and zero cycles succeed at once.
    for (int i = 0; i < cycles; ++i) {
        if (!history.Undo())
            return ::testing::AssertionFailure() << "Undo " << i + 1 << " failed";
        if (auto same = SameDump(dump(), before); !same)
            return ::testing::AssertionFailure() << "after Undo " << i + 1 << ":" << same.message();
        if (!history.Redo())
            return ::testing::AssertionFailure() << "Redo " << i + 1 << " failed";
        if (auto same = SameDump(dump(), after); !same)
            return ::testing::AssertionFailure() << "after Redo " << i + 1 << ":" << same.message();
    }
    return ::testing::AssertionSuccess();
}
