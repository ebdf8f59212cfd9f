/*
 * Fills a stored percentage step by step and moves to the next reward skin once it is full.
 * Enabling calls AddProgress, which looks up the step and either starts the fill routine or, at
 * 100, lets CheckNextSkin reset the fill and pick a target. The stored CurrentSkinReward is the
 * target skin's number minus one, and also the index for steps and images. A finished fill enters
 * the target in CheckSkinEnough, which the skin shop reads as well.
 */
#include "game/skins/skin_reward.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/store/key_value_store.h"
#include "game/services/iron_source_bridge.h"
#include "game/shell/sound.h"
#include "game/skins/skin_pref.h"

namespace {
constexpr const char* kProgressKey = "CurrentProgress";
constexpr float kFull = 100;
constexpr float kFillSeconds = 0.5f;
constexpr int kFillSteps = 100;

void setActive(const eng::Ref<eng::GameObject>& obj, bool on) {
    if (eng::GameObject* o = obj.get()) o->setActive(on);
}

// Shortest text that reads back as the same float: 40 -> "40", 12.5 -> "12.5".
std::string shortest(float v) {
    // Ample for the shortest form of any float; to_string is only the fallback.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}
}  // namespace

float SkinReward::CurrentProgress() { return eng::KeyValueStore::current().getFloat(kProgressKey, 0); }

// The store is written first because the fill image reads the value back; 40 percent becomes a
// fill amount of 0.4.
void SkinReward::CurrentProgress(float value) {
    eng::KeyValueStore::current().setFloat(kProgressKey, value);
    if (eng::UISprite* fill = SpriteFillReward.get()) fill->fillAmount = CurrentProgress() / 100;
    if (eng::Label* label = LabelProgress.get()) label->SetText(shortest(value) + "%");
    // Full shows the claim button in place of the progress, every time it is written.
    const bool full = value >= kFull;
    setActive(GroupGetit, full);
    setActive(GroupCurrentProgress, !full);
}

// From an empty meter, 10, 5 and 4 points mean 10, 20 and 25 showings for skins 1, 2 and 3.
int SkinReward::StepFor(int currentSkinReward) {
    switch (currentSkinReward) {
        case 0: return 10;
        case 1: return 5;
        case 2: return 4;
        default: return 0;
    }
}

void SkinReward::onEnable() {
    // Runs before CheckImage because it may move the target on, and the images have to match the
    // new one.
    AddProgress();
    CheckImage();
}

void SkinReward::update() {
    eng::Input* input = world().system<eng::Input>();
    // The H key adds the same step as a showing.
    if (input && input->pressed(eng::Key::H)) AddProgress();
}

void SkinReward::AddProgress() { CheckProgressFillSkin(static_cast<float>(StepFor(skinPref().CurrentSkinReward()))); }

void SkinReward::CheckProgressFillSkin(float step) {
    const float fill = CurrentProgress();
    // A full meter ignores the step, so even a step of 0 moves on to the next skin.
    if (fill >= kFull) {
        CheckNextSkin();
        return;
    }
    // Two routines would overwrite each other's fill. The new one starts from the stored value:
    // stopped at 43 on the way to 50, a step of 10 now leads to 53.
    if (Coro != 0) stopRoutine(Coro);
    Coro = startRoutine(demdiemPoint(fill, fill + step, kFillSeconds));
}

eng::Routine SkinReward::demdiemPoint(float from, float to, float duration) {
    // Elapsed time is game time while the waits are real time: where the game is
    // paused the 100 waits still end the routine, but the fill stays put.
    const eng::Time& time = world().time();
    const double startTime = time.timeExact();
    float current = 0;
    // Each pass asks for a wait of 0.5 / 100 = 0.005 seconds. Longer frames use up the duration in
    // fewer passes; the remaining ones then run without waiting and write the same value.
    for (int i = 0; i < kFillSteps; ++i) {
        double passed = time.timeExact() - startTime;
        if (passed < duration) {
            co_await eng::waitReal(duration / kFillSteps);
            passed = time.timeExact() - startTime;
            const float t = static_cast<float>(passed / duration);
            // The clamp stops a late frame from overshooting and needs from <= to, so steps must
            // not be negative.
            current = std::trunc(std::clamp(from + (to - from) * t, from, to));
        }
        // A fill of 97 with a step of 5 would run to 102; anything above 99 becomes exactly 100,
        // which the equality test after the loop relies on.
        if (current > 99) current = kFull;
        // The stored fill can also be set to 100 from the skin shop during the animation; leaving
        // here keeps it from being overwritten with a lower value.
        if (CurrentProgress() >= kFull) break;
        CurrentProgress(current);
    }
    Coro = 0;
    if (CurrentProgress() == kFull) {
        const int target = skinPref().CurrentSkinReward() + 1;
        std::vector<int> enough = GamePref::ReadList("CheckSkinEnough");
        // Keeps the target from being listed twice.
        if (!listHas(enough, target)) {
            enough.push_back(target);
            GamePref::WriteList("CheckSkinEnough", enough);
        }
    }
}

void SkinReward::CheckNextSkin() {
    CurrentProgress(0);
    eng::log::info("Next Skin");
    GamePref& pref = skinPref();
    const std::vector<int> owned = GamePref::ReadList("SkinUnlocked");
    const std::vector<int> enough = GamePref::ReadList("CheckSkinEnough");
    for (int i = 0; i <= 3; ++i) {
        if (!listHas(owned, i) && !listHas(enough, i)) {
            // With skins 0 and 1 owned and 2 open, i is 2 and 1 is stored, for which StepFor gives
            // 5 points.
            pref.CurrentSkinReward(i - 1);
            eng::log::info("New Skin Reward = " + std::to_string(i));
            return;
        }
    }
    eng::log::info("xong");
    // A value of 4 gets a step of 0 from StepFor and makes CheckImage hide the group on later
    // showings.
    pref.CurrentSkinReward(4);
    setActive(GroupRewardSkin, false);
}

void SkinReward::CheckImage() {
    const int current = skinPref().CurrentSkinReward();
    if (current > 3) {
        setActive(GroupRewardSkin, false);
        return;
    }
    if (current < 0) return;
    const auto index = static_cast<size_t>(current);
    if (eng::UISprite* shadow = SpriteShadow.get(); shadow && index < ArrayShadowReward.size()) {
        shadow->sprite = ArrayShadowReward[index];
        shadow->SetNativeSize();
    }
    if (eng::UISprite* fill = SpriteFillReward.get(); fill && index < ArrayFillReward.size()) {
        fill->sprite = ArrayFillReward[index];
        fill->SetNativeSize();
    }
}

void SkinReward::GetSkinReward() {
    if (Sound::_instance) Sound::_instance->PlaySoundButton();
    IronSourceBridge* ads = IronSourceBridge::instance.get();
    if (!ads) return;
    eng::Ref<SkinReward> self(this);
    ads->ShowRewarAdsIron({[self] {
                              SkinReward* me = self.get();
                              if (!me) return;
                              GamePref& pref = skinPref();
                              // Read when the reward arrives, before the target moves on below.
                              const int skin = pref.CurrentSkinReward() + 1;
                              std::vector<int> owned = GamePref::ReadList("SkinUnlocked");
                              owned.push_back(skin);
                              GamePref::WriteList("SkinUnlocked", owned);
                              pref.CurrentPlayer(skin);
                              // At a full meter this leads to CheckNextSkin, which reads the owned
                              // list; the skin must be written there first or it could be chosen
                              // again.
                              me->CheckProgressFillSkin(0);
                              me->CheckImage();
                          }},
                          {});
}

TRAPLINE_REGISTER(SkinReward) {
    t.field("GroupRewardSkin", &SkinReward::GroupRewardSkin);
    t.field("GroupGetit", &SkinReward::GroupGetit);
    t.field("GroupCurrentProgress", &SkinReward::GroupCurrentProgress);
    t.field("SpriteShadow", &SkinReward::SpriteShadow);
    t.field("SpriteFillReward", &SkinReward::SpriteFillReward);
    t.field("LabelProgress", &SkinReward::LabelProgress);
    t.field("ArrayShadowReward", &SkinReward::ArrayShadowReward);
    t.field("ArrayFillReward", &SkinReward::ArrayFillReward);
    t.method("GetSkinReward", &SkinReward::GetSkinReward);
    t.method("AddProgress", &SkinReward::AddProgress);
}
