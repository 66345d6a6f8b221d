#pragma once

#include <cstdint>

// The name and upload dialog's protocol: which page a show of the dialog opens with.
struct DialogProtocol {
    std::int16_t ShowFormType = 0;
};
