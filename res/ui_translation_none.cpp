#include "res/ui_language.h"

// Built without Qt: the source texts only.
namespace norvane::res {

bool UseUiLanguage(const std::string& language) {
    return language == "ja";
}

std::string InstallUiTranslation() {
    return "ja";
}

}  // namespace norvane::res
