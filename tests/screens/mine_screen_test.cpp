// The mine screen on the node tree: the first field, digging with each tool, what opened cells
// pay, scrolling when the road reaches the bottom, restarting and leaving.
#include <gtest/gtest.h>

#include "economy/loot_reward.h"
#include "economy/timer.h"
#include "engine/ui/image.h"
#include "mine/mine_tools.h"
#include "village/widgets/resource_view_bar.h"
#include "mine_screen_support.h"

namespace cv::test {
namespace {

// A shaft down column 3 of a 6 x 7 window, like a first field, over plain ground.
const std::vector<std::string> Shaft = {"ggg.gg", "ggg.gg", "ggg.gg", "ggg.gg", "ggg.gg", "ggg.gg", "gggggg"};

// Copies Shaft and overwrites single cells, each given as row, column and field letter, so Shaft
// itself stays as it is for the other tests. ShaftWith({{0, 2, 's'}}) turns row 0 from "ggg.gg"
// into "ggs.gg". The indexes are not checked, so rows must lie in 0..6 and columns in 0..5.
std::vector<std::string> ShaftWith(std::initializer_list<std::tuple<int, int, char>> changes) {
    std::vector<std::string> field = Shaft;
    for (const auto& [r, c, v] : changes) field[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = v;
    return field;
}

// With no field and no random source passed in, the mine draws its own first field. The checks
// therefore cover only what holds for any draw: the size, the open shaft in rows 0 to 5 of column
// 3, and the starting tools.
TEST_F(MineScreen, FirstVisitDrawsAFieldWithAnOpenShaft) {
    ASSERT_TRUE(player->RowInfos.empty());
    OpenMine();
    MineController* mine = Mine();
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(mine->Started());
    ASSERT_EQ(mine->RowList().size(), 7u);
    for (int r = 0; r < 7; ++r) {
        ASSERT_EQ(mine->RowList()[static_cast<std::size_t>(r)]->CellsCount(), 6);
        EXPECT_EQ(mine->RowList()[static_cast<std::size_t>(r)]->RowId(), r);
    }
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(Cell(r, 3)->StateType(), CellStateType::Open) << r;
        EXPECT_TRUE(Cell(r, 3)->IsRoad()) << r;
    }
    // Row 6 is not fixed by this test, so the expectation is read from the cell under the shaft
    // instead of being a constant.
    EXPECT_EQ(mine->IsRowsMoving(), Cell(6, 3)->IsRoad()) << "only an open pocket under the shaft scrolls at once";
    EXPECT_NE(Named("cell_6_5"), nullptr);
    EXPECT_EQ(TextOf("deepLabel"), "6m");
    ASSERT_NE(mine->Tool(), nullptr);
    EXPECT_EQ(mine->Tool()->Type(), MineToolType::Pick);
    EXPECT_TRUE(Button("Pick")->IsFocused());
    EXPECT_FALSE(Button("Drill")->IsFocused());
    EXPECT_EQ(Button("Pick")->Count(), 10);
    EXPECT_EQ(Button("Drill")->Count(), 1);
    EXPECT_EQ(Button("Explosives")->Count(), 1);
    Step();
    const std::unique_ptr<Player> saved = Saved();
    ASSERT_NE(saved, nullptr);
    // At least 7, not exactly 7: if the field is already scrolling, an eighth row waits below the
    // window.
    ASSERT_GE(saved->RowInfos.size(), 7u) << "the first field is saved";
    EXPECT_EQ(saved->RowInfos[0].CelIInfos[3].CellStateType, CellStateType::Open);
}

// Row 0 becomes "ggs.ug", with stone on the left of the shaft and unbreakable stone on the right.
// Both touch the open cell (0,3), so any difference between them comes from the material and not
// from reach.
TEST_F(MineScreen, PickHitsReachableCellsOnlyAndCracksStoneFirst) {
    OpenMine(ShaftWith({{0, 2, 's'}, {0, 4, 'u'}}));
    ASSERT_NE(Mine(), nullptr);
    // (0,2) stone beside the shaft: two hits.
    TapCell(0, 2);
    // The first hit only cracks the stone: the cell stays Usable with damage 1, yet the pick is
    // already spent, 10 to 9.
    EXPECT_EQ(Cell(0, 2)->StateType(), CellStateType::Usable);
    EXPECT_EQ(Cell(0, 2)->DamageCount(), 1);
    EXPECT_TRUE(Cell(0, 2)->Wiring().crackImage->ActiveSelf());
    EXPECT_FLOAT_EQ(Picks(), 9.0f);
    Step();
    EXPECT_EQ(Saved()->RowInfos[0].CelIInfos[2].Damage, 1) << "a hit is saved";

    TapCell(0, 2);
    EXPECT_EQ(Cell(0, 2)->StateType(), CellStateType::Open);
    EXPECT_FALSE(Cell(0, 2)->Wiring().crackImage->ActiveSelf());
    EXPECT_FALSE(Cell(0, 2)->Wiring().materialTile->node()->ActiveSelf());
    EXPECT_TRUE(Cell(0, 2)->IsRoad());
    // Two hits cost two picks, but the Stone statistic rises by one, because it counts the opened
    // cell and not the hits.
    EXPECT_FLOAT_EQ(Picks(), 8.0f);
    EXPECT_FLOAT_EQ(player->GetStat("Stone"), 1.0f);
    Step();
    EXPECT_EQ(Saved()->RowInfos[0].CelIInfos[2].CellStateType, CellStateType::Open);

    // Unbreakable stone and a cell out of reach cost nothing.
    const struct {
        int row, column;
    } refused[] = {{0, 4}, {3, 0}};
    for (const auto& at : refused) {
        SCOPED_TRACE(at.column);
        // The two cells are refused for different reasons. (0,4) is beside the shaft, so it is not
        // blocked and only its material stops the pick; (3,0) is plain ground with closed cells on
        // every side, so it is blocked.
        EXPECT_EQ(Cell(at.row, at.column)->IsBlocked(), at.column == 0);
        TapCell(at.row, at.column);
        EXPECT_EQ(Cell(at.row, at.column)->StateType(), CellStateType::Usable);
        EXPECT_EQ(Cell(at.row, at.column)->DamageCount(), 0);
        EXPECT_FLOAT_EQ(Picks(), 8.0f);
    }
    // The tint is compared by its red channel alone. (3,0) is out of reach and takes blockedColor,
    // while (3,2) touches the shaft at (3,3) and keeps the full 1.0.
    EXPECT_EQ(Cell(3, 0)->Wiring().materialImage->GetColor().r, Cell(3, 0)->blockedColor.r);
    EXPECT_EQ(Cell(3, 2)->Wiring().materialImage->GetColor().r, 1.0f) << "a reachable cell is not tinted";
}

// DragTool is called with release off, which leaves the pointer down so the preview can be
// inspected. Each half then lifts the pointer by hand over the same cell, once where the pick is
// refused and once where it digs.
TEST_F(MineScreen, DraggingThePickPreviewsOnlyACellItCanHitAndDropDigsIt) {
    OpenMine(Shaft);
    ASSERT_NE(Mine(), nullptr);
    DragTool("Pick", Cell(2, 0)->node(), false);
    EXPECT_EQ(Highlighted(), 0) << "a blocked cell is not previewed";
    InputSystem::Main().PointerUp(0, WindowPointOf(Cell(2, 0)->node()));
    Step();
    EXPECT_FLOAT_EQ(Picks(), 10.0f);
    EXPECT_EQ(Button("Pick")->DragDropObject()->Rect()->AnchoredPosition().x, 0.0f) << "the icon goes home";

    // (2,2) lies next to the open cell (2,3), so the same drag that previewed nothing over (2,0)
    // now marks exactly one cell.
    DragTool("Pick", Cell(2, 2)->node(), false);
    EXPECT_EQ(Highlighted(), 1);
    EXPECT_TRUE(Cell(2, 2)->IsHighlighted());
    InputSystem::Main().PointerUp(0, WindowPointOf(Cell(2, 2)->node()));
    Step();
    EXPECT_EQ(Cell(2, 2)->StateType(), CellStateType::Open);
    EXPECT_FLOAT_EQ(Picks(), 9.0f);
    EXPECT_EQ(Button("Pick")->Count(), 9);
    EXPECT_EQ(Highlighted(), 0);
}

TEST_F(MineScreen, AToolWithNoUnitsLeftDoesNothing) {
    // Adding the negated balance brings the wallet to exactly zero. It happens before the mine
    // opens, so the button meets an empty tool from its first frame.
    player->Wallet.Add("pick", -player->Wallet.Get("pick"));
    OpenMine(Shaft);
    ASSERT_NE(Mine(), nullptr);
    EXPECT_FALSE(Button("Pick")->DragDropObject()->node()->ActiveSelf()) << "nothing to drag";
    TapCell(1, 2);
    EXPECT_EQ(Cell(1, 2)->StateType(), CellStateType::Usable);
    EXPECT_FLOAT_EQ(Picks(), 0.0f);

    player->Wallet.Add("drill", -player->Wallet.Get("drill"));
    // The drill is selected directly, without its button. A working drill on (1,3) would open the
    // bottom cell (6,3) and start a scroll, so a closed (6,3) and still rows show that the empty
    // tool did nothing.
    Mine()->SetTool(MineToolType::Drill);
    TapCell(1, 3);
    EXPECT_EQ(Cell(6, 3)->StateType(), CellStateType::Usable);
    EXPECT_FLOAT_EQ(player->Wallet.Get("drill"), 0.0f);
    EXPECT_FALSE(Mine()->IsRowsMoving());
}

TEST_F(MineScreen, DrillOpensTheColumnAndThreeBottomCellsWhateverTheyAre) {
    // Column 1: unbreakable stone in row 2, a drill inside row 6 and a blocked cell beside it.
    std::vector<std::string> field = ShaftWith({{2, 1, 'u'}, {6, 0, 's'}});
    player->RowInfos = FieldFromText(field);
    // FieldFromText has no letter for a bonus, so it is written into the record afterwards.
    // OpenMine is then called without a field, which leaves these prepared rows in place.
    player->RowInfos[6].CelIInfos[1].CellBonusType = CellBonusType::Drill;
    OpenMine();
    ASSERT_NE(Mine(), nullptr);
    ASSERT_TRUE(Cell(6, 0)->IsBlocked());
    DragTool("Drill", Cell(3, 1)->node(), false);
    EXPECT_EQ(Mine()->Tool()->Type(), MineToolType::Drill);
    EXPECT_TRUE(Button("Drill")->IsFocused());
    EXPECT_FALSE(Button("Pick")->IsFocused());
    // Nine cells: the 7 of column 1, plus (6,0) and (6,2) on either side of its bottom end.
    EXPECT_EQ(Highlighted(), 9);
    EXPECT_TRUE(Cell(6, 0)->IsHighlighted());
    EXPECT_TRUE(Cell(6, 2)->IsHighlighted());
    InputSystem::Main().PointerUp(0, WindowPointOf(Cell(3, 1)->node()));
    Step();
    // The scroll has already begun here, but the old top row is dropped only when it ends, so
    // index r in the records still means the row that was drilled.
    for (int r = 0; r < 7; ++r) EXPECT_EQ(player->RowInfos[static_cast<std::size_t>(r)].CelIInfos[1].CellStateType, CellStateType::Open) << r;
    EXPECT_EQ(player->RowInfos[6].CelIInfos[0].CellStateType, CellStateType::Open) << "blocked cells too";
    EXPECT_EQ(player->RowInfos[6].CelIInfos[2].CellStateType, CellStateType::Open);
    // (5,0) stays closed: the drill widens to three cells in the bottom row only.
    EXPECT_EQ(player->RowInfos[5].CelIInfos[0].CellStateType, CellStateType::Usable);
    // The wallet starts with 1 drill, spends it and gains 2 from the bonus in (6,1): 1 - 1 + 2 =
    // 2.
    EXPECT_FLOAT_EQ(player->Wallet.Get("drill"), 2.0f) << "2 found, 1 spent";
    EXPECT_EQ(Button("Drill")->Count(), 2);
    EXPECT_TRUE(Mine()->IsRowsMoving()) << "the road now reaches the bottom";
}

// Explosives open the cells within two steps of the target, counting rows plus columns. From the
// corner (0,0) that leaves 6 cells inside the window; (1,2) and (3,0) are three steps away and
// stay closed. The target itself is out of the pick's reach, and (0,1) is unbreakable, yet both
// open.
TEST_F(MineScreen, ExplosivesOnACornerOpenTheDiamondInsideTheWindow) {
    OpenMine(ShaftWith({{0, 1, 'u'}}));
    ASSERT_NE(Mine(), nullptr);
    DragTool("Explosives", Cell(0, 0)->node(), false);
    EXPECT_EQ(Highlighted(), 6);
    InputSystem::Main().PointerUp(0, WindowPointOf(Cell(0, 0)->node()));
    Step();
    for (const CellId at : {CellId{0, 0}, CellId{0, 1}, CellId{0, 2}, CellId{1, 0}, CellId{1, 1}, CellId{2, 0}}) {
        EXPECT_EQ(Cell(at.Row, at.Column)->StateType(), CellStateType::Open) << at.Row << "," << at.Column;
    }
    EXPECT_EQ(Cell(1, 2)->StateType(), CellStateType::Usable);
    EXPECT_EQ(Cell(3, 0)->StateType(), CellStateType::Usable);
    EXPECT_FLOAT_EQ(player->Wallet.Get("explosives"), 0.0f);
    EXPECT_EQ(Highlighted(), 0);
    // The Cell statistic counts every cell the blast opened, the unbreakable one included.
    EXPECT_FLOAT_EQ(player->GetStat("Cell"), 6.0f);
}

TEST_F(MineScreen, ReachingTheBottomScrollsOneRowAndDeepensTheMine) {
    ScriptedRandom random({}, 0);  // new rows: plain ground
    // The stone and the unbreakable stone in row 1 are markers: after the scroll they must turn up
    // in row 0, which proves that the rows moved up and were not redrawn.
    OpenMine(ShaftWith({{1, 0, 's'}, {1, 5, 'u'}}), &random);
    ASSERT_NE(Mine(), nullptr);
    // (6,3) is the closed cell right under the shaft, so opening it brings the road to the bottom
    // row and starts the scroll.
    TapCell(6, 3);
    ASSERT_TRUE(Mine()->IsRowsMoving());
    EXPECT_EQ(player->RowInfos.size(), 8u) << "the new row waits below the window";
    // (5,2) touches the shaft and could normally be dug, so only the moving rows can explain the
    // refusal. The 9 picks left are from the single hit on (6,3).
    TapCell(5, 2);
    EXPECT_EQ(Cell(5, 2)->StateType(), CellStateType::Usable) << "taps wait for the rows";
    EXPECT_FLOAT_EQ(Picks(), 9.0f);
    EXPECT_EQ(TextOf("deepLabel"), "6m");

    ASSERT_TRUE(StepUntil([this] { return !Mine()->IsRowsMoving(); }, 1.2));
    EXPECT_EQ(player->DeepAmount, 7);
    EXPECT_EQ(TextOf("deepLabel"), "7m");
    ASSERT_EQ(player->RowInfos.size(), 7u);
    ASSERT_EQ(Mine()->RowList().size(), 7u);
    // Once the top row is gone, the rest must be renumbered from 0 in three places that have to
    // agree: the row records, the cells inside them and the rows on screen.
    for (int r = 0; r < 7; ++r) {
        const RowInfo& row = player->RowInfos[static_cast<std::size_t>(r)];
        EXPECT_EQ(row.RowId, r);
        for (const CellInfo& cell : row.CelIInfos) EXPECT_EQ(cell.RowId, r);
        EXPECT_EQ(Mine()->RowList()[static_cast<std::size_t>(r)]->RowId(), r);
    }
    // The old second row is now the top one, in the records and on screen.
    EXPECT_EQ(player->RowInfos[0].CelIInfos[0].CellMaterialType, CellMaterialType::Stone);
    EXPECT_EQ(player->RowInfos[0].CelIInfos[5].CellMaterialType, CellMaterialType::UnbreakableStone);
    EXPECT_EQ(Cell(0, 0)->CellMaterialType(), CellMaterialType::Stone);
    EXPECT_EQ(Named("cell_0_0"), Cell(0, 0)->node());
    // The nodes are renamed along with the rows, so no cell keeps the number 7 it would have had
    // below the window.
    EXPECT_EQ(Named("cell_7_0"), nullptr);
    EXPECT_EQ(Cell(5, 3)->StateType(), CellStateType::Open) << "the opened cell moved up";
    EXPECT_EQ(player->RowInfos[6].CelIInfos[3].CellMaterialType, CellMaterialType::Ground);
    Step();
    const std::unique_ptr<Player> saved = Saved();
    EXPECT_EQ(saved->DeepAmount, 7);
    EXPECT_EQ(saved->RowInfos.size(), 7u);
}

TEST_F(MineScreen, AnOpenNewRowScrollsAgainAtOnce) {
    // The first new row is all open pockets (a draw of 100), the next plain ground.
    ScriptedRandom random({100, 100, 100, 100, 100, 100}, 0);
    OpenMine(Shaft, &random);
    ASSERT_NE(Mine(), nullptr);
    TapCell(6, 3);
    // This waits for the depth and not for the rows to stop, because the second scroll follows at
    // once and a pause between the two may never be seen.
    ASSERT_TRUE(StepUntil([this] { return player->DeepAmount == 7; }, 1.2));
    EXPECT_TRUE(Mine()->IsRowsMoving()) << "the pockets reach the bottom";
    ASSERT_TRUE(StepUntil([this] { return !Mine()->IsRowsMoving(); }, 1.2));
    EXPECT_EQ(player->DeepAmount, 8);
    EXPECT_EQ(TextOf("deepLabel"), "8m");
    EXPECT_EQ(player->RowInfos.size(), 7u);
    // The pocket row came in as row 6 and was moved up to row 5 by the second scroll; the plain
    // row took its place at the bottom.
    EXPECT_EQ(player->RowInfos[5].CelIInfos[0].CellStateType, CellStateType::Open);
    EXPECT_EQ(player->RowInfos[6].CelIInfos[0].CellStateType, CellStateType::Usable);
}

// Four bonuses sit in column 2, rows 0 to 3, all on plain ground beside the shaft, so one tap
// opens each. None of them is in the bottom row, so nothing scrolls and the row numbers hold
// throughout.
TEST_F(MineScreen, OpenedCellsPayTheirBonus) {
    std::vector<std::string> field = Shaft;
    player->RowInfos = FieldFromText(field);
    player->RowInfos[0].CelIInfos[2].CellBonusType = CellBonusType::GemRed;
    player->RowInfos[1].CelIInfos[2].CellBonusType = CellBonusType::Pick;
    player->RowInfos[2].CelIInfos[2].CellBonusType = CellBonusType::ResourcesBox;
    player->RowInfos[3].CelIInfos[2].CellBonusType = CellBonusType::Shovel;
    ScriptedRandom random({}, 0);
    OpenMine({}, &random);
    ASSERT_NE(Mine(), nullptr);
    EXPECT_TRUE(Cell(0, 2)->Wiring().bonusImage->node()->ActiveSelf());

    TapCell(0, 2);
    EXPECT_FLOAT_EQ(player->Wallet.Get("GemRed"), 1.0f);
    EXPECT_FLOAT_EQ(player->GetStat("GemRed"), 2.0f);
    EXPECT_FLOAT_EQ(player->GetStat("Ground"), 1.0f);
    EXPECT_FALSE(Cell(0, 2)->Wiring().bonusImage->node()->ActiveSelf());

    TapCell(1, 2);
    // Two taps have cost 2 picks and the bonus returns 3: 10 - 2 + 3 = 11.
    EXPECT_FLOAT_EQ(Picks(), 10.0f - 2.0f + 3.0f);
    EXPECT_EQ(Button("Pick")->Count(), 11);

    // The box pays what the loot rule gives for this village with the same draws.
    ScriptedRandom same({}, 0);
    // The expected reward is worked out before the box is opened, from the player as it stands. A
    // fresh source matches the mine's own although that one may have been used already, since with
    // no scripted draws both answer 0, clamped to the asked range, every time.
    const std::optional<ResourceList> expected =
        LootReward::GetReward(*player, *balance, Mine()->Wiring().rewardDurationRange, same);
    ASSERT_TRUE(expected.has_value());
    ResourceList before;
    // The balances are stored in the order of the expected items, so index i means the same
    // resource in both lists below.
    for (const KeyValueItem& item : expected->items) before.items.push_back({item.Type, player->Wallet.Get(item.Type)});
    TapCell(2, 2);
    for (std::size_t i = 0; i < expected->items.size(); ++i) {
        const KeyValueItem& item = expected->items[i];
        if (item.Type == "time") continue;
        EXPECT_FLOAT_EQ(player->Wallet.Get(item.Type) - before.items[i].Value, item.Value) << item.Type;
    }

    // Read just before the tap, so whatever the earlier cells paid does not matter.
    const float shovels = player->Wallet.Get("shovel");
    TapCell(3, 2);
    EXPECT_FLOAT_EQ(player->Wallet.Get("shovel"), shovels + 1.0f) << "a shovel cell gives one shovel";
    EXPECT_FLOAT_EQ(player->GetStat("Shovel"), 1.0f);
    EXPECT_FLOAT_EQ(player->GetStat("Cell"), 4.0f);
}

// The second OpenMine passes no field, so the scene is loaded again over the player's own records.
// The crack from the single hit, the depth of 12 and the reach of the cells must all come back
// from there.
TEST_F(MineScreen, RestartingRestoresCracksAndDepthAndTheExitGoesHome) {
    player->DeepAmount = 12;
    OpenMine(ShaftWith({{4, 2, 's'}}));
    ASSERT_NE(Mine(), nullptr);
    TapCell(4, 2);
    StepFor(0.2);

    OpenMine();
    ASSERT_NE(Mine(), nullptr);
    EXPECT_EQ(Cell(4, 2)->DamageCount(), 1);
    EXPECT_TRUE(Cell(4, 2)->Wiring().crackImage->ActiveSelf());
    EXPECT_TRUE(Cell(0, 3)->IsRoad());
    EXPECT_TRUE(Cell(5, 0)->IsBlocked());
    EXPECT_EQ(TextOf("deepLabel"), "12m");

    Tap(Named("OnExitClick"));
    EXPECT_TRUE(StepUntil([this] { return ActiveSceneName() == LocationSceneName; }, 5.0));
}

TEST_F(MineScreen, ToolButtonsFollowTheWalletAndHideAnEmptyTool) {
    OpenMine(Shaft);
    ASSERT_NE(Mine(), nullptr);
    // A pick refilled by its timer shows at once; a tool running out hides its icon.
    player->Wallet.Add("pick", 1.0f);
    // No frame runs between the wallet change and this check, so the button has to update within
    // the Add call itself.
    EXPECT_EQ(Button("Pick")->Count(), 11);
    EXPECT_EQ(Named("tool_Pick")->Find("countLabel")->GetComponent<Text>()->GetText(), "11");
    Mine()->AddToolCount(MineToolType::Explosives, -1);
    EXPECT_EQ(Button("Explosives")->Count(), 0);
    EXPECT_FALSE(Button("Explosives")->DragDropObject()->node()->ActiveSelf());
    Tap(Named("tool_Explosives"));
    Step();
    EXPECT_EQ(Mine()->Tool()->Type(), MineToolType::Explosives) << "the button still selects its tool";
    // The pointer is kept to show that selecting the current tool again does not build a new one.
    MineToolBase* current = Mine()->Tool();
    Mine()->SetTool(MineToolType::Explosives);
    EXPECT_EQ(Mine()->Tool(), current) << "the same tool keeps its object";
    // (0,2) is within a pick's reach, but the selected explosives are at zero, so the tap must not
    // fall back to another tool.
    TapCell(0, 2);
    EXPECT_EQ(Cell(0, 2)->StateType(), CellStateType::Usable);
}

TEST_F(MineScreen, PickBarCountsDownToTheNextPick) {
    Timer* timer = player->GetTimer("pick", true);
    ASSERT_NE(timer, nullptr);
    // The timer may come without its settings, and the duration is needed below, so they are taken
    // from the balance.
    if (timer->Info == nullptr) timer->Info = balance->FindTimer("pick");
    ASSERT_NE(timer->Info, nullptr);
    player->Wallet.Add("pick", -1.0f);
    // Time counts up towards Duration, so this leaves 75.2 seconds. The bar rounds up to whole
    // seconds, giving 76, or "01m 16s"; the extra 0.2 leaves room for the frames that OpenMine
    // runs.
    timer->Time = timer->Info->Duration - 75.2f;
    OpenMine(Shaft);
    ASSERT_NE(Mine(), nullptr);
    const Text* info = Mine()->Wiring().resourceViewBar->PerPeriodValue();
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->GetText().find("01m 16s"), std::string::npos) << info->GetText();
    EXPECT_NE(info->GetText().find("+1"), std::string::npos);
    // The pick taken above is given back, so the stock is full again and the bar has nothing left
    // to count down to.
    player->Wallet.Add("pick", 1.0f);
    Step();
    EXPECT_EQ(info->GetText(), "MAX");
}

}  // namespace
}  // namespace cv::test
