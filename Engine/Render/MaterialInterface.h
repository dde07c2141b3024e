// Anything a primitive can be drawn with: a material or an instance of one.
// Parameters are looked up by name through the chain of parents.
#pragma once

#include <string>

#include "Core/Math/Color.h"
#include "Core/Object/Class.h"

class Material;
class Texture;

// Finds a named parameter in one of a material's parameter maps.
template <class Map, class T>
bool LookupParameter(const Map& map, const std::string& name, T& out) {
  auto it = map.find(name);
  if (it == map.end()) return false;
  out = it->second;
  return true;
}

class MaterialInterface : public Object {
  CVN_CLASS(MaterialInterface, Object)
 public:
  MaterialInterface();
  ~MaterialInterface() override;

  virtual bool GetScalarParameterValue(const std::string& name, float& out) const;
  virtual bool GetVectorParameterValue(const std::string& name, LinearColor& out) const;
  virtual bool GetTextureParameterValue(const std::string& name, Texture*& out) const;
  // The material at the root of the parent chain (nullptr when broken).
  virtual Material* GetBaseMaterial();
  std::string GetPathName() const override { return GetName(); }
};
