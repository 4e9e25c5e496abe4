/*
 * Registers the localisation check, then tells the text lookup its data folder.
 */
#include "app/localisation_setup.h"

#include "app/localisation_check.h"
#include "localisation/table_files.h"

namespace cv {

void SetUpLocalisation(const std::string& dataDir) {
    RegisterLocalisationCheck();
    UseLocalizationFolder(dataDir);
}

}  // namespace cv
