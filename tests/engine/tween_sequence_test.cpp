/*
 * Builds sequences of tweens, gaps and callbacks, steps the TweenManager by hand and checks the
 * tweened values and the order of events. Tweens and callbacks append short words to one shared
 * log string, so a single comparison shows what ran, in what order and how often. A tween put into
 * a sequence is driven by that sequence's timeline instead of playing alone. The cases go from
 * plain timing through killing, completing and looping to nesting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/log.h"
#include "engine/time/tween.h"

namespace cv {
namespace {

class SequenceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
    }
    // A linear 0 -> 1 tween over `duration` that stores its value and notes its completion.
    Tween Track(const void* target, float duration, float& value, const std::string& name) {
        // Linear from 0 to 1, so the stored value is the fraction of the duration played and can
        // be read off directly. The float is held by reference and must outlive the tween; the
        // tests pass fixture members.
        return manager.TweenFloat(target, 0.0f, 1.0f, duration, [&value](float v) { value = v; })
            .SetEase(Ease::Linear)
            .OnComplete([this, name] { log += name + " "; });
    }
    void Step(int frames, float dt) {
        for (int i = 0; i < frames; ++i) manager.Update(dt);
    }
    TweenManager manager;
    std::string log;
    int owner = 0;
    int other = 0;
    // -1 lies outside the tweens' 0 to 1 range, so it shows that a tween has not set its value,
    // which 0 could not.
    float a = -1.0f;
    float b = -1.0f;
    float c = -1.0f;
};

// Timeline: A 0 to 1, B 1 to 2, C 1 to 1.5, the gap 2 to 2.5, the callback at 2.5. Join starts C
// together with B, the item appended last, instead of after it.
TEST_F(SequenceTest, AppendJoinIntervalAndCallbackTimings) {
    Sequence s = manager.MakeSequence(&owner);
    s.Append(Track(&owner, 1.0f, a, "A"))
        .Append(Track(&owner, 1.0f, b, "B"))
        .Join(Track(&owner, 0.5f, c, "C"))
        .AppendInterval(0.5f)
        .AppendCallback([this] { log += "cb "; });
    s.OnComplete([this] { log += "S"; });
    EXPECT_FLOAT_EQ(s.Length(), 2.5f);

    Step(1, 0.25f);  // 0.25
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_EQ(b, -1.0f);  // not started yet: never set
    EXPECT_EQ(c, -1.0f);
    Step(3, 0.25f);  // 1.0
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(log, "A ");
    Step(1, 0.25f);  // 1.25
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    Step(1, 0.25f);  // 1.5
    EXPECT_EQ(log, "A C ");
    Step(2, 0.25f);  // 2.0
    EXPECT_EQ(log, "A C B ");
    Step(1, 0.25f);  // 2.25: inside the interval
    EXPECT_EQ(log, "A C B ");
    EXPECT_TRUE(s.IsActive());
    Step(1, 0.25f);  // 2.5
    EXPECT_EQ(log, "A C B cb S");
    EXPECT_FALSE(s.IsActive());
    // Steps past the end show that nothing completes twice, and the count of 0 that the children
    // are gone along with the sequence.
    Step(4, 0.25f);
    EXPECT_EQ(log, "A C B cb S");
    EXPECT_EQ(manager.ActiveCount(), 0);
}

// One update jumps over the whole 2 second timeline, yet the callback at 1.0 still falls between
// the end of A and the end of B.
TEST_F(SequenceTest, OneLongFrameRunsEverythingInTimelineOrder) {
    Sequence s = manager.MakeSequence(&owner);
    s.Append(Track(&owner, 1.0f, a, "A"))
        .AppendCallback([this] { log += "mid "; })
        .Append(Track(&owner, 1.0f, b, "B"))
        .OnComplete([this] { log += "S"; });
    manager.Update(10.0f);
    EXPECT_EQ(log, "A mid B S");
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
}

// B runs from 0.5 to 1.5, inside A's 2 seconds, so the length stays 2. At 0.75, A is at 0.75 / 2 =
// 0.375 and B at 0.25.
TEST_F(SequenceTest, InsertPlacesATweenAtAnAbsoluteTime) {
    Sequence s = manager.MakeSequence(&owner);
    s.Append(Track(&owner, 2.0f, a, "A")).Insert(0.5f, Track(&owner, 1.0f, b, "B"));
    s.InsertCallback(1.0f, [this] { log += "at1 "; });
    EXPECT_FLOAT_EQ(s.Length(), 2.0f);
    Step(1, 0.75f);
    EXPECT_FLOAT_EQ(a, 0.375f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_EQ(log, "");
    Step(1, 0.25f);
    EXPECT_EQ(log, "at1 ");
    Step(1, 0.5f);  // 1.5
    EXPECT_EQ(log, "at1 B ");
}

// A takes 0.5 of delay plus two loops of 0.5, so 1.5, and B adds 1.0. At 1.25, A is halfway
// through its backward loop, and it ends at 0 because the yoyo finishes where it began.
TEST_F(SequenceTest, ChildDelayAndLoopsCountInTheTimeline) {
    Sequence s = manager.MakeSequence(&owner);
    s.Append(Track(&owner, 0.5f, a, "A").SetDelay(0.5f).SetLoops(2, LoopType::Yoyo));
    s.Append(Track(&owner, 1.0f, b, "B").SetLoops(-1));  // forever counts once inside
    EXPECT_FLOAT_EQ(s.Length(), 2.5f);
    Step(1, 0.75f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Step(1, 0.5f);  // 1.25: A on its way back
    EXPECT_FLOAT_EQ(a, 0.5f);
    Step(1, 0.25f);  // 1.5: A done, B starts
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(log, "A ");
    Step(1, 1.0f);
    EXPECT_EQ(log, "A B ");
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillingTheSequenceTargetStopsItsTweens) {
    Sequence s = manager.MakeSequence(&owner);
    Tween first = Track(&other, 1.0f, a, "A");
    s.Append(first).Append(Track(&other, 1.0f, b, "B")).OnComplete([this] { log += "S"; });
    Step(1, 0.5f);
    EXPECT_TRUE(first.IsActive());
    manager.KillTarget(&owner);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(first.IsActive());
    Step(4, 0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, -1.0f);
    EXPECT_EQ(log, "");
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(SequenceTest, CompletingTheSequenceTargetRunsEverythingOnce) {
    Sequence s = manager.MakeSequence(&owner);
    s.Append(Track(&owner, 1.0f, a, "A"))
        .AppendCallback([this] { log += "cb "; })
        .Append(Track(&owner, 1.0f, b, "B"))
        .OnComplete([this] { log += "S"; });
    Step(1, 0.5f);
    // With true, the sequence is played to its end: A finishes, the callback runs, and B, not yet
    // started, is completed as well, in timeline order.
    manager.KillTarget(&owner, true);  // the children share the target: each still ends once
    EXPECT_EQ(log, "A cb B S");
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    Step(2, 1.0f);
    EXPECT_EQ(log, "A cb B S");
}

// A ended at 1.0 but its sequence is still running at 1.5. Completing A's target then must not log
// A a second time.
TEST_F(SequenceTest, CompletingAChildThatHasEndedDoesNotCallItAgain) {
    Sequence s = manager.MakeSequence(&owner);
    s.Append(Track(&other, 1.0f, a, "A")).Append(Track(&owner, 1.0f, b, "B"));
    Step(1, 1.5f);
    EXPECT_EQ(log, "A ");
    manager.KillTarget(&other, true);
    EXPECT_EQ(log, "A ");
    Step(1, 1.0f);
    EXPECT_EQ(log, "A B ");
}

// A killed child keeps its slot in the timeline, so B still starts at 1.0 and is halfway at 1.5. A
// never reports completion, which is why the log has no A.
TEST_F(SequenceTest, KillingOneChildsTargetLeavesTheRestOnTime) {
    Sequence s = manager.MakeSequence(&owner);
    s.Append(Track(&other, 1.0f, a, "A")).Append(Track(&owner, 1.0f, b, "B")).OnComplete([this] {
        log += "S";
    });
    Step(1, 0.5f);
    manager.KillTarget(&other);
    Step(1, 1.0f);             // 1.5
    EXPECT_FLOAT_EQ(a, 0.5f);  // never set again
    EXPECT_FLOAT_EQ(b, 0.5f);  // B still starts at 1.0
    Step(1, 0.5f);
    EXPECT_EQ(log, "B S");
}

// One loop lasts 1.0. The first 1.5 seconds finish loop 1 and reach the middle of loop 2; the next
// 1.5 finish loops 2 and 3. The sequence's own completion comes once, after the last loop.
TEST_F(SequenceTest, RestartLoopsReplayCallbacksAndChildCompletions) {
    Sequence s = manager.MakeSequence(&owner);
    s.Append(Track(&owner, 1.0f, a, "A")).AppendCallback([this] { log += "cb "; });
    s.SetLoops(3).OnComplete([this] { log += "S"; });
    Step(1, 1.5f);  // loop 2, halfway
    EXPECT_EQ(log, "A cb ");
    EXPECT_FLOAT_EQ(a, 0.5f);
    Step(1, 1.5f);
    EXPECT_EQ(log, "A cb A cb A cb S");
}

// The length is 2, so time 2.5 is position 1.5 on the way back and 3.5 is position 0.5. Going
// backwards sets values but logs no child completion or callback; the sequence itself still
// completes once.
TEST_F(SequenceTest, YoyoLoopsPlayBackwardsWithoutCallbacks) {
    Sequence s = manager.MakeSequence(&owner);
    s.Append(Track(&owner, 1.0f, a, "A")).Append(Track(&owner, 1.0f, b, "B")).AppendCallback([this] {
        log += "cb ";
    });
    s.SetLoops(2, LoopType::Yoyo).OnComplete([this] { log += "S"; });
    Step(1, 2.0f);
    EXPECT_EQ(log, "A B cb ");
    Step(1, 0.5f);  // 2.5: back through B
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(a, 1.0f);
    Step(1, 1.0f);  // 3.5: back through A
    EXPECT_EQ(b, 0.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Step(1, 0.5f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(log, "A B cb S");
}

// After the 0.5 delay, a total of 1.0 leaves the sequence halfway through. InQuad turns 0.5 into
// 0.25, and the linear child shows that position unchanged.
TEST_F(SequenceTest, SequenceDelayAndEase) {
    Sequence s = manager.MakeSequence(&owner);
    s.Append(Track(&owner, 1.0f, a, "A"));
    s.SetDelay(0.5f).SetEase(Ease::InQuad);  // the sequence's own time runs eased
    Step(1, 0.25f);
    EXPECT_EQ(a, -1.0f);
    Step(1, 0.75f);  // half of the sequence's time: a quarter of it eased
    EXPECT_FLOAT_EQ(a, 0.25f);
}

// Outer timeline: B 0 to 1, inner 1 to 1.5, C 1.5 to 2. The inner callback sits at the inner end,
// so it runs before C completes.
TEST_F(SequenceTest, NestedSequencePlaysAsOneItem) {
    Sequence inner = manager.MakeSequence(&owner);
    inner.Append(Track(&owner, 0.5f, a, "A")).AppendCallback([this] { log += "in "; });
    Sequence outer = manager.MakeSequence(&owner);
    outer.Append(Track(&owner, 1.0f, b, "B")).Append(inner).Append(Track(&owner, 0.5f, c, "C"));
    EXPECT_FLOAT_EQ(outer.Length(), 2.0f);
    Step(1, 1.25f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(log, "B ");
    Step(1, 0.25f);
    EXPECT_EQ(log, "B A in ");
    Step(1, 0.5f);
    EXPECT_EQ(log, "B A in C ");
    EXPECT_FALSE(inner.IsActive());
}

// Refused appends leave the length as it was: t stays with first, so second is still 0 long. Once
// second holds first, appending second to first would close a loop, and so would appending first
// to itself.
TEST_F(SequenceTest, ATweenJoinsOneSequenceOnlyAndNeverItsOwnAncestor) {
    Tween t = Track(&owner, 1.0f, a, "A");
    Sequence first = manager.MakeSequence(&owner);
    Sequence second = manager.MakeSequence(&owner);
    first.Append(t);
    second.Append(t);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "already in a sequence"));
    EXPECT_FLOAT_EQ(second.Length(), 0.0f);
    second.Append(first);
    EXPECT_FLOAT_EQ(second.Length(), 1.0f);
    Log::ClearHistory();
    first.Append(second);  // would contain itself
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "cannot contain itself"));
    first.Append(first);
    EXPECT_FLOAT_EQ(first.Length(), 1.0f);
    Tween ended;
    first.Append(ended);  // an empty handle adds nothing
    EXPECT_FLOAT_EQ(first.Length(), 1.0f);
}

// The tween's slot starts at 1.0. If the manager also played it alone, the first step would
// already have set it to 0.5.
TEST_F(SequenceTest, TweenInASequenceIsNotAlsoPlayedOnItsOwn) {
    Sequence s = manager.MakeSequence(&owner);
    s.AppendInterval(1.0f).Append(Track(&owner, 1.0f, a, "A"));
    Step(1, 0.5f);
    EXPECT_EQ(a, -1.0f);
    Step(1, 1.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

// With a length of 0 the sequence is over from the start, but building it runs nothing. The next
// Update runs the callback first, then the completion.
TEST_F(SequenceTest, EmptySequenceCompletesAtTheNextUpdate) {
    Sequence s = manager.MakeSequence(&owner);
    s.AppendCallback([this] { log += "cb "; }).OnComplete([this] { log += "S"; });
    EXPECT_EQ(log, "");
    manager.Update(0.016f);
    EXPECT_EQ(log, "cb S");
}

}  // namespace
}  // namespace cv
