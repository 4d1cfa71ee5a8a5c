// Reference dictionary of the new-dictionary tool, through the engine facade.
#include "reference_dico.h"

namespace wordlists {

int ReferenceDico::load(const std::string& files) {
    int code = engine_.BuildDico2(files.c_str());
    loaded_ = code == 0;
    return code;
}

bool ReferenceDico::contains(const std::string& word) const {
    return loaded_ && engine_.SearchWord2(word.c_str()) == 1;
}

}  // namespace wordlists
