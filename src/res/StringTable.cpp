#include "res/StringTable.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Every text of res/Strings.def, in its order: sorted by id, each id once (checked below).
constexpr SStringEntry kStrings[] = {
#define TEXT(name, id, words) {id, words},
#define UNNAMED_TEXT(id, words) {id, words},
#include "res/Strings.def"
#undef TEXT
#undef UNNAMED_TEXT
};

constexpr bool IsSortedWithoutDuplicates()
{
    for (std::size_t i = 1; i < std::size(kStrings); ++i) {
        if (kStrings[i - 1].Id >= kStrings[i].Id)
            return false;
    }
    return true;
}

static_assert(IsSortedWithoutDuplicates(), "the string table must be sorted by id, each id once");

// The texts the commands' registrations add, by command id. Workers read texts while the
// interface thread may still register commands.
struct SCommandTexts
{
    std::mutex Mutex;
    std::map<unsigned, QString> Texts;
};

SCommandTexts& CommandTexts()
{
    static SCommandTexts texts;
    return texts;
}

} // namespace

QString LoadString(unsigned id)
{
    // The length of each text, measured once.
    static const std::vector<qsizetype> lengths = [] {
        std::vector<qsizetype> measured;
        measured.reserve(std::size(kStrings));
        for (const SStringEntry& entry : kStrings)
            measured.push_back(qsizetype(std::char_traits<char16_t>::length(entry.Text)));
        return measured;
    }();
    const auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                     [](const SStringEntry& e, unsigned v) { return e.Id < v; });
    if (it != std::end(kStrings) && it->Id == id) {
        // The table's texts live as long as the program: the string reads them where they are.
        return QString::fromRawData(reinterpret_cast<const QChar*>(it->Text),
                                    lengths[size_t(it - std::begin(kStrings))]);
    }
    SCommandTexts& commands = CommandTexts();
    const std::lock_guard lock(commands.Mutex);
    const auto command = commands.Texts.find(id);
    return command == commands.Texts.end() ? QString() : command->second;
}

void SetCommandTexts(unsigned id, const char16_t* prompt, const char16_t* tip)
{
    QString text = prompt ? QString::fromUtf16(prompt) : QString();
    if (tip)
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromUtf16(tip);
    SCommandTexts& commands = CommandTexts();
    const std::lock_guard lock(commands.Mutex);
    if (text.isEmpty())
        commands.Texts.erase(id);
    else
        commands.Texts[id] = text;
}

std::span<const SStringEntry> GetStringTable()
{
    return kStrings;
}
