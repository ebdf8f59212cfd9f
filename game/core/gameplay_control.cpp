/*
 * Loads levels and drives the steps around them: entering, replaying, reviving, moving on, going
 * home, and booking wins and deaths. SelectLevel is the centre; it replaces what stands under
 * ParentLevel with the chosen prefab and restarts seed and simulation. PlayTweenSelectLevel and
 * NextLevel reach it through Covered, which runs the change behind a fade, and a revive through
 * PlayTweenFlashScene, which also puts player and boss back. Replay takes its level from
 * CurrentIDLevel, so that must be set first. Keys and passed levels go through GamePref, the death
 * count straight to the key-value store.
 */
#include "game/core/gameplay_control.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/method_call.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/label.h"
#include "game/core/camera_follow.h"
#include "game/core/control.h"
#include "game/core/game_ui.h"
#include "game/core/map.h"
#include "game/core/player_control.h"
#include "game/enemies/enemy.h"
#include "game/progress/assist_pref.h"
#include "game/progress/game_pref.h"
#include "game/services/iron_source_bridge.h"
#include "game/services/velko_bridge.h"
#include "game/shell/music.h"
#include "game/shell/sound.h"

eng::Ref<GameplayControl> GameplayControl::_instance;

TRAPLINE_REGISTER(GameplayControl) {
    t.field("_isStart", &GameplayControl::_isStart);
    t.field("BtnDown", &GameplayControl::BtnDown);
    t.field("CoinCounter", &GameplayControl::CoinCounter);
    t.field("CurrentIDLevel", &GameplayControl::CurrentIDLevel);
    t.field("lastPosOnGround", &GameplayControl::lastPosOnGround);
    t.field("FlashScene", &GameplayControl::FlashScene);
    t.field("OldPosSuperBossX", &GameplayControl::OldPosSuperBossX);
    t.field("ParentLevel", &GameplayControl::ParentLevel);
    t.field("PrefabsMap", &GameplayControl::PrefabsMap);
    t.field("EfxGachvo", &GameplayControl::EfxGachvo);
    t.field("LabelDeathCount", &GameplayControl::LabelDeathCount);
    t.field("LabelKeyCollect", &GameplayControl::LabelKeyCollect);
    t.method("SelectLevel", &GameplayControl::SelectLevel);
    t.method("PlayTweenSelectLevel", &GameplayControl::PlayTweenSelectLevel);
    t.method("Replay", &GameplayControl::Replay);
    t.method("NextLevel", &GameplayControl::NextLevel);
    t.method("BtnHome", &GameplayControl::BtnHome);
    t.method("Revive", &GameplayControl::Revive);
    t.method("DelayRevive", &GameplayControl::DelayRevive);
    t.method("Playerwin", &GameplayControl::Playerwin);
    t.method("PlayerDeath", &GameplayControl::PlayerDeath);
}

namespace {

constexpr const char* kDeathCountKey = "DeathCount";

void deactivate(const eng::Ref<eng::GameObject>& o) {
    if (o) o->setActive(false);
}

void destroyChildren(eng::World& world, eng::GameObject* parent) {
    if (!parent) return;
    // Destruction waits for the end of the frame, so the child count stays put.
    eng::Transform& t = parent->transform();
    for (int i = 0; i < t.childCount(); ++i) world.destroy(&t.child(i).gameObject());
}

void logEvent(const std::string& name) {
    if (VelkoBridge* v = VelkoBridge::instance.get()) v->LogEvent(name);
}

Enemy* findSuperBoss(eng::World& world) {
    for (Enemy* e : world.findAll<Enemy>())
        if (e->Types == EnemyType::SuperBoss) return e;
    return nullptr;
}

}  // namespace

void GameplayControl::onCreate() {
    if (_instance && _instance.get() != this) {
        world().destroy(&gameObject());
        return;
    }
    _instance = this;
}

void GameplayControl::start() {
    world().time().setTargetFrameRate(60);
    _isStart = true;
    world().time().setTimeScale(1);
    // Writes the stored count back unchanged, because the setter is what fills the label.
    DeathCount(DeathCount());
}

void GameplayControl::update() {
    // Developer keys; the game itself is played with the on-screen buttons.
    eng::Input* input = world().system<eng::Input>();
    if (!input) return;
    if (input->pressed(eng::Key::Q)) Replay();
    if (input->pressed(eng::Key::Space)) world().time().setTimeScale(0);
    if (input->pressed(eng::Key::L)) startRoutine(PlayTweenFlashScene());
}

void GameplayControl::SelectLevel(int ID) {
    // IDs count from 1, so level 3 is PrefabsMap[2]. Both checks come before anything is
    // destroyed, so a refused request leaves the current level standing.
    if (ID < 1 || ID > static_cast<int>(PrefabsMap.size()) || !PrefabsMap[ID - 1]) {
        eng::log::error("GameplayControl: there is no level " + std::to_string(ID));
        return;
    }
    if (!ParentLevel) {
        eng::log::error("GameplayControl: no ParentLevel to put level " + std::to_string(ID) + " under");
        return;
    }
    // Clearing must come before instantiate: done afterwards, it would mark the new level for
    // destruction too. Until the frame ends, old and new level both hang under ParentLevel.
    destroyChildren(world(), ParentLevel.get());
    // Each attempt starts without the down button: the player shows it over pipes and at the finish.
    deactivate(BtnDown);
    // A coin level shows its own count.
    deactivate(CoinCounter);
    // Levels entered from the menu, which runs at full speed, play at the chosen speed.
    const float playScale = AssistPref::playTimeScale();
    // With a chosen speed of 0.8, a scale of 1 becomes 0.8; after Replay it is 0.8 already and
    // stays, and a frozen 0 is left frozen.
    if (playScale != 1 && world().time().timeScale() == 1) world().time().setTimeScale(playScale);
    // A level plays the same from its input wherever it starts: from the level
    // screen, a Replay or a revive, on any frame of the physics step.
    world().random().reseed(static_cast<uint64_t>(ID));
    world().restartSimulation();
    levelStartFrame = world().time().frameCount();
    world().instantiate(*PrefabsMap[ID - 1], &ParentLevel->transform());
    if (GameUI* ui = GameUI::_instance.get(); ui && ui->PanelIngame) ui->SetActivePanelUI(ui->PanelIngame->name);
    if (Music* music = Music::_instance.get()) music->ChangeMusicBg();
    logEvent("Playlevel_" + MordifyNumber(ID));
}

void GameplayControl::PlayTweenSelectLevel(int ID) { startRoutine(delaySelectLevel(ID)); }

eng::Routine GameplayControl::delaySelectLevel(int ID) {
    return Covered([this, ID] { SelectLevel(ID); });
}

// Waits 0.5 s for the cover, runs the change, holds 0.3 s and fades out for 0.5 s, 1.3 s in all.
// The waits count real time, so they also end when the time scale is 0, as after a win. The
// function is taken by value so that the coroutine keeps it across the waits.
eng::Routine GameplayControl::Covered(std::function<void()> between) {
    eng::TweenAlpha* fade = FlashScene.get();
    if (fade) {
        fade->gameObject().setActive(true);
        fade->playForward();
    }
    co_await eng::waitReal(0.5f);
    between();
    co_await eng::waitReal(0.3f);
    // Looked up again after each wait, as the fade object may have gone in the meantime.
    if ((fade = FlashScene.get())) fade->playReverse();
    co_await eng::waitReal(0.5f);
    if ((fade = FlashScene.get())) fade->gameObject().setActive(false);
}

bool GameplayControl::IsBuilt(int ID) const {
    return ID >= 1 && ID <= static_cast<int>(PrefabsMap.size()) && PrefabsMap[static_cast<size_t>(ID - 1)];
}

bool GameplayControl::IsOpen(int ID) {
    const std::vector<int> open = GamePref::ReadList("LevelUnLock");
    return ID == 1 || std::find(open.begin(), open.end(), ID) != open.end();
}

// Three outcomes: an unbuilt next level does nothing, an open one is started behind the cover, and
// a locked one leads home to the level page, where it is offered.
void GameplayControl::NextLevel() {
    const int next = CurrentIDLevel + 1;
    if (!IsBuilt(next)) return;
    if (Sound* sound = Sound::_instance.get()) sound->PlaySoundButton();
    if (IsOpen(next)) {
        // As a level button would; the won level stays frozen behind the cover until it goes.
        if (eng::KeyValueStore::current().getInt("rated", 0) == 0 && GameUI::_instance) ++GameUI::_instance->LevelplayCount;
        startRoutine(Covered([this, next] {
            // Changed only once the cover is up, and before Replay, which reads it; until then
            // CurrentIDLevel still names the won level.
            CurrentIDLevel = next;
            Replay();
        }));
        return;
    }
    BtnHome();
    GameUI* ui = GameUI::_instance.get();
    if (!ui || !ui->PanelSelectLevel) return;
    ui->SetActiveUI(ui->PanelSelectLevel->name);
    // The level screen sits above the core: reached by name, as its buttons reach us.
    eng::MethodCall offer;
    offer.target = ui->PanelSelectLevel;
    offer.component = "PanelSelectLevel";
    offer.method = "OfferLevel";
    offer.arg = next;
    offer.invoke();
}

void GameplayControl::Replay() {
    // Also thaws a game frozen by a win or a pause. Set ahead of SelectLevel, which would not
    // touch a scale of 0.
    world().time().setTimeScale(AssistPref::playTimeScale());
    _isStart = true;
    if (CameraFollow* cam = CameraFollow::_instance.get()) cam->Init();
    if (GameUI* ui = GameUI::_instance.get()) {
        deactivate(ui->PanelLose);
        deactivate(ui->PanelWin);
        deactivate(ui->PanelPause);
    }
    SelectLevel(CurrentIDLevel);
}

void GameplayControl::BtnHome() {
    destroyChildren(world(), ParentLevel.get());
    deactivate(CoinCounter);
    GameUI* ui = GameUI::_instance.get();
    if (ui) {
        deactivate(ui->PanelPause);
        deactivate(ui->PanelWin);
        deactivate(ui->PanelLose);
    }
    _isStart = true;
    // The menu runs at full speed; SelectLevel relies on finding 1 here to apply the chosen speed.
    world().time().setTimeScale(1);
    if (CameraFollow* cam = CameraFollow::_instance.get()) cam->Init();
    if (ui && ui->PanelMainmenu) ui->SetActivePanelUI(ui->PanelMainmenu->name);
    if (Music* music = Music::_instance.get()) music->ChangeSoundtrack(music->_MusicMainmenu);
    if (ui) {
        deactivate(ui->PanelrateToReward);
        deactivate(ui->PanelRateNokey);
    }
    if (Sound* sound = Sound::_instance.get()) sound->PlaySoundButton();
}

void GameplayControl::Revive() {
    world().time().setTimeScale(AssistPref::playTimeScale());
    if (Sound* sound = Sound::_instance.get()) sound->PlaySoundButton();
    // The callback may run long after this call, so it holds a Ref and checks it; a captured this
    // could dangle.
    eng::Ref<GameplayControl> self(this);
    Continuation completed{[self] {
        GameplayControl* g = self.get();
        if (!g) return;
        g->startRoutine(g->PlayTweenFlashScene());
        if (GameUI* ui = GameUI::_instance.get()) deactivate(ui->PanelLose);
        logEvent("Ai_cung_co_co_hoi_thu_hai");
    }};
    // A video that fails or is missing changes nothing: the lose panel stays.
    Continuation failed{};
    if (IronSourceBridge* ads = IronSourceBridge::instance.get()) ads->ShowRewarAdsIron(std::move(completed), std::move(failed));
    else RunContinuation(failed);
}

void GameplayControl::DelayRevive() { startRoutine(PlayTweenFlashScene()); }

// Revives by rebuilding: Replay creates a fresh level, then the player is put at lastPosOnGround
// and a super boss at the x it had before, all behind the cover.
eng::Routine GameplayControl::PlayTweenFlashScene() {
    // Read before Replay, which destroys this boss; the one moved below is its newly created
    // successor.
    if (Enemy* boss = findSuperBoss(world())) OldPosSuperBossX = boss->transform().position().x;
    if (eng::TweenAlpha* fade = FlashScene.get()) {
        fade->gameObject().setActive(true);
        fade->playForward();
    }
    co_await eng::waitReal(0.5f);
    Replay();
    // Gives the old level time to be destroyed and the new player time to enter itself in
    // CurrentPlayer; without the wait the old player could be the one moved.
    co_await eng::waitReal(0.1f);
    if (PlayerControl* player = Control::CurrentPlayer.get()) player->transform().setLocalPosition(lastPosOnGround);
    if (lastPosOnGround.x < 0) {
        // Revived left of the level's start: show the start as a fresh level would.
        CameraFollow* follow = CameraFollow::_instance.get();
        // A 4:3 screen (1.33) gets x -2, a 16:9 one (1.78) gets x 0; without a CameraFollow the
        // screen counts as 16:9.
        const float ratio = follow ? follow->CameraRatio : 16.0f / 9.0f;
        if (eng::Camera* cam = eng::Camera::main(world()))
            cam->transform().setLocalPosition(ratio <= 1.5f ? eng::Vec3(-2, 0, -10) : eng::Vec3(0, 0, -10));
    }
    if (Enemy* boss = findSuperBoss(world())) {
        const eng::Vec3 p = boss->transform().position();
        boss->transform().setPosition({OldPosSuperBossX, p.y, 0});
    }
    co_await eng::waitReal(0.2f);
    if (eng::TweenAlpha* fade = FlashScene.get()) fade->playReverse();
    co_await eng::waitReal(0.5f);
    if (eng::TweenAlpha* fade = FlashScene.get()) fade->gameObject().setActive(false);
}

// Pays 2 keys for the first win of a level: 5 keys become 7 and the label reads x2. A repeated win
// shows 0 and changes nothing stored, and without a GamePref nothing is booked.
void GameplayControl::Playerwin() {
    GamePref* pref = GamePref::_instance.get();
    if (!pref) {
        eng::log::error("GameplayControl: no GamePref to book the win of level " + std::to_string(CurrentIDLevel));
        return;
    }
    std::vector<int> passed = pref->LevelPass();
    if (std::find(passed.begin(), passed.end(), CurrentIDLevel) != passed.end()) {
        setLabel(LabelKeyCollect, "0");
        return;
    }
    setLabel(LabelKeyCollect, "x2");
    pref->KeyCount(pref->KeyCount() + 2);
    passed.push_back(CurrentIDLevel);
    // The list was changed as a local copy, so the added level counts only once it is handed back.
    pref->LevelPass(passed);
    pref->LevelCompleted(pref->LevelCompleted() + 1);
}

int GameplayControl::DeathCount() const { return eng::KeyValueStore::current().getInt(kDeathCountKey, 0); }

void GameplayControl::DeathCount(int value) {
    eng::KeyValueStore::current().setInt(kDeathCountKey, value);
    setLabel(LabelDeathCount, std::to_string(DeathCount()));
}

// GameUI::Lose adds one to the same count, so a death sent through both would count twice.
void GameplayControl::PlayerDeath() { DeathCount(DeathCount() + 1); }

// Pads to three digits: 7 gives 007, 42 gives 042, 123 stays 123.
std::string GameplayControl::MordifyNumber(int input) {
    if (input <= 9) return "00" + std::to_string(input);
    if (input < 100) return "0" + std::to_string(input);
    return std::to_string(input);
}

// The effect hangs under the current map, so it goes when the map is destroyed, even before Time
// has run out. Without a map or a prefab nothing is spawned.
void GameplayControl::SpawnEfx(std::shared_ptr<eng::Prefab> Obj, eng::Vec3 Pos, float Time) {
    Map* map = CurrentMap.get();
    if (!Obj || !map) return;
    eng::GameObject* efx = world().instantiate(*Obj, Pos, 0, &map->transform());
    world().destroy(efx, Time);
}

void GameplayControl::setLabel(const eng::Ref<eng::Label>& label, const std::string& text) {
    if (eng::Label* l = label.get()) l->text = text;
}
