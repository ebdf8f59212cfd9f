// Sound cues and music tracks: the persisted switches, one source each, jingles
// that play once, background tracks from the seeded generator.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/audio_system.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/store/key_value_store.h"
#include "game/progress/game_pref.h"
#include "game/shell/music.h"
#include "game/shell/sound.h"

namespace {

// A bare world with silent audio and an in-memory store, without the game scene. GoogleTest builds
// a new fixture for each test, so switches set in one do not reach the next. Member order matters:
// the world is built on the clock, and the audio system is added to the world.
struct AudioFixture : ::testing::Test {
    eng::KeyValueStore store;
    eng::VirtualClock clock;
    eng::World world{clock};
    eng::AudioSystem* audio = world.addSystem(std::make_unique<eng::AudioSystem>(world, eng::AudioBackend::Silent));

    AudioFixture() {
        store.open(eng::KeyValueStore::kInMemory);
        eng::KeyValueStore::setCurrent(&store);
    }
    // The current store is a pointer to a member, so it is cleared before that member is
    // destroyed.
    ~AudioFixture() override { eng::KeyValueStore::setCurrent(nullptr); }

    std::shared_ptr<const eng::AudioClip> clip(const std::string& name) {
        return world.assets().get<eng::AudioClip>(name);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(1.0 / 60);
    }
    Sound* makeSound(const std::string& name = "Sound") {
        eng::GameObject* o = world.createObject(name);
        o->addComponent<eng::AudioSource>();
        Sound* s = o->addComponent<Sound>();
        s->AudioButton = clip("button");
        s->AudiobuttonOut = clip("button_out");
        s->AudioEnemyHit = clip("enemy_hit");
        s->AudioTakeItem = clip("item");
        s->AudioCoin = clip("coin");
        s->AudioPush = clip("spring");
        return s;
    }
    // Gives the background list two entries, so that a draw has a real choice; tests that need one
    // or none replace the list.
    Music* makeMusic(const std::string& name = "Music") {
        eng::GameObject* o = world.createObject(name);
        o->addComponent<eng::AudioSource>();
        Music* m = o->addComponent<Music>();
        m->_MusicMainmenu = clip("music_menu");
        m->_Win = clip("win");
        m->_Lose = clip("lose");
        m->_MusicBG = {clip("music_level_a"), clip("music_level_b")};
        return m;
    }
    const eng::AudioPlay* last(const eng::AudioSource& s) const { return audio->lastPlay(s); }
};

// Pairs a cue method with the clip it should play, so one loop can run them all through a member
// pointer.
struct Cue {
    void (Sound::*play)();
    const char* clip;
};
const Cue kCues[] = {
    {&Sound::PlaySoundButton, "button"},     {&Sound::PlayAudioButtonOut, "button_out"},
    {&Sound::PlaySoundEnemyHit, "enemy_hit"}, {&Sound::PlaySoundTakeItem, "item"},
    {&Sound::PlaySoundTakeCoin, "coin"},
};

}  // namespace

using SoundTest = AudioFixture;
using MusicTest = AudioFixture;

TEST_F(SoundTest, EveryCuePlaysItsClipOnlyWhileEffectsAreOn) {
    Sound* sound = makeSound();
    frames(1);
    for (const Cue& cue : kCues) {
        SCOPED_TRACE(cue.clip);
        GamePref::SoundCheck(1);
        // Counts plays in the whole world, not only on the Sound source, so a muted cue that
        // sounded anywhere else would be noticed too.
        const size_t before = audio->plays().size();
        (sound->*cue.play)();
        EXPECT_EQ(audio->plays().size(), before) << "muted: nothing plays";
        GamePref::SoundCheck(0);
        (sound->*cue.play)();
        // The clips in the table all differ, so the check below cannot be met by the play left
        // over from the cue before.
        ASSERT_NE(last(*sound->_audio), nullptr);
        EXPECT_EQ(last(*sound->_audio)->clip, cue.clip);
        EXPECT_TRUE(sound->_audio->isPlaying());
    }
    // Any value but 1 counts as on.
    GamePref::SoundCheck(2);
    // The loop ended on the coin, so finding the button clip next means that a new play was
    // started.
    sound->PlaySoundButton();
    EXPECT_EQ(last(*sound->_audio)->clip, "button");
    EXPECT_EQ(audio->lastPlayOf("spring"), nullptr) << "the push clip is for the pushers to play";
}

TEST_F(SoundTest, SecondCueCutsTheFirstAndMissingClipPlaysNothing) {
    Sound* sound = makeSound();
    frames(1);
    sound->PlaySoundTakeCoin();
    frames(2);
    sound->PlaySoundButton();
    const auto plays = audio->playsOf(*sound->_audio);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0]->clip, "coin");
    EXPECT_FALSE(plays[0]->playing()) << "one source: the coin is cut off";
    EXPECT_TRUE(plays[1]->playing());

    // With the clip taken away, the cue must leave the source alone: the count stays at the two
    // plays above.
    sound->AudioTakeItem = nullptr;
    sound->PlaySoundTakeItem();
    EXPECT_EQ(audio->playsOf(*sound->_audio).size(), 2u);
}

TEST_F(SoundTest, DuplicateRemovesOnlyItselfAndTheFirstStaysCurrent) {
    Sound* first = makeSound("First");
    Sound* second = makeSound("Second");
    // The first one is current before any frame has run, and creating the second does not displace
    // it.
    EXPECT_EQ(Sound::_instance.get(), first);
    // Fetched now because the component is gone after the next frame, while its object can still
    // be asked.
    eng::GameObject* secondObject = &second->gameObject();
    frames(1);
    // Unlike GameLoaderStart, whose duplicate takes its whole object along, a second Sound or
    // Music removes only its component. The AudioSource beside it stays.
    EXPECT_EQ(secondObject->getComponent<Sound>(), nullptr);
    EXPECT_NE(world.findByPath("Second"), nullptr) << "its object stays";
    EXPECT_EQ(Sound::_instance.get(), first);

    Music* m1 = makeMusic("M1");
    makeMusic("M2");
    frames(1);
    EXPECT_EQ(Music::_instance.get(), m1);
    EXPECT_EQ(world.findByPath("M2")->getComponent<Music>(), nullptr);
    EXPECT_NE(world.findByPath("M2")->getComponent<eng::AudioSource>(), nullptr);
}

TEST_F(MusicTest, MutedFromTheFirstFrameTracksChangeSilentlyAndUnmuteDoesNotRestart) {
    // Written before the Music exists, so its first frame already finds the switch off.
    GamePref::MusicCheck(1);
    Music* music = makeMusic();
    frames(1);
    eng::AudioSource& src = *music->_audio;
    EXPECT_TRUE(src.mute());

    // Muting does not stop tracks from being chosen: the play is recorded and loops, only without
    // sound. That is why there is something to hear again after the unmute.
    music->ChangeMusicBg();
    const eng::AudioPlay* bg = last(src);
    ASSERT_NE(bg, nullptr);
    EXPECT_TRUE(bg->muted);
    EXPECT_TRUE(bg->loop);

    music->ChangeSoundtrack(music->_Win);
    EXPECT_EQ(last(src)->clip, "win");
    EXPECT_TRUE(last(src)->muted) << "the mute applies through track changes";

    frames(30);
    const size_t plays = audio->playsOf(src).size();
    GamePref::MusicCheck(0);
    // The store is written first because this call brings the source in line with the stored
    // switch.
    music->CheckOnOffMusic();
    EXPECT_FALSE(src.mute());
    EXPECT_EQ(audio->playsOf(src).size(), plays) << "the same play goes on, audible";
    EXPECT_TRUE(last(src)->playing());
    EXPECT_FALSE(last(src)->muted);
}

TEST_F(MusicTest, JingleReplacesTheLoopingTrackPlaysOnceThenSilence) {
    Music* music = makeMusic();
    frames(1);
    eng::AudioSource& src = *music->_audio;
    music->ChangeMusicBg();
    ASSERT_TRUE(src.loop());
    frames(60);
    music->ChangeSoundtrack(music->_Lose);
    EXPECT_FALSE(src.loop());
    EXPECT_EQ(last(src)->clip, "lose");
    EXPECT_FALSE(last(src)->loop);
    // Turns the clip's seconds into frames at 60 per second: 2.5 s would give 150, plus 5 to
    // spare. The spare frames also cover the fraction that the cast drops.
    frames(static_cast<int>(music->_Lose->length * 60) + 5);
    EXPECT_FALSE(src.isPlaying()) << "a jingle ends and the source stays silent";
    EXPECT_FALSE(last(src)->playing());
}

TEST_F(MusicTest, BackgroundTrackIsALoopingEntryOfTheListDrawnFromTheWorldsGenerator) {
    Music* music = makeMusic();
    frames(1);
    std::set<std::string> heard;
    // Were both tracks equally likely, 24 draws would miss one of them only about once in 8
    // million runs.
    for (int i = 0; i < 24; ++i) {
        music->ChangeMusicBg();
        const eng::AudioPlay* p = last(*music->_audio);
        EXPECT_TRUE(p->loop);
        EXPECT_TRUE(p->playing());
        heard.insert(p->clip);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"music_level_a", "music_level_b"}));

    // The same seed repeats the same choices.
    auto draws = [&] {
        // Seeding inside the lambda starts both calls from the same generator state; seeded once
        // outside, the second call would carry on where the first stopped.
        world.random().seed(7);
        std::vector<std::string> out;
        for (int i = 0; i < 24; ++i) {
            music->ChangeMusicBg();
            out.push_back(last(*music->_audio)->clip);
        }
        return out;
    };
    EXPECT_EQ(draws(), draws());

    music->_MusicBG = {music->_MusicMainmenu};
    for (int i = 0; i < 5; ++i) {
        music->ChangeMusicBg();
        EXPECT_EQ(last(*music->_audio)->clip, "music_menu") << "one track: always that one";
    }
    // An empty list must be caught before the source is touched: no play is added and the menu
    // track from the loop above is still running.
    music->_MusicBG.clear();
    const size_t plays = audio->plays().size();
    music->ChangeMusicBg();
    EXPECT_EQ(audio->plays().size(), plays) << "no track to choose: the music goes on";
    EXPECT_TRUE(music->_audio->isPlaying());
}
