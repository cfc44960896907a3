#pragma once
// A loaded, checked animation graph (content/anim/NAME.json; the format is described at the
// top of anim/Animator.h). Graphs are shared by every Animator that uses them and are read once
// per file.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace draug {

struct AnimationGraph {
    enum class ParamKind { Bool, Float, Trigger };
    struct Param {
        std::string name;
        ParamKind kind;
    };
    struct State {
        std::string name;
        std::string sheet;      // the graph's sheet unless the state names its own
        std::string animation;  // the sheet animation it shows
        // The animation's frame names, shared by every state of the graph that shows it.
        std::shared_ptr<const std::vector<std::string>> frames;
        float fps = 10;
        bool loop = true;
        float speed = 1;
        std::vector<int> events;  // indices into `events`
    };
    enum class Test { Set, Equals, NotEquals, Greater, Less };
    struct Condition {
        int param = -1;
        Test test = Test::Set;
        float value = 0;  // bools as 0 / 1
    };
    struct Transition {
        bool fromAny = false;
        std::vector<int> from;
        int to = -1;
        std::vector<Condition> when;
        std::optional<float> exitTime;
    };
    struct Event {
        int state = -1;
        int frame = 0;
        std::string call;  // "Class.Operation", or empty for a switch of a child entity
        std::string className, operation;
        std::string child;  // "activate"/"deactivate": path of a child of the animated entity
        bool activate = false;
        std::string sound;  // "sound": a clip played as a one-shot
    };

    std::string name;
    std::string file;  // as shown in messages: content/anim/NAME.json
    std::string sheet;
    std::vector<Param> params;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::vector<Event> events;
    int defaultState = 0;

    // By name, -1 when the graph has none.
    int FindState(const std::string& n) const;
    int FindParam(const std::string& n) const;
    // The indices by name, kept by the reader as it adds states and parameters.
    std::map<std::string, int> stateIndex, paramIndex;

    // Names asked for at run time that the graph does not have, each warned about once.
    mutable std::set<std::string> warned;
};

// Reads and checks a graph from <contentDir>/anim/NAME.json, sheets included (the sheet and its
// animations must exist). Throws ContentError naming the file and the field. Cached by file.
std::shared_ptr<const AnimationGraph> LoadAnimationGraph(const std::filesystem::path& contentDir, const std::string& name);
// Forgets every cached graph (tests that rewrite a graph file).
void ClearAnimationGraphs();

}  // namespace draug
