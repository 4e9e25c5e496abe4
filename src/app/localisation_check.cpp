/*
 * Registers a check that passes the findings of the localisation table validation on to the shared
 * diagnostics.
 */
#include "app/localisation_check.h"

#include <vector>

#include "localisation/table_validation.h"
#include "shell/data_validation.h"

namespace cv {

void RegisterLocalisationCheck() {
    // Nothing is captured: the data folder arrives as an argument when the check runs.
    RegisterDataCheck("localisation", [](const std::string& dataDir, Diagnostics& out) {
        std::vector<LocalizationFileProblem> problems;
        ValidateLocalizationTables(dataDir, problems);
        for (const LocalizationFileProblem& p : problems) {
            if (p.IsWarning) {
                out.Warning(p.File, p.Path, p.Message);
            } else {
                out.Error(p.File, p.Path, p.Message);
            }
        }
    });
}

}  // namespace cv
