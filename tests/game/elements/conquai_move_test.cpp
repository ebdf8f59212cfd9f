// The looping mover: round its waypoints for good, once Moved.
#include <gtest/gtest.h>

#include "game/elements/conquai_move.h"
#include "tests/game/elements/elements_fixture.h"

using test::PlayerWorld;

// Runs the mover for 240 frames over three waypoints, once with Moved on and once off, and logs
// each waypoint it lands on. A visit needs exact position equality, so the mover must stop on the
// point and not step past it.
TEST(ConquaiMove, VisitsTheWaypointsInALoopAndOnlySnapsToTheFirstWhileStill) {
    for (bool moved : {true, false}) {
        SCOPED_TRACE(moved ? "moving" : "still");
        PlayerWorld w({-20, 0.05f});
        w.ground(-30, -10);
        auto* ball = test::movingBox(w, "Ball", {5, 5}, {0.5f, 0.5f}, "Trap");
        // Inactive while its fields are filled in, so the mover first runs with its waypoints,
        // speed and Moved already set.
        ball->setActive(false);
        auto* m = ball->addComponent<ConquaiMove>();
        m->PosMove = {test::node(w, "A", {0, 2, 0}), test::node(w, "B", {2, 2, 0}), test::node(w, "C", {2, 4, 0})};
        m->speed = 4;
        m->Moved = moved;
        ball->setActive(true);
        std::vector<int> visits;
        for (int i = 0; i < 240; ++i) {
            w.frames(1);
            for (int k = 0; k < 3; ++k)
                if (ball->transform().position() == m->PosMove[k]->transform().position() &&
                    (visits.empty() || visits.back() != k))
                    visits.push_back(k);
        }
        // The legs are 2, 2 and about 2.83 units, a lap of 6.83. Sixteen units reach B at 2, C at
        // 4, A at 6.83, and finally B at 15.66, which makes seven visits.
        if (moved) EXPECT_EQ(visits, (std::vector<int>{1, 2, 0, 1, 2, 0, 1})) << "four seconds at 4 units/s from waypoint 0";
        else EXPECT_EQ(visits, (std::vector<int>{0}));
    }
}
