// Whether a material's rendering resource can be used: it has a base
// material and the shader that draws it is compiled.
#pragma once

class MaterialInterface;

// False for null or a broken parent chain. With a renderer running, also false until it has
// compiled the material's shader (asking makes the next frame compile it); headless (nothing
// to compile) a valid material is ready at once.
bool IsMaterialResourceReady(MaterialInterface* material);
