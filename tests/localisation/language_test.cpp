/*
 * Checks how table header cells and stored names or numbers turn into SystemLanguage values and
 * back. The first test feeds single cells, good and bad, to the header lookup; the second walks
 * the whole range of languages and requires name, number and value to agree.
 */
#include "localisation/language.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace cv {
namespace {

struct HeaderCase {
    const char* Cell;
    std::optional<SystemLanguage> Expected;
};

TEST(LanguageTest, HeaderCellsNameLanguagesByNameNumberOrShortCode) {
    // Case and surrounding spaces are ignored, but the whole cell must match, so "Englishman" is
    // refused. Numbers are the enum's own values: 43 is Unknown, a valid answer distinct from
    // nullopt, and 44 is the first one out of range.
    const HeaderCase cases[] = {
        {"English", SystemLanguage::English},
        {"russian", SystemLanguage::Russian},
        {"GERMAN", SystemLanguage::German},
        {" French ", SystemLanguage::French},
        {"ChineseSimplified", SystemLanguage::ChineseSimplified},
        {"10", SystemLanguage::English},
        {"30", SystemLanguage::Russian},
        {"0", SystemLanguage::Afrikaans},
        {"43", SystemLanguage::Unknown},
        {"en", SystemLanguage::English},
        {"ENG", SystemLanguage::English},
        {"Ru", SystemLanguage::Russian},
        {"rus", SystemLanguage::Russian},
        {"xx", std::nullopt},
        {"de", std::nullopt},  // only English and Russian have short codes
        {"44", std::nullopt},
        {"-1", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"Englishman", std::nullopt},
    };
    for (const HeaderCase& c : cases) {
        EXPECT_EQ(LanguageFromHeaderCell(c.Cell), c.Expected) << "cell \"" << c.Cell << "\"";
    }
}

TEST(LanguageTest, EveryLanguageReadsBackFromItsNameAndNumber) {
    const std::vector<std::string> names = AllLanguageNames();
    ASSERT_EQ(names.size(), static_cast<std::size_t>(LanguageCount));
    EXPECT_EQ(names.front(), "Afrikaans");
    EXPECT_EQ(names[30], "Russian");
    EXPECT_EQ(names[41], "ChineseTraditional");
    EXPECT_EQ(names.back(), "Unknown");
    // A name's place in the list must equal its enum value, because the loop uses one index for
    // both.
    for (int i = 0; i < LanguageCount; ++i) {
        const auto language = static_cast<SystemLanguage>(i);
        EXPECT_EQ(LanguageName(language), names[static_cast<std::size_t>(i)]);
        EXPECT_EQ(LanguageFromName(names[static_cast<std::size_t>(i)]), language);
        EXPECT_EQ(LanguageFromNumber(i), language);
    }
    EXPECT_EQ(LanguageFromNumber(LanguageCount), std::nullopt);
    // A value outside the range gives an empty name.
    EXPECT_EQ(LanguageName(static_cast<SystemLanguage>(99)), "");
}

}  // namespace
}  // namespace cv
