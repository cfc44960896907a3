#pragma once
// The platform log: three levels, one sink. The real build sends lines to SDL's log
// (logcat on Android); tests install a capturing sink and read the lines back.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace draug {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Replaces the sink; returns the previous one. An empty sink writes to stderr.
    static Sink SetSink(Sink sink);
};

// Collects every line written while it lives; restores the previous sink afterwards.
class LogCapture {
public:
    explicit LogCapture(bool alsoForward = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    Log::Sink previous_;
    bool forward_;
};

const char* LogLevelName(LogLevel level);

}  // namespace draug
