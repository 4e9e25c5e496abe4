/*
 * Turns a shop catalogue into the window's node tree. BuildShopWindow lays out the backdrop,
 * panel, header and scrolling area, then calls BuildCard for each lot and wires the close button.
 * ShippedShopCatalogue reads the catalogue from the data folder and is separate, so the caller
 * passes its result in. Nothing here hides the finished window; ShopWindow::Init does that.
 */
#include "village/windows/shop_window_builder.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "common/log.h"
#include "engine/assets/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "localisation/localizator.h"
#include "shell/palette.h"
#include "shell/shell_ui.h"
#include "village/widgets/effect_on_enable.h"
#include "village/widgets/holdable_button.h"
#include "village/widgets/holdable_button_builder.h"
#include "village/widgets/holdable_button_visual.h"
#include "village/widgets/resources_view.h"
#include "village/widgets/rounded_rect.h"
#include "village/windows/reward_ui.h"

namespace cv {
namespace {

constexpr float PanelWidth = 1020.0f;
constexpr float PanelHeight = 1380.0f;
// With the height above, the top edge lies at 40 + 1380 = 1420.
constexpr float PanelBottom = 40.0f;  // the top stays clear of three rows of resource bars
constexpr float HeaderHeight = 176.0f;
// Two cards and their gap take 2 * 462 + 28 = 952, which fits the 980 wide viewport (PanelWidth -
// 40). Check this sum when changing a width or Columns.
constexpr float CardWidth = 462.0f;
constexpr float CardHeight = 476.0f;
constexpr float CardGap = 28.0f;
constexpr float ContentPadding = 16.0f;
constexpr int Columns = 2;

RoundedRect* Rounded(Node* parent, const char* name, Color color, float radius) {
    RectTransform* rt = ui::MakeRect(parent, name);
    auto* shape = rt->node()->AddComponent<RoundedRect>();
    shape->SetColor(color);
    shape->SetRadius(radius);
    return shape;
}

RewardUI* BuildCard(Node* content, const ShopLot& lot, int index) {
    const int column = index % Columns;
    const int row = index / Columns;
    // Centres the columns on the content's middle: with a step of 462 + 28 = 490, column 0 lies at
    // -245 and column 1 at 245.
    const float x = (column - (Columns - 1) * 0.5f) * (CardWidth + CardGap);
    // Measured down from the content's top edge to the card's centre, hence negative: row 0 gives
    // -16 - 238 = -254 and row 1 gives -758. The lot with index 3 is therefore at (245, -758).
    const float y = -ContentPadding - CardHeight * 0.5f - row * (CardHeight + CardGap);
    RectTransform* card = ui::MakeFixed(content, "RewardUI", {0.5f, 1.0f}, {x, y}, {CardWidth, CardHeight});
    auto* rewardUi = card->node()->AddComponent<RewardUI>();

    // Each card node has the same name, so this child, named by the lot's id, is what tells the
    // lots apart in a search.
    Node* body = ui::MakeRect(card->node(), lot.Id)->node();
    Rounded(body, "Background", palette::Cream, 40.0f);

    Text* title = ui::MakeLabel(body, "title", Localizator::Get(lot.Title), 40.0f, palette::Cocoa,
                                TextAnchor::MiddleCenter, true);
    ui::Place(title->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -52.0f}, {CardWidth - 30.0f, 60.0f});
    title->SetWrap(false);
    ui::Localize(title, lot.Title);

    // The radius is half of the 160 side, which makes the square a circle behind the icon.
    RoundedRect* iconBack = Rounded(body, "IconBack", palette::Peach, 80.0f);
    ui::Place(iconBack->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -166.0f}, {160.0f, 160.0f});
    // The lot's picture until it starts and takes its reward's first item (a lot with no reward
    // keeps this one).
    Image* icon = ui::MakeIcon(body, "icon", "gift");
    ui::Place(icon->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -166.0f}, {128.0f, 128.0f});

    ResourcesViewLook rewardLook;
    rewardLook.FontSize = 44.0f;
    rewardLook.IconSize = 56.0f;
    rewardLook.TextColor = palette::Cocoa;
    ResourcesView* rewardView =
        MakeResourcesView(body, "rewardView", {0.5f, 1.0f}, {0.0f, -290.0f}, {CardWidth - 40.0f, 64.0f}, rewardLook);

    HoldableButtonLook buyLook;
    buyLook.Normal = palette::Leaf;
    buyLook.Radius = 34.0f;
    // Light enough for the red of a price the wallet cannot pay to read on it.
    buyLook.Disabled = Color::Rgb(0xD9D1C7);
    HoldableButton* buy =
        MakeHoldableButton(body, "OnBuyClick", "", {0.5f, 0.0f}, {0.0f, 82.0f}, {CardWidth - 70.0f, 120.0f}, buyLook);
    buy->SetHoldeable(false);
    RectTransform* buyContent = buy->Visual()->Content();
    // The button is made with an empty caption; its label is switched off because the price row
    // takes its place in the content.
    if (Node* label = buyContent->node()->Find("Label")) label->SetActive(false);
    ResourcesViewLook priceLook;
    priceLook.FontSize = 46.0f;
    priceLook.IconSize = 58.0f;
    priceLook.TextColor = palette::Cocoa;
    ResourcesView* priceView = MakeResourcesView(buyContent->node(), "priceView", {0.5f, 0.5f}, {0.0f, 0.0f},
                                                 {CardWidth - 120.0f, 80.0f}, priceLook);
    priceView->SetMarkUnaffordable(true);

    // Parts and lot are both set while building, ahead of RewardUI::Start, which shows them once.
    // A later SetLot would change what is sold without redrawing the rows.
    rewardUi->SetParts(rewardView, priceView, icon, buy);
    rewardUi->SetLot(lot.Price, lot.Reward);
    // The handler holds a raw pointer, so the button must not outlive the RewardUI; both belong to
    // this card's tree.
    buy->OnClick().Subscribe([rewardUi](HoldableButton&) { rewardUi->OnBuyClick(); });
    return rewardUi;
}

}  // namespace

ShopWindow* BuildShopWindow(Node* canvas, const ShopCatalogue& catalogue) {
    RectTransform* root = ui::MakeRect(canvas, "shopWindow");
    Node* window = root->node();
    // Dims the village and keeps taps from reaching it while the shop is open.
    ui::MakeShape(window, "Backdrop", ShapeKind::Box, Color{0.18f, 0.1f, 0.05f, 0.45f});

    // The position is that of the panel's centre above the screen's bottom edge: 40 + 690 = 730.
    RectTransform* panel = ui::MakePanel(window, "Panel", {0.5f, 0.0f}, {0.0f, PanelBottom + PanelHeight * 0.5f},
                                         {PanelWidth, PanelHeight}, palette::Apricot, 52.0f);
    Node* p = panel->node();
    RoundedRect* sheet = Rounded(p, "Sheet", palette::Dawn, 44.0f);
    sheet->GetRectTransform()->Stretch(12.0f, 12.0f, 12.0f, 12.0f);

    Image* shopIcon = ui::MakeIcon(p, "TitleIcon", "shop");
    ui::Place(shopIcon->GetRectTransform(), {0.0f, 1.0f}, {92.0f, -88.0f}, {96.0f, 96.0f});
    Text* title = ui::MakeLabel(p, "title", "Shop", 60.0f, palette::Cocoa, TextAnchor::MiddleLeft, true);
    // The pivot on the left edge makes 160 the place where the text starts. The icon, centred at
    // 92 and 96 wide, ends at 140, which leaves a gap of 20.
    ui::Place(title->GetRectTransform(), {0.0f, 1.0f}, {160.0f, -88.0f}, {600.0f, 84.0f}, {0.0f, 0.5f});
    ui::Localize(title, "shop_title");

    HoldableButtonLook closeLook;
    closeLook.Normal = palette::Terracotta;
    closeLook.Icon = "close";
    HoldableButton* close =
        MakeHoldableButton(p, "OnCloseClick", "", {1.0f, 1.0f}, {-92.0f, -88.0f}, {108.0f, 108.0f}, closeLook);
    close->SetHoldeable(false);
    // With no caption beside it, the cross goes to the middle of the button.
    if (Node* icon = close->node()->Find("Icon"))
        ui::Place(icon->GetRectTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {62.0f, 62.0f});

    // The viewport fills what the header and a bottom margin of 30 leave: 1380 - 176 - 30 = 1174.
    // Its centre is then 30 + 587 = 617 above the panel's bottom, and its top meets the header at
    // 1204.
    const float viewportHeight = PanelHeight - HeaderHeight - 30.0f;
    RectTransform* viewport = ui::MakeFixed(p, "Lots", {0.5f, 0.0f}, {0.0f, 30.0f + viewportHeight * 0.5f},
                                            {PanelWidth - 40.0f, viewportHeight});
    viewport->node()->AddComponent<RectMask2D>();
    auto* scroll = viewport->node()->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);

    const int lots = static_cast<int>(catalogue.Lots.size());
    // Rounds up, so an odd last lot gets a row of its own: 5 lots need 3 rows, and 0 lots need
    // none.
    const int rows = (lots + Columns - 1) / Columns;
    // Gaps lie only between rows, and the max keeps an empty catalogue from subtracting one. Three
    // rows take 32 + 1428 + 56 = 1516. This must use the same padding, height and gap as
    // BuildCard, or the last row is cut off or followed by blank space.
    const float contentHeight = 2.0f * ContentPadding + rows * CardHeight + std::max(0, rows - 1) * CardGap;
    RectTransform* content = ui::MakeRect(viewport->node(), "Content");
    // Anchored along the viewport's whole top edge with a width delta of 0, the content is as wide
    // as the viewport; the pivot at its top makes the height extend downwards.
    content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({0.0f, contentHeight});
    content->SetAnchoredPosition({0.0f, 0.0f});
    scroll->SetContent(content);
    scroll->SetViewport(viewport);
    // Scrolls only when the cards do not fit: two rows take 1012 of the 1174, so up to 4 lots stay
    // still and a fifth starts scrolling.
    scroll->SetVertical(contentHeight > viewportHeight);

    for (int i = 0; i < lots; ++i) BuildCard(content->node(), catalogue.Lots[i], i);

    auto* shop = window->AddComponent<ShopWindow>();
    close->OnClick().Subscribe([shop](HoldableButton&) { shop->Show(false); });

    // Rises a little and fades in each time the shop opens.
    p->AddComponent<CanvasGroup>();
    auto* entrance = p->AddComponent<EffectOnEnable>();
    // Read after the panel has been placed, so that the entrance starts 160 below its final
    // position.
    const Vec3 home = p->LocalPosition();
    entrance->SetFromPos({home.x, home.y - 160.0f});
    entrance->SetFromAlpha(0.0f);
    entrance->SetDuration(0.35f);
    return shop;
}

ShopCatalogue ShippedShopCatalogue() {
    const std::string asset = "shop";
    const std::optional<std::filesystem::path> file = Assets::Resolve(asset);
    // A file that is not found and one that cannot be read both end up as no text and share the
    // error below. Past that check `file` is known to hold a path.
    const std::optional<std::string> text = file ? ReadWholeFile(*file) : std::nullopt;
    if (!text) {
        Log::Error(std::string(ShopCatalogueFileName) + ": no shop catalogue in the data folder; the shop is empty");
        return {};
    }
    ShopCatalogueLoadResult loaded = LoadShopCatalogue(*text, file->generic_string());
    for (const Diagnostic& item : loaded.Diagnostics.Items) {
        if (item.IsError()) {
            Log::Error(item.ToString());
        } else {
            Log::Warning(item.ToString());
        }
    }
    // Warnings alone let the catalogue through. A failed load gives an empty one, never the part
    // that could be read.
    if (!loaded.Ok()) return {};
    return std::move(*loaded.Catalogue);
}

}  // namespace cv
