// The back end's shared facts.
#include "Render/RHI.h"

#include <algorithm>
#include <set>

// Keeps the shader state shared between those who need a shader and the renderer that compiles it.
// Requests wait in GRequested, in order and without duplicates, until RHITakeRequestedShaders
// swaps them out. Compiled names stay in GCompiled until RHIResetShaders.
std::string GRHIAdapterName;
int GRHILiveRenderers = 0;
bool GRHIShadersCompiled = false;

namespace {
std::set<std::string> GCompiled;
std::vector<std::string> GRequested;
}  // namespace

void RHIMarkShaderCompiled(const std::string& shaderName) { GCompiled.insert(shaderName); }

bool RHIIsShaderCompiled(const std::string& shaderName) { return GCompiled.count(shaderName) != 0; }

void RHIRequestShader(const std::string& shaderName) {
  if (std::find(GRequested.begin(), GRequested.end(), shaderName) == GRequested.end()) GRequested.push_back(shaderName);
}

std::vector<std::string> RHITakeRequestedShaders() {
  std::vector<std::string> out;
  out.swap(GRequested);
  return out;
}

void RHIResetShaders() {
  GCompiled.clear();
  GRequested.clear();
}
