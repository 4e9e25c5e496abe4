/*
 * Checks how LocalizeText turns an ID into label text: the ID is translated, its letters are
 * changed, and then the arguments are put into the placeholders. Each step is read back from the
 * Text on the same node, straight after the call that causes it. The helper builds a label and
 * component for most tests, and the fixture's general table supplies the translations. The rest
 * covers when the component follows language changes, how its argument list grows, and which label
 * it picks.
 */
#include "localisation/localize_text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text.h"
#include "localisation_fixture.h"

namespace cv {
namespace {

class LocalizeTextTest : public test::LocalisationTest {
  protected:
    void SetUp() override {
        test::LocalisationTest::SetUp();
        UseGeneralTable();
        canvas = MakeCanvas();
    }

    // A label node with a plain screen label, then the component with the key.
    template <typename Component = LocalizeText>
    Component* MakeLocalized(const std::string& id, CaseType letters = CaseType::Normal) {
        // The label is added before the component so that it can be found when the component first
        // shows its text.
        Node* node = MakeRect(canvas->node(), "Label", {0.0f, 0.0f}, {600.0f, 80.0f})->node();
        label = node->AddComponent<Text>();
        auto* localized = node->AddComponent<Component>(id, letters);
        // Subscribed once the component exists, so a raise while it is being added is not counted.
        // Tests therefore compare with an earlier count instead of a fixed number.
        localized->OnLocalized.Subscribe([this] { ++localizedCount; });
        return localized;
    }

    Canvas* canvas = nullptr;
    Text* label = nullptr;
    int localizedCount = 0;
};

TEST_F(LocalizeTextTest, ShowsTheTextOfItsKeyWhenEnabled) {
    MakeLocalized("hello");
    EXPECT_EQ(label->GetText(), "Hello");
}

TEST_F(LocalizeTextTest, AKeyInNoTableIsItsOwnFormatString) {
    LocalizeText* text = MakeLocalized("Found {0} items");
    text->SetArgument(0, 3);
    EXPECT_EQ(label->GetText(), "Found 3 items");
    // Placeholders of numbers keep their formats.
    text->SetID("{0:F2} kg, {1:D2} s");
    // F2 writes 2.5 with two decimals as 2.50, and D2 pads 7 with a zero to 07.
    text->SetArguments({2.5f, 7});
    EXPECT_EQ(label->GetText(), "2.50 kg, 07 s");
}

TEST_F(LocalizeTextTest, APlaceholderBeyondTheArgumentsShowsNothingAfterGrowingToTen) {
    LocalizeText* text = MakeLocalized("Found {2} items");
    text->SetArguments({3});
    // {2} needs a third argument but one was given. The list grows to ten with empty entries, and
    // the empty one leaves two spaces side by side.
    EXPECT_EQ(label->GetText(), "Found  items");
    ASSERT_EQ(text->Arguments().size(), LocalizeText::GrownArgumentCount);
    EXPECT_EQ(text->Arguments()[0], TextArgument(3));
    EXPECT_TRUE(text->Arguments()[9].IsEmpty());
}

TEST_F(LocalizeTextTest, APatternThatCannotBeFormattedIsShownAsItIsAndLogged) {
    LocalizeText* text = MakeLocalized("Found {name} and {0}");
    text->SetArguments({1});
    EXPECT_EQ(label->GetText(), "Found name and 1");  // a braced name is a key, not a placeholder
    text->SetID("Bad {0");
    EXPECT_EQ(label->GetText(), "Bad {0");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Bad {0"));
    // Index 10 needs an eleventh argument, one more than the grown list holds, so the pattern
    // itself is shown.
    text->SetID("{10}");
    EXPECT_EQ(label->GetText(), "{10}");  // still beyond the arguments once grown to ten
    EXPECT_EQ(text->Arguments().size(), LocalizeText::GrownArgumentCount);
}

TEST_F(LocalizeTextTest, TranslatedTextIsFormattedToo) {
    LocalizeText* text = MakeLocalized("found");
    text->SetArgument(0, "5");
    EXPECT_EQ(label->GetText(), "Found 5 items");
    // The argument is kept across the change: 5 goes into the Russian pattern without being set
    // again.
    Localizator::LocalizatorSetRussian();
    EXPECT_EQ(label->GetText(), "Найдено: 5");
}

TEST_F(LocalizeTextTest, AnIdOfWordsAndBracedKeysIsTranslatedKeyByKey) {
    MakeLocalized("{sawmill} & {farm} #1");
    EXPECT_EQ(label->GetText(), "Sawmill & Farm #1");
}

TEST_F(LocalizeTextTest, ABlankResultIsUndefinedAndEveryFailedLookupIsReported) {
    int misses = 0;
    Localizator::OnMissedKey().Subscribe([&](const std::string&, const std::string&) { ++misses; });
    MakeLocalized("");
    EXPECT_EQ(label->GetText(), "Undefined");
    EXPECT_EQ(misses, 1);
    // A second label is made below and label then points to it, so the count starts again for that
    // one alone.
    misses = 0;
    MakeLocalized("nothing here");
    EXPECT_EQ(label->GetText(), "nothing here");
    EXPECT_EQ(misses, 1);
}

TEST_F(LocalizeTextTest, LettersChangeTheTextBeforeArgumentsGoIn) {
    LocalizeText* text = MakeLocalized("sawmill", CaseType::UpperCase);
    EXPECT_EQ(label->GetText(), "SAWMILL");
    text->SetID("{0} left");
    text->SetArguments({"many"});
    // The pattern becomes "{0} LEFT" first and "many" goes in afterwards, so arguments keep their
    // own letters.
    EXPECT_EQ(label->GetText(), "many LEFT");
    text->SetLetters(CaseType::Capitalize);
    EXPECT_EQ(label->GetText(), "many left");
    Localizator::LocalizatorSetRussian();
    text->SetID("sawmill");
    text->SetLetters(CaseType::LowerCase);
    // Letters outside ASCII change case too: the first letter of "Лесопилка" becomes small.
    EXPECT_EQ(label->GetText(), "лесопилка");
}

TEST_F(LocalizeTextTest, FollowsTheLanguageOnlyWhileEnabled) {
    LocalizeText* text = MakeLocalized("hello");
    const int before = localizedCount;
    Localizator::LocalizatorSetRussian();
    EXPECT_EQ(label->GetText(), "Привет");
    EXPECT_EQ(localizedCount, before + 1);

    text->SetEnabled(false);
    Localizator::LocalizatorSetEnglish();
    // The label keeps the Russian text although the language is English by now; only enabling the
    // component again brings it up to date.
    EXPECT_EQ(label->GetText(), "Привет");
    EXPECT_EQ(localizedCount, before + 1);

    text->SetEnabled(true);
    EXPECT_EQ(label->GetText(), "Hello");
    // Disabling the whole node stops it too.
    text->node()->SetActive(false);
    Localizator::LocalizatorSetRussian();
    EXPECT_EQ(label->GetText(), "Hello");
}

TEST_F(LocalizeTextTest, SetArgumentGrowsTheListToTheCapacityAsked) {
    LocalizeText* text = MakeLocalized("{0}-{1}-{2}");
    // Index 1 alone would need two entries; the capacity of 4 makes the list longer at once.
    text->SetArgument(1, "b", 4);
    EXPECT_EQ(text->Arguments().size(), 4u);
    text->SetArgument(0, "a", 8);  // within the list: no growth
    EXPECT_EQ(text->Arguments().size(), 4u);
    // Without a capacity the list grows just far enough, to index plus one: 5 gives 6 entries.
    text->SetArgument(5, "f");
    EXPECT_EQ(text->Arguments().size(), 6u);
    text->SetArgument(2, 3);
    EXPECT_EQ(label->GetText(), "a-b-3");
    // A negative index is logged as an error and leaves the list as it was.
    text->SetArgument(-1, "nowhere");
    EXPECT_EQ(text->Arguments().size(), 6u);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "below zero"));
}

TEST_F(LocalizeTextTest, PrefersARichLabelToAPlainOneOnItsNode) {
    Node* node = MakeRect(canvas->node(), "Label", {0.0f, 0.0f}, {600.0f, 80.0f})->node();
    // The plain label comes first on the node, so taking simply the first one found would fail
    // this test.
    Text* plain = node->AddComponent<Text>();
    plain->SetRichText(false);
    Text* rich = node->AddComponent<Text>();
    node->AddComponent<LocalizeRichText>("hello");
    EXPECT_EQ(rich->GetText(), "Hello");
    EXPECT_EQ(plain->GetText(), "");
}

TEST_F(LocalizeTextTest, WithoutALabelItDoesNothing) {
    Node* node = MakeRect(canvas->node(), "Bare", {0.0f, 0.0f}, {10.0f, 10.0f})->node();
    auto* text = node->AddComponent<LocalizeText>("hello");
    int raised = 0;
    text->OnLocalized.Subscribe([&] { ++raised; });
    text->UpdateText();
    // OnLocalized means that a label was written, so it stays silent while there is none.
    EXPECT_EQ(raised, 0);
    // A label added later is found on the next update.
    Text* late = node->AddComponent<Text>();
    text->UpdateText();
    EXPECT_EQ(late->GetText(), "Hello");
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace cv
