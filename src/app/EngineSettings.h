#pragma once

// The settings the engine is handed, made from what the application holds: the windows and the
// batch run call the engine with them.

class IWaveApp;
struct SDifferenceSettings;
struct SMatchingSettings;
namespace pelko_wave {
struct SReportPathSettings;
}

// The difference options in force, the caption language rule and the campaign's default
// language. The options are borrowed from the application.
SDifferenceSettings GetDifferenceSettings(const IWaveApp& app);

// The n-gram options, the type rule and the caption libraries (borrowed, and only when there are
// caption groups too) that the matching methods follow; the defaults, without libraries, when
// there is no application.
SMatchingSettings GetMatchingSettings(const IWaveApp* app);

// The campaign's name and file and the command line's output path, naming the report file of
// a command-line run.
pelko_wave::SReportPathSettings GetReportPathSettings(IWaveApp& app);
