/*
 * Builds the text for a label from a key, a letter case and a list of arguments, and writes it to
 * the label. The setters store their value and call UpdateText, as do enabling and a language
 * change, so the whole text is rebuilt each time. UpdateText does nothing without a node or a
 * label.
 */
#include "localisation/localize_text.h"

#include <algorithm>
#include <utility>

#include "common/format.h"
#include "common/log.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "localisation/format_check.h"
#include "localisation/localizator.h"

namespace cv {
namespace {

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// Lower is preferred: rich screen label, rich world label, plain screen label, plain world text.
int LabelRank(const Text& text) {
    const Canvas* canvas = text.node()->GetComponentInParent<Canvas>();
    const bool world = canvas != nullptr && canvas->GetRenderMode() == RenderMode::WorldSpace;
    return (text.RichText() ? 0 : 2) + (world ? 1 : 0);
}

std::string FormatWith(const std::string& pattern, const std::vector<TextArgument>& arguments) {
    std::vector<FormatArg> list;
    list.reserve(arguments.size());
    for (const TextArgument& argument : arguments) list.push_back(argument.ToFormatArg());
    return FormatArgs(pattern, list);
}

}  // namespace

LocalizeText::~LocalizeText() {
    // Normally gone with OnDisable already; this covers a component that never saw it.
    if (languageHandle != 0) Localizator::RemoveLanguageListener(languageHandle);
}

void LocalizeText::SetID(std::string value) {
    id = std::move(value);
    UpdateText();
}

void LocalizeText::SetArguments(std::vector<TextArgument> value) {
    arguments = std::move(value);
    UpdateText();
}

void LocalizeText::SetLetters(CaseType value) {
    letters = value;
    UpdateText();
}

void LocalizeText::SetArgument(int index, TextArgument argument, int argumentsCapacity) {
    if (index < 0) {
        Log::Error(Format("LocalizeText: argument index {0} of \"{1}\" is below zero", index, id));
        return;
    }
    const std::size_t position = static_cast<std::size_t>(index);
    if (position >= arguments.size()) {
        // A negative capacity becomes 0 before the cast, which would otherwise turn it into a huge
        // size. With an empty list, index 2 and capacity 5 give five arguments; index 2 and
        // capacity 0 give three.
        arguments.resize(std::max(position + 1, static_cast<std::size_t>(std::max(argumentsCapacity, 0))));
    }
    arguments[position] = std::move(argument);
    UpdateText();
}

void LocalizeText::OnEnable() {
    languageHandle = Localizator::OnLanguageChanged().Subscribe([this] { UpdateText(); });
    UpdateText();
}

void LocalizeText::OnDisable() {
    Localizator::RemoveLanguageListener(languageHandle);
    languageHandle = 0;
}

Text* LocalizeText::FindLabel() const {
    Text* best = nullptr;
    int bestRank = 0;
    for (Text* candidate : node()->GetComponents<Text>()) {
        const int rank = LabelRank(*candidate);
        // The strict comparison keeps the earlier label when two rank the same.
        if (best == nullptr || rank < bestRank) {
            best = candidate;
            bestRank = rank;
        }
    }
    return best;
}

void LocalizeText::UpdateText() {
    if (node() == nullptr) return;
    if (label.Get() == nullptr) label = FindLabel();
    Text* target = label.Get();
    if (target == nullptr) return;

    std::string text = Localizator::Get(id);
    // Getting the key back means there is no text of its own, so the key is treated as a phrase
    // with braced keys.
    if (text == id) text = Localizator::GetComplex(id);
    if (IsBlank(text)) text = UndefinedText;
    // The case is changed before the arguments go in, so their values keep their own letters.
    text = Localizator::FormatString(text, letters);

    // Without arguments the text is not treated as a pattern, and its braces are shown as written.
    if (arguments.empty()) {
        target->SetText(text);
    } else {
        FormatCheck check = CheckFormatPattern(text, arguments.size());
        // With two arguments, "{3}" is missing one; growing to ten makes "{0}" to "{9}" valid,
        // while "{12}" still ends in the error below. The grown list is kept for later updates.
        if (check == FormatCheck::MissingArgument && arguments.size() < GrownArgumentCount) {
            arguments.resize(GrownArgumentCount);
            check = CheckFormatPattern(text, arguments.size());
        }
        if (check == FormatCheck::Ok) {
            target->SetText(FormatWith(text, arguments));
        } else {
            Log::Error(Format("LocalizeText: cannot format \"{0}\" with {1} arguments ({2})", text,
                              arguments.size(),
                              check == FormatCheck::Malformed ? "a brace is not a placeholder"
                                                              : "a placeholder is beyond the arguments"));
            target->SetText(text);
        }
    }
    // Comes last so that listeners find the label already written; it is raised after a failed
    // format too.
    OnLocalized();
}

}  // namespace cv
