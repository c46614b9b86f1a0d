#pragma once

// Windows language ids of the languages the tests write captions in.
inline constexpr int kEnglishUs = 0x0409; // 1033
inline constexpr int kEnglishUk = 0x0809; // 2057
inline constexpr int kEnglishAustralia = 0x0C09;
inline constexpr int kFrench = 0x040C; // 1036
inline constexpr int kFrenchCanada = 0x0C0C;
inline constexpr int kGerman = 0x0407;
