#pragma once
// A component that keeps the label on its node in the current language: it shows the text of
// its key (or, for a key made of words and braced keys, each braced key translated), with its
// letters changed as asked and its arguments put into the numbered placeholders. It follows
// language changes while enabled.
#include <string>
#include <vector>

#include "common/event.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "localisation/case_type.h"
#include "localisation/text_argument.h"

namespace cv {

class Text;

class LocalizeText : public Component {
  public:
    // Shown for a key that gives no text at all.
    static constexpr const char* UndefinedText = "Undefined";
    // How many arguments a text with a placeholder beyond its arguments is given.
    static constexpr std::size_t GrownArgumentCount = 10;

    LocalizeText() = default;
    explicit LocalizeText(std::string id, CaseType letters = CaseType::Normal)
        : id(std::move(id)), letters(letters) {}
    ~LocalizeText() override;

    // Raised after every update of the label.
    Event<> OnLocalized;

    const std::string& ID() const { return id; }
    void SetID(std::string value);
    const std::vector<TextArgument>& Arguments() const { return arguments; }
    void SetArguments(std::vector<TextArgument> value);
    CaseType Letters() const { return letters; }
    void SetLetters(CaseType value);
    // Stores the argument at `index`, first growing the list to max(index + 1, capacity) when
    // it is too short; then updates.
    void SetArgument(int index, TextArgument argument, int argumentsCapacity = 0);

    // The label written to: the one given, else the first label on the node, preferring rich
    // text to plain and screen-space canvases to world-space ones.
    Text* Label() const { return label.Get(); }
    void SetLabel(Text* value) { label = value; }

    void UpdateText();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    Text* FindLabel() const;

    std::string id;
    CaseType letters = CaseType::Normal;
    std::vector<TextArgument> arguments;
    Ref<Text> label;
    Event<>::Handle languageHandle = 0;
};

// The same component under the names of the label kinds it is placed on.
class LocalizeRichText : public LocalizeText {
  public:
    using LocalizeText::LocalizeText;
};
class LocalizeWorldText : public LocalizeText {
  public:
    using LocalizeText::LocalizeText;
};
class LocalizePlainText : public LocalizeText {
  public:
    using LocalizeText::LocalizeText;
};

}  // namespace cv
