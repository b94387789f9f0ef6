#pragma once

#include <string>
#include <typeinfo>

namespace Engine {

// The class name of a type without its namespaces ("Vorplex::LoadingState" -> "LoadingState").
std::string ShortTypeName(const std::type_info& type);

template <typename T>
std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

}  // namespace Engine
