#pragma once
// A component that shows a picture made for the current language (a sign with painted words),
// or its default picture for a language it has none for. It follows language changes while
// enabled. Pictures are icon ids of the icon map.
#include <string>
#include <vector>

#include "common/event.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "localisation/language.h"

namespace cv {

class Image;

class LocalizeImage : public Component {
  public:
    // Pairs: mSpritesInternal[i] is the picture for mLanguagesInternal[i].
    std::vector<SystemLanguage> mLanguagesInternal;
    std::vector<std::string> mSpritesInternal;
    std::string mDefaultSprite;

    LocalizeImage() = default;
    ~LocalizeImage() override;

    Image* ImageElement() const { return mImage.Get(); }
    void SetImageElement(Image* image) { mImage = image; }

    void UpdateImage();

    // Editing: adds Russian when it is not listed, else the first language (lowest number) not
    // listed, with no picture; false when every language is listed.
    bool AddLanguage();
    void AddLanguage(SystemLanguage language, std::string picture);
    // Removes every pair of the language.
    void RemoveLanguage(SystemLanguage language);
    // The position of the language's pair, or -1.
    int HasTranslations(SystemLanguage language) const;
    // The languages without a pair, in number order.
    std::vector<SystemLanguage> GetNotLocalizedLanguages() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    Ref<Image> mImage;
    Event<>::Handle languageHandle = 0;
};

}  // namespace cv
