// A writer killed without warning in the middle of a stream of writes: every
// write it had reported done must be there afterwards, in an intact file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/store/key_value_store.h"
#include "tests/engine/store/integrity_check.h"
#include "tests/engine/store/temp_dir.h"

namespace eng {
namespace {

// Write i of the stream: new int and float keys, and one text key rewritten
// over and over, as the game does with its lists.
bool writeStep(KeyValueStore& store, int i) {
    switch (i % 3) {
        case 0: return store.setInt("n" + std::to_string(i), i);
        case 1: return store.setFloat("f" + std::to_string(i), static_cast<float>(i) * 0.5f);
        default: return store.setString("LevelPass", "0-" + std::to_string(i));
    }
}

[[noreturn]] void runWriter(const std::filesystem::path& dir, int reportFd) {
    KeyValueStore store;
    if (!store.open(dir)) _exit(2);
    for (int i = 0;; ++i) {
        if (!writeStep(store, i)) _exit(3);
        if (::write(reportFd, &i, sizeof i) != sizeof i) _exit(4);
    }
}

bool readReport(int fd, int& value) {
    char* out = reinterpret_cast<char*>(&value);
    std::size_t got = 0;
    while (got < sizeof value) {
        const ssize_t n = ::read(fd, out + got, sizeof value - got);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

using test::integrityCheck;

TEST(KeyValueStoreCrash, AKilledWriterKeepsEveryReportedWrite) {
    // Kills land early, around the first checkpoint of the write-ahead log, and later.
    for (int killAfter : {300, 1200, 2500}) {
        SCOPED_TRACE("killed after " + std::to_string(killAfter) + " writes");
        TempDir dir;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            runWriter(dir.path(), fds[1]);
        }
        close(fds[1]);
        int last = -1;
        int report = 0;
        while (last + 1 < killAfter && readReport(fds[0], report)) last = report;
        kill(child, SIGKILL);
        // Reports already in the pipe were completed writes too.
        while (readReport(fds[0], report)) last = report;
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer status " << status;
        ASSERT_GE(last + 1, killAfter);

        EXPECT_EQ(integrityCheck(dir.path() / "store.db"), "ok");
        KeyValueStore store;
        ASSERT_TRUE(store.open(dir.path()));
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "store.db.corrupt-1"));
        int missing = 0;
        for (int i = 0; i <= last; ++i) {
            if (i % 3 == 0 && store.getInt("n" + std::to_string(i), -1) != i) ++missing;
            if (i % 3 == 1 && store.getFloat("f" + std::to_string(i), -1) != static_cast<float>(i) * 0.5f) ++missing;
        }
        EXPECT_EQ(missing, 0);
        // The rewritten key holds its last reported value, or the one write the
        // child may have finished but not reported.
        const int lastText = last % 3 == 2 ? last : last - (last % 3) - 1;
        const std::string text = store.getString("LevelPass");
        EXPECT_TRUE(text == "0-" + std::to_string(lastText) ||
                    ((last + 1) % 3 == 2 && text == "0-" + std::to_string(last + 1)))
            << text << " after " << last;
        // Nothing past the write in progress: the first int key from write last + 2 on.
        EXPECT_FALSE(store.hasKey("n" + std::to_string((last + 4) / 3 * 3)));
    }
}

}  // namespace
}  // namespace eng
