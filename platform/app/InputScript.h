#pragma once
// Input scripts: timed input for headless runs, tests and replays of recorded sessions.
// Text, one command a line, '#' starts a comment (format in docs/INPUT_SCRIPTS.md):
//
//   at 0.50 key Right down        keyboard key (Left Right Up Down A D W S Space LeftShift Escape Enter F3 F11)
//   at 0.80 key Right up
//   at 1.00 pad Jump down         gamepad-side button already mapped to a name
//   at 1.00 padbutton A down      gamepad button by its place, through the bindings
//   at 1.00 padaxis 1 0           gamepad stick
//   at 1.20 vbutton Jump down     on-screen button ("Jump", "Yes", "No", ...)
//   at 1.20 vaxis Vertical -1     on-screen stick axis
//   at 2.00 tap world 3.0 -2.0    pointer press and release at a world point
//   at 2.00 tap screen 640 360    ... or at a screen point (logical pixels)
//   at 2.10 pointer screen 700 300   move the pointer (also: pointer world X Y)
//   at 2.20 finger 3 down 700 300    a touch (finger id; -1 is the mouse's left button) goes
//   at 2.30 finger 3 move 720 310    down, moves and lifts at logical screen pixels; a finger
//   at 2.40 finger 3 up 720 310      going down also makes a tap
//   at 3.00 ui PlayButton         press the UI button on the entity of that name
//   at 4.00 scene SampleScene     (tests) load a scene
//
// Times are seconds of real time since the start. A recorded session instead lists its
// frames: "frame DT" starts a frame of DT real seconds, and the commands that follow it
// (without "at") belong to that frame. Both forms can be mixed. A recording holds key, pad,
// padaxis, pointer and finger lines: everything the window fed into the input, so a replay
// gives the game exactly the same calls in the same frames.
#include <cstdio>
#include <string>
#include <vector>

namespace draug {

class World;

class InputScript {
public:
    struct Command {
        double at = -1;   // real time, or -1 when it belongs to a recorded frame
        int frame = -1;   // index of the recorded frame it belongs to
        std::vector<std::string> words;
        int line = 0;
    };

    // Parses a script; on an error returns false with a message naming the file and line.
    bool Parse(const std::string& text, const std::string& fileName, std::string& error);
    bool Load(const std::string& path, std::string& error);

    bool HasFrames() const { return !frameDeltas_.empty(); }
    const std::vector<float>& FrameDeltas() const { return frameDeltas_; }

    // Applies every command due at this point: timed commands whose time has come (realTime
    // is the real time at the start of the frame) and those of recorded frame `frameIndex`.
    void Apply(World& world, double realTime, int frameIndex);
    bool Finished(double realTime, int frameIndex) const;
    double EndTime() const;

private:
    void Execute(World& world, const Command& c);
    std::vector<Command> commands_;
    std::vector<float> frameDeltas_;
    size_t next_ = 0;       // next timed command
    size_t nextFrame_ = 0;  // next command of a recorded frame
    std::string file_;
};

// Writes what a real session's input did, frame by frame, in the format above.
class InputRecorder {
public:
    bool Open(const std::string& path);
    void BeginFrame(float dt);
    void Event(const std::string& line);  // e.g. "key Right down"
    // Closes the file; false if anything written since Open was lost (a full disk, /dev/full).
    bool Close();
    bool IsOpen() const { return out_ != nullptr; }
    ~InputRecorder() { Close(); }

private:
    std::FILE* out_ = nullptr;
};

}  // namespace draug
