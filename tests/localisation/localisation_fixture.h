#pragma once
// Shared set-up for the localisation tests: a fresh facade whose tables the test gives, the
// preferences in a scratch folder, a known device language and a scene for the components.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/log.h"
#include "engine/device/device.h"
#include "engine/scene_test_support.h"
#include "localisation/localization_table.h"
#include "localisation/localizator.h"
#include "persistence/prefs_store.h"
#include "persistence/test_folder.h"

namespace cv::test {

using Cells = RemoteData::Table;

inline std::unique_ptr<LocalizationTable> MakeTable(
    std::string name, const Cells& cells,
    LocalizationTable::CompareKeys keys = LocalizationTable::CompareKeys::Strict,
    std::vector<std::string> tokens = {}) {
    auto table = std::make_unique<LocalizationTable>(std::move(name));
    table->keysCompare = keys;
    table->newLineTokens = std::move(tokens);
    table->SetRows(cells);
    return table;
}

// A general table in English and Russian.
inline Cells GeneralCells() {
    return {{"key", "English", "Russian"},
            {"hello", "Hello", "Привет"},
            {"sawmill", "Sawmill", "Лесопилка"},
            {"farm", "Farm", "Ферма"},
            {"found", "Found {0} items", "Найдено: {0}"}};
}

class LocalisationTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Localizator::Reset();
        // No tables unless the test gives some (not those of whatever data folder is around).
        Localizator::SetTableLoader([] { return std::vector<std::unique_ptr<LocalizationTable>>(); });
        prefs = std::make_shared<PrefsStore>(folder / PrefsStore::FileName);
        PrefsStore::SetShared(prefs);
        Device::SetLanguageOverride("English");
    }
    void TearDown() override {
        SceneFixture::TearDown();
        Localizator::Reset();
        PrefsStore::SetShared(nullptr);
        Device::SetLanguageOverride(std::nullopt);
    }

    // The tables the facade finds when it starts, in load order.
    static void UseTables(std::vector<std::unique_ptr<LocalizationTable>> tables) {
        auto held = std::make_shared<std::vector<std::unique_ptr<LocalizationTable>>>(std::move(tables));
        Localizator::SetTableLoader([held] { return std::move(*held); });
    }
    static void UseTable(std::unique_ptr<LocalizationTable> table) {
        std::vector<std::unique_ptr<LocalizationTable>> tables;
        tables.push_back(std::move(table));
        UseTables(std::move(tables));
    }
    static void UseGeneralTable() { UseTable(MakeTable("general", GeneralCells())); }

    static int WarningsContaining(const std::string& text) {
        int count = 0;
        for (const LogLine& line : Log::History()) {
            if (line.Level == LogLevel::Warning && line.Text.find(text) != std::string::npos) ++count;
        }
        return count;
    }

    TestFolder folder;
    std::shared_ptr<PrefsStore> prefs;
};

}  // namespace cv::test
