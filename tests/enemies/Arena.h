#pragma once
// A small battle built in code around the game's own templates (content/templates): flat
// ground whose top is at y = -3.2, the player standing on it (layer 7, with PlayerStatus),
// the profile, the sound player, the level manager with its labels, the main camera and the
// two spawn-limit markers at x = -10 and 10. The spawner is added by the tests that want it.
// Frames are 0.02 s, one physics step each at time scale 1.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsSystem.h"
#include "app/App.h"
#include "audio/Audio.h"
#include "content/Content.h"
#include "core/Random.h"
#include "core/World.h"
#include "enemies/common/EnemyAttackDamage.h"
#include "enemies/common/EnemyHealth.h"
#include "enemies/common/EnemyHealthbar.h"
#include "enemies/common/EnemyWallCheckScript.h"
#include "enemies/draug/DraugController.h"
#include "enemies/draug/DraugSpawnScript.h"
#include "log/Log.h"
#include "physics/Physics.h"
#include "player/PlayerStatus.h"
#include "presentation/SoundManager.h"
#include "progression/AdsManager.h"
#include "progression/GameManagerScript.h"
#include "progression/LevelManagerScript.h"
#include "render/Camera.h"
#include "render/Sprite.h"
#include "spawning/EnemySpawnerScript.h"
#include "store/SettingsStore.h"
#include "ui/Widgets.h"

namespace draug::game::test {

inline constexpr float kFrame = 0.02f;
inline constexpr float kGroundTop = -3.2f;

struct Arena {
    ContentLibrary lib{DRAUG_GAME_CONTENT_DIR};
    HeadlessAudioDevice audio;
    World w;
    std::vector<std::unique_ptr<System>> systems;
    LogCapture log;

    GameManagerScript* profile = nullptr;
    LevelManagerScript* levelManager = nullptr;
    Entity* player = nullptr;
    PlayerStatus* status = nullptr;

    Arena() {
        SpriteLibrary::SetAssetsDir(DRAUG_GAME_ASSETS_DIR);
        Random::Seed(1);
        w.SetContent(&lib);
        w.SetAudio(&audio);
        systems = MakeSystems(w);
        systems.push_back(MakeHeadlessAdsSystem(w));
        for (auto& s : systems) w.AddSystem(s.get());

        Entity* camera = w.CreateEntity("Main Camera");
        camera->SetLocalPosition({0, 0, -10});
        camera->AddComponent<Camera>();
        Entity* sounds = w.CreateEntity("SoundManager");
        sounds->AddComponent<AudioSource>();
        sounds->AddScript<SoundManager>();
        profile = w.CreateEntity("GameManager")->AddScript<GameManagerScript>();

        Entity* canvas = w.CreateEntity("Canvas");
        auto label = [&](const char* name) { return w.CreateEntity(name, canvas)->AddComponent<Label>(); };
        Entity* gameOver = w.CreateEntity("GameOverScreen", canvas);
        gameOver->AddComponent<Panel>();
        Entity* adDialog = w.CreateEntity("AdDialog", gameOver);
        gameOver->SetActive(false);
        w.CreateEntity("AdsManager")->AddScript<AdsManager>()->adDialog = adDialog;
        levelManager = w.CreateEntity("LevelManager")->AddScript<LevelManagerScript>();
        levelManager->gameOverScreen = gameOver;
        levelManager->scoreText = label("Score");
        levelManager->moneyText = label("Money");
        levelManager->hightScoreText = label("HighScoreHeading");
        levelManager->gameOverScoreText = label("FinalScore");
        levelManager->adsMoneyText = label("CoinsEarned");

        Entity* ground = w.CreateEntity("Ground");
        ground->SetTag("Ground");
        ground->SetLayer(6);
        ground->SetLocalPosition({0, kGroundTop - 1, 0});
        ground->AddComponent<Collider>()->size = {60, 2};
        w.Physics().SetLayerCollision(7, 8, false);

        w.CreateEntity("EnemyLeftSpawnLimit")->SetLocalPosition({-10, -2.6f, 0});
        w.CreateEntity("EnemyRightSpawnLimit")->SetLocalPosition({10, -2.6f, 0});

        player = w.CreateEntity("Player");
        player->SetTag("Player");
        player->SetLayer(7);
        player->SetLocalPosition({-20, kGroundTop, 0});  // out of every enemy's reach until moved
        auto* body = player->AddComponent<Body>(BodyType::Dynamic);
        body->SetGravityScale(0);
        auto* shape = player->AddComponent<Collider>();
        shape->size = {0.8f, 1.8f};
        shape->offset = {0, 0.9f};
        status = player->AddScript<PlayerStatus>();
        Frame();
    }
    ~Arena() {
        for (auto& s : systems) w.RemoveSystem(s.get());
    }

    void Frame() {
        w.GetInput().BeginFrame();
        w.Frame(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames until `seconds` more of game time have passed (hit-stops run slower).
    void Run(double seconds) {
        const double until = w.Time() + seconds - 1e-6;
        while (w.Time() < until) Frame();
    }

    Entity* Make(const std::string& templateName, Vec3 at) {
        Entity* e = lib.Instantiate(w, templateName);
        EXPECT_NE(e, nullptr) << templateName << ": " << (log.Lines().empty() ? "" : log.Lines().back().text);
        if (e) e->SetPosition(at);
        return e;
    }
    Entity* Draug(float x) { return Make("EnemyDraug", {x, kGroundTop, 0}); }
    Entity* Witch(float x) { return Make("EnemyWitch", {x, kGroundTop, 0}); }

    // A wall's sensor: a static trigger zone carrying the wall script, switched off until a
    // test switches it on over the enemies it should catch.
    Entity* WallZone(float x, float width) {
        Entity* wall = w.CreateEntity("WallLeft");
        wall->SetTag("Wall");
        wall->SetLocalPosition({x, kGroundTop, 0});
        auto* zone = wall->AddComponent<Collider>();
        zone->trigger = true;
        zone->size = {width, 12};
        zone->offset = {0, 5};
        wall->AddScript<EnemyWallCheckScript>();
        wall->SetActive(false);
        return wall;
    }

    EnemySpawnerScript* AddSpawner(int draugLimit, float pauseMin, float pauseMax, int bossLevelTrigger = 100) {
        auto* s = w.CreateEntity("EnemySpawner")->AddScript<EnemySpawnerScript>();
        s->draugPrefab = {"EnemyDraug"};
        s->draugLimit = draugLimit;
        s->draugSapawnTimeMin = pauseMin;
        s->draugSpawnTimeMax = pauseMax;
        s->witchSapawnTimeMin = 3;
        s->witchSpawnTimeMax = 6;
        s->bossLevelTrigger = bossLevelTrigger;
        s->bossLevelTriggerMultiplier = 1.5f;
        return s;
    }

    void MovePlayer(float x, float y = kGroundTop) { player->SetPosition({x, y, 0}); }

    // Live entities of this name that are not being removed.
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& e : w.Entities())
            if (e->Name() == name && !e->IsDestroyPending()) ++n;
        return n;
    }
    std::vector<Entity*> All(const std::string& name) const {
        std::vector<Entity*> out;
        for (auto& e : w.Entities())
            if (e->Name() == name && !e->IsDestroyPending()) out.push_back(e.get());
        return out;
    }
    // Enemies of this name that are alive (their EnemyHealth not dead).
    int Alive(const std::string& name) const {
        int n = 0;
        for (Entity* e : All(name))
            if (auto* h = e->GetScript<EnemyHealth>(); h && !h->dead) ++n;
        return n;
    }
    static EnemyHealth* Health(Entity* enemy) { return enemy->GetScript<EnemyHealth>(); }
    static void Kill(Entity* enemy) { Health(enemy)->TakeDamage(100000); }
    int Played(const std::string& clip) const { return audio.CountOf(clip); }
    int Errors() const {
        int n = 0;
        for (auto& l : log.Lines())
            if (l.level == LogLevel::Error) ++n;
        return n;
    }
};

}  // namespace draug::game::test
