/*
 * Checks that a LocalizeImage puts the sprite of the current language on the Image of its node and
 * falls back to its default sprite. The showing tests change the language through Localizator and
 * read the image's icon at once, with no frames run in between. The editing test works on a bare
 * component and checks that the language list and the sprite list stay in step, entry by entry.
 */
#include "localisation/localize_image.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "localisation_fixture.h"

namespace cv {
namespace {

class LocalizeImageTest : public test::LocalisationTest {
  protected:
    // Returns the component and hands the image back through the parameter; both sit on the same
    // node.
    LocalizeImage* MakeSign(Image*& image) {
        image = MakeImage(MakeCanvas()->node(), "Sign", {0.0f, 0.0f}, {100.0f, 100.0f});
        // The node is switched off while the sprites are filled in, so the component first becomes
        // active with its data complete.
        image->node()->SetActive(false);  // filled in before it is shown, as screen data would be
        auto* sign = image->node()->AddComponent<LocalizeImage>();
        sign->mDefaultSprite = "sign_en";
        sign->AddLanguage(SystemLanguage::Russian, "sign_ru");
        sign->AddLanguage(SystemLanguage::German, "sign_de");
        image->node()->SetActive(true);
        return sign;
    }
};

TEST_F(LocalizeImageTest, ShowsThePictureOfTheLanguageOrTheDefault) {
    Image* image = nullptr;
    MakeSign(image);
    EXPECT_EQ(image->Icon(), "sign_en");
    Localizator::LocalizatorSetRussian();
    EXPECT_EQ(image->Icon(), "sign_ru");
    Localizator::SetLanguage(SystemLanguage::German);
    EXPECT_EQ(image->Icon(), "sign_de");
    // French has no entry, so the sign goes back to the default instead of keeping the German
    // picture.
    Localizator::SetLanguage(SystemLanguage::French);
    EXPECT_EQ(image->Icon(), "sign_en");
}

TEST_F(LocalizeImageTest, StopsFollowingTheLanguageWhenDisabled) {
    Image* image = nullptr;
    LocalizeImage* sign = MakeSign(image);
    sign->SetEnabled(false);
    Localizator::LocalizatorSetRussian();
    EXPECT_EQ(image->Icon(), "sign_en");
    // Enabling catches up with the Russian choice made in the meantime; no further language change
    // is needed.
    sign->SetEnabled(true);
    EXPECT_EQ(image->Icon(), "sign_ru");
}

TEST_F(LocalizeImageTest, EditingAddsRussianFirstThenTheLowestMissingLanguage) {
    // Stands on its own without a node or image, which is enough for editing the lists.
    LocalizeImage sign;
    EXPECT_TRUE(sign.AddLanguage());
    EXPECT_TRUE(sign.AddLanguage());
    EXPECT_TRUE(sign.AddLanguage());
    EXPECT_EQ(sign.mLanguagesInternal,
              (std::vector<SystemLanguage>{SystemLanguage::Russian, SystemLanguage::Afrikaans,
                                           SystemLanguage::Arabic}));
    EXPECT_EQ(sign.mSpritesInternal, (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(sign.HasTranslations(SystemLanguage::Afrikaans), 1);
    EXPECT_EQ(sign.GetNotLocalizedLanguages().size(), static_cast<std::size_t>(LanguageCount - 3));
    EXPECT_EQ(sign.GetNotLocalizedLanguages().front(), SystemLanguage::Basque);

    // Adding Russian twice must not leave an entry that survives one removal: Afrikaans and Arabic
    // are the two that remain.
    sign.AddLanguage(SystemLanguage::Russian, "again");
    sign.RemoveLanguage(SystemLanguage::Russian);
    EXPECT_EQ(sign.HasTranslations(SystemLanguage::Russian), -1);
    EXPECT_EQ(sign.mLanguagesInternal.size(), sign.mSpritesInternal.size());
    EXPECT_EQ(sign.mLanguagesInternal.size(), 2u);

    // Ends when AddLanguage returns false, which it does once no language is missing.
    while (sign.AddLanguage()) {
    }
    EXPECT_TRUE(sign.GetNotLocalizedLanguages().empty());
    EXPECT_EQ(sign.mLanguagesInternal.size(), static_cast<std::size_t>(LanguageCount));
}

}  // namespace
}  // namespace cv
