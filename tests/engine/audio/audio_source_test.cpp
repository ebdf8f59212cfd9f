// Sources cut, loop and mute as the music and effects need; headless plays
// run out on the clock, and the history tells what played how.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"

namespace {

std::shared_ptr<const eng::AudioClip> clip(const std::string& name, double length) {
    auto c = std::make_shared<eng::AudioClip>();
    c->name = name;
    c->length = length;
    return c;
}

struct Sources : ::testing::Test {
    static constexpr double kFrame = 0.125;
    eng::VirtualClock clock;
    eng::World world{clock};
    eng::AudioSystem* audio = world.addSystem(std::make_unique<eng::AudioSystem>(world, eng::AudioBackend::Silent));
    eng::AudioSource* music = world.createObject("Music")->addComponent<eng::AudioSource>();
    std::shared_ptr<const eng::AudioClip> bg = clip("music_level_a", 1.0), lose = clip("lose", 0.5),
                                          coin = clip("coin", 0.25);
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(kFrame);
    }
};

}  // namespace

TEST_F(Sources, ANonLoopingClipEndsAfterItsLength) {
    music->setClip(lose);
    music->play();
    frames(3);
    EXPECT_TRUE(music->isPlaying());
    frames(1);  // 0.5 s
    EXPECT_FALSE(music->isPlaying());
    const eng::AudioPlay* p = audio->lastPlay(*music);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->clip, "lose");
    EXPECT_EQ(p->sourceName, "Music");
    EXPECT_DOUBLE_EQ(p->start, 0.0);
    EXPECT_DOUBLE_EQ(p->end, 0.5);
}

TEST_F(Sources, ANewClipCutsTheOldAndPlayingAgainRestarts) {
    music->setClip(coin);
    music->play();
    frames(1);
    music->setClip(lose);  // cut here, before the new one plays
    EXPECT_FALSE(music->isPlaying());
    music->play();
    frames(1);
    music->play();  // the same clip again: from its start
    frames(3);
    const auto plays = audio->playsOf(*music);
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0]->clip, "coin");
    EXPECT_DOUBLE_EQ(plays[0]->end, 0.125);
    EXPECT_DOUBLE_EQ(plays[1]->end, 0.25);
    EXPECT_EQ(plays[2]->clip, "lose");
    EXPECT_TRUE(plays[2]->playing());  // 0.375 of its 0.5 s
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(Sources, LoopingPlaysUntilLoopingIsSwitchedOffThenPlaysOutTheLoop) {
    music->setLoop(true);
    music->setClip(bg);
    music->play();
    frames(20);  // 2.5 loops
    EXPECT_TRUE(music->isPlaying());
    music->setLoop(false);
    frames(3);
    EXPECT_TRUE(music->isPlaying());
    frames(1);  // 3.0 s: the end of the loop in progress
    EXPECT_FALSE(music->isPlaying());
    EXPECT_DOUBLE_EQ(audio->lastPlay(*music)->end, 3.0);
    EXPECT_FALSE(audio->lastPlay(*music)->loop);
}

TEST_F(Sources, AJingleOnTheMusicSourcePlaysOnce) {
    // The jingle goes in, plays, and only then is looping switched off.
    music->setLoop(true);
    music->setClip(bg);
    music->play();
    frames(2);
    music->setClip(lose);
    music->play();
    music->setLoop(false);
    frames(3);
    EXPECT_TRUE(music->isPlaying());
    frames(1);
    EXPECT_FALSE(music->isPlaying());
    const eng::AudioPlay* jingle = audio->lastPlayOf("lose");
    ASSERT_NE(jingle, nullptr);
    EXPECT_FALSE(jingle->loop);
    EXPECT_DOUBLE_EQ(jingle->end - jingle->start, 0.5);
    EXPECT_DOUBLE_EQ(audio->lastPlayOf("music_level_a")->end, 0.25);  // cut by the jingle
}

TEST_F(Sources, AMutedSourceKeepsPlayingSilently) {
    music->setMute(true);
    music->setLoop(true);
    music->setClip(bg);
    music->play();
    frames(3);
    EXPECT_TRUE(music->isPlaying());
    music->setMute(false);  // heard from here on, without a restart
    frames(3);
    const auto plays = audio->playsOf(*music);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(plays[0]->mutedAtStart);
    EXPECT_FALSE(plays[0]->muted);
    EXPECT_TRUE(plays[0]->playing());
}

TEST_F(Sources, PlaysRunOnUnscaledTimeAndStopWithTheirSource) {
    world.time().setTimeScale(0);  // a won level freezes, its jingle still ends
    music->setClip(lose);
    music->play();
    frames(4);
    EXPECT_FALSE(music->isPlaying());
    world.time().setTimeScale(1);

    auto* fx = world.createObject("Sound")->addComponent<eng::AudioSource>();
    fx->play();  // no clip: nothing plays
    EXPECT_TRUE(audio->playsOf(*fx).empty());
    fx->setClip(bg);
    fx->setLoop(true);
    fx->play();
    fx->setEnabled(false);
    EXPECT_FALSE(fx->isPlaying());
    fx->setPlayOnAwake(true);
    fx->setEnabled(true);  // plays again on enable
    EXPECT_TRUE(fx->isPlaying());
    world.destroy(&fx->gameObject());
    frames(1);
    ASSERT_EQ(audio->plays().size(), 3u);  // the history outlives the source
    EXPECT_FALSE(audio->plays().back().playing());
}

TEST(AudioMixer, PlaysOnTheDeviceWhenOneOpens) {
    // CTest sets SDL_AUDIODRIVER=dummy: a real mixer on a device that makes no sound.
    eng::VirtualClock clock;
    eng::World world(clock);
    auto* audio = world.addSystem(std::make_unique<eng::AudioSystem>(world, eng::AudioBackend::Mixer));
    if (!audio->openDevice()) GTEST_SKIP() << "no audio device here";
    auto* src = world.createObject("Music")->addComponent<eng::AudioSource>();
    src->setClip(world.assets().get<eng::AudioClip>("music_menu"));
    src->setLoop(true);
    src->play();
    EXPECT_TRUE(audio->deviceBusy(*src));
    src->setMute(true);
    EXPECT_TRUE(audio->deviceBusy(*src));  // silent, still playing
    auto* fx = world.createObject("Sound")->addComponent<eng::AudioSource>();
    fx->setClip(world.assets().get<eng::AudioClip>("coin"));
    fx->play();
    EXPECT_TRUE(audio->deviceBusy(*fx));  // a channel of its own
    src->stop();
    EXPECT_FALSE(audio->deviceBusy(*src));
    EXPECT_TRUE(audio->deviceBusy(*fx));
}

TEST(AudioMixer, SoundsPlayedBeforeTheDeviceOpensAreHeardWhenItDoes) {
    eng::VirtualClock clock;
    eng::World world(clock);
    auto* audio = world.addSystem(std::make_unique<eng::AudioSystem>(world, eng::AudioBackend::Mixer));
    auto frame = [&] {
        clock.advance(1.0 / 60);
        world.runFrame(1.0 / 60);
    };
    auto* music = world.createObject("Music")->addComponent<eng::AudioSource>();
    music->setClip(world.assets().get<eng::AudioClip>("music_menu"));
    music->setLoop(true);
    music->play();
    // Long enough that the device, playing in real time, is still on it when asked.
    auto* jingle = world.createObject("Jingle")->addComponent<eng::AudioSource>();
    jingle->setClip(world.assets().get<eng::AudioClip>("win"));
    jingle->play();
    auto* stopped = world.createObject("Stopped")->addComponent<eng::AudioSource>();
    stopped->setClip(world.assets().get<eng::AudioClip>("coin"));
    stopped->play();
    stopped->stop();
    frame();  // the first picture goes out before the device is asked for
    EXPECT_EQ(audio->backend(), eng::AudioBackend::Silent);
    EXPECT_TRUE(music->isPlaying()) << "the clock keeps the play meanwhile";
    frame();
    if (audio->backend() != eng::AudioBackend::Mixer) GTEST_SKIP() << "no audio device here";
    EXPECT_TRUE(audio->deviceBusy(*music)) << "the first music is not lost";
    EXPECT_TRUE(audio->deviceBusy(*jingle)) << "nor the first jingle";
    EXPECT_FALSE(audio->deviceBusy(*stopped)) << "a sound already over stays over";
    EXPECT_EQ(audio->plays().size(), 3u);
}
