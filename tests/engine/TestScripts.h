#pragma once
// Small scripts the engine tests attach to entities.
#include <string>
#include <vector>

#include "content/Reflect.h"
#include "core/World.h"

namespace draug::test {

// An interface scripts of more than one class implement, to be found by it.
class Ringing {
public:
    virtual void Ring() = 0;

protected:
    ~Ringing() = default;
};

// Writes "<name>:<hook>" for every hook it receives into a shared journal.
class Recorder : public Script, public Ringing {
public:
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> j;
        return j;
    }
    std::string label = "r";
    void Note(const std::string& what) { Journal().push_back(label + ":" + what); }
    void OnCreate() override { Note("create"); }
    void OnBegin() override { Note("begin"); }
    void OnFrame() override { Note("frame"); }
    void OnPhysicsStep() override { Note("step"); }
    void OnLateFrame() override { Note("late"); }
    void OnZoneEnter(const ZoneEvent& e) override { Note("enter " + e.name); }
    void OnZoneExit(const ZoneEvent& e) override { Note("exit " + e.name); }
    void OnContact(const ContactEvent& e) override { Note("contact " + e.name); }
    void OnTapped() override { Note("tapped"); }
    void Ring() override { Note("ring"); }
    void Reflect(Reflector& r) override {
        r.Field("label", label);
        r.Operation("Ping", [this] { Note("ping"); });
    }
};

class Bell : public Script, public Ringing {
public:
    void Ring() override {}
};

// A script with one field of every kind content can set.
class AllFields : public Script {
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string text;
    Vec2 v2;
    Vec3 v3;
    Color tint;
    LayerMask mask;
    TemplateRef prefab;
    Ref<Entity> target;
    Ref<Recorder> recorder;
    Ref<Ringing> ringing;  // a script on that entity that implements it
    void Reflect(Reflector& r) override {
        r.Field("count", count);
        r.Field("speed", speed);
        r.Field("flag", flag);
        r.Field("text", text);
        r.Field("v2", v2);
        r.Field("v3", v3);
        r.Field("tint", tint);
        r.Field("mask", mask);
        r.Field("prefab", prefab);
        r.Field("target", target);
        r.Field("recorder", recorder);
        r.Field("ringing", ringing);
    }
};

// Swapping with an empty vector hands the lines over and clears the journal in one step.
inline std::vector<std::string> TakeJournal() {
    std::vector<std::string> out;
    out.swap(Recorder::Journal());
    return out;
}

}  // namespace draug::test
