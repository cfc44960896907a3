#include "app/InputScript.h"

#include <algorithm>
#include <initializer_list>
#include <cctype>
#include <string_view>

#include "core/Numbers.h"
#include "io/TextFile.h"
#include "core/World.h"
#include "input/Input.h"
#include "log/Log.h"
#include "render/Camera.h"

namespace draug {
namespace {

// The most words a line holds: "at TIME finger ID down X Y".
constexpr size_t kMostWords = 7;

// Every number of a command is a float in the end (positions, axes); one that a float cannot
// hold, or that is not finite, is refused while parsing, so running never meets it.
bool IsFloat(const std::string& s) {
    float f;
    return ParseFloat(s, f);
}

// "" when the words at `at` are all numbers, else `what` and the first word that is not one.
std::string Floats(const std::vector<std::string>& w, std::initializer_list<size_t> at, const std::string& what) {
    // Indexes the words directly, so the word count must have been checked before this is called.
    for (size_t i : at)
        if (!IsFloat(w[i])) return what + ", got '" + w[i] + "' (not a finite number in float range)";
    return "";
}

// The words of a line, split at white space. No command has more than kMostWords: of a line
// of millions of words one more is kept, enough for it to be refused, not all of them.
std::vector<std::string> Words(std::string_view line) {
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::vector<std::string> words;
    for (size_t at = 0; words.size() <= kMostWords;) {
        while (at < line.size() && space(line[at])) ++at;
        if (at == line.size()) break;
        size_t end = at;
        while (end < line.size() && !space(line[end])) ++end;
        words.emplace_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

float FloatOf(const std::string& s) {
    float f = 0;
    ParseFloat(s, f);  // checked when parsed
    return f;
}

// Number of words each command takes after its name, and whether its arguments check out.
std::string Check(const std::vector<std::string>& w) {
    const std::string& c = w[0];
    // The command's name is w[0], so n arguments mean n + 1 words: "key Right down" has three and
    // passes need(2). Here and in the whole of Check an empty string means no problem.
    auto need = [&](size_t n) { return w.size() == n + 1 ? std::string() : c + " takes " + std::to_string(n) + " arguments"; };
    auto updown = [&](size_t i) { return w[i] == "down" || w[i] == "up" ? std::string() : "expected down or up, got '" + w[i] + "'"; };
    if (c == "key") {
        if (auto e = need(2); !e.empty()) return e;
        Key k;
        if (!KeyFromName(w[1], k)) return "unknown key '" + w[1] + "'";
        return updown(2);
    }
    if (c == "pad" || c == "vbutton") {
        if (auto e = need(2); !e.empty()) return e;
        return updown(2);
    }
    if (c == "padbutton") {
        if (auto e = need(2); !e.empty()) return e;
        PadButton b;
        if (!PadButtonFromName(w[1], b)) return "unknown pad button '" + w[1] + "'";
        return updown(2);
    }
    if (c == "padaxis") {
        if (auto e = need(2); !e.empty()) return e;
        // The range is not checked here: "padaxis 3 0" is accepted, and Execute clamps it to 1 and
        // 0.
        return Floats(w, {1, 2}, "padaxis takes two numbers");
    }
    if (c == "vaxis") {
        if (auto e = need(2); !e.empty()) return e;
        return Floats(w, {2}, "vaxis takes a name and a number");
    }
    if (c == "tap" || c == "pointer") {
        if (auto e = need(3); !e.empty()) return e;
        if (w[1] != "world" && w[1] != "screen") return "expected world or screen, got '" + w[1] + "'";
        return Floats(w, {2, 3}, c + " takes two numbers");
    }
    if (c == "finger") {
        if (auto e = need(4); !e.empty()) return e;
        int64_t id = 0;
        if (!ParseInt64(w[1], id)) return "finger takes a whole-number id, got '" + w[1] + "'";
        if (w[2] != "down" && w[2] != "move" && w[2] != "up") return "expected down, move or up, got '" + w[2] + "'";
        return Floats(w, {3, 4}, "finger takes two numbers for its position");
    }
    if (c == "release") return need(0);
    if (c == "ui" || c == "scene") return need(1);
    return "unknown command '" + c + "'";
}

}  // namespace

bool InputScript::Parse(const std::string& text, const std::string& fileName, std::string& error) {
    file_ = fileName;
    commands_.clear();
    frameDeltas_.clear();
    next_ = 0;
    nextFrame_ = 0;
    // The text is read in place, a line and a word at a time.
    std::string_view rest = text;
    int n = 0;
    while (!rest.empty()) {
        ++n;
        std::string_view line = rest.substr(0, rest.find('\n'));
        rest.remove_prefix(std::min(rest.size(), line.size() + 1));
        line = line.substr(0, line.find('#'));
        std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        auto fail = [&](const std::string& what) {
            error = fileName + ":" + std::to_string(n) + ": " + what;
            return false;
        };
        if (words[0] == "frame") {
            double dt;
            if (words.size() != 2 || !ParseDouble(words[1], dt) || dt < 0 || dt > 1) return fail("frame takes a time step in seconds (0 to 1), got '" + (words.size() > 1 ? words[1] : "") + "'");
            frameDeltas_.push_back(static_cast<float>(dt));
            continue;
        }
        Command c;
        c.line = n;
        if (words[0] == "at") {
            if (words.size() < 3 || !ParseDouble(words[1], c.at) || c.at < 0) return fail("'at' takes a time in seconds (a finite number, 0 or more) and a command");
            words.erase(words.begin(), words.begin() + 2);
        } else if (frameDeltas_.empty()) {
            return fail("a command needs 'at TIME' (or must follow a 'frame' line)");
        } else {
            c.frame = static_cast<int>(frameDeltas_.size()) - 1;
        }
        if (auto e = Check(words); !e.empty()) return fail(e);
        c.words = std::move(words);
        commands_.push_back(std::move(c));
    }
    // Timed commands in time order; recorded ones keep their frame order.
    std::stable_sort(commands_.begin(), commands_.end(), [](const Command& a, const Command& b) {
        double ta = a.at >= 0 ? a.at : 0, tb = b.at >= 0 ? b.at : 0;
        if (a.frame != b.frame) return a.frame < b.frame;
        return ta < tb;
    });
    return true;
}

bool InputScript::Load(const std::string& path, std::string& error) {
    std::string text, why;
    switch (ReadTextFile(path, kInputScriptLimit, text, &why)) {
        case ReadStatus::Ok: return Parse(text, path, error);
        case ReadStatus::TooLarge: error = path + ": refused, " + LimitText(kInputScriptLimit); return false;
        case ReadStatus::Missing: error = path + ": cannot be read (no such file)"; return false;
        case ReadStatus::Failed: error = path + ": cannot be read (" + why + ")"; return false;
    }
    return false;
}

// Runs all that is due, not one command a call, so a long frame catches up and commands of skipped
// frame indexes are still played. Timed commands run before the recorded ones due in the same
// call.
void InputScript::Apply(World& world, double realTime, int frameIndex) {
    // Slack for rounding: a command at 0.5 still runs when realTime reads 0.4999999999.
    constexpr double kEps = 1e-9;
    // Timed commands sort first (by time), then the recorded frames' (by frame): each kind
    // has its own cursor, so a timed command still to come never holds up a recorded frame.
    while (next_ < commands_.size() && commands_[next_].frame < 0 && commands_[next_].at <= realTime + kEps)
        Execute(world, commands_[next_++]);
    while (nextFrame_ < commands_.size() && commands_[nextFrame_].frame < 0) ++nextFrame_;
    while (nextFrame_ < commands_.size() && commands_[nextFrame_].frame <= frameIndex) Execute(world, commands_[nextFrame_++]);
}

bool InputScript::Finished(double realTime, int frameIndex) const {
    // The timed cursor stops at the first command with a frame, since no timed one can follow it
    // in the sorted list.
    bool timedDone = next_ >= commands_.size() || commands_[next_].frame >= 0;
    // The frame cursor passes the timed commands inside Apply, so a script with commands is not
    // finished before Apply has run. With three "frame" lines the last condition holds from index
    // 2 on.
    return timedDone && nextFrame_ >= commands_.size() && (frameDeltas_.empty() || frameIndex + 1 >= static_cast<int>(frameDeltas_.size()));
}

double InputScript::EndTime() const {
    double t = 0;
    // Commands of recorded frames have at = -1 and cannot raise the maximum; a script without
    // timed commands gives 0.
    for (auto& c : commands_) t = std::max(t, c.at);
    return t;
}

// Relies on Check for the word count, the names and the numbers; results of the name and number
// lookups are not tested again.
void InputScript::Execute(World& world, const Command& c) {
    Input& in = world.GetInput();
    const auto& w = c.words;
    auto isDown = [&](size_t i) { return w[i] == "down"; };
    // World points are converted when the command runs, so they follow the main camera of that
    // moment. Without a camera the numbers are used as screen coordinates.
    auto screenOf = [&](float x, float y, bool worldSpace) {
        Vec2 p{x, y};
        if (!worldSpace) return p;
        Camera* cam = world.MainCamera();
        return cam ? cam->WorldToScreen({p.x, p.y, 0}) : p;
    };
    if (w[0] == "key") {
        Key k;
        KeyFromName(w[1], k);
        in.KeyEvent(k, isDown(2));
    } else if (w[0] == "pad") {
        in.PadButtonEvent(w[1], isDown(2));
    } else if (w[0] == "padbutton") {
        PadButton b;
        PadButtonFromName(w[1], b);
        in.PadEvent(b, isDown(2));
    } else if (w[0] == "padaxis") {
        in.SetPadAxis(std::clamp(FloatOf(w[1]), -1.0f, 1.0f), std::clamp(FloatOf(w[2]), -1.0f, 1.0f));
    } else if (w[0] == "vbutton") {
        in.VirtualButtonEvent(w[1], isDown(2));
    } else if (w[0] == "vaxis") {
        in.SetVirtualAxis(w[1], FloatOf(w[2]));
    } else if (w[0] == "tap") {
        // Press and release go to the input in the same call, at the same point.
        Vec2 p = screenOf(FloatOf(w[2]), FloatOf(w[3]), w[1] == "world");
        in.PointerButton(p, true);
        in.PointerButton(p, false);
    } else if (w[0] == "finger") {
        int64_t id = 0;
        ParseInt64(w[1], id);
        Vec2 p{FloatOf(w[3]), FloatOf(w[4])};
        if (w[2] == "down") in.FingerDown(id, p);
        else if (w[2] == "move") in.FingerMove(id, p);
        else in.FingerUp(id, p);
    } else if (w[0] == "pointer") {
        in.PointerMoved(screenOf(FloatOf(w[2]), FloatOf(w[3]), w[1] == "world"));
    } else if (w[0] == "ui") {
        in.PressUiButton(w[1]);
    } else if (w[0] == "scene") {
        world.LoadScene(w[1]);
    }
}

bool InputRecorder::Open(const std::string& path) {
    Close();
    out_ = std::fopen(path.c_str(), "w");
    if (!out_) return false;
    std::fprintf(out_, "# draugheim input recording\n");
    return true;
}

// Nine significant digits are enough to read back exactly the same float, so a replay gets the
// recorded time step unchanged.
void InputRecorder::BeginFrame(float dt) {
    if (out_) std::fprintf(out_, "frame %.9g\n", dt);
}

// The line belongs to the latest "frame" line, so BeginFrame has to be called first; Parse refuses
// a command that has neither a frame before it nor "at".
void InputRecorder::Event(const std::string& line) {
    if (out_) std::fprintf(out_, "%s\n", line.c_str());
}

bool InputRecorder::Close() {
    if (!out_) return true;
    bool ok = std::fflush(out_) == 0 && !std::ferror(out_);
    ok = std::fclose(out_) == 0 && ok;
    out_ = nullptr;
    return ok;
}

}  // namespace draug
