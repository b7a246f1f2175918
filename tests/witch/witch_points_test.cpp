// Choosing the witch's next point: in order, or at random without standing still, and never
// stalling on a short list.
#include "witch/witch_points.h"

#include <gtest/gtest.h>

namespace elf::test {
namespace {

TEST(WitchPoints, InOrderWrapsToTheFirstPoint) {
  struct Case {
    int count, current, next;
  };
  // A current of -1 stands for no point chosen yet, so the first one follows; with no points at
  // all the answer is -1 again.
  for (Case c : {Case{3, -1, 0}, Case{3, 0, 1}, Case{3, 2, 0}, Case{1, 0, 0}, Case{1, -1, 0}, Case{0, -1, -1}}) {
    EXPECT_EQ(witch::NextPointInOrder(c.count, c.current), c.next) << c.count << " points from " << c.current;
  }
}

TEST(WitchPoints, ARandomDrawNeverRepeatsAndEndsOnShortLists) {
  // A fixed seed, so that a failing run can be repeated.
  Random random(7);
  EXPECT_EQ(witch::NextRandomPoint(random, 0, -1), -1) << "nothing to choose";
  EXPECT_EQ(witch::NextRandomPoint(random, 1, 0), 0) << "the single point, again";
  EXPECT_EQ(witch::NextRandomPoint(random, 1, -1), 0);
  int seen[4] = {};
  int current = -1;
  for (int i = 0; i < 400; ++i) {
    int next = witch::NextRandomPoint(random, 4, current);
    ASSERT_GE(next, 0);
    ASSERT_LT(next, 4);
    ASSERT_NE(next, current) << "no point twice in a row";
    ++seen[next];
    current = next;
  }
  // 400 draws over 4 points average 100 each, so 60 leaves wide room for chance and still catches
  // a neglected point.
  for (int n : seen) EXPECT_GT(n, 60) << "each point comes up";
  // With two points, leaving out the current one forces the answer.
  EXPECT_EQ(witch::NextRandomPoint(random, 2, 0), 1);
  EXPECT_EQ(witch::NextRandomPoint(random, 2, 1), 0);
}

}  // namespace
}  // namespace elf::test
