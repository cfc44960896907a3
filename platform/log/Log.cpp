/*
 * Passes each line to one process-wide sink, or to stderr while none is set. LogCapture installs
 * itself as that sink and puts the earlier one back when destroyed, so nested captures must end in
 * reverse order.
 */
#include "log/Log.h"

#include <cstdio>

namespace draug {
namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& sink = CurrentSink();
    if (sink) {
        sink(level, text);
        return;
    }
    // A string_view need not end in a null, so its length goes along as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture(bool alsoForward) : forward_(alsoForward) {
    // The sink holds this object's address, so the capture must stay in place until its destructor
    // takes the sink out.
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
        if (forward_ && previous_) previous_(level, text);
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (const auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace draug
