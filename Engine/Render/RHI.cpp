// Back-end facts.
#include "Render/RHI.h"

std::string GRHIAdapterName;
int GRHILiveRenderers = 0;
bool GRHIShadersCompiled = false;
