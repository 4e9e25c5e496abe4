// The shipped layouts against the shipped balance, and a look at each of them: every location
// has a layout without errors, and its preview renders as a picture with every icon known.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/icon_map.h"
#include "shell/data_files.h"
#include "shell_screenshot_support.h"
#include "village/layout/layout_preview_scene.h"
#include "village/layout/location_layout_files.h"
#include "village/widgets/unit_view.h"

namespace cv::test {
namespace {

// Loads the shipped balance and holds the shipped layouts against it, once as data and once as
// rendered scenes. The data test gathers the problems found in the layout files into one
// Diagnostics and prints them on failure. The preview test walks the ids listed here, loads the
// preview scene registered for each, runs some frames and takes a shot. The castle is kept apart
// from the villages in the balance and may be absent, so it is added last and only when present.
std::vector<std::string> LocationIds(const Balance& balance) {
    std::vector<std::string> ids;
    for (const auto& village : balance.Locations) ids.push_back(village->Id);
    if (balance.Castle) ids.push_back(balance.Castle->Id);
    return ids;
}

TEST(ShippedLayouts, EveryLocationHasALayoutWithoutErrors) {
    const BalanceLoadResult data = LoadGameData(CAT_VILLAGE_SOURCE_DATA_DIR);
    ASSERT_TRUE(data.Ok()) << ::testing::PrintToString(data.Diagnostics.Lines());
    IconMap icons;
    std::string error;
    ASSERT_TRUE(icons.LoadFromFile(std::string(CAT_VILLAGE_SOURCE_DATA_DIR) + "/icons.json", &error)) << error;
    Diagnostics out;
    CheckLocationLayoutFiles(CAT_VILLAGE_SOURCE_DATA_DIR, *data.Balance, &icons, out);
    EXPECT_FALSE(out.HasErrors()) << ::testing::PrintToString(out.Lines());
}

// Adds nothing to SceneShot; it gives the test below its own suite name.
class LayoutPreviewShot : public SceneShot {};

TEST_F(LayoutPreviewShot, EveryLocationLooksLikeAVillage) {
    const BalanceLoadResult data = LoadGameData(CAT_VILLAGE_SOURCE_DATA_DIR);
    ASSERT_TRUE(data.Ok());
    // The previews get a bare pointer to the balance, so data has to outlive the scenes loaded in
    // the loop.
    RegisterLayoutPreviews(SceneManager::Main(), CAT_VILLAGE_SOURCE_DATA_DIR, data.Balance.get());
    OpenWindow();
    for (const std::string& id : LocationIds(*data.Balance)) {
        SCOPED_TRACE(id);
        const std::string scene = LayoutPreviewScenePrefix + id;
        ASSERT_TRUE(SceneManager::Main().IsRegistered(scene));
        SceneManager::Main().LoadScene(scene);
        SceneManager::Main().LoadPendingNow();
        // Gives the scene 30 frames to run before the picture is taken and the nodes are looked
        // up.
        Frames(30);
        Shoot("layout_" + id);
        EXPECT_NE(SceneManager::Main().Find("Layout/Ground"), nullptr) << "the layout loaded";
        EXPECT_GE(SceneManager::Main().FindObjectsOfType<UnitView>().size(), 1u) << "cats walk";
    }
}

}  // namespace
}  // namespace cv::test
