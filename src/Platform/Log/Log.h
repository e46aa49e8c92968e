#pragma once
// The platform's one log path. Every module writes its error and warning lines
// here; they go to stderr until the engine sets a sink (its log file, set with
// HGE_LOGFILE), and to stderr again once the sink is cleared. Thread-safe.
#include <functional>
#include <string>

namespace platform
{
namespace logging
{
// Gets each line without its newline, and the module that wrote it ("render",
// "audio"; null for modules whose lines name themselves).
using Sink = std::function<void(const char* source, const std::string& line)>;

// Returns the sink it replaces, so a layer above can pass on what it does not
// handle and put the old one back. Empty: back to stderr.
Sink SetSink(Sink sink);

// One line, without its newline.
void Write(const std::string& line, const char* source = nullptr);

// Where a line goes without a sink: stderr, after "<source>: " when a source
// is given.
void ToStderr(const char* source, const std::string& line);
void Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Lines meant for the player's terminal (script print output, a fatal script
// state): stderr whatever the sink.
void Console(const std::string& line);
} // namespace logging
} // namespace platform
