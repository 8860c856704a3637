// A registry of shape factories by name, with a handler called for every shape made.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Shapes.h"

namespace {

using Factory = std::function<std::unique_ptr<Shape>()>;

std::map<std::string, Factory>& Factories() {
  static std::map<std::string, Factory> factories;
  return factories;
}

}  // namespace

void RegisterShape(const std::string& name, Factory make) {
  Factories()[name] = std::move(make);
}

std::unique_ptr<Shape> MakeShape(const std::string& name, const std::function<void(const Shape&)>& onMade) {
  auto it = Factories().find(name);
  if (it == Factories().end()) return nullptr;
  std::unique_ptr<Shape> shape = it->second();
  if (shape && onMade) onMade(*shape);
  return shape;
}
