// Back-end facts.
#include "Render/RHI.h"

std::string GRHIAdapterName;
