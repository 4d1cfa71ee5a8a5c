// Fuzz target: any bytes loaded as a compressed `.qor` dictionary. A load either
// fails cleanly or gives a dictionary every search can walk.
#include <cstddef>
#include <cstdint>

#include "fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::scratchFile("entree.qor", {data, size});
    ZAV_API& api = fuzz::engine();
    if (api.BuildDico(path.c_str(), false) == 0) fuzz::readBackDictionary(api);
    return 0;
}
