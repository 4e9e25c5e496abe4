/*
 * Registers a check that runs the engine's icon map validation and copies its findings into the
 * shared diagnostics.
 */
#include "app/icon_map_check.h"

#include <vector>

#include "engine/assets/icon_map_validation.h"
#include "shell/data_validation.h"

namespace cv {

void RegisterIconMapCheck() {
    RegisterDataCheck("icons", [](const std::string& dataDir, Diagnostics& out) {
        std::vector<IconMapProblem> problems;
        ValidateIconMap(dataDir, problems);
        for (const IconMapProblem& p : problems) {
            // Severity is carried over, so a warning is not reported as an error.
            if (p.IsWarning) {
                out.Warning(p.File, p.Path, p.Message);
            } else {
                out.Error(p.File, p.Path, p.Message);
            }
        }
    });
}

}  // namespace cv
