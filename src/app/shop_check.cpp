/*
 * Checks the shop catalogue in two stages: the load diagnostics of the file itself, then, if it
 * loaded, cross-checks against the general text table and the icon map. CheckShopCatalogue drives
 * both stages and hands one Diagnostics list down to the helpers. A missing text or icon is
 * reported against the file that lacks it, with the place in the catalogue given in the message.
 */
#include "app/shop_check.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/text.h"
#include "economy/data/shop_catalogue_loader.h"
#include "engine/assets/icon_map.h"
#include "localisation/localizator.h"
#include "shell/content_checks.h"
#include "shell/data_files.h"
#include "shell/data_validation.h"

namespace cv {

namespace {

namespace fs = std::filesystem;

// The shipped general table's texts and its file, or none when the table list or the table does
// not read (the localisation check names that already).
std::optional<TableTexts> ReadGeneralTexts(const std::string& dataDir, std::string& textFile) {
    const fs::path folder = fs::path(dataDir) / LocalizationFolderName;
    std::vector<LocalizationFileProblem> problems;
    const std::vector<LocalizationTableSettings> tables = ReadTableList(folder, problems);
    const LocalizationTableSettings* general = nullptr;
    std::set<std::string> names;
    for (const LocalizationTableSettings& settings : tables) {
        // The insert comes first, so an entry whose exact name was already seen is skipped and
        // cannot replace the earlier one.
        if (names.insert(settings.Name).second && AsciiEqualsIgnoreCase(settings.Name, Localizator::GeneralTableName))
            general = &settings;
    }
    if (general == nullptr || general->File.empty()) return std::nullopt;
    textFile = (folder / general->File).generic_string();
    std::string error;
    const auto cells = ReadTableCells(folder / general->File, error);
    if (!cells) return std::nullopt;
    return TableTexts(*cells, *general);
}

void CheckTitles(const ShopCatalogue& catalogue, const std::string& shopFile, const TableTexts& texts,
                 const std::string& textFile, Diagnostics& out) {
    for (std::size_t i = 0; i < catalogue.Lots.size(); ++i) {
        const ShopLot& lot = catalogue.Lots[i];
        for (SystemLanguage language : ShippedLanguages) {
            // An empty text counts as missing. Errors are not merged: two lots sharing a title
            // with no text in one language give two errors, each with its own lot index.
            if (!texts.Get(lot.Title, language).empty()) continue;
            out.Error(textFile, lot.Title,
                      "no " + std::string(LanguageName(language)) + " text for the title of the shop lot used by " +
                          shopFile + " " + FieldPath(IndexPath("Lots", i), "Title"));
        }
    }
}

void CheckIcons(const ShopCatalogue& catalogue, const std::string& shopFile, const IconMap& icons,
                const std::string& iconFile, Diagnostics& out) {
    std::set<std::string> reported;
    for (std::size_t i = 0; i < catalogue.Lots.size(); ++i) {
        const ShopLot& lot = catalogue.Lots[i];
        for (const char* list : {"Price", "Reward"}) {
            // The string_view makes this a comparison of characters; == on two const char* would
            // compare addresses.
            const ResourceList& items = std::string_view(list) == "Price" ? lot.Price : lot.Reward;
            for (const KeyValueItem& item : items) {
                // The order matters: only types without an icon reach the set, and the insert then
                // lets the first use through. A resource missing from the map is reported once,
                // however many prices and rewards name it.
                if (icons.Find(item.Type) != nullptr || !reported.insert(item.Type).second) continue;
                out.Error(iconFile, item.Type,
                          "no icon for the resource used by " + shopFile + " " +
                              FieldPath(FieldPath(IndexPath("Lots", i), list), item.Type));
            }
        }
    }
}

void CheckShopCatalogue(const std::string& dataDir, Diagnostics& out) {
    const std::optional<std::string> text = ReadDataFile(dataDir, ShopCatalogueFileName, out);
    if (!text) return;
    const std::string shopFile = DataFilePath(dataDir, ShopCatalogueFileName);
    const ShopCatalogueLoadResult loaded = LoadShopCatalogue(*text, shopFile);
    out.Append(loaded.Diagnostics);
    // The cross-checks below dereference the catalogue, so a failed load stops here with its
    // diagnostics already appended.
    if (!loaded.Ok()) return;

    std::string textFile;
    if (const auto texts = ReadGeneralTexts(dataDir, textFile)) {
        CheckTitles(*loaded.Catalogue, shopFile, *texts, textFile, out);
    }
    const std::string iconFile = DataFilePath(dataDir, std::string(IconMap::FileName));
    IconMap icons;
    std::string error;
    // Runs even when the texts could not be read. If the icon map itself does not load, the icon
    // check is skipped and the error text is not passed on.
    if (icons.LoadFromFile(iconFile, &error)) CheckIcons(*loaded.Catalogue, shopFile, icons, iconFile, out);
}

}  // namespace

void RegisterShopCatalogueCheck() {
    RegisterDataCheck("shop", CheckShopCatalogue);
}

}  // namespace cv
