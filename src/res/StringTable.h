#pragma once

#include <QString>

#include <span>

// The program's string table: every user-visible text by its id. An unknown id gives an empty
// text.
QString LoadString(unsigned id);

// Adds the texts of a command to the table: its status-bar prompt and its tool tip, loaded as one
// text, the prompt, a newline and the tip (the tip alone for a command without a prompt). The
// commands' registrations add them (menus/CommandRegistry.h); setting them again replaces them,
// and a command with neither has no text. A text of the table itself takes precedence.
void SetCommandTexts(unsigned id, const char16_t* prompt, const char16_t* tip);

// The id of a count's sentence: the singular's for exactly one, the plural's for any other
// count, zero included.
constexpr unsigned CountTextId(long long count, unsigned singularId, unsigned pluralId)
{
    return count == 1 ? singularId : pluralId;
}

// One entry of the string table.
struct SStringEntry
{
    unsigned Id;
    const char16_t* Text;
};

// Every entry of the string table, sorted by id, without the commands' texts; for code that
// checks or lists the table itself.
std::span<const SStringEntry> GetStringTable();
