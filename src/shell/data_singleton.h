#pragma once
// The single-instance rule for a data asset (the mine's tool and cell tables): Instance() loads
// the asset at T's asset path ("cv/MineToolsTable") the first time it is asked for, unless the
// application is quitting; a missing asset logs "<Short> cannot be instanced." (error) and
// gives null. Setting the instance raises OnInstanceChanged.
//
// The default loader reads the text file at the asset path (see Assets::ReadText) and hands it
// to T::FromAssetText(std::string_view), which returns a std::shared_ptr<T> (null when the text
// is not usable); a type without that function, or a game that keeps the table elsewhere, sets
// Loader.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/event.h"
#include "common/log.h"
#include "engine/assets/assets.h"
#include "shell/singleton_utility.h"
#include "shell/type_name.h"

namespace cv {

template <typename T>
class DataSingleton {
  public:
    using LoaderFn = std::function<std::shared_ptr<T>(const std::string& assetPath)>;

    static inline Event<T*> OnInstanceChanged;
    static inline LoaderFn Loader;

    static std::string ShortName() { return std::string(ShortTypeName<T>()); }
    static std::string AssetPath() { return AssetPathOf<T>(); }

    static T* Instance() {
        if (!instance && !SingletonUtility::IsApplicationQuit) {
            std::shared_ptr<T> loaded = Load();
            if (loaded) {
                SetInstance(std::move(loaded));
            } else {
                Log::Error(ShortName() + " cannot be instanced.");
            }
        }
        return instance.get();
    }

    static void SetInstance(std::shared_ptr<T> value) {
        instance = std::move(value);
        OnInstanceChanged(instance.get());
    }

  private:
    static std::shared_ptr<T> Load() {
        if (Loader) return Loader(AssetPath());
        if constexpr (requires(std::string_view text) { T::FromAssetText(text); }) {
            if (auto text = Assets::ReadText(AssetPath())) return T::FromAssetText(*text);
        }
        return nullptr;
    }

    static inline std::shared_ptr<T> instance;
};

}  // namespace cv
