/*
 * Builds a player with known values throughout its tree and compares two such trees, so that a
 * test can encode a player, decode it and see what changed. The builder derives many values from
 * loop indexes, which makes sibling locations, slots and cells differ and exposes a swapped order.
 * The comparison walks the same tree and hands the item and multiplier lists to helpers that add
 * the element's path to the failure text. Floats are compared exactly, so a save that rounds them
 * fails.
 */
#include "persistence/sample_player.h"

#include <gtest/gtest.h>

#include <string>

namespace cv::test {
namespace {

// Leaving out the text gives an item with no string at all, which differs in memory from one given
// "".
KeyValueItem Item(std::string type, float value, std::optional<std::string> text = std::nullopt) {
    KeyValueItem item(std::move(type), value);
    item.StringValue = std::move(text);
    return item;
}

// Takes the values in a fixed order of target, filter, variable, exactness, source and value; the
// two optionals may be nullopt.
Multipliers::Multiplier Mult(std::string target, std::optional<std::string> filter,
                             std::optional<std::string> variable, bool exact, std::string source,
                             float value) {
    Multipliers::Multiplier m;
    m.Target = std::move(target);
    m.FilterTarget = std::move(filter);
    m.Variable = std::move(variable);
    m.ExactTarget = exact;
    m.Source = std::move(source);
    m.Value = value;
    return m;
}

// Strings that were none are written as "" and read back as "".
void ExpectSameText(const std::optional<std::string>& expected, const std::optional<std::string>& actual,
                    const std::string& where) {
    // The actual text must be present even when none was expected. Expected nullopt against ""
    // passes; nullopt against nullopt fails on this check alone.
    EXPECT_TRUE(actual.has_value()) << where << " read back as none";
    EXPECT_EQ(expected.value_or(""), actual.value_or("")) << where;
}

void ExpectSameItems(const KeyValueList& expected, const KeyValueList& actual, const std::string& where) {
    // A fatal failure leaves this helper but not its caller, so a wrong count here stops the
    // indexing below while ExpectSamePlayer goes on to other fields.
    ASSERT_EQ(expected.items.size(), actual.items.size()) << where;
    for (std::size_t i = 0; i < expected.items.size(); ++i) {
        // The path grows as it is passed down, giving labels such as
        // "Locations[1].Wallet[0].StringValue".
        const std::string at = where + "[" + std::to_string(i) + "]";
        EXPECT_EQ(expected.items[i].Type, actual.items[i].Type) << at;
        EXPECT_EQ(expected.items[i].Value, actual.items[i].Value) << at;
        ExpectSameText(expected.items[i].StringValue, actual.items[i].StringValue, at + ".StringValue");
    }
}

// Works like ExpectSameItems. The filter and the variable are optional and go through
// ExpectSameText; the target and the source are compared as they are.
void ExpectSameMultipliers(const Multipliers& expected, const Multipliers& actual, const std::string& where) {
    ASSERT_EQ(expected.List.size(), actual.List.size()) << where;
    for (std::size_t i = 0; i < expected.List.size(); ++i) {
        const auto& e = expected.List[i];
        const auto& a = actual.List[i];
        const std::string at = where + "[" + std::to_string(i) + "]";
        EXPECT_EQ(e.Target, a.Target) << at;
        ExpectSameText(e.FilterTarget, a.FilterTarget, at + ".FilterTarget");
        ExpectSameText(e.Variable, a.Variable, at + ".Variable");
        EXPECT_EQ(e.ExactTarget, a.ExactTarget) << at;
        EXPECT_EQ(e.Source, a.Source) << at;
        EXPECT_EQ(e.Value, a.Value) << at;
    }
}

}  // namespace

// The caller owns the result. save_across_builds_test compares this player with a save file kept
// on disk, so a value changed here makes that test fail until the file is written anew.
std::unique_ptr<Player> MakeFullPlayer() {
    auto p = std::make_unique<Player>();
    p->Guid = "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9";
    p->CurrentLocationId = "village_2";
    // Covers the hard cases for text output: a fraction that is exact in binary (1234.5), one that
    // is not (0.1), a string that is absent, one that is empty, and one with quotes, control
    // characters and non-ASCII letters to be escaped or passed through.
    p->Wallet.resources.items = {Item("gold", 1234.5f), Item("gem", 0.1f), Item("shovel", 7, ""),
                                 Item("note", 0, "a \"quoted\" text\nwith a newline, a tab\t and ünïcødé")};

    // l = 0 gives "village_1", level 3, completed; l = 1 gives "village_2", level 4, not
    // completed. CurrentLocationId above names the second.
    for (int l = 0; l < 2; ++l) {
        auto location = std::make_unique<Location>();
        location->Id = "village_" + std::to_string(l + 1);
        location->Level = 3 + l;
        location->IsCompleted = l == 0;
        location->Wallet.items = {Item("wood", 10.25f + l), Item("stone", -2.5f)};
        // The first multiplier has neither filter nor variable and the second has both, so absent
        // and present optionals sit side by side.
        location->Multipliers.List = {
            Mult("sawmill_1_1/production", std::nullopt, std::nullopt, true, "mill_a", 1.5f),
            Mult("house*/workers", "house", "workers", false, "throne", 2.0f)};
        for (int s = 0; s < 3; ++s) {
            auto slot = std::make_unique<LocationSlot>();
            slot->Id = "sawmill_" + std::to_string(s + 1);
            // A new LocationSlot already holds a Building, so it is filled in place instead of
            // being assigned.
            Building& b = *slot->Building;
            // For s = 1 and l = 1 this is "sawmill_2_2" with rank 3 and 3 workers.
            b.id = "sawmill_" + std::to_string(s + 1) + "_" + std::to_string(l + 1);
            b.rank = 2 + s;
            b.workers = 1 + s + l;
            b.upgrades.items = {Item("speed", 2.0f + s), Item("storage", 1.0f)};
            b.TimerTarget = 12.5f + s;
            // 3/7 has no finite binary or decimal form. A float needs up to nine significant
            // digits in text to come back unchanged, so shorter output is likely to be caught
            // here.
            b.TimerValue = 3.0f / 7.0f;
            // The middle slot alone is under construction, 17.75 of 60; the others keep both build
            // timers at zero.
            b.buildTimerTarget = s == 1 ? 60.0f : 0.0f;
            b.BuildTimerValue = s == 1 ? 17.75f : 0.0f;
            location->Slots.push_back(std::move(slot));
        }
        location->LastSaveTime = 1700000000 + l;
        location->LastGoldCollectedTime = 1700000100 + l;
        p->Locations.push_back(std::move(location));
    }

    // An empty filter next to absent ones: after a round trip both read as "".
    p->Multipliers.List = {Mult("*", "", "production", false, "ads_x2", 2.0f),
                           Mult("shovel/max", std::nullopt, std::nullopt, true, "shop", 1.25f)};
    // The two flags appear as both set, the first alone, and neither, so mixing them up would
    // show.
    p->Quests = {{"q_build_1", 0.0f, 3.0f, true, true},
                 {"q_dig_2", 41.0f, 12.5f, true, false},
                 {"q_collect_3", 1e6f, 0.0f, false, false}};

    auto shovel = std::make_unique<Timer>();
    shovel->Id = "shovel";
    shovel->Time = 123.456f;
    shovel->DurationScale = 1.0f;
    // This info has its limits and flags set, while boostInfo below leaves MaxOfflineTime,
    // AutoCreate and IsRepeating at their defaults.
    auto shovelInfo = std::make_shared<TimerInfo>();
    shovelInfo->Id = "shovel";
    shovelInfo->MaxOfflineTime = 7200.0f;
    shovelInfo->AutoCreate = true;
    shovelInfo->IsRepeating = true;
    shovelInfo->Duration = 600.0f;
    shovelInfo->Callback = {"AddShovel"};
    shovel->Info = shovelInfo;
    p->Timers.push_back(std::move(shovel));
    auto boost = std::make_unique<Timer>();
    boost->Id = "ads_x2";
    boost->Time = 7000.0f;
    boost->DurationScale = 2.0f;
    auto boostInfo = std::make_shared<TimerInfo>();
    boostInfo->Id = "ads_x2";
    boostInfo->Duration = 3600.0f;
    // Two callbacks, so the order of the list is checked as well as its content.
    boostInfo->Callback = {"ResetAdsX2", "AddPick"};
    boost->Info = boostInfo;
    p->Timers.push_back(std::move(boost));

    p->FirstSaveTimestamp = 1600000000;
    p->LastSaveTimestamp = 1700000200;
    // The target is the activation time plus 3600, which matches the Duration of the "ads_x2"
    // timer above.
    p->LastAdsX2TimerTarget = 1700003800;
    p->LastAdsX2TimerActivated = 1700000200;
    p->LastGoldCollectedTime = 1699999999;
    p->AdsX2GiftCollected = true;
    for (int r = 0; r < 2; ++r) {
        RowInfo row;
        row.RowId = r;
        for (int c = 0; c < 3; ++c) {
            CellInfo cell;
            cell.RowId = r;
            cell.ColumnId = c;
            cell.CellStateType = c == 0 ? CellStateType::Open : CellStateType::Usable;
            cell.CellMaterialType = static_cast<CellMaterialType>(c + 1);
            // Numbers the six cells 1 to 6 across both rows: r = 1, c = 2 gives 3 + 2 + 1 = 6.
            // Materials run from 1 to 3 within a row, and Damage from 0 to 3.
            cell.CellBonusType = static_cast<CellBonusType>(3 * r + c + 1);
            cell.Damage = r + c;
            row.CelIInfos.push_back(cell);
        }
        p->RowInfos.push_back(std::move(row));
    }
    p->DeepAmount = 17;
    // save_across_builds_test appends to this list and names each entry after the list's size, so
    // its first addition is "s3". Adding a stat here would shift those names.
    p->Stats = {{"session", 4.0f}, {"Wood", 99999.5f}, {"m_lvls_upgraded", 12.0f}};
    p->IsCastleOpened = true;
    p->IsMineOpened = true;
    p->IsLootOpened = true;
    p->AreTutorialsBypass = true;
    return p;
}

// e is the expected player and a the actual one. Counts are checked with ASSERT because the loops
// index both sides; a wrong count in this function ends the comparison, and the fields after it go
// unchecked.
void ExpectSamePlayer(const Player& e, const Player& a) {
    EXPECT_EQ(e.Guid, a.Guid);
    EXPECT_EQ(e.CurrentLocationId, a.CurrentLocationId);
    ExpectSameItems(e.Wallet.resources, a.Wallet.resources, "Wallet.resources");

    ASSERT_EQ(e.Locations.size(), a.Locations.size());
    for (std::size_t i = 0; i < e.Locations.size(); ++i) {
        const Location& el = *e.Locations[i];
        const Location& al = *a.Locations[i];
        const std::string at = "Locations[" + std::to_string(i) + "]";
        EXPECT_EQ(el.Id, al.Id) << at;
        EXPECT_EQ(el.Level, al.Level) << at;
        EXPECT_EQ(el.IsCompleted, al.IsCompleted) << at;
        ExpectSameItems(el.Wallet, al.Wallet, at + ".Wallet");
        ExpectSameMultipliers(el.Multipliers, al.Multipliers, at + ".Multipliers");
        EXPECT_EQ(el.LastSaveTime, al.LastSaveTime) << at;
        EXPECT_EQ(el.LastGoldCollectedTime, al.LastGoldCollectedTime) << at;
        ASSERT_EQ(el.Slots.size(), al.Slots.size()) << at;
        for (std::size_t s = 0; s < el.Slots.size(); ++s) {
            const std::string st = at + ".Slots[" + std::to_string(s) + "]";
            EXPECT_EQ(el.Slots[s]->Id, al.Slots[s]->Id) << st;
            // Checked on the actual side before it is dereferenced; the expected player must have
            // a Building in each slot.
            ASSERT_NE(al.Slots[s]->Building, nullptr) << st;
            const Building& eb = *el.Slots[s]->Building;
            const Building& ab = *al.Slots[s]->Building;
            EXPECT_EQ(eb.id, ab.id) << st;
            EXPECT_EQ(eb.rank, ab.rank) << st;
            EXPECT_EQ(eb.workers, ab.workers) << st;
            ExpectSameItems(eb.upgrades, ab.upgrades, st + ".upgrades");
            EXPECT_EQ(eb.TimerTarget, ab.TimerTarget) << st;
            EXPECT_EQ(eb.TimerValue, ab.TimerValue) << st;
            EXPECT_EQ(eb.buildTimerTarget, ab.buildTimerTarget) << st;
            EXPECT_EQ(eb.BuildTimerValue, ab.BuildTimerValue) << st;
        }
    }

    ExpectSameMultipliers(e.Multipliers, a.Multipliers, "Multipliers");

    ASSERT_EQ(e.Quests.size(), a.Quests.size());
    for (std::size_t i = 0; i < e.Quests.size(); ++i) {
        EXPECT_EQ(e.Quests[i].Id, a.Quests[i].Id) << i;
        EXPECT_EQ(e.Quests[i].Base, a.Quests[i].Base) << i;
        EXPECT_EQ(e.Quests[i].Value, a.Quests[i].Value) << i;
        EXPECT_EQ(e.Quests[i].IsCompleted, a.Quests[i].IsCompleted) << i;
        EXPECT_EQ(e.Quests[i].IsCollected, a.Quests[i].IsCollected) << i;
    }

    ASSERT_EQ(e.Timers.size(), a.Timers.size());
    for (std::size_t i = 0; i < e.Timers.size(); ++i) {
        const Timer& et = *e.Timers[i];
        const Timer& at = *a.Timers[i];
        EXPECT_EQ(et.Id, at.Id) << i;
        EXPECT_EQ(et.Time, at.Time) << i;
        EXPECT_EQ(et.DurationScale, at.DurationScale) << i;
        ASSERT_NE(at.Info, nullptr) << i;
        // Stands for an expected timer without info: such a timer has to read back with an info
        // object holding default values, not with a null one.
        const TimerInfo empty;
        const TimerInfo& ei = et.Info ? *et.Info : empty;
        EXPECT_EQ(ei.Id, at.Info->Id) << i;
        EXPECT_EQ(ei.MaxOfflineTime, at.Info->MaxOfflineTime) << i;
        EXPECT_EQ(ei.AutoCreate, at.Info->AutoCreate) << i;
        EXPECT_EQ(ei.IsRepeating, at.Info->IsRepeating) << i;
        EXPECT_EQ(ei.Duration, at.Info->Duration) << i;
        EXPECT_EQ(ei.Callback, at.Info->Callback) << i;
    }

    EXPECT_EQ(e.FirstSaveTimestamp, a.FirstSaveTimestamp);
    EXPECT_EQ(e.LastSaveTimestamp, a.LastSaveTimestamp);
    EXPECT_EQ(e.LastAdsX2TimerTarget, a.LastAdsX2TimerTarget);
    EXPECT_EQ(e.LastAdsX2TimerActivated, a.LastAdsX2TimerActivated);
    EXPECT_EQ(e.LastGoldCollectedTime, a.LastGoldCollectedTime);
    EXPECT_EQ(e.AdsX2GiftCollected, a.AdsX2GiftCollected);

    ASSERT_EQ(e.RowInfos.size(), a.RowInfos.size());
    for (std::size_t r = 0; r < e.RowInfos.size(); ++r) {
        EXPECT_EQ(e.RowInfos[r].RowId, a.RowInfos[r].RowId) << r;
        ASSERT_EQ(e.RowInfos[r].CelIInfos.size(), a.RowInfos[r].CelIInfos.size()) << r;
        for (std::size_t c = 0; c < e.RowInfos[r].CelIInfos.size(); ++c) {
            const CellInfo& ec = e.RowInfos[r].CelIInfos[c];
            const CellInfo& ac = a.RowInfos[r].CelIInfos[c];
            EXPECT_EQ(ec.RowId, ac.RowId);
            EXPECT_EQ(ec.ColumnId, ac.ColumnId);
            EXPECT_EQ(ec.CellStateType, ac.CellStateType);
            EXPECT_EQ(ec.CellMaterialType, ac.CellMaterialType);
            EXPECT_EQ(ec.CellBonusType, ac.CellBonusType);
            EXPECT_EQ(ec.Damage, ac.Damage);
        }
    }

    EXPECT_EQ(e.DeepAmount, a.DeepAmount);
    ASSERT_EQ(e.Stats.size(), a.Stats.size());
    for (std::size_t i = 0; i < e.Stats.size(); ++i) {
        EXPECT_EQ(e.Stats[i].Type, a.Stats[i].Type) << i;
        // Exact equality, under which NaN would not even match itself. PlayerOfTheFile adds finite
        // floats alone, so its stats can be compared here.
        EXPECT_EQ(e.Stats[i].Count, a.Stats[i].Count) << i;
    }
    EXPECT_EQ(e.IsCastleOpened, a.IsCastleOpened);
    EXPECT_EQ(e.IsMineOpened, a.IsMineOpened);
    EXPECT_EQ(e.IsLootOpened, a.IsLootOpened);
    EXPECT_EQ(e.AreTutorialsBypass, a.AreTutorialsBypass);
}

}  // namespace cv::test
