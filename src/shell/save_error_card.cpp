/*
 * Builds and drives the card for a save that could not be loaded. Build creates every label and
 * button once and leaves the card hidden; Show stores the problem and the latest backup, and
 * Render then fills in either the choice of ways out or the "start over" confirmation, depending
 * on the confirming flag. Clicks go through Choose, which raises OnAction at once or, for starting
 * over, switches to the confirmation first. All texts come from the stored state, so the card can
 * be rendered again when the language changes.
 */
#include "shell/save_error_card.h"

#include <algorithm>

#include "common/compat/calendar.h"
#include "common/format.h"
#include "engine/scene/node.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "localisation/localizator.h"
#include "shell/palette.h"
#include "shell/shell_button.h"
#include "shell/shell_ui.h"

namespace cv {
namespace {

// The width is fixed, but the height is only the upper limit: Layout shrinks the card to its
// content.
constexpr Vec2 CardSize{960.0f, 1480.0f};
constexpr Vec2 ButtonSize{800.0f, 120.0f};
constexpr float ButtonGap = 26.0f;
constexpr float BottomMargin = 56.0f;
// Must equal the offset at which Build hangs the body below the card's top edge (-275), because
// Layout counts downwards from here.
constexpr float BodyTop = 275.0f;
constexpr float BodyMin = 160.0f;
constexpr float BodyMax = 560.0f;
constexpr float CaptionHeight = 96.0f;
constexpr float SectionGap = 36.0f;
// Without a text measurer (no window) a body is taken to fill the most room it may.
constexpr float UnmeasuredBody = 440.0f;

// The player's language when the tables have the key, else the built-in English: the card must
// speak even when the tables are missing.
std::string Say(const char* key, const char* english) {
    std::string text;
    if (Localizator::IsLocalizable(key) && Localizator::TryGet(key, text)) return text;
    return english;
}

// A game-clock stamp (a local calendar reading) as "2024-05-12 14:05".
std::string StampText(std::int64_t stamp) {
    return FormatCivilTime(CivilFromSeconds(stamp), "%Y-%m-%d %H:%M");
}

// Rounds to the nearest 1,048,576 bytes by adding half of that before the shift: 1,572,864 bytes
// (one and a half) give "2 MB", while 500,000 bytes give "0 MB".
std::string Megabytes(std::uintmax_t bytes) {
    return std::to_string((bytes + (1u << 19)) >> 20) + " MB";
}

// Localisation keys paired with the English used when the tables lack them. In a body, {0} is the
// place of the save and {1} the second detail chosen in RenderChoice; a translation has to keep
// the same numbering. The pointers refer to string literals, so a Wording can be copied freely.
struct Wording {
    const char* headingKey;
    const char* heading;
    const char* bodyKey;
    const char* body;
};

// The switch has no default label, so a compiler can point out a new kind that has no wording yet.
// Other, and a value outside the enum, fall through to the general text at the end.
Wording WordingFor(SaveProblemKind kind) {
    switch (kind) {
        case SaveProblemKind::PlayerUnreadable:
            return {"startup_save_error_heading", "We couldn't open your save", "save_card_unreadable",
                    "Your saved village could not be read, so the game stopped here instead of starting over.\n\n"
                    "Nothing was changed: your save is still in\n{0}\nuntouched."};
        case SaveProblemKind::PlayerTooLarge:
            return {"startup_save_error_heading", "We couldn't open your save", "save_card_too_large",
                    "Your save is {1}, far larger than any real village, so it was not opened: reading it could "
                    "freeze the game.\n\nNothing was changed: your save is still in\n{0}\nuntouched."};
        case SaveProblemKind::StoreUnreadable:
            return {"save_card_damaged_heading", "Your save file is damaged", "save_card_damaged",
                    "The file that keeps your village could not be read:\n{0}\n\nIt was left untouched. Starting "
                    "over moves it aside (it is not deleted) and begins a new village."};
        case SaveProblemKind::ReadOnly:
            return {"save_card_read_only_heading", "Your save cannot be written", "save_card_read_only",
                    "Your village was found and reads fine, but it cannot be saved: the file or its folder is "
                    "read-only.\n{0}\n\nPlaying now would lose everything you do, so the game waits here. Make it "
                    "writable, then try again."};
        case SaveProblemKind::Locked:
            return {"save_card_locked_heading", "Your save is in use", "save_card_locked",
                    "Another program is using your save, perhaps a second copy of the game:\n{0}\n\nClose it, then "
                    "try again. Your save was not changed."};
        case SaveProblemKind::DiskFull:
            return {"save_card_disk_full_heading", "The disk is full", "save_card_disk_full",
                    "There is no room on the disk to save your village:\n{0}\n\nFree some space, then try again. "
                    "Your save was not changed."};
        case SaveProblemKind::FolderUnavailable:
            return {"save_card_no_folder_heading", "There is nowhere to save", "save_card_folder",
                    "The folder for your save cannot be used:\n{0}\n\nThere is no save in it yet, so nothing was "
                    "lost. Make the folder writable, then try again."};
        case SaveProblemKind::NoDataFolder:
            return {"save_card_no_folder_heading", "There is nowhere to save", "save_card_no_home",
                    "The game cannot tell where to keep your village: no home folder is known (set HOME or "
                    "CAT_VILLAGE_DATA_DIR).\n\nNo save was made or changed."};
        case SaveProblemKind::Other:
            break;
    }
    return {"startup_save_error_heading", "We couldn't open your save", "save_card_other",
            "Your village could not be loaded:\n{1}\n\nYour save was not changed."};
}

// Where the sentence says the save is: the folder when no file could be made in it.
std::string PlaceOf(const SaveProblem& problem) {
    // For a file "saves/cat.json" this gives "saves", since the sentence for this kind speaks of
    // the folder.
    if (problem.Kind == SaveProblemKind::FolderUnavailable) return problem.File.parent_path().string();
    return problem.File.string();
}

}  // namespace

std::vector<SaveErrorCard::Action> SaveErrorCard::ActionsFor(SaveProblemKind kind, bool hasBackup) {
    switch (kind) {
        case SaveProblemKind::PlayerUnreadable:
        case SaveProblemKind::PlayerTooLarge:
            if (hasBackup) return {Action::RestoreBackup, Action::TryAgain, Action::StartOver, Action::Quit};
            return {Action::TryAgain, Action::StartOver, Action::Quit};
        case SaveProblemKind::StoreUnreadable:
            // Its backups live inside the file that cannot be read.
            return {Action::TryAgain, Action::StartOver, Action::Quit};
        // A kind added later also lands here, so it offers no way to start over until it gets a
        // case of its own.
        default:
            // Nothing is wrong with the save itself: starting over would not help and could lose it.
            return {Action::TryAgain, Action::Quit};
    }
}

SaveErrorCard* SaveErrorCard::Build(Node* canvas) {
    RectTransform* panel =
        ui::MakePanel(canvas, "SaveError", {0.5f, 0.5f}, {0.0f, -30.0f}, CardSize, palette::Paper, 44.0f);
    Node* p = panel->node();
    auto* card = p->AddComponent<SaveErrorCard>();
    Image* icon = ui::MakeIcon(p, "Icon", "warning");
    ui::Place(icon->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -100.0f}, {120.0f, 120.0f});
    card->heading =
        ui::MakeLabel(p, "Heading", "", 54.0f, palette::Terracotta, TextAnchor::MiddleCenter, true);
    ui::Place(card->heading->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -215.0f}, {900.0f, 80.0f});
    // Text and height are provisional: Show fills the label through Render, and Layout replaces
    // the 520 with the measured height. The caption's position below is likewise set anew whenever
    // it is shown.
    card->body = ui::MakeLabel(p, "Details", "", 36.0f, palette::Cocoa, TextAnchor::UpperCenter);
    ui::Place(card->body->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -275.0f}, {870.0f, 520.0f}, {0.5f, 1.0f});
    card->caption = ui::MakeLabel(p, "Backup", "", 34.0f, palette::Moss, TextAnchor::UpperCenter);
    ui::Place(card->caption->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -805.0f}, {870.0f, CaptionHeight},
              {0.5f, 1.0f});

    // This order is the order on the card from top to bottom, because the rows are filled from it
    // and RenderChoice walks the rows.
    const struct {
        Action action;
        const char* name;
        Color color;
    } buttons[] = {{Action::RestoreBackup, "RestoreBackupButton", palette::Leaf},
                   {Action::TryAgain, "TryAgainButton", palette::Honey},
                   {Action::StartOver, "StartOverButton", palette::Terracotta},
                   {Action::Quit, "QuitButton", palette::Bark}};
    // The handlers hold this reference and check it on each call, so one that fires after the card
    // is gone does nothing.
    Ref<SaveErrorCard> self(card);
    for (const auto& b : buttons) {
        ShellButton* button = MakeShellButton(p, b.name, "", {0.5f, 0.0f}, {0.0f, 0.0f}, ButtonSize, b.color, 42.0f);
        // Captured by value, since the table of buttons no longer exists when a click arrives.
        const Action action = b.action;
        button->OnClick.Subscribe([self, action] {
            if (SaveErrorCard* c = self.Get()) c->Choose(action);
        });
        card->rows.push_back({b.action, button});
    }
    // The two confirmation buttons stay out of the rows, so both render methods and ButtonFor
    // handle them separately.
    card->confirmButton = MakeShellButton(p, "ConfirmStartOverButton", "", {0.5f, 0.0f}, {0.0f, 0.0f}, ButtonSize,
                                          palette::Terracotta, 42.0f);
    card->confirmButton->OnClick.Subscribe([self] {
        // The flag is cleared before the action is raised, so a second click on the same button
        // finds it false and cannot start over twice.
        if (SaveErrorCard* c = self.Get(); c != nullptr && c->confirming) {
            c->confirming = false;
            c->OnAction(Action::StartOver);
        }
    });
    card->keepButton =
        MakeShellButton(p, "KeepSaveButton", "", {0.5f, 0.0f}, {0.0f, 0.0f}, ButtonSize, palette::Leaf, 42.0f);
    card->keepButton->OnClick.Subscribe([self] {
        if (SaveErrorCard* c = self.Get(); c != nullptr && c->confirming) {
            // Going back raises no action; the first choice is drawn again from the stored problem
            // and backup.
            c->confirming = false;
            c->Render();
        }
    });
    // A hidden card can skip the change, because Show renders in the language current at that
    // time.
    card->languageHandle = Localizator::OnLanguageChanged().Subscribe([self] {
        if (SaveErrorCard* c = self.Get(); c != nullptr && c->IsShown()) c->Render();
    });
    p->SetActive(false);
    return card;
}

void SaveErrorCard::OnDestroy() {
    // The subscription belongs to the localisation, not to this card, so it has to be removed
    // here. Zero means there is none, and resetting the handle makes a repeated call harmless.
    if (languageHandle != 0) Localizator::RemoveLanguageListener(languageHandle);
    languageHandle = 0;
}

// Keeps its own copies, so later renders, after a language change or "Keep my save", need nothing
// from the caller. A card shown again starts at the choice, even if it was left in the
// confirmation.
void SaveErrorCard::Show(const SaveProblem& shownProblem, const std::optional<SaveBackup>& latestBackup) {
    problem = shownProblem;
    backup = latestBackup;
    confirming = false;
    node()->SetActive(true);
    Render();
}

void SaveErrorCard::Hide() {
    confirming = false;
    node()->SetActive(false);
}

bool SaveErrorCard::IsShown() const {
    return node()->ActiveSelf();
}

// The only route from a row's button to OnAction. Starting over stops here and is raised by the
// confirm button instead, so listeners never receive it unconfirmed from this method.
void SaveErrorCard::Choose(Action action) {
    if (action == Action::StartOver) {
        // Asked first: this is the one way out that replaces what was stored.
        confirming = true;
        Render();
        return;
    }
    OnAction(action);
}

void SaveErrorCard::Render() {
    if (confirming)
        RenderConfirmation();
    else
        RenderChoice();
}

void SaveErrorCard::RenderChoice() {
    const Wording w = WordingFor(problem.Kind);
    heading->SetText(Say(w.headingKey, w.heading));
    // Fills {1}: a too-large save of 52,428,800 bytes reads "50 MB", and other kinds pass their
    // detail text. Wordings without {1} simply do not show it.
    const std::string second =
        problem.Kind == SaveProblemKind::PlayerTooLarge ? Megabytes(problem.Bytes) : problem.Detail;
    body->SetText(Format(Say(w.bodyKey, w.body), PlaceOf(problem), second));

    const std::vector<Action> offered = ActionsFor(problem.Kind, backup.has_value());
    // A backup alone is not enough: with a locked save, for example, restoring is not offered, so
    // the line about the backup stays hidden too.
    const bool offersBackup = backup && std::find(offered.begin(), offered.end(), Action::RestoreBackup) != offered.end();
    caption->node()->SetActive(offersBackup);
    if (offersBackup) {
        // A village without a name in the tables is shown by its stored id.
        const std::string village = Localizator::IsLocalizable(backup->Village) ? Localizator::Get(backup->Village)
                                                                                : backup->Village;
        caption->SetText(Format(Say("save_card_backup", "Latest backup: {0}, level {1}, saved {2}."), village,
                                backup->Level, StampText(backup->Time)));
    }
    const struct {
        Action action;
        const char* key;
        const char* english;
    } labels[] = {{Action::RestoreBackup, "save_card_restore", "Restore the latest backup"},
                  {Action::TryAgain, "save_card_try_again", "Try again"},
                  {Action::StartOver, "save_card_start_over", "Start over…"},
                  {Action::Quit, "save_card_quit", "Quit"}};
    std::vector<Node*> shown;
    // The offered list only decides which rows are visible; their order on screen comes from the
    // rows. Reordering the lists in ActionsFor alone would not move a button.
    for (const Row& row : rows) {
        const bool on = std::find(offered.begin(), offered.end(), row.action) != offered.end();
        row.button->node()->SetActive(on);
        if (!on) continue;
        for (const auto& l : labels) {
            if (l.action == row.action) row.button->Label()->SetText(Say(l.key, l.english));
        }
        shown.push_back(row.button->node());
    }
    // They may still be visible from a confirmation the player has just left.
    confirmButton->node()->SetActive(false);
    keepButton->node()->SetActive(false);
    // Comes last, because Layout measures the body text and checks whether the caption is active,
    // and both are set above.
    Layout(shown);
}

// Only the unreadable, too-large and damaged-store kinds offer starting over, so the second text
// serves the first two. The card itself moves, copies and deletes nothing: whoever handles
// StartOver has to keep what these texts promise, and a change there needs a change here.
void SaveErrorCard::RenderConfirmation() {
    heading->SetText(Say("save_card_confirm_heading", "Start over?"));
    if (problem.Kind == SaveProblemKind::StoreUnreadable) {
        body->SetText(Say("save_card_confirm_damaged",
                          "A new save file with a brand-new village takes the place of the damaged one, which is "
                          "moved aside in the same folder, not deleted.\n\nYour language choice and cloud sign-in "
                          "are deleted too."));
    } else {
        body->SetText(Say("save_card_confirm_unreadable",
                          "A brand-new village takes the place of the save that could not be read. That save is "
                          "kept as a copy in the same folder, and the backups stay.\n\nYour language choice and "
                          "cloud sign-in are deleted too."));
    }
    caption->node()->SetActive(false);
    for (const Row& row : rows) row.button->node()->SetActive(false);
    confirmButton->node()->SetActive(true);
    confirmButton->Label()->SetText(Say("save_card_confirm_yes", "Yes, start over"));
    keepButton->node()->SetActive(true);
    keepButton->Label()->SetText(Say("save_card_confirm_keep", "Keep my save"));
    // The safe choice sits where the player's thumb already is.
    Layout({confirmButton->node(), keepButton->node()});
}

void SaveErrorCard::Layout(const std::vector<Node*>& shown) {
    // The card is as tall as what it says: the body as measured, the backup line under it, and
    // the buttons stacked upwards from the bottom edge, the first one on top.
    const float measured = body->PreferredHeight();
    // A measured height of 300 becomes 308, one of 700 is cut to 560, and zero, meaning no
    // measurement, uses the assumed 440.
    const float bodyHeight = std::clamp(measured > 0.0f ? measured + 8.0f : UnmeasuredBody, BodyMin, BodyMax);
    body->GetRectTransform()->SetSizeDelta({870.0f, bodyHeight});
    // The distance from the card's top edge to the next free spot: with a body of 308 it is 275 +
    // 308 + 36 = 619.
    float top = BodyTop + bodyHeight + SectionGap;
    if (caption->node()->ActiveSelf()) {
        // Pulled up by 12 so that the backup line sits closer to the body, at 607 in that example;
        // the free spot then moves on to 715.
        caption->GetRectTransform()->SetAnchoredPosition({0.0f, -(top - 12.0f)});
        top += CaptionHeight;
    }
    const auto count = static_cast<float>(shown.size());
    // Four buttons take 56 + 4 * 120 + 3 * 26 = 614, which with 715 above makes a card 1329 high.
    // The max keeps an empty list from counting a negative gap.
    const float stack = BottomMargin + count * ButtonSize.y + std::max(0.0f, count - 1.0f) * ButtonGap;
    // The texts are anchored to the card's top and the buttons to its bottom, so both groups
    // follow their edge when the height changes.
    node()->GetRectTransform()->SetSizeDelta({CardSize.x, std::min(CardSize.y, top + stack)});
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Gives the centre of each button above the bottom edge. With four, the first is at 56 +
        // 60 + 3 * 146 = 554 and the last at 116, so the last one keeps its place however many are
        // shown.
        const float fromBottom = BottomMargin + ButtonSize.y * 0.5f +
                                 (count - 1.0f - static_cast<float>(i)) * (ButtonSize.y + ButtonGap);
        shown[i]->GetRectTransform()->SetAnchoredPosition({0.0f, fromBottom});
    }
}

std::string SaveErrorCard::HeadingText() const {
    return heading->GetText();
}

std::string SaveErrorCard::BodyText() const {
    return body->GetText();
}

Node* SaveErrorCard::ButtonFor(Action action) const {
    // While confirming, the rows are hidden and starting over means the confirm button; the other
    // actions have no button then.
    if (confirming) return action == Action::StartOver ? confirmButton->node() : nullptr;
    for (const Row& row : rows) {
        if (row.action == action && row.button->node()->ActiveSelf()) return row.button->node();
    }
    return nullptr;
}

Node* SaveErrorCard::KeepButton() const {
    // Null outside the confirmation, so a caller has to check it before use.
    return confirming ? keepButton->node() : nullptr;
}

}  // namespace cv
