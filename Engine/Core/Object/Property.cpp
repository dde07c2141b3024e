// Reading and writing reflected property values as level-file JSON.
#include "Core/Object/Property.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "Core/Object/AssetRegistry.h"
#include "Core/Object/Class.h"

// Converts property values to and from JSON. The readers check the JSON type and return false on a
// mismatch, leaving out untouched, so a bad value does not replace the current one. Objects are
// written as path names, and this function turns a path back into an object through the asset
// registry.
Object* LoadObjectForProperty(Class* cls, const std::string& path) { return AssetRegistry::Get().Load(cls, path); }

namespace PropertyDetail {

bool ReadBool(const nlohmann::json& j, bool& out) {
  if (j.is_boolean()) {
    out = j.get<bool>();
    return true;
  }
  // Numbers are accepted as well: 0 is false, while 1 or 0.5 is true.
  if (j.is_number()) {
    out = j.get<double>() != 0.0;
    return true;
  }
  return false;
}

bool ReadNumber(const nlohmann::json& j, double& out) {
  if (!j.is_number()) return false;
  const double v = j.get<double>();
  // A JSON value built in code can hold NaN or infinity, which must not reach a property.
  if (!std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ReadString(const nlohmann::json& j, std::string& out) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}

bool ReadVector(const nlohmann::json& j, Vector& out) {
  if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number()) {
    Vector v(j[0].get<double>(), j[1].get<double>(), j[2].get<double>());
    if (v.ContainsNaN()) return false;
    out = v;
    return true;
  }
  if (j.is_object() && j.contains("x") && j.contains("y") && j.contains("z")) {
    // The object form is repacked as an array and gets the same checks, so x 1, y 2, z 3 reads
    // like [1, 2, 3].
    return ReadVector(nlohmann::json::array({j["x"], j["y"], j["z"]}), out);
  }
  return false;
}

nlohmann::json WriteBool(bool v) { return v; }
nlohmann::json WriteNumber(double v) { return v; }
nlohmann::json WriteString(const std::string& v) { return v; }
nlohmann::json WriteVector(const Vector& v) { return nlohmann::json::array({v.X, v.Y, v.Z}); }
nlohmann::json WriteObject(const Object* o) {
  if (o == nullptr) return nullptr;
  return o->GetPathName();
}
nlohmann::json WriteArray(const std::vector<nlohmann::json>& items) {
  nlohmann::json arr = nlohmann::json::array();
  for (const auto& i : items) arr.push_back(i);
  return arr;
}
bool ForEachItem(const nlohmann::json& j, const std::function<bool(const nlohmann::json&)>& fn) {
  if (!j.is_array()) return false;
  for (const auto& e : j) {
    // Stops at the first refused item; earlier items have already been handed to fn, so false can
    // follow partial work.
    if (!fn(e)) return false;
  }
  return true;
}

}  // namespace PropertyDetail
