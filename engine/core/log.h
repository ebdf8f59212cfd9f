#pragma once
// The engine's log: standard error and log.txt in the data folder. Safe to call
// from any thread; each call writes one whole line.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

namespace log {

/// Opens (appends to) DIR/log.txt; until then lines go to standard error only.
void openFile(const std::filesystem::path& dataDir);
/// Closes the file; later lines go to standard error only.
void closeFile();
/// Lines below this level are dropped (default Info).
void setMinLevel(LogLevel level);
/// Mirror lines to standard error (default on; tests may turn it off).
void setEchoToStderr(bool on);

/// One line "[LEVEL] message" (DEBUG, INFO, WARNING, ERROR); line breaks inside
/// the message become spaces so the line stays whole.
void write(LogLevel level, std::string_view message);
inline void debug(std::string_view m) { write(LogLevel::Debug, m); }
inline void info(std::string_view m) { write(LogLevel::Info, m); }
inline void warning(std::string_view m) { write(LogLevel::Warning, m); }
inline void error(std::string_view m) { write(LogLevel::Error, m); }

/// The most recent lines (message text only, without prefix), oldest first; for
/// tests and the headless summary. Keeps at most 1000 lines.
std::vector<std::string> recent();
void clearRecent();
/// True when some recent line contains `needle`.
bool recentContains(std::string_view needle);

}  // namespace log
}  // namespace eng
