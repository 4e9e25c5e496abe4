#pragma once
// Cross-checks of the balance against the art and the texts: every name the balance makes a
// screen show as a picture (resources, building kinds, upgrades, new-content entries, villages)
// needs an icon, and every village and building kind needs a name, and every kind a
// description, in each language the game ships. A gap would show a "?" square or a raw key.
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "economy/data/data_diagnostics.h"
#include "economy/game_data.h"
#include "engine/assets/icon_map.h"
#include "localisation/language.h"
#include "localisation/table_files.h"

namespace cv {

// Every village and building name and description needs a text in each of these.
inline constexpr std::array<SystemLanguage, 2> ShippedLanguages = {SystemLanguage::English, SystemLanguage::Russian};

// The texts of one table by key and language, found the way the game finds them: rows without
// a key or without any text are skipped, the first column of a language is the one read, a
// later row wins, and keys are compared as the table's settings say.
class TableTexts {
  public:
    TableTexts() = default;
    TableTexts(const RemoteData::Table& cells, const LocalizationTableSettings& settings);

    // The key's non-blank text in the language; empty when there is none.
    std::string Get(std::string_view key, SystemLanguage language) const;

  private:
    std::string Compared(std::string_view key) const;

    bool ignoreCase = false;
    std::map<std::string, std::map<SystemLanguage, std::string>, std::less<>> texts;
};

// The files as named in the lines: "data/balance.json", "data/icons.json",
// "data/Localization/general.tsv".
struct ContentFiles {
    std::string Balance;
    std::string Icons;
    std::string Texts;
};

// One error per icon id the balance uses that the map does not have, naming the first place the
// balance uses it.
Diagnostics CheckContentIcons(const Balance& balance, const IconMap& icons, const ContentFiles& files);
// One error per village or building-kind key that lacks a text in a shipped language.
Diagnostics CheckContentTexts(const Balance& balance, const TableTexts& texts, const ContentFiles& files);

}  // namespace cv
