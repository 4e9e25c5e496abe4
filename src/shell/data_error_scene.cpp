/*
 * Lays out a static error screen from top to bottom of one fixed-size panel: warning sign,
 * heading, instructions, the command to type, then as many problems as fit. Build keeps a running
 * y that each measured text block pushes down, so the height of one block decides where the next
 * begins and how much room the problem list has left. PlaceTextBlock does the measuring and
 * ShownFile shortens the paths. Register only stores a builder that holds the report; the nodes
 * are made when that builder is run.
 */
#include "shell/data_error_scene.h"

#include <algorithm>
#include <string>

#include "engine/platform/app.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/palette.h"
#include "shell/shell_button.h"
#include "shell/shell_ui.h"
#include "shell/startup_data_check.h"

namespace cv {
namespace {

constexpr float PanelWidth = 960.0f;
constexpr float PanelHeight = 1760.0f;
constexpr float Inset = 60.0f;  // text to the panel's edges
// 960 - 2 * 60 = 840 units, the width shared by the heading, the message and both cards.
constexpr float TextWidth = PanelWidth - 2 * Inset;
constexpr float BodySize = 36.0f;
constexpr float DetailSize = 34.0f;
constexpr float LineHeight = DetailSize * 1.3f;
constexpr float CardPadding = 28.0f;

// A label of fixed width placed with its top-left corner at (x, y) of the panel's top-left
// corner, as tall as its text needs (between one line and maxLines lines). Returns its height.
float PlaceTextBlock(Text* label, float x, float y, float width, float fontSize, int maxLines) {
    label->SetRichText(false);  // file names and messages are shown as they are
    label->SetVerticalOverflow(VerticalWrapMode::Truncate);
    const float line = fontSize * 1.3f;
    // The label gets its final width before PreferredHeight is read; the second Place keeps corner
    // and width and changes only the height.
    ui::Place(label->GetRectTransform(), {0.0f, 1.0f}, {x, y}, {width, line * maxLines}, {0.0f, 1.0f});
    // Size 34 with maxLines 3 gives a height between 44.2 and 132.6. maxLines must be at least 1,
    // or the clamp's lower bound would exceed its upper one.
    const float needed = std::clamp(label->PreferredHeight(), line, line * maxLines);
    ui::Place(label->GetRectTransform(), {0.0f, 1.0f}, {x, y}, {width, needed}, {0.0f, 1.0f});
    return needed;
}

// The file as the player sees it: inside the data folder, named from the folder's own name
// ("data/balance.json"), so a long install path does not fill the line.
std::string ShownFile(const std::string& file, const std::string& dataDir) {
    std::string folder = dataDir;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // The slash after the folder is required, so "/opt/data2/a.json" is not taken for a file of
    // "/opt/data". A path outside the folder comes back unchanged.
    if (file.size() <= folder.size() + 1 || file.compare(0, folder.size(), folder) != 0 || file[folder.size()] != '/')
        return file;
    const auto nameStart = folder.find_last_of('/');
    const std::string name = nameStart == std::string::npos ? folder : folder.substr(nameStart + 1);
    // With the folder "/opt/cat/data/", the file "/opt/cat/data/icons.json" is shown as
    // "data/icons.json". The trailing slash had to go first, or the folder's own name would come
    // out empty.
    return name + file.substr(folder.size());
}

}  // namespace

void DataErrorScene::Build(Scene& scene, const DataProblemReport& report) {
    Node* canvas = ui::MakeCanvas(scene, "DataErrorCanvas", 0);
    ShapeGraphic* backdrop = ui::MakeShape(canvas, "Backdrop", ShapeKind::VerticalGradient, Color::White());
    backdrop->SetGradient(Color::Rgb(0xF7C59F), Color::Rgb(0xFCE9D2));

    RectTransform* panel =
        ui::MakePanel(canvas, "Panel", {0.5f, 0.5f}, {0.0f, 0.0f}, {PanelWidth, PanelHeight}, palette::Paper, 48.0f);
    Node* p = panel->node();

    // A drawn warning sign: the icon map may be one of the broken files.
    RectTransform* sign = ui::MakeFixed(p, "Sign", {0.5f, 1.0f}, {0.0f, -120.0f}, {150.0f, 150.0f});
    ui::MakeShape(sign->node(), "Disc", ShapeKind::Ellipse, palette::Honey);
    Text* mark = ui::MakeLabel(sign->node(), "Mark", "!", 110.0f, palette::White, TextAnchor::MiddleCenter, true);
    mark->SetRichText(false);

    // The next free top edge, counted from the panel's top and negative downwards. A one-line
    // heading is 75.4 high, so with its gap of 24 it moves y from -220 to -319.4.
    float y = -220.0f;
    Text* heading = ui::MakeLabel(p, "Heading", "The game data has errors", 58.0f, palette::Terracotta,
                                  TextAnchor::UpperCenter, true);
    y -= PlaceTextBlock(heading, Inset, y, TextWidth, 58.0f, 2) + 24.0f;

    Text* body = ui::MakeLabel(p, "Message",
                               "Cat Village cannot start: some of its data files are broken. Mend the fields "
                               "named below, then check every data file with:",
                               BodySize, palette::Cocoa, TextAnchor::UpperLeft);
    y -= PlaceTextBlock(body, Inset, y, TextWidth, BodySize, 4) + 24.0f;

    // The command on a card of its own, so it reads as something to type.
    RectTransform* card = ui::MakePanel(p, "CommandCard", {0.0f, 1.0f}, {0.0f, 0.0f}, {TextWidth, 100.0f},
                                        palette::Cream, 24.0f);
    Text* command = ui::MakeLabel(card->node(), "Command", report.CheckCommand(), DetailSize, palette::Bark,
                                  TextAnchor::UpperLeft, true);
    // The text is measured first and the card sized to it afterwards: 22 units above and 22 below.
    // The label hangs from the card's top-left corner, so resizing the card does not shift it.
    const float commandHeight = PlaceTextBlock(command, 28.0f, -22.0f, TextWidth - 56.0f, DetailSize, 3);
    ui::Place(card, {0.0f, 1.0f}, {Inset, y}, {TextWidth, commandHeight + 44.0f}, {0.0f, 1.0f});
    y -= commandHeight + 44.0f + 44.0f;

    // The problems, as many as fit above the button, with room kept for the line that counts
    // the rest.
    const float cardBottom = -PanelHeight + 250.0f;
    RectTransform* list = ui::MakePanel(p, "ProblemCard", {0.0f, 1.0f}, {0.0f, 0.0f}, {TextWidth, 100.0f},
                                        palette::Cream, 24.0f);
    ui::Place(list, {0.0f, 1.0f}, {Inset, y}, {TextWidth, y - cardBottom}, {0.0f, 1.0f});
    const float left = Inset + CardPadding;
    const float width = TextWidth - 2 * CardPadding;
    y -= CardPadding;
    // Two lines for the count plus 8 units, 96.4 in all. A single error needs no such line and
    // leaves its room to the list.
    const float moreRoom = report.Errors.size() > 1 ? 2 * LineHeight + 8.0f : 0.0f;
    const float listBottom = cardBottom + CardPadding + moreRoom;
    std::size_t shown = 0;
    for (const std::string& line : report.Errors) {
        // An entry needs at least one line for the file, a gap of 4 and one line for the detail,
        // 92.4 units together. Stopping here keeps a half-fitting entry off the screen.
        if (shown == MaxShown || y - 2 * LineHeight - 4.0f < listBottom) break;
        const DataProblemParts parts = SplitDataProblem(line);
        Node* entry = p->CreateChild("Problem" + std::to_string(shown));
        // The entry is stretched over the panel so that its children can go on using the panel's
        // coordinates, left and y.
        entry->AddComponent<RectTransform>()->Stretch();
        ShapeGraphic* bullet = ui::MakeShape(entry, "Bullet", ShapeKind::Ellipse, palette::Terracotta);
        ui::Place(bullet->GetRectTransform(), {0.0f, 1.0f}, {left + 4.0f, y - 14.0f}, {18.0f, 18.0f}, {0.0f, 1.0f});
        Text* file = ui::MakeLabel(entry, "File", ShownFile(parts.File, report.DataDir), DetailSize,
                                   palette::Bark, TextAnchor::UpperLeft, true);
        // The file name may take a second line only if one line still remains for the detail: 3 *
        // 44.2 + 4 = 136.6 units.
        const int fileRoom = (y - listBottom) >= 3 * LineHeight + 4.0f ? 2 : 1;
        y -= PlaceTextBlock(file, left + 40.0f, y, width - 40.0f, DetailSize, fileRoom) + 4.0f;
        // The cast rounds down, so 100 units left make two lines of 44.2, not a third cut in half.
        const int room = std::max(1, static_cast<int>((y - listBottom) / LineHeight));
        Text* detail = ui::MakeLabel(entry, "Detail", parts.Detail, DetailSize, palette::Cocoa, TextAnchor::UpperLeft);
        y -= PlaceTextBlock(detail, left + 40.0f, y, width - 40.0f, DetailSize, std::min(room, 4)) + 28.0f;
        ++shown;
    }
    if (shown < report.Errors.size()) {
        const std::size_t more = report.Errors.size() - shown;
        Text* rest = ui::MakeLabel(p, "More",
                                   "…and " + std::to_string(more) + (more == 1 ? " more problem" : " more problems") +
                                       ": the command above lists them all.",
                                   DetailSize, palette::Slate, TextAnchor::UpperLeft);
        // The gap after the last entry can put y up to 28 below listBottom. Two lines from there
        // still end 8 units above the card's bottom, because CardPadding and moreRoom were both
        // set aside.
        PlaceTextBlock(rest, left, y, width, DetailSize, 2);
    }

    ShellButton* close = MakeShellButton(p, "CloseButton", "Close the game", {0.5f, 0.0f}, {0.0f, 130.0f},
                                         {640.0f, 140.0f}, palette::Honey, 44.0f);
    close->OnClick.Subscribe([] {
        if (App* app = App::Current()) app->RequestQuit();
    });
}

void DataErrorScene::Register(SceneManager& scenes, const DataProblemReport& report) {
    // The report is captured by value because the builder can run after the caller's report is
    // gone.
    scenes.Register(DataErrorSceneName, [report](Scene& scene) { Build(scene, report); });
}

}  // namespace cv
