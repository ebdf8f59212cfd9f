/*
 * Keeps the score of one level and decides when it is won. Shortly after start, Delay saves the
 * camera values as authored, fits them to the screen and hands them to CameraFollow, then builds
 * the boss bar or starts the countdown if the win rule asks for it. Coin pickups, boss hits and
 * countdown seconds each lower a counter, and the outcome goes to the current player's Win or
 * Lose. The player reports back when it dies, so that a revive point can be chosen from its x.
 */
#include "game/core/map.h"

#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "game/core/camera_follow.h"
#include "game/core/control.h"
#include "game/core/gameplay_control.h"
#include "game/core/player_control.h"
#include "game/core/spawn_player.h"
#include "game/enemies/enemy_prefabs.h"

TRAPLINE_REGISTER(Map) {
    t.field("FollowY", &Map::FollowY);
    t.field("FollowAllTime", &Map::FollowAllTime);
    t.field("FollowFull", &Map::FollowFull);
    t.field("CameraLimit", &Map::CameraLimit);
    t.field("CameraMinLimit", &Map::CameraMinLimit);
    t.field("AllGroundInlevel", &Map::AllGroundInlevel);
    t.field("AllGround2InLevel", &Map::AllGround2InLevel);
    t.field("Type", &Map::Type, eng::between(1, 4));  // the four win rules
    t.field("Coin", &Map::Coin);
    t.field("BoardText", &Map::BoardText);
    t.field("PosFixedCam", &Map::PosFixedCam);
    t.field("TargetFixedCam", &Map::TargetFixedCam);
    t.field("ActiveObj", &Map::ActiveObj);
    t.field("HPBoss", &Map::HPBoss);
    t.field("GroupHealthBar", &Map::GroupHealthBar);
    t.field("NoteHealthBar", &Map::NoteHealthBar);
    t.field("HealthBarBoss", &Map::HealthBarBoss);
    t.field("LimitedBullet", &Map::LimitedBullet);
    t.field("Bulletuseless", &Map::Bulletuseless);
    t.field("MaxBullet", &Map::MaxBullet);
    t.field("SwitchCamera", &Map::SwitchCamera);
    t.field("Pos1", &Map::Pos1);
    t.field("Pos2", &Map::Pos2);
    t.field("Pos3", &Map::Pos3);
    t.field("Pos4", &Map::Pos4);
    t.field("PosXCanSwitch", &Map::PosXCanSwitch);
    t.field("PosYCanSwitch", &Map::PosYCanSwitch);
    t.field("SafePos", &Map::SafePos);
    t.field("FollowYCao", &Map::FollowYCao);
    t.field("Ycao1", &Map::Ycao1);
    t.field("Ycao2", &Map::Ycao2);
    t.field("Ycao3", &Map::Ycao3);
    t.field("Ycao4", &Map::Ycao4);
    t.field("ChangeYSwitchCamera", &Map::ChangeYSwitchCamera);
    t.field("newCamSize", &Map::newCamSize, eng::positive(100));
    t.field("ChangePosXCanSwitch", &Map::ChangePosXCanSwitch);
    t.field("healthBoss", &Map::healthBoss);
    t.field("LastPos", &Map::LastPos);
    t.field("Text", &Map::Text);
    t.field("TimeToWin", &Map::TimeToWin);
    t.field("Nhayroi", &Map::Nhayroi);
    // The start method passes this same name to invoke, so the two strings have to agree.
    t.method("Delay", &Map::Delay);
    t.method("CheckHealthBarBoss", &Map::CheckHealthBarBoss);
    t.method("CheckType", &Map::CheckType);
    t.method("ReduceHealthBoss", &Map::ReduceHealthBoss);
    t.method("ReduceHealthBossWhenHuc", &Map::ReduceHealthBossWhenHuc);
    t.method("ChangeAllGround", &Map::ChangeAllGround);
    t.method("ShowHideGroupObject", &Map::ShowHideGroupObject);
}

namespace {

PlayerControl* currentPlayer() { return Control::CurrentPlayer.get(); }

// Without a current player the outcome is dropped. The player's own Win and Lose ignore calls once
// GameplayControl has marked the attempt as over.
void playerWin() {
    if (PlayerControl* p = currentPlayer()) p->Win();
}

void playerLose() {
    if (PlayerControl* p = currentPlayer()) p->Lose();
}

// The boss bar is laid out for 16:9; other ratios scale it.
constexpr float kWideRatio = 1.7777778f;

}  // namespace

// The player finds its level through CurrentMap, so win rules, revive points and re-parenting
// after a ride all depend on this registration.
void Map::onCreate() {
    if (GameplayControl* g = GameplayControl::_instance.get()) g->CurrentMap = this;
}

// The coin counter is shown at once, while the camera and the other rules wait for Delay, which
// reads CurrentPlayer and needs the player to have registered itself by then.
void Map::start() {
    if (Type == TypeMap::TakeCointoWin) ShowCoinCount(false);
    invoke("Delay", 0.2f);
}

void Map::ShowCoinCount(bool pulse) {
    GameplayControl* g = GameplayControl::_instance.get();
    eng::GameObject* counter = g ? g->CoinCounter.get() : nullptr;
    if (!counter) return;
    counter->setActive(true);
    // Coin can drop below 0 when further coins are touched after the last one needed, so the label
    // stops at "0 left".
    if (auto* label = counter->getComponentInChildren<eng::Label>()) label->SetText(std::to_string(std::max(Coin, 0)) + " left");
    if (pulse)
        if (auto* tween = counter->getComponent<eng::TweenScale>()) {
            // Rewinding first makes a second coin restart a pulse that is still running.
            tween->resetToBeginning();
            tween->playForward();
        }
}

// Needs authored_ to be set. Every call begins again from those values, because the shifts below
// are relative: two narrow passes over the live fields would move Pos1 left by 4 units instead of
// 2.
void Map::AdaptCamera() {
    CameraFollow* follow = CameraFollow::_instance.get();
    // With no CameraFollow the level is treated as 16:9, so neither the narrow nor the wide shift
    // applies and the camera keeps its size.
    const float ratio = follow ? follow->CameraRatio : kWideRatio;
    const float different = follow ? follow->DifferentPos : 0.0f;
    const AuthoredCamera& a = *authored_;
    CameraLimit = a.CameraLimit;
    CameraMinLimit = a.CameraMinLimit;
    PosXCanSwitch = a.PosXCanSwitch;
    Pos1 = a.Pos1;
    Pos2 = a.Pos2;
    Pos3 = a.Pos3;
    Pos4 = a.Pos4;
    eng::Camera* cam = eng::Camera::main(world());
    // A 4:3 screen (1.33) is narrow, while 3:2 (1.5) already is not. If DifferentPos is 1, limits
    // of 5 and 50 become 4 and 51.
    if (ratio < 1.5f) {
        CameraLimit += different;
        CameraMinLimit -= different;
        Pos1 += eng::Vec3(-2, ChangeYSwitchCamera, 0);
        Pos2 += eng::Vec3(0, ChangeYSwitchCamera, 0);
        Pos3 += eng::Vec3(-2, 0, 0);
        if (cam) cam->orthographicSize = newCamSize;
        if (ChangePosXCanSwitch) PosXCanSwitch -= 2;
    } else {
        // A screen that was narrow a moment ago gets the scene's own size back.
        if (cam && follow) cam->orthographicSize = follow->WideCamSize();
        // Between 1.5 and 2 the authored limits stand. From 2 up both move left by the ratio
        // itself: at 2.0, limits of 5 and 50 become 3 and 48.
        if (ratio >= 2.0f) {
            CameraLimit -= ratio;
            CameraMinLimit -= ratio;
        }
    }
}

void Map::Delay() {
    // Taken before AdaptCamera changes the fields, and only once, so that a second Delay cannot
    // save adapted values as authored ones.
    if (!authored_) authored_ = AuthoredCamera{CameraLimit, CameraMinLimit, PosXCanSwitch, Pos1, Pos2, Pos3, Pos4};
    AdaptCamera();
    if (CameraFollow* follow = CameraFollow::_instance.get()) {
        PlayerControl* player = currentPlayer();
        // The player may be null here. The values passed are the adapted ones, which is why
        // AdaptCamera has to run first.
        follow->SetParameter(FollowY, FollowAllTime, FollowFull, player ? &player->gameObject() : nullptr,
                             CameraLimit, CameraMinLimit, PosFixedCam, TargetFixedCam, SwitchCamera, Pos1, Pos2,
                             Pos3, Pos4, PosXCanSwitch, PosYCanSwitch, FollowYCao, Ycao1, Ycao2, Ycao3, Ycao4);
    }
    CheckHealthBarBoss();
    if (Type == TypeMap::DonotJump) startRoutine(CoundownTimeToWin());
}

// Retune gets just the seven values that AdaptCamera rewrites; the follow modes and heights given
// by Delay do not depend on the screen.
bool Map::ScreenChanged() {
    if (!authored_) return false;
    AdaptCamera();
    if (CameraFollow* follow = CameraFollow::_instance.get())
        follow->Retune(CameraLimit, CameraMinLimit, Pos1, Pos2, Pos3, Pos4, PosXCanSwitch);
    return true;
}

void Map::CheckHealthBarBoss() {
    if (Type != TypeMap::Killboss) return;
    // The bar is shown even if the checks below then leave it without segments.
    if (eng::GameObject* bar = GroupHealthBar.get()) bar->setActive(true);
    // Without health there is no segment to size (and no division by zero).
    if (HPBoss <= 0 || !NoteHealthBar || !HealthBarBoss) return;
    CameraFollow* follow = CameraFollow::_instance.get();
    const float ratio = follow ? follow->CameraRatio : kWideRatio;
    // The segments share a fixed total width, whatever the health. At 16:9 with 7 health each is
    // 0.95 * 1 = 0.95 wide, with 14 health 0.475; at 4:3 the first factor falls to 0.70.
    const float w = (ratio / kWideRatio - 0.05f) * (7.0f / static_cast<float>(HPBoss));
    for (int i = 0; i < HPBoss; ++i) {
        eng::GameObject* note = world().instantiate(*NoteHealthBar, &HealthBarBoss->transform());
        note->transform().setLocalScale({w, 1, 1});
        note->setActive(true);
        // Creation order matters: ReduceHealthBoss uses the remaining health as an index into this
        // list.
        healthBoss.push_back(note);
    }
    if (auto* grid = HealthBarBoss->getComponent<eng::Grid>()) {
        // Cells are 6% wider than the segments, which leaves a small gap between neighbours.
        grid->cellWidth = w * 1.06f;
        grid->reposition();
    }
}

// Under other win rules a coin changes nothing here. With Coin at 1, the next pickup brings it to
// 0 and wins.
void Map::CheckType() {
    if (Type != TypeMap::TakeCointoWin) return;
    Coin -= 1;
    ShowCoinCount(true);
    if (Coin > 0) {
        if (BoardText) BoardText->text = "Collect " + std::to_string(Coin) + " Coins";
    } else {
        if (BoardText) BoardText->text = "Collect 0 Coins";
        playerWin();
    }
}

void Map::ReduceHealthBoss() {
    HPBoss -= 1;
    if (HPBoss < 1) {
        // The last hit hides the whole bar, so the final segment is not removed singly.
        if (HealthBarBoss) HealthBarBoss->setActive(false);
        playerWin();
        return;
    }
    // HPBoss is at least 1 here, so the cast cannot wrap. Going from 3 to 2 removes index 2, the
    // third segment built.
    const size_t index = static_cast<size_t>(HPBoss);
    if (index >= healthBoss.size()) {
        eng::log::warning("Map: boss health " + std::to_string(HPBoss) + " has no segment to remove");
        return;
    }
    world().destroy(healthBoss[index].get());
    healthBoss.erase(healthBoss.begin() + static_cast<std::ptrdiff_t>(index));
}

// Leaves healthBoss alone, since the player destroys the rammed segment after this call. The list
// can therefore be longer than HPBoss.
void Map::ReduceHealthBossWhenHuc() {
    HPBoss -= 1;
    if (HPBoss <= 0) {
        if (HealthBarBoss) HealthBarBoss->setActive(false);
        playerWin();
    }
}

// Starting from 3, the text shows 2, 1 and 0, one second apart, and the verdict falls together
// with the 0. A jump is only looked at then, so it does not end the countdown early.
eng::Routine Map::CoundownTimeToWin() {
    co_await eng::wait(1.0f);
    TimeToWin -= 1;
    if (Text) Text->text = "DO NOT JUMP in " + std::to_string(TimeToWin) + " seconds at all cost";
    if (TimeToWin > 0) {
        startRoutine(CoundownTimeToWin());
    } else if (Nhayroi) {
        // The rule change lets the player's ordinary death run.
        Type = TypeMap::Null;
        playerLose();
    } else {
        playerWin();
    }
}

// Because the points run in increasing x, the last one at or left of x wins: with points at 10, 30
// and 50, a death at 35 gives 30. A death at 5 lies before the first point and gives the spawn.
// Empty entries are skipped.
eng::GameObject* Map::revivePointFor(float x, eng::GameObject* spawn, eng::GameObject* previous) const {
    eng::GameObject* chosen = previous;
    eng::GameObject* first = SafePos.empty() ? nullptr : SafePos.front().get();
    for (const auto& point : SafePos) {
        if (point && point->transform().position().x <= x) chosen = point.get();
        if (first && first->transform().position().x > x) chosen = spawn;
    }
    // A level without safe points revives at the spawn point.
    if (SafePos.empty()) chosen = spawn;
    return chosen;
}

// The previous LastPos goes in as the fallback. If no point results at all, lastPosOnGround keeps
// its old value.
void Map::CheckSafePos(float x) {
    eng::GameObject* spawn = nullptr;
    if (SpawnPlayer* s = world().findFirst<SpawnPlayer>()) spawn = &s->gameObject();
    LastPos = revivePointFor(x, spawn, LastPos.get());
    if (GameplayControl* g = GameplayControl::_instance.get(); g && LastPos)
        g->lastPosOnGround = LastPos->transform().localPosition();
}

void Map::ChangeAllGround() {
    EnemyPrefabs* prefabs = EnemyPrefabs::_instance.get();
    if (!prefabs || !prefabs->Coin) {
        eng::log::warning("Map: ChangeAllGround without a coin template");
        return;
    }
    for (const auto& ground : AllGroundInlevel) {
        eng::GameObject* g = ground.get();
        if (!g) continue;
        eng::GameObject* coin = world().instantiate(*prefabs->Coin, g->transform().position(), 0, &transform());
        // A coin is collected through the player's trigger callback, so its collider has to be
        // enabled.
        if (auto* collider = coin->getComponent<eng::Collider>()) collider->setEnabled(true);
        // The block is hidden rather than destroyed, so the group's references stay usable by
        // ShowHideGroupObject.
        g->setActive(false);
    }
}

void Map::ShowHideGroupObject(bool check) {
    for (const auto& ground : AllGroundInlevel)
        if (ground) ground->setActive(check);
}

void Map::lateUpdate() {
    if (Type != TypeMap::Killboss) return;
    eng::GameObject* bar = GroupHealthBar.get();
    if (!bar || !bar->activeSelf()) return;
    // Just the camera's x is followed; y and z are set to 0 every frame.
    if (eng::Camera* cam = eng::Camera::main(world())) bar->transform().setPosition({cam->transform().position().x, 0, 0});
}
