/*
 * Builds a complete little scene in one constructor and keeps raw pointers to its parts in public
 * fields, so a test can drive the player and inspect the result directly. The constructor sets up
 * audio, content and stored values first, then the managers and screens, and the player last,
 * because each stage looks up or reads what came before. It runs no frame: a test usually calls
 * Settle, then steps time with Frame or Frames and reads the fields, Velocity or Played. The
 * fixture never deletes the entities it points to.
 */
#pragma once
// A small battle built in code: flat ground on layer 6, the player (layer 7) with its movement
// and health, the sound player, the profile, the level manager with its game-over screen and
// the health bar (or, with Setup::fromTemplate, the player of content/templates/Player.json).
// Frames are 0.02 s of real time, one physics step each at time scale 1.
#include <functional>
#include <string>

#include "anim/Animator.h"
#include "audio/Audio.h"
#include "content/Content.h"
#include "core/Random.h"
#include "core/World.h"
#include "input/Input.h"
#include "log/Log.h"
#include "physics/Physics.h"
#include "player/HealthBarScript.h"
#include "player/PlayerController.h"
#include "player/PlayerStatus.h"
#include "presentation/SoundManager.h"
#include "progression/AdsManager.h"
#include "progression/GameManagerScript.h"
#include "progression/LevelManagerScript.h"
#include "render/Sprite.h"
#include "store/SettingsStore.h"
#include "ui/Widgets.h"

namespace draug::game::test {

inline constexpr float kFrame = 0.02f;

struct PlayerWorld {
    // Members are destroyed in reverse order of declaration, and the world is handed only this
    // object's address, so keep it above w.
    HeadlessAudioDevice audio;  // outlives the world's audio sources
    World w;
    ContentLibrary lib;
    LogCapture log;

    Entity* ground = nullptr;
    Entity* player = nullptr;
    Entity* groundCheck = nullptr;
    Body* body = nullptr;
    Animator* animator = nullptr;
    Sprite* sprite = nullptr;
    PlayerController* controller = nullptr;
    PlayerStatus* status = nullptr;
    GameManagerScript* profile = nullptr;
    LevelManagerScript* levelManager = nullptr;
    Entity* gameOverScreen = nullptr;
    Slider* healthSlider = nullptr;

    struct Setup {
        int maxHealth = 100;
        int maxDamage = 20;
        // The player from content/templates/Player.json (with the game's own sheet and graph)
        // instead of the one built in code.
        bool fromTemplate = false;
    };

    // Delegates instead of giving the other constructor a default argument, since Setup's member
    // initializers cannot be used there until PlayerWorld is complete.
    PlayerWorld() : PlayerWorld(Setup{}) {}
    explicit PlayerWorld(Setup setup)
        : lib(setup.fromTemplate ? DRAUG_GAME_CONTENT_DIR : DRAUG_PLAYER_TEST_DATA_DIR) {
        // Set through no object, so the folder is shared by the whole process; setting it on each
        // construction keeps a template world's folder from leaking into the next test.
        SpriteLibrary::SetAssetsDir(setup.fromTemplate ? DRAUG_GAME_ASSETS_DIR : DRAUG_PLAYER_TEST_DATA_DIR);
        // A fixed seed starts every world from the same random sequence.
        Random::Seed(1);
        w.SetAudio(&audio);
        w.SetContent(&lib);
        // Profile values go into the store before the profile loads them.
        w.Store().Set("MaxHealth", setup.maxHealth);
        w.Store().Set("MaxDamage", setup.maxDamage);

        Entity* sounds = w.CreateEntity("SoundManager");
        sounds->AddComponent<AudioSource>();
        sounds->AddScript<SoundManager>();
        profile = w.CreateEntity("GameManager")->AddScript<GameManagerScript>();
        // Must come before BuildPlayer, which finds the HealthBar entity by name and uses it
        // without a null check.
        BuildLevelManager();

        ground = w.CreateEntity("Ground");
        ground->SetTag("Ground");
        ground->SetLayer(6);
        // The collider is 1 high and centred here, so its top lies at -0.5 + 0.5 = 0, and the
        // player's y reads as height above ground.
        ground->SetLocalPosition({0, -0.5f, 0});
        auto* floor = ground->AddComponent<Collider>();
        floor->size = {200, 1};
        w.Physics().SetLayerCollision(7, 8, false);  // the player walks through enemies

        if (setup.fromTemplate) LoadPlayer();
        else BuildPlayer();
    }

    // Takes tuning values and wiring from the template. If it cannot be instantiated, the player
    // pointers all stay null, so tests should check player before calling Settle or Velocity.
    void LoadPlayer() {
        player = lib.Instantiate(w, "Player");
        if (!player) return;
        player->SetLocalPosition({0, 0.05f, 0});
        groundCheck = player->FindChild("GroundCheck");
        body = player->GetComponent<Body>();
        animator = player->GetComponent<Animator>();
        sprite = player->GetComponent<Sprite>();
        controller = player->GetScript<PlayerController>();
        status = player->GetScript<PlayerStatus>();
    }

    void BuildLevelManager() {
        Entity* lmEntity = w.CreateEntity("LevelManager");
        Entity* canvas = w.CreateEntity("Canvas");
        auto label = [&](const char* name) {
            Entity* e = w.CreateEntity(name, canvas);
            return e->AddComponent<Label>();
        };
        gameOverScreen = w.CreateEntity("GameOverScreen", canvas);
        gameOverScreen->AddComponent<Panel>();
        Entity* adDialog = w.CreateEntity("AdDialog", gameOverScreen);
        // Hides the screen at the start; AdDialog is its child, so it is inactive in the hierarchy
        // too.
        gameOverScreen->SetActive(false);
        w.CreateEntity("AdsManager")->AddScript<AdsManager>()->adDialog = adDialog;
        levelManager = lmEntity->AddScript<LevelManagerScript>();
        levelManager->gameOverScreen = gameOverScreen;
        levelManager->scoreText = label("Score");
        levelManager->hightScoreText = label("HighScoreHeading");
        levelManager->gameOverScoreText = label("FinalScore");
        levelManager->moneyText = label("Money");
        levelManager->adsMoneyText = label("CoinsEarned");
        Entity* bar = w.CreateEntity("HealthBar", canvas);
        healthSlider = bar->AddComponent<Slider>();
        // The bar starts full at a fixed 100, independent of Setup::maxHealth.
        healthSlider->SetMaxValue(100);
        healthSlider->SetValue(100);
        bar->AddScript<HealthBarScript>()->healthSlider = healthSlider;
    }

    void BuildPlayer() {
        player = w.CreateEntity("Player");
        player->SetTag("Player");
        player->SetLayer(7);
        player->SetLocalScale({0.5f, 0.5f, 0.5f});
        player->SetLocalPosition({0, 0.05f, 0});
        body = player->AddComponent<Body>(BodyType::Dynamic);
        body->SetGravityScale(3);
        body->SetFixedRotation(true);
        // With the 0.5 scale the capsule is 0.55 by 1.6, an area of about 0.82, which times 1.15
        // gives 0.94.
        body->SetDensity(1.15f);  // about 1 kg
        auto* shape = player->AddComponent<Collider>();
        shape->shape = ShapeKind::Capsule;
        shape->size = {1.1f, 3.2f};
        // Half the height of 3.2, which puts the capsule's bottom at the entity's origin, where
        // GroundCheck also sits.
        shape->offset = {0, 1.6f};
        groundCheck = w.CreateEntity("GroundCheck", player);
        sprite = player->AddComponent<Sprite>();
        sprite->sheet = "testplayer";
        sprite->frame = "f0";
        animator = player->AddComponent<Animator>();
        animator->graph = "testplayer";

        controller = player->AddScript<PlayerController>();
        controller->animator = animator;
        controller->moveSpeed = 5;
        controller->dodgeRollSpeed = 2.2f;
        controller->jumpForce = 11;
        controller->airMovementForce = 10;
        // At 0.02 s a frame, the roll's 0.4 s is 20 frames and the 0.8 s cooldown is 40.
        controller->rollTime = 0.4f;
        controller->rollCooldownTime = 0.8f;
        controller->keyboardControls = true;
        controller->groundCheck = groundCheck;
        controller->grounCheckRadius = 0.15f;
        // Holds only the ground's layer, so the player's own collider on layer 7 is not taken for
        // ground.
        controller->whatIsGround = LayerMask::Of(6);

        status = player->AddScript<PlayerStatus>();
        status->healthBarScript = w.FindEntity("HealthBar")->GetScript<HealthBarScript>();
    }

    Input& In() { return w.GetInput(); }

    // One frame; `feed` puts this frame's input events in.
    void Frame(const std::function<void(Input&)>& feed = {}, float realDelta = kFrame) {
        // Opens the input frame before feed adds events, so they belong to the frame that w.Frame
        // then runs.
        In().BeginFrame();
        if (feed) feed(In());
        w.Frame(realDelta);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Until the player stands (with a frame to spare for the ground test).
    void Settle() {
        // Gives up after 200 frames, 4 s of game time, without reporting it; a test that depends
        // on standing should check isGrounded itself.
        for (int i = 0; i < 200 && !controller->isGrounded; ++i) Frame();
        Frame();
    }
    Vec2 Velocity() const { return body->Velocity(); }
    // Counts every start of the clip so far, not what is playing now, so compare against an
    // earlier count to test a single action.
    int Played(const std::string& clip) const { return audio.CountOf(clip); }
};

}  // namespace draug::game::test
