// Facts about the rendering back end that the rest of the program may read.
#pragma once

#include <string>

// The graphics adapter's name as the back end reports it (GL_RENDERER);
// empty when nothing renders (headless).
extern std::string GRHIAdapterName;
