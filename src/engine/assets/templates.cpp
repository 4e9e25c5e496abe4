/*
 * Maps template names to builder functions in one process-wide registry, created on first use so
 * that registration works even during static initialisation. A screen must register its name
 * before Instantiate asks for it.
 */
#include "engine/assets/templates.h"

#include <map>

#include "common/log.h"

namespace cv {
namespace {
std::map<std::string, Templates::Builder, std::less<>>& Registry() {
    static std::map<std::string, Templates::Builder, std::less<>> builders;
    return builders;
}
}  // namespace

void Templates::Register(std::string name, Builder builder) { Registry()[std::move(name)] = std::move(builder); }

bool Templates::IsRegistered(std::string_view name) { return Registry().find(name) != Registry().end(); }

Node* Templates::Instantiate(std::string_view name, Node* parent) {
    const auto it = Registry().find(name);
    // An empty builder counts as registered but is treated as missing here, since calling an empty
    // std::function throws.
    if (it == Registry().end() || !it->second) {
        Log::Warning("Templates: no template named \"" + std::string(name) + "\"");
        return nullptr;
    }
    // Copy so a builder that registers or unregisters templates cannot pull itself away.
    const Builder builder = it->second;
    return builder(parent);
}

void Templates::Unregister(std::string_view name) {
    if (const auto it = Registry().find(name); it != Registry().end()) Registry().erase(it);
}

void Templates::Clear() { Registry().clear(); }

}  // namespace cv
