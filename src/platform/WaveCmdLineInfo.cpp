/*
 * Turns the program's arguments into the settings of a window start or a batch run.
 * ParseCommandLine decides for each word whether it is a switch and hands it to ParseParam, which
 * splits it into name and value and sets the matching field; the first refused word stops the
 * parse with an error text. ReadListFile runs afterwards to replace ".txt" sources by the paths
 * they list. The matching-method getters store their defaults on first call when no method was
 * given.
 */
#include "platform/WaveCmdLineInfo.h"

#include "platform/FormatString.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <QFile>
#include <QFileInfo>

namespace {

// These are the names IsSwitchName accepts after "/". A name that ParseParam handles but that is
// missing here is still taken after "-", while "/NAME" becomes a plain word.
const char* const kSwitchNames[] = {"?", "LINKQ", "SOURCE", "TARGET", "OUTPUT", "A",
                                    "I", "X",     "M",      "N",      "C",      "R"};

// The name and value of a switch: the name is the text before the first ':' when that ':' is
// not the last character, else the whole argument.
void SplitSwitch(const QString& param, QString& name, QString& value)
{
    // Only the first colon splits, so "SOURCE:C:\a.zoz" gives the value "C:\a.zoz". A colon at the
    // end stays in the name, so "A:" becomes the name "A:", which no switch has and ParseParam
    // refuses.
    const qsizetype colon = param.indexOf(u':');
    if (colon >= 0 && colon + 1 < param.size()) {
        name = param.left(colon).toUpper();
        value = param.mid(colon + 1);
    } else {
        name = param.toUpper();
        value.clear();
    }
}

// Method letters of the "M" and "N" switches by method id (a space: no letter).
constexpr char kQuestionMethodLetters[] = "ISCL U";
// A letter's position is its method id: for questions I=0, S=1, C=2, L=3, U=5, and for responses
// I=0, E=1, C=2, O=3, U=5. The space at position 4 leaves id 4 without a letter, and AppendMethods
// skips it.
constexpr char kResponseMethodLetters[] = "IECO U";

} // namespace

bool CWaveCmdLineInfo::IsSwitchName(const QString& word)
{
    // One leading sign is dropped and the name is cut at its first colon, so "/source:/data/a.zoz"
    // is checked as "SOURCE".
    QString name = word.startsWith(u'/') || word.startsWith(u'-') ? word.mid(1) : word;
    const qsizetype colon = name.indexOf(u':');
    if (colon >= 0)
        name.truncate(colon);
    name = name.toUpper();
    for (const char* known : kSwitchNames) {
        if (name == QLatin1String(known))
            return true;
    }
    return false;
}

bool CWaveCmdLineInfo::ParseCommandLine(const QStringList& arguments)
{
    m_errorText.clear();
    // Arguments are handled in order and the first refused one ends the parse; fields set by
    // earlier arguments stay set.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        // "-" always starts a switch; "/" only when it names one, since paths start with it too.
        const bool isSwitch =
            word.startsWith(u'-') || (word.startsWith(u'/') && IsSwitchName(word));
        const QString param = isSwitch ? word.mid(1) : word;
        if (!ParseParam(param, isSwitch, i + 1 == arguments.size())) {
            // The word is quoted as typed, sign included, before the string-table text for an
            // unknown switch or a second file.
            m_errorText = FormatString(QStringLiteral("%s: %s"),
                                       {word, LoadString(isSwitch ? IDS_CMDLINE_UNKNOWN_SWITCH
                                                                  : IDS_CMDLINE_SECOND_FILE)});
            return false;
        }
    }
    return true;
}

bool CWaveCmdLineInfo::ParseParam(const QString& param, bool isSwitch, bool isLast)
{
    if (!isSwitch) {
        // Only one plain word is taken; it also makes the start open that file rather than a new
        // one.
        if (!m_fileName.isEmpty())
            return false;
        m_fileName = param;
        m_shellCommand = FileOpen;
        return true;
    }

    QString name;
    QString value;
    SplitSwitch(param, name, value);
    // A switch that takes a value gets an empty one when none was given. TARGET, OUTPUT and LINKQ
    // keep the last value given, SOURCE collects each value in order, and C and R ignore any
    // value.
    if (name == u"?") {
        m_help = true;
    } else if (name == u"LINKQ") {
        m_linkQuestion = value;
    } else if (name == u"TARGET") {
        m_target = value;
    } else if (name == u"OUTPUT") {
        m_output = value;
    } else if (name == u"SOURCE") {
        m_sources.append(value);
    } else if (name == u"A" || name == u"I" || name == u"X") {
        // Only whether Q and R appear counts, in either case, and other letters are ignored. Each
        // occurrence sets both flags, so a later "/A:Q" clears the new-responses flag set by an
        // earlier "/A:QR".
        const QString upper = value.toUpper();
        const bool questions = upper.contains(u'Q');
        const bool responses = upper.contains(u'R');
        if (name == u"A") {
            m_allowNewQuestions = questions;
            m_allowNewResponses = responses;
        } else if (name == u"I") {
            m_ignoreUnmatchedQuestions = questions;
            m_ignoreUnmatchedResponses = responses;
        } else {
            m_breakQuestionMatchings = questions;
            m_breakResponseMatchings = responses;
        }
    } else if (name == u"M") {
        AppendMethods(value, kQuestionMethodLetters, m_questionMethods);
    } else if (name == u"N") {
        AppendMethods(value, kResponseMethodLetters, m_responseMethods);
    } else if (name == u"C") {
        m_keepSourceCodes = true;
    } else if (name == u"R") {
        m_reportOnly = true;
    } else {
        return false;
    }
    return true;
}

void CWaveCmdLineInfo::AppendMethods(const QString& letters, const char* codes, QList<int>& methods)
{
    // Letters keep their order, the first occurrence of a method wins and unknown letters are
    // skipped: "N:cxec" gives ids 2 then 1, and repeated switches add to the same list.
    for (const QChar c : letters.toUpper()) {
        for (int id = 0; codes[id] != '\0'; ++id) {
            if (codes[id] != ' ' && c == QLatin1Char(codes[id])) {
                if (!methods.contains(id))
                    methods.append(id);
                break;
            }
        }
    }
}

bool CWaveCmdLineInfo::ReadListFile()
{
    bool allRead = true;
    m_unreadableListFiles.clear();
    // i only moves past entries that are kept or inserted, so none is read twice. Sources a.zoz,
    // list.txt (lines x, y), b.zoz become a.zoz, x, y, b.zoz, and a ".txt" path inside list.txt is
    // left as a source.
    for (qsizetype i = 0; i < m_sources.size();) {
        const QString entry = m_sources[i];
        if (QFileInfo(entry).suffix().compare(u"txt", Qt::CaseInsensitive) != 0) {
            ++i;
            continue;
        }
        QStringList paths;
        QFile file(entry);
        // Only a regular file is read: a FIFO or a device could block the run for ever.
        if (QFileInfo(entry).isFile() && file.open(QIODevice::ReadOnly)) {
            while (!file.atEnd()) {
                QByteArray line = file.readLine();
                // Every trailing line break is stripped, so lines ending in "\r\n" lose both
                // characters. Other whitespace stays in the path, though a line of whitespace only
                // is skipped.
                while (line.endsWith('\n') || line.endsWith('\r'))
                    line.chop(1);
                const QString path = QString::fromLocal8Bit(line);
                if (!path.trimmed().isEmpty())
                    paths.append(path);
            }
        } else {
            // An unreadable list file is removed like a read one, with nothing put in its place,
            // and the loop goes on with the remaining sources.
            allRead = false;
            m_unreadableListFiles.append(entry);
        }
        m_sources.remove(i);
        for (const QString& path : paths)
            m_sources.insert(i++, path);
    }
    // The error text is set only on failure; a full read leaves any earlier text as it was.
    if (!allRead)
        m_errorText = FormatString(LoadString(IDS_CMDLINE_LIST_FILE_UNREADABLE),
                                   {m_unreadableListFiles.join(QStringLiteral("', '"))});
    return allRead;
}

const QList<int>& CWaveCmdLineInfo::GetQuestionMatchingMethods()
{
    // The defaults are stored, so later calls return the same list. Questions {1, 2, 3} are S, C,
    // L, and responses {2, 1} are C then E.
    if (m_questionMethods.isEmpty())
        m_questionMethods = {1, 2, 3};
    return m_questionMethods;
}

const QList<int>& CWaveCmdLineInfo::GetResponseMatchingMethods()
{
    if (m_responseMethods.isEmpty())
        m_responseMethods = {2, 1};
    return m_responseMethods;
}

QString CWaveCmdLineInfo::GetUsageText()
{
    return QStringLiteral(
        "\n"
        "Starts PelkoPlim, optionally adding a new wave to an existing PelkoPlim \n"
        "campaign without showing the user-interface.\n"
        "\n"
        "USAGE:\n"
        "  plim /source:\"path\" [/source:\"path\" [...]] \n"
        "         [/target:\"path\"] [/output:\"path\"] \n"
        "         [/LINKQ:\"shortcut\"] \n"
        "         [/A:[Q|R]] [/X:[Q|R]] [/I:[Q|R]] \n"
        "         [/M:[I|S|C|L|U]] [/N:[I|E|C|O|U]] [/C] [/R]\n"
        "\n"
        "where\n"
        "  /source:\"path\"  Specifies a source questionnaire to add to the campaign: \n"
        "                    a ZOZ, Triple-S or Dimensions file, read as the format \n"
        "                    its content shows\n"
        "  /target:\"path\"  Specifies the DUV to add the new wave to. If one is not \n"
        "                    specified, a new DUV will be created \n"
        "  /output:\"path\"  Specifies the file where results of the (attempted) \n"
        "                    reconciliation will be saved\n"
        "\n"
        "  /LINKQ:\"shortcut\"  Identifies the link question for the volumes \n"
        "  /A  Specifies that new questions and/or responses may be added \n"
        "      to the campaign\n"
        "        Q  Allow new questions \n"
        "        R  Allow new responses \n"
        "  /X  Specifies that existing question and/or response matchings may \n"
        "      be broken\n"
        "        Q  Break question matchings \n"
        "        R  Break response matchings\n"
        "  /I  Ignore unmatched source questions and/or responses\n"
        "        Q  Ignore unmatched questions \n"
        "        R  Ignore unmatched responses\n"
        "  /M  Specify question matching methods, in order\n"
        "        I  Internal code \n"
        "        S  Shortcut\n"
        "        C  Short caption \n"
        "        L  Long caption\n"
        "        U  User data\n"
        "  /N  Specify response matching methods, in order\n"
        "        I  Internal code \n"
        "        E  Entry code\n"
        "        C  Short caption \n"
        "        O  Response order\n"
        "        U  User data\n"
        "  /C  New responses keep their source codes as ids when free\n"
        "  /R  Do not save changes to the DUV, generate a report only\n"
        "\n"
        "Example:\n"
        "\n"
        "  plim /target:\"/data/study.duv\" /source:\"/data/wave7.zoz\" "
        "/output:\"/data/wave7.html\" \n"
        "       /A:QR\n"
        "\n"
        "\n");
}
