// The renderer's built-in material shaders. Each is a GLSL function that fills
// a surface from the material's parameters; the renderer wraps it in the
// lit or unlit pass, or in a full-target pass for drawing into render targets.
#pragma once

#include <string>

// A material parameter reaches its shader as a uniform named "p" + the
// parameter's name: float for scalars, vec4 for vectors (linear colours),
// sampler2D for textures. Initialisers give the defaults; a texture nobody
// set samples white, and a float "p" + its name + "Set" (when the shader
// declares one) tells whether it was set.
//
// What the function sees:
//   vec3 WorldPos    absolute world position, cm (approximate far from the origin)
//   vec3 ViewPos     position relative to the camera, cm
//   vec3 Normal      world normal, unit length, facing the viewer (a shader may bend it)
//   vec2 UV          the mesh's texture coordinates (the target's, 0..1, when drawing into a target)
//   vec2 ScreenUV    0..1 across the frame being drawn, from the bottom left
//   float Time       seconds of world time
//   vec3 SunDir      the direction sunlight travels
//   vec3 SunColor, Ambient   the scene's sunlight and ambient light
//   float Noise(vec2 p)      smooth tiling value noise in 0..1, one cell per unit
// and fills:
//   Surface.BaseColor, Surface.Opacity (lit by the scene unless the shader is unlit),
//   Surface.Emissive (added after lighting).
struct MaterialShader {
  const char* Name = "";
  bool bLit = true;
  const char* Source = "";
  bool bFog = true;  // false: the scene's fog does not cover it (the sky's own layers)
};

namespace ShaderLibrary {

// The shader of that name, or nullptr when the library has none.
const MaterialShader* Find(const std::string& name);
// The plain lit shader every unknown name falls back to.
const MaterialShader& Fallback();

}  // namespace ShaderLibrary
