// Facts about the rendering back end that the rest of the program may read.
#pragma once

#include <string>

// The graphics adapter's name as the back end reports it (GL_RENDERER);
// empty when nothing renders (headless).
extern std::string GRHIAdapterName;
// How many renderers exist, and whether the live one has compiled its shader library.
extern int GRHILiveRenderers;
extern bool GRHIShadersCompiled;
