// Facts about the rendering back end that the rest of the program may read.
#pragma once

#include <string>
#include <vector>

// The graphics adapter's name as the back end reports it (GL_RENDERER);
// empty when nothing renders (headless).
extern std::string GRHIAdapterName;
// How many renderers exist, and whether the live one has its shader library set up.
extern int GRHILiveRenderers;
extern bool GRHIShadersCompiled;

// Which material shaders the live renderer has compiled, by library name; a shader someone
// waits for is asked for, and the renderer compiles it at the start of its next frame.
void RHIMarkShaderCompiled(const std::string& shaderName);
bool RHIIsShaderCompiled(const std::string& shaderName);
void RHIRequestShader(const std::string& shaderName);
std::vector<std::string> RHITakeRequestedShaders();
// Forgets every compiled shader (the renderer that compiled them is gone).
void RHIResetShaders();
