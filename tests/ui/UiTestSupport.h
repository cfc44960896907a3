#pragma once
// A scene built from a few lines of JSON, with the UI system running, and a script whose
// operations write what was called.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/Reflect.h"
#include "core/World.h"
#include "input/Input.h"
#include "ui/PlayerOptions.h"
#include "ui/UiSystem.h"
#include "ui/Widgets.h"

namespace draug::test {

// Writes "<label>:<operation>" into a shared journal.
class Clicks : public Script {
public:
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> j;
        return j;
    }
    static std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(Journal());
        return out;
    }
    std::string label = "c";
    void OnTapped() override { Journal().push_back(label + ":tapped"); }
    void Reflect(Reflector& r) override {
        r.Field("label", label);
        r.Operation("Hit", [this] { Journal().push_back(label + ":Hit"); });
        r.Operation("Explode", [] { throw std::runtime_error("the button broke"); });
    }
};

struct TempContent {
    std::filesystem::path dir;
    TempContent() {
        static int counter = 0;
        dir = std::filesystem::temp_directory_path() / ("draug-ui-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "templates");
    }
    ~TempContent() { std::filesystem::remove_all(dir); }
    void Write(const std::string& rel, const std::string& text) const { std::ofstream(dir / rel) << text; }
};

// A world whose scene "Test" holds the given entities (a JSON list without the brackets).
struct UiWorld {
    TempContent content;
    ContentLibrary lib{content.dir};
    UiSystem ui;
    World w;
    bool loaded = false;

    // With options, they are the world's (PlayerOptions::UseIn) before the scene loads.
    explicit UiWorld(const std::string& entities, PlayerOptions* options = nullptr) {
        content.Write("scenes/Test.json", R"({"scene": "Test", "entities": [)" + entities + "]}");
        if (options) options->UseIn(w);
        w.SetContent(&lib);
        w.AddSystem(&ui);
        loaded = w.LoadSceneNow("Test");
    }
    ~UiWorld() { w.RemoveSystem(&ui); }

    Input& In() { return w.GetInput(); }
    // One frame: a new input frame, the events, then the world's frame.
    void Frame(const std::function<void(Input&)>& events = {}) {
        In().BeginFrame();
        if (events) events(In());
        w.Frame(1.0f / 60.0f);
    }
    template <class T>
    T* Widget(const std::string& name) {
        Entity* e = w.FindEntity(name);
        return e ? e->GetComponent<T>() : nullptr;
    }
};

}  // namespace draug::test
