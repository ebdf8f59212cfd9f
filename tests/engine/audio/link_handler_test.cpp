// Links open only as web or store addresses; headless they are logged and kept.
#include <gtest/gtest.h>

#include "engine/audio/link_handler.h"
#include "engine/core/log.h"

// Opens addresses on a headless handler and looks at its three results: the return value, the
// recent log and the opened() list, which keeps call order. The log is shared by the process, so
// it is cleared before its lines are looked for.
TEST(LinkHandler, HeadlessLogsAndKeepsWhatItOpens) {
    eng::LinkHandler links(true);
    eng::log::clearRecent();
    EXPECT_TRUE(links.open("https://play.example.com/store/apps/details?id=game"));
    EXPECT_TRUE(links.open("market://details?id=game"));
    EXPECT_TRUE(eng::log::recentContains("Open URL: https://play.example.com/store/apps/details?id=game"));
    EXPECT_EQ(links.opened(), (std::vector<std::string>{"https://play.example.com/store/apps/details?id=game",
                                                        "market://details?id=game"}));
}

TEST(LinkHandler, RefusesWhatIsNotAWebOrStoreAddress) {
    eng::LinkHandler links(true);
    // A good scheme is not enough: the last three have one, but contain a space or a newline, or
    // stop after the colon.
    for (const char* url : {"", "example.com", "--help", "file:///etc/passwd", "javascript:alert(1)",
                            "https://a b", "https://x\n", "https:"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(links.open(url));
    }
    EXPECT_TRUE(links.opened().empty());
    EXPECT_FALSE(eng::log::recentContains("Open URL: file"));
}
