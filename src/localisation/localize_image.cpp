/*
 * Picks the picture for the current language from two parallel lists and sets it on an Image. The
 * component subscribes to language changes in OnEnable and lets go in OnDisable or the destructor;
 * both enabling and a change lead to UpdateImage. The editing methods bring the picture list to
 * the length of the language list before they touch a pair, so that an index means the same in
 * both.
 */
#include "localisation/localize_image.h"

#include <algorithm>
#include <utility>

#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "localisation/localizator.h"

namespace cv {

LocalizeImage::~LocalizeImage() {
    // The subscribed callback holds `this`, so it must not outlive the component. Handle 0 stands
    // for no subscription.
    if (languageHandle != 0) Localizator::RemoveLanguageListener(languageHandle);
}

void LocalizeImage::OnEnable() {
    languageHandle = Localizator::OnLanguageChanged().Subscribe([this] { UpdateImage(); });
    // Catches up with a language change made while the component was disabled.
    UpdateImage();
}

void LocalizeImage::OnDisable() {
    Localizator::RemoveLanguageListener(languageHandle);
    languageHandle = 0;
}

void LocalizeImage::UpdateImage() {
    // The image is looked up when first needed and then remembered; one given through
    // SetImageElement is kept.
    if (mImage.Get() == nullptr && node() != nullptr) mImage = node()->GetComponent<Image>();
    Image* image = mImage.Get();
    if (image == nullptr) return;
    const int at = HasTranslations(Localizator::Language());
    // A language listed without a picture of its own (lists of unequal length) gets the default.
    if (at >= 0 && static_cast<std::size_t>(at) < mSpritesInternal.size()) {
        image->SetIcon(mSpritesInternal[static_cast<std::size_t>(at)]);
    } else {
        image->SetIcon(mDefaultSprite);
    }
}

bool LocalizeImage::AddLanguage() {
    if (HasTranslations(SystemLanguage::Russian) < 0) {
        AddLanguage(SystemLanguage::Russian, "");
        return true;
    }
    const std::vector<SystemLanguage> missing = GetNotLocalizedLanguages();
    if (missing.empty()) return false;
    AddLanguage(missing.front(), "");
    return true;
}

void LocalizeImage::AddLanguage(SystemLanguage language, std::string picture) {
    // Pairs stay aligned even when the lists were edited to unequal lengths.
    mSpritesInternal.resize(mLanguagesInternal.size());
    mLanguagesInternal.push_back(language);
    mSpritesInternal.push_back(std::move(picture));
}

void LocalizeImage::RemoveLanguage(SystemLanguage language) {
    mSpritesInternal.resize(mLanguagesInternal.size());
    // Runs from the back so that erasing does not shift pairs still to be visited: removing
    // Russian from Russian, English, Russian erases index 2, then 0.
    for (std::size_t i = mLanguagesInternal.size(); i-- > 0;) {
        if (mLanguagesInternal[i] != language) continue;
        mLanguagesInternal.erase(mLanguagesInternal.begin() + static_cast<std::ptrdiff_t>(i));
        mSpritesInternal.erase(mSpritesInternal.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Returns the first match, so of two pairs for one language the earlier is shown.
int LocalizeImage::HasTranslations(SystemLanguage language) const {
    const auto found = std::find(mLanguagesInternal.begin(), mLanguagesInternal.end(), language);
    return found != mLanguagesInternal.end() ? static_cast<int>(found - mLanguagesInternal.begin()) : -1;
}

std::vector<SystemLanguage> LocalizeImage::GetNotLocalizedLanguages() const {
    std::vector<SystemLanguage> missing;
    // Relies on the language numbers running from 0 to LanguageCount - 1 without gaps.
    for (int i = 0; i < LanguageCount; ++i) {
        const auto language = static_cast<SystemLanguage>(i);
        if (HasTranslations(language) < 0) missing.push_back(language);
    }
    return missing;
}

}  // namespace cv
