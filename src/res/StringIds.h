#pragma once

// The names of the string table's texts, for LoadString and the calls that take a text id: one
// constant per name that res/Strings.def gives a text.

#define TEXT(name, id, words) constexpr unsigned name = id;
#define UNNAMED_TEXT(id, words)
#include "res/Strings.def"
#undef TEXT
#undef UNNAMED_TEXT
